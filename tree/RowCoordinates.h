#pragma once

#include "tree/LayeredGraph.h"

#include <functional>
#include <vector>

namespace tw {

// Left edges for every node of an ordered layered graph, the leftmost at
// 0: each generation keeps its order with at least `gap` between
// neighbours (half of it beside a waypoint), and each node is pulled
// towards the icons its lines lead to, in sweeps down, up and then both
// ways. Each sweep places a generation where the sum of squared pulls is
// least, which the pool-adjacent-violators method finds in one pass.
// Empty when stopped.
std::vector<qint64> placeInRows(const LayeredGraph& graph, qint64 gap, const std::function<bool()>& stop);

}  // namespace tw
