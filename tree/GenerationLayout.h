#pragma once

#include "base/Result.h"
#include "tree/TreeModel.h"

#include <QList>

#include <vector>

namespace tw {

class Progress;

// A family to lay out: the size of its rectangle, and its spouses, whose
// other marriages go beside it.
struct LayoutFamily {
    qint32 code = 0;
    qint64 width = 0, height = 0;
    qint32 husband = 0, wife = 0;
};

// A person's line from their icon in the parents' rectangle to their icon
// in their own family's rectangle. Families are indices into the input;
// ports are offsets from the rectangles' left edges.
struct LayoutLine {
    int parents = 0, own = 0;
    qint64 parentsPort = 0, ownPort = 0;
};

struct GenerationLayoutInput {
    std::vector<LayoutFamily> families;
    std::vector<LayoutLine> lines;
};

struct GenerationLayoutOptions {
    qint64 rowPitch = 120;  // from one generation's tops to the next's
    qint64 gap = 20;        // between rectangles side by side
};

struct LayoutPlace {
    qint32 code = 0;
    qint64 left = 0, top = 0;
    bool operator==(const LayoutPlace&) const = default;
};

// The named families of the chart in code order, with the lines between
// two of them (lines to families outside do not pull).
GenerationLayoutInput layoutInputFrom(const TreeModel& model, const QList<qint32>& families);

// Lays families out in generations: a child's family a row below the
// parents' family, families sharing a spouse side by side, a family's
// children's families together in the order of the children, each tree
// of connected families on its own and the trees side by side, largest
// first, in rows. Lines cross as little as a few sweeps of ordering find,
// and a family sits as near above and below its relatives as the rows
// allow. A line that would run upward (a person recorded as their own
// ancestor) is the only one that does. Places are relative to a block
// whose top-left is (0, 0); every top is a whole number of row pitches.
// The same input gives the same places. Aborted when the user stops.
Result<std::vector<LayoutPlace>> layOutByGeneration(const GenerationLayoutInput& input,
                                                    const GenerationLayoutOptions& options,
                                                    Progress* progress = nullptr);

}  // namespace tw
