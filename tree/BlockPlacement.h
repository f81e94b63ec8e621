#pragma once

#include "tree/TreeCoordinates.h"
#include "tree/TreeModel.h"

#include <functional>

namespace tw {

// The space kept free around a block of families that is put on the chart.
inline constexpr qint64 BlockMargin = 60;

// Where a block of rectangles (width × height) goes so that it covers no
// rectangle outside it: at `wanted` when that area is free, else right of
// the rest of the chart at the same height, or below the chart when the
// plane ends on the right. inBlock names the block's own rectangles, which
// do not count.
TreeView::LongPoint freePlaceForBlock(const TreeModel& model, const std::function<bool(qint32)>& inBlock, qint64 width,
                                      qint64 height, TreeView::LongPoint wanted);

}  // namespace tw
