#pragma once

#include <QtGlobal>

#include <vector>

namespace tw {

// One connected tree of families while it is laid out in generations. The
// families come first (their index in the tree), then a waypoint for every
// generation a line passes on its way to a family further down. Families
// that share a spouse form one unit, which keeps them side by side; every
// other node is a unit of its own.
struct LayeredGraph {
    // A stretch of line between two neighbouring generations; ports are
    // offsets from the left edges (0 for a waypoint).
    struct Segment {
        int upper = 0, lower = 0;
        qint64 upperPort = 0, lowerPort = 0;
    };

    int families = 0;
    std::vector<qint64> width;  // 0 for a waypoint
    std::vector<int> layer;
    std::vector<int> unitOf;
    std::vector<std::vector<int>> members;  // each unit's nodes, left to right
    std::vector<Segment> segments;
    std::vector<std::vector<int>> order;  // each generation's units, left to right

    int nodeCount() const { return int(width.size()); }
    int layerCount() const { return int(order.size()); }
    bool isWaypoint(int node) const { return node >= families; }
};

// The segments at a node's top and at its bottom, in one array each.
class SegmentIndex {
public:
    explicit SegmentIndex(const LayeredGraph& graph);
    // Segment numbers; begin/end pairs for the node.
    const int* upBegin(int node) const { return m_up.data() + m_upStart[size_t(node)]; }
    const int* upEnd(int node) const { return m_up.data() + m_upStart[size_t(node) + 1]; }
    const int* downBegin(int node) const { return m_down.data() + m_downStart[size_t(node)]; }
    const int* downEnd(int node) const { return m_down.data() + m_downStart[size_t(node) + 1]; }

private:
    std::vector<int> m_upStart, m_up, m_downStart, m_down;
};

}  // namespace tw
