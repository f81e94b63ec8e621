#pragma once

#include "tree/TreeModel.h"

#include <QList>

namespace tw {

// After rectangles were made wider (full names, a larger font): every
// rectangle that now overlaps one on its left is pushed right, along its
// row, until it is `gap` clear of each rectangle on its left that shares
// some of its height; the ones beyond follow as far as they must. The
// order from left to right stays. The model follows; returns the families
// moved, for the caller to store.
QList<qint32> makeRoomForWiderRects(TreeModel& model, qint64 gap = 10);

}  // namespace tw
