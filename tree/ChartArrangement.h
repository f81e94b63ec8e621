#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "tree/TreeCoordinates.h"
#include "tree/TreeModel.h"

#include <QList>

namespace tw {

class Progress;

// How a block of families is laid out.
enum class ArrangeStyle {
    Classic,       // each new family with its relatives around it, tree after tree
    ByGeneration,  // a row per generation, fewest crossing lines
};

// Lays out the families as one block and puts the block where it covers
// no other rectangle: with its top-left at `wanted` when that is free,
// else beside the chart. Tops are snapped to the grid when there is one.
// The model follows and the places are stored in one transaction. By
// generation, an abort changes nothing and is returned as an Aborted error;
// the classic way keeps what was placed (as it always has). Returns the
// block's area on the chart.
Result<LongRect> ArrangeFamilies(db::Database& db, TreeModel& model, const QList<qint32>& families, ArrangeStyle style,
                                 TreeView::LongPoint wanted, int grid, Progress* progress = nullptr);

// Moves a block of families as it is laid out (a merged database's chart)
// to the nearest place where it covers no other family, and stores the
// places; the block's own layout is kept.
Result<LongRect> MoveBlockToFreePlace(db::Database& db, TreeModel& model, const QList<qint32>& families, int grid);

}  // namespace tw
