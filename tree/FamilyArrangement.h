#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "tree/TreeCoordinates.h"
#include "tree/TreeModel.h"

#include <QList>

namespace tw {

class Progress;

// Lays out families that were just added (an import): each new family with
// its descendants' families below it (side by side, centred, a wide row
// lifting its parents) and its parents' families above, every tree after
// the last, and then the whole block with its top-left at the given point
// (snapped to the grid when there is one), or beside the chart when
// rectangles are already there. Families that were on the chart
// before are never moved. An abort keeps what was placed, skips the block
// move and is returned as an Aborted error once the places are stored (in
// one transaction).
Status PositionAddedFamRects(db::Database& db, TreeModel& model, const QList<qint32>& newFamilies,
                             TreeView::LongPoint topLeft, int grid, Progress* progress = nullptr);

}  // namespace tw
