#pragma once

#include "tree/TreeModel.h"

namespace tw {

// How readable a chart is: the faults a reader meets when following the
// lines from parents to children.
struct ChartStatistics {
    qint64 families = 0;
    qint64 lines = 0;        // parent-to-child lines between two rectangles
    qint64 crossings = 0;    // pairs of those lines that cross
    qint64 upwardLines = 0;  // lines to a family level with or above the parents'
    qint64 overlaps = 0;     // pairs of rectangles that cover each other
    qint64 width = 0, height = 0;
};

// Lines that only meet at an end do not cross; rectangles that only touch
// do not overlap. The line pairs are found by a sweep along x, so a chart
// of long lines costs more than a compact one.
ChartStatistics measureChart(const TreeModel& model);

}  // namespace tw
