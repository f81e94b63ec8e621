#include "tree/CrossingReduction.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tw {

namespace {

class Ordering {
public:
    explicit Ordering(LayeredGraph& graph)
        : m_g(graph)
        , m_index(graph)
        , m_slot(size_t(graph.nodeCount()), 0)
        , m_byUpperLayer(size_t(std::max(graph.layerCount() - 1, 0)))
    {
        for (int l = 0; l < graph.layerCount(); ++l)
            renumber(l);
        for (size_t s = 0; s < graph.segments.size(); ++s)
            m_byUpperLayer[size_t(graph.layer[size_t(graph.segments[s].upper)])].push_back(int(s));
    }

    // Sorts one generation by the lines to the generation above (or below).
    void sweep(int layer, bool fromAbove)
    {
        std::vector<int>& units = m_g.order[size_t(layer)];
        m_keyed.clear();
        for (int u : units) {
            double centre = 0;
            m_ends1.clear();
            const std::vector<int>& nodes = m_g.members[size_t(u)];
            for (int node : nodes) {
                centre += m_slot[size_t(node)];
                const int* from = fromAbove ? m_index.upBegin(node) : m_index.downBegin(node);
                const int* to = fromAbove ? m_index.upEnd(node) : m_index.downEnd(node);
                for (const int* s = from; s != to; ++s) {
                    const LayeredGraph::Segment& seg = m_g.segments[size_t(*s)];
                    m_ends1.push_back(fromAbove ? key(seg.upper, seg.upperPort) : key(seg.lower, seg.lowerPort));
                }
            }
            m_keyed.emplace_back(m_ends1.empty() ? centre / double(nodes.size()) : middle(m_ends1), u);
        }
        std::stable_sort(m_keyed.begin(), m_keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = m_keyed[i].second;
        renumber(layer);
    }

    // Swaps neighbouring units of every generation while that leaves fewer
    // lines crossing into the generations above and below; true when any
    // swap was made.
    bool transpose()
    {
        bool any = false;
        for (int l = 0; l < m_g.layerCount(); ++l)
            any = transposeLayer(l) || any;
        return any;
    }

    qint64 crossings()
    {
        qint64 total = 0;
        for (const std::vector<int>& segments : m_byUpperLayer)
            total += crossingsAmong(segments);
        return total;
    }

private:
    bool transposeLayer(int layer)
    {
        std::vector<int>& units = m_g.order[size_t(layer)];
        if (units.size() < 2)
            return false;
        bool any = false;
        for (int pass = 0; pass < MaxTransposePasses; ++pass) {
            bool swapped = false;
            otherEnds(units[0], m_leftUp, m_leftDown);
            for (size_t i = 0; i + 1 < units.size(); ++i) {
                otherEnds(units[i + 1], m_rightUp, m_rightDown);
                const qint64 now = pairsCrossing(m_leftUp, m_rightUp) + pairsCrossing(m_leftDown, m_rightDown);
                const qint64 swappedCount = pairsCrossing(m_rightUp, m_leftUp) + pairsCrossing(m_rightDown, m_leftDown);
                if (swappedCount < now) {
                    std::swap(units[i], units[i + 1]);
                    swapped = true;
                    // The unit on the left moved on: it stays the left one.
                } else {
                    std::swap(m_leftUp, m_rightUp);
                    std::swap(m_leftDown, m_rightDown);
                }
            }
            if (!swapped)
                break;
            any = true;
            renumber(layer);
        }
        return any;
    }

    // The other ends of a unit's lines up and down, each sorted.
    void otherEnds(int unit, std::vector<double>& up, std::vector<double>& down) const
    {
        up.clear();
        down.clear();
        for (int node : m_g.members[size_t(unit)]) {
            for (const int* s = m_index.upBegin(node); s != m_index.upEnd(node); ++s)
                up.push_back(key(m_g.segments[size_t(*s)].upper, m_g.segments[size_t(*s)].upperPort));
            for (const int* s = m_index.downBegin(node); s != m_index.downEnd(node); ++s)
                down.push_back(key(m_g.segments[size_t(*s)].lower, m_g.segments[size_t(*s)].lowerPort));
        }
        std::sort(up.begin(), up.end());
        std::sort(down.begin(), down.end());
    }

    // Lines of a unit on the left and one on the right cross when the left
    // one's other end lies further right.
    static qint64 pairsCrossing(const std::vector<double>& left, const std::vector<double>& right)
    {
        qint64 n = 0;
        size_t below = 0;
        for (double end : left) {
            while (below < right.size() && right[below] < end)
                ++below;
            n += qint64(below);
        }
        return n;
    }

    void renumber(int layer)
    {
        int k = 0;
        for (int u : m_g.order[size_t(layer)])
            for (int node : m_g.members[size_t(u)])
                m_slot[size_t(node)] = k++;
    }

    // The weighted median of the other ends (Gansner et al.): the middle
    // one, or for an even count a mean weighted towards the closer-packed
    // side.
    static double middle(std::vector<double>& ends)
    {
        const size_t n = ends.size();
        std::sort(ends.begin(), ends.end());
        const size_t m = n / 2;
        if (n % 2 == 1)
            return ends[m];
        if (n == 2)
            return (ends[0] + ends[1]) / 2;
        const double left = ends[m - 1] - ends[0], right = ends[n - 1] - ends[m];
        if (left + right <= 0)
            return (ends[m - 1] + ends[m]) / 2;
        return (ends[m - 1] * right + ends[m] * left) / (left + right);
    }

    // A line's end: the node's place, moved within it towards the icon.
    double key(int node, qint64 port) const
    {
        const qint64 w = m_g.width[size_t(node)];
        const double within = w > 0 ? std::clamp(double(port) / double(w) - 0.5, -0.45, 0.45) : 0.0;
        return m_slot[size_t(node)] + within;
    }

    // Pairs whose upper ends come in one order and lower ends in the
    // other, counted with a Fenwick tree over the lower ends' ranks.
    qint64 crossingsAmong(const std::vector<int>& segments)
    {
        m_ends.clear();
        m_lower.clear();
        for (int s : segments) {
            const LayeredGraph::Segment& seg = m_g.segments[size_t(s)];
            m_ends.emplace_back(key(seg.upper, seg.upperPort), key(seg.lower, seg.lowerPort));
            m_lower.push_back(m_ends.back().second);
        }
        std::sort(m_ends.begin(), m_ends.end());
        std::sort(m_lower.begin(), m_lower.end());
        m_lower.erase(std::unique(m_lower.begin(), m_lower.end()), m_lower.end());
        m_tree.assign(m_lower.size() + 1, 0);
        qint64 n = 0, seen = 0;
        for (const auto& [upper, lower] : m_ends) {
            const size_t rank = size_t(std::lower_bound(m_lower.begin(), m_lower.end(), lower) - m_lower.begin()) + 1;
            qint64 atOrBelow = 0;
            for (size_t i = rank; i > 0; i -= i & (~i + 1))
                atOrBelow += m_tree[i];
            n += seen - atOrBelow;
            for (size_t i = rank; i < m_tree.size(); i += i & (~i + 1))
                ++m_tree[i];
            ++seen;
        }
        return n;
    }

    LayeredGraph& m_g;
    SegmentIndex m_index;
    std::vector<double> m_slot;
    std::vector<std::vector<int>> m_byUpperLayer;
    std::vector<std::pair<double, int>> m_keyed;
    std::vector<std::pair<double, double>> m_ends;
    std::vector<double> m_lower;
    std::vector<qint64> m_tree;
    std::vector<double> m_ends1;
    std::vector<double> m_leftUp, m_leftDown, m_rightUp, m_rightDown;
    static constexpr int MaxTransposePasses = 8;
};

}  // namespace

qint64 reduceCrossings(LayeredGraph& graph, const std::function<bool()>& stop)
{
    Ordering ordering(graph);
    qint64 best = ordering.crossings();
    std::vector<std::vector<int>> bestOrder = graph.order;
    constexpr int MaxSweeps = 24, Patience = 4;
    int still = 0;
    for (int sweep = 0; sweep < MaxSweeps && best > 0 && still < Patience; ++sweep) {
        if (stop && stop()) {
            graph.order = std::move(bestOrder);
            return -1;
        }
        if (sweep % 2 == 0)
            for (int l = 1; l < graph.layerCount(); ++l)
                ordering.sweep(l, true);
        else
            for (int l = graph.layerCount() - 2; l >= 0; --l)
                ordering.sweep(l, false);
        ordering.transpose();
        if (const qint64 c = ordering.crossings(); c < best) {
            best = c;
            bestOrder = graph.order;
            still = 0;
        } else {
            ++still;
        }
    }
    graph.order = std::move(bestOrder);
    return best;
}

}  // namespace tw
