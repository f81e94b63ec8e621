/*
 * Builds the two segment lists of SegmentIndex by counting sort, each node's segments in one
 * contiguous run.
 */
#include "tree/LayeredGraph.h"

namespace tw {

namespace {

// Counting sort of the segments by one end: starts per node, then numbers.
void bucket(const LayeredGraph& graph, bool byLower, std::vector<int>& start, std::vector<int>& items)
{
    const size_t n = size_t(graph.nodeCount());
    start.assign(n + 1, 0);
    for (const LayeredGraph::Segment& s : graph.segments)
        ++start[size_t(byLower ? s.lower : s.upper) + 1];
    for (size_t i = 0; i < n; ++i)
        start[i + 1] += start[i];
    items.resize(graph.segments.size());
    // E.g. three nodes and segments 0→1, 0→2, 1→2 by upper end: counts [0,2,1,0] sum to starts
    // [0,2,3,3]; segments keep input order within a node.
    std::vector<int> next(start.begin(), start.end() - 1);
    for (size_t i = 0; i < graph.segments.size(); ++i) {
        const LayeredGraph::Segment& s = graph.segments[i];
        items[size_t(next[size_t(byLower ? s.lower : s.upper)]++)] = int(i);
    }
}

}  // namespace

SegmentIndex::SegmentIndex(const LayeredGraph& graph)
{
    bucket(graph, true, m_upStart, m_up);
    bucket(graph, false, m_downStart, m_down);
}

}  // namespace tw
