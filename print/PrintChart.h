#pragma once

#include "base/Result.h"
#include "print/PrintObjects.h"

#include <QList>
#include <QStringView>

namespace tw {

class PrintJob;

// How a chart is cut into pages.
struct ChartLayout {
    ChartScale scale;
    // Every page keeps the margins (and repeats the overlap of its
    // neighbours); otherwise the chart runs on across whole sheets.
    bool marginsAtBreaks = true;
    int overlapX = 0;  // device pixels repeated at each break
    int overlapY = 0;
};

inline constexpr QStringView ChartTooBigMessage = u"This chart is too big to print.";

// Prints a chart on the job's pages, from its current page on: the objects
// are moved down by yOffset (chart units), then drawn page by page in rows
// of columns; a grid page with nothing on it is not output and the next one
// uses its sheet. Measuring or drawing failures abort the job and give the
// too-big message; an abort from the monitor gives an Aborted error.
Status printChart(PrintJob& job, QList<PrintObject>& objects, const ChartLayout& layout, int yOffset);

}  // namespace tw
