#pragma once

#include "tree/LayeredGraph.h"

#include <functional>

namespace tw {

// Reorders each generation's units so that fewer lines cross: sweeps down
// and up the generations, each unit going to the median place of its
// lines' other ends in the generation just swept (a line's end is the icon
// it leaves, so a family's children's families keep the children's order),
// then swaps of neighbours while they help, keeping the best order any
// sweep reached. The search starts from up to `firstOrders` first orders
// (one for a tree of more than 50,000 nodes) and keeps the best result.
// Returns the crossings left between neighbouring generations; -1 when
// stopped (the order is then the best found so far).
qint64 reduceCrossings(LayeredGraph& graph, int firstOrders, const std::function<bool()>& stop);

}  // namespace tw
