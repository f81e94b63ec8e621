/*
 * Runs the network simplex method on ranks held by the caller. The constructor builds an incidence
 * list and each node's net weight. feasibleTree grows a spanning tree of tight edges by shifting
 * ranks, and improve then swaps tree edges until no cut value is negative or the steps run out.
 * Both phases change the caller's rank vector in place through m_rank, and improve relies on the
 * spanning tree that feasibleTree leaves in m_inTree. shortenEdges shares one step budget between
 * the two phases and restores the old ranks unless the weighted length fell.
 */
#include "tree/NetworkSimplex.h"

#include <QtGlobal>

#include <utility>

namespace tw {

namespace {

// Holds references to the edges and to the caller's ranks, so both must outlive it; m_inTree marks
// tree edges by edge index.
class NetworkSimplex {
public:
    NetworkSimplex(int nodes, const std::vector<RankEdge>& edges, std::vector<int>& rank)
        : m_n(nodes)
        , m_edges(edges)
        , m_rank(rank)
        , m_inTree(edges.size(), 0)
        , m_balance(static_cast<size_t>(nodes), 0)
    {
        // Counts are stored one slot ahead and then summed, so node x's incident edges sit at
        // m_incident[m_start[x]] up to m_start[x + 1], and each edge is listed under both of its
        // ends.
        m_start.assign(size_t(nodes) + 1, 0);
        for (const RankEdge& e : edges) {
            ++m_start[size_t(e.from) + 1];
            ++m_start[size_t(e.to) + 1];
            // Balance is weight out minus weight in; summed over a subtree, the edges inside it
            // cancel, which is what cutValue relies on.
            m_balance[size_t(e.from)] += e.weight;
            m_balance[size_t(e.to)] -= e.weight;
        }
        for (int i = 0; i < nodes; ++i)
            m_start[size_t(i) + 1] += m_start[size_t(i)];
        m_incident.resize(2 * edges.size());
        // next is each node's next free slot, starting at its m_start.
        std::vector<int> next(m_start.begin(), m_start.end() - 1);
        for (size_t i = 0; i < edges.size(); ++i) {
            m_incident[size_t(next[size_t(edges[i].from)]++)] = int(i);
            m_incident[size_t(next[size_t(edges[i].to)]++)] = int(i);
        }
    }

    // A spanning tree of tight edges: grown from the first node, and while
    // nodes are left, the tree shifted to make its tightest edge to them
    // tight. False when that took more than `steps` merges.
    bool feasibleTree(int& steps)
    {
        std::vector<char> reached(size_t(m_n), 0);
        // Node 0 is always the root, here and in rootTree.
        reached[0] = 1;
        int count = 1;
        std::vector<int> stack;
        // Rescans from every reached node, not only the new ones, because a rank shift can make
        // old crossing edges tight.
        const auto grow = [&] {
            stack.clear();
            for (int x = 0; x < m_n; ++x)
                if (reached[size_t(x)])
                    stack.push_back(x);
            while (!stack.empty()) {
                const int x = stack.back();
                stack.pop_back();
                for (int k = m_start[size_t(x)]; k < m_start[size_t(x) + 1]; ++k) {
                    const int e = m_incident[size_t(k)];
                    const int y = other(e, x);
                    if (!reached[size_t(y)] && slack(e) == 0) {
                        reached[size_t(y)] = 1;
                        m_inTree[size_t(e)] = 1;
                        ++count;
                        stack.push_back(y);
                    }
                }
            }
        };
        grow();
        while (count < m_n) {
            // Each merge spends one step; the caller's counter is decremented in place, so improve
            // gets only what is left.
            if (steps-- <= 0)
                return false;
            // Takes the least-slack edge between the tree and the rest; shifting by a larger
            // amount would make that edge's slack negative.
            int best = -1;
            for (int e = 0; e < int(m_edges.size()); ++e)
                if (reached[size_t(m_edges[size_t(e)].from)] != reached[size_t(m_edges[size_t(e)].to)] &&
                    (best < 0 || slack(e) < slack(best)))
                    best = e;
            if (best < 0)
                return false;  // not connected
            // Adds to the reached ranks when the tree holds the edge's from end, and subtracts
            // when it holds the to end. For example, with from at rank 0 and to at rank 3 the
            // slack is 2, and delta +2 makes it 0. Tree edges keep their slack because both of
            // their ends move.
            const int delta = reached[size_t(m_edges[size_t(best)].from)] ? slack(best) : -slack(best);
            for (int x = 0; x < m_n; ++x)
                if (reached[size_t(x)])
                    m_rank[size_t(x)] += delta;
            grow();
        }
        return true;
    }

    // Exchanges until no tree edge has a negative cut value.
    void improve(int steps)
    {
        size_t from = 0;
        while (steps-- > 0) {
            // The tree is rooted again on every exchange, because a swap changes its shape and
            // every cut value.
            rootTree();
            int leaving = -1;
            // The search resumes just past the last leaving edge and wraps round, so choices
            // spread over all tree edges.
            for (size_t i = 0; i < m_edges.size() && leaving < 0; ++i) {
                const size_t e = (from + i) % m_edges.size();
                if (m_inTree[e] && cutValue(int(e)) < 0)
                    leaving = int(e);
            }
            if (leaving < 0)
                break;
            from = size_t(leaving) + 1;
            // The subtree below the leaving edge, and the direction an
            // entering edge must cross into it.
            const int c = childEnd(leaving);
            // True when the leaving edge points out of the subtree (its from is c); the entering
            // edge must then point back into it, with its to inside the subtree.
            const bool intoSubtree = m_edges[size_t(leaving)].from == c;
            int entering = -1;
            // The subtree's nodes are exactly m_post[low[c]..lim[c]], so only their incident edges
            // can cross the cut.
            for (int p = m_low[size_t(c)]; p <= m_lim[size_t(c)]; ++p) {
                const int x = m_post[size_t(p)];
                for (int k = m_start[size_t(x)]; k < m_start[size_t(x) + 1]; ++k) {
                    const int e = m_incident[size_t(k)];
                    const RankEdge& edge = m_edges[size_t(e)];
                    if (m_inTree[size_t(e)] || inSubtree(edge.from, c) == inSubtree(edge.to, c))
                        continue;
                    if (inSubtree(edge.to, c) == intoSubtree && (entering < 0 || slack(e) < slack(entering)))
                        entering = e;
                }
            }
            // No edge crosses the cut in the needed direction, so nothing can be exchanged.
            if (entering < 0)
                break;
            // Shifting the whole subtree by the entering edge's slack makes that edge tight while
            // the tree edges inside the subtree stay tight. For example, an entering edge whose to
            // end is in the subtree with slack 3 takes 3 from every subtree rank.
            const int delta = intoSubtree ? -slack(entering) : slack(entering);
            for (int p = m_low[size_t(c)]; p <= m_lim[size_t(c)]; ++p)
                m_rank[size_t(m_post[size_t(p)])] += delta;
            m_inTree[size_t(leaving)] = 0;
            m_inTree[size_t(entering)] = 1;
        }
    }

private:
    int other(int e, int x) const
    {
        return m_edges[size_t(e)].from == x ? m_edges[size_t(e)].to : m_edges[size_t(e)].from;
    }
    int slack(int e) const
    {
        return m_rank[size_t(m_edges[size_t(e)].to)] - m_rank[size_t(m_edges[size_t(e)].from)] - 1;
    }
    bool inSubtree(int x, int c) const
    {
        // The postorder numbers of a subtree form one range ending at its root, so membership is a
        // range test on lim.
        return m_low[size_t(c)] <= m_lim[size_t(x)] && m_lim[size_t(x)] <= m_lim[size_t(c)];
    }
    int childEnd(int e) const
    {
        const RankEdge& edge = m_edges[size_t(e)];
        // The child end is whichever end has this edge as its parent edge in the rooted tree.
        return m_parentEdge[size_t(edge.from)] == e ? edge.from : edge.to;
    }
    // The weight leaving the tail side of a tree edge for the head side,
    // less what comes back: the net outflow of the subtree below it.
    qint64 cutValue(int e) const
    {
        const int c = childEnd(e);
        // For example, a leaf c whose tree edge runs from c with weight 1 and that has a non-tree
        // edge of weight 2 into it has a subtree sum of 1 − 2 = −1. That is a negative cut value,
        // so this edge can leave.
        return m_edges[size_t(e)].from == c ? m_subtree[size_t(c)] : -m_subtree[size_t(c)];
    }

    // Postorder numbers (lim), the lowest number in each subtree (low),
    // the edge to each node's parent and the subtree sums of net outflow,
    // the tree rooted at node 0.
    void rootTree()
    {
        m_low.assign(size_t(m_n), 0);
        m_lim.assign(size_t(m_n), 0);
        m_parentEdge.assign(size_t(m_n), -1);
        m_subtree.assign(size_t(m_n), 0);
        m_post.clear();
        // Iterative depth-first walk over tree edges only; each stack entry is a node and its next
        // incident slot.
        std::vector<std::pair<int, int>> stack{{0, m_start[0]}};
        std::vector<char> seen(size_t(m_n), 0);
        seen[0] = 1;
        m_low[0] = 0;
        while (!stack.empty()) {
            auto& [x, k] = stack.back();
            if (k == m_start[size_t(x) + 1]) {
                const int node = x;
                stack.pop_back();
                // A node finishes after all its children, so its lim is the last number in its
                // subtree, and its sum already holds theirs when it is added to the parent.
                m_lim[size_t(node)] = int(m_post.size());
                m_post.push_back(node);
                m_subtree[size_t(node)] += m_balance[size_t(node)];
                if (m_parentEdge[size_t(node)] >= 0)
                    m_subtree[size_t(other(m_parentEdge[size_t(node)], node))] += m_subtree[size_t(node)];
                continue;
            }
            const int e = m_incident[size_t(k++)];
            const int y = other(e, x);
            if (!m_inTree[size_t(e)] || seen[size_t(y)])
                continue;
            seen[size_t(y)] = 1;
            m_parentEdge[size_t(y)] = e;
            // low is the first postorder number any node under y will receive.
            m_low[size_t(y)] = int(m_post.size());
            stack.emplace_back(y, m_start[size_t(y)]);
        }
    }

    int m_n;
    const std::vector<RankEdge>& m_edges;
    std::vector<int>& m_rank;
    std::vector<char> m_inTree;
    std::vector<qint64> m_balance;
    std::vector<int> m_start, m_incident;
    std::vector<int> m_low, m_lim, m_parentEdge, m_post;
    std::vector<qint64> m_subtree;
};

}  // namespace

bool shortenEdges(int nodes, const std::vector<RankEdge>& edges, std::vector<int>& rank, int maxSteps)
{
    // Fewer than two nodes or no edges leave the ranks untouched.
    if (nodes < 2 || edges.empty())
        return false;
    const auto length = [&edges](const std::vector<int>& r) {
        qint64 total = 0;
        for (const RankEdge& e : edges)
            total += qint64(e.weight) * (r[size_t(e.to)] - r[size_t(e.from)]);
        return total;
    };
    // Kept because feasibleTree may shift ranks and then fail or run out of steps.
    const std::vector<int> before = rank;
    NetworkSimplex simplex(nodes, edges, rank);
    int steps = maxSteps;
    if (simplex.feasibleTree(steps))
        simplex.improve(steps);
    // Growing the tree moves ranks too: keep only a gain.
    if (length(rank) < length(before))
        return true;
    rank = before;
    return false;
}

}  // namespace tw
