#pragma once

#include "core/db/Database.h"
#include "tree/TreeCoordinates.h"
#include "tree/TreeModel.h"

namespace tw {

// Where a new family's rectangle goes: right of the father's other
// marriage furthest right, else a grid step below his parents; the same
// for the mother; else a grid step above the first marriage of a child;
// else the middle of the view. Moved by 10 and 10 past rectangles already
// at exactly that place, and kept on the plane. grid: the snap spacing
// when snapping is on, else 60.
TreeView::LongPoint NewFamilyPosition(db::Database& db, const TreeModel& model, qint64 family, const TreeView& view,
                                      int grid);

// Writes a family's place on the chart.
Status MoveFamilyTo(db::Database& db, qint64 family, const TreeView::LongPoint& at);
// Writes the places of moved rectangles, all in one transaction.
Status StoreFamRectPlaces(db::Database& db, const TreeModel& model, const QList<qint32>& families);

}  // namespace tw
