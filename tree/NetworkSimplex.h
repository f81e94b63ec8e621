#pragma once

#include <vector>

namespace tw {

// An edge of a ranked graph: `to` must sit at least one rank below `from`.
struct RankEdge {
    int from = 0, to = 0, weight = 1;
};

// Shortens the edges of a feasibly ranked, connected graph without cycles
// towards the least total of weight × length, by the network simplex
// method (Gansner, Koutsofios, North and Vo, "A technique for drawing
// directed graphs", 1993): a spanning tree of tight edges, cut values
// from subtree sums, and exchanges of a tree edge with a negative cut
// value for the tightest edge across the cut. Stops after maxSteps
// exchanges (or tree merges), the ranks still feasible; returns false,
// the ranks as they were, when it found nothing shorter.
bool shortenEdges(int nodes, const std::vector<RankEdge>& edges, std::vector<int>& rank, int maxSteps);

}  // namespace tw
