#include "tree/CrossingReduction.h"

#include <algorithm>
#include <iterator>
#include <random>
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
            m_keyed.emplace_back(m_ends1.empty() ? centre / double(nodes.size())
                                 : m_mean        ? mean(m_ends1)
                                                 : middle(m_ends1),
                                 u);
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

    // Sweeps place a unit at the mean of its lines' other ends instead of
    // their median.
    void useMean(bool mean) { m_mean = mean; }

    void renumberAll()
    {
        for (int l = 0; l < m_g.layerCount(); ++l)
            renumber(l);
    }

    // Moves each unit of every generation, one at a time, to the place
    // in its generation where its lines cross fewest others (sifting,
    // Matuszewski, Schönfeld and Molitor 1999), for generations narrow
    // enough that trying every place stays quick; true when any unit moved.
    bool sift()
    {
        bool any = false;
        for (int l = 0; l < m_g.layerCount(); ++l)
            if (m_g.order[size_t(l)].size() <= MaxSiftedWidth)
                any = siftLayer(l) || any;
        return any;
    }

private:
    static constexpr size_t MaxSiftedWidth = 1500;
    static constexpr size_t MaxFlippedUnit = 16;

    // Lines of one unit that cross each other, up and down.
    qint64 crossingsWithin(int unit)
    {
        qint64 n = 0;
        for (bool up : {true, false}) {
            m_ends.clear();
            for (int node : m_g.members[size_t(unit)]) {
                const int* from = up ? m_index.upBegin(node) : m_index.downBegin(node);
                const int* to = up ? m_index.upEnd(node) : m_index.downEnd(node);
                for (const int* s = from; s != to; ++s) {
                    const LayeredGraph::Segment& seg = m_g.segments[size_t(*s)];
                    m_ends.emplace_back(up ? key(seg.lower, seg.lowerPort) : key(seg.upper, seg.upperPort),
                                        up ? key(seg.upper, seg.upperPort) : key(seg.lower, seg.lowerPort));
                }
            }
            for (size_t i = 0; i < m_ends.size(); ++i)
                for (size_t j = i + 1; j < m_ends.size(); ++j)
                    if ((m_ends[i].first - m_ends[j].first) * (m_ends[i].second - m_ends[j].second) < 0)
                        ++n;
        }
        return n;
    }

    // Families sharing spouses in a chain may stand in the reverse order.
    bool flipUnits(int layer)
    {
        bool any = false;
        for (int u : m_g.order[size_t(layer)]) {
            std::vector<int>& nodes = m_g.members[size_t(u)];
            if (nodes.size() < 2 || nodes.size() > MaxFlippedUnit)
                continue;
            const qint64 now = crossingsWithin(u);
            if (now == 0)
                continue;
            std::reverse(nodes.begin(), nodes.end());
            renumber(layer);
            if (crossingsWithin(u) < now) {
                any = true;
            } else {
                std::reverse(nodes.begin(), nodes.end());
                renumber(layer);
            }
        }
        return any;
    }

    bool siftLayer(int layer)
    {
        std::vector<int>& units = m_g.order[size_t(layer)];
        const size_t n = units.size();
        const bool flipped = flipUnits(layer);
        if (n < 2)
            return flipped;
        m_upEnds.resize(n);
        m_downEnds.resize(n);
        std::vector<int> index(n);
        for (size_t i = 0; i < n; ++i) {
            otherEnds(units[i], m_upEnds[i], m_downEnds[i]);
            index[i] = int(i);
        }
        // Lines of unit a crossing lines of unit b when a stands left of b.
        const auto crossingLeftOf = [&](int a, int b) {
            return pairsCrossing(m_upEnds[size_t(a)], m_upEnds[size_t(b)]) +
                   pairsCrossing(m_downEnds[size_t(a)], m_downEnds[size_t(b)]);
        };
        bool moved = false;
        // The units with most lines first: they have most to gain.
        std::vector<int> visitOrder = index;
        std::stable_sort(visitOrder.begin(), visitOrder.end(), [&](int a, int b) {
            return m_upEnds[size_t(a)].size() + m_downEnds[size_t(a)].size() >
                   m_upEnds[size_t(b)].size() + m_downEnds[size_t(b)].size();
        });
        for (int u : visitOrder) {
            const auto at = std::find(index.begin(), index.end(), u);
            const size_t from = size_t(at - index.begin());
            index.erase(at);
            // Crossings of u's lines with the others' at each place, up to
            // a constant: first place, then step past one unit at a time.
            qint64 cost = 0;
            for (int v : index)
                cost += crossingLeftOf(u, v);
            qint64 best = cost;
            size_t bestPlace = 0, place = 0;
            for (int v : index) {
                cost += crossingLeftOf(v, u) - crossingLeftOf(u, v);
                ++place;
                if (cost < best || (cost == best && place == from)) {
                    best = cost;
                    bestPlace = place;
                }
            }
            index.insert(index.begin() + std::ptrdiff_t(bestPlace), u);
            moved = moved || bestPlace != from;
        }
        if (!moved)
            return flipped;
        std::vector<int> reordered(n);
        for (size_t i = 0; i < n; ++i)
            reordered[i] = units[size_t(index[i])];
        units = std::move(reordered);
        renumber(layer);
        return true;
    }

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
    static double mean(const std::vector<double>& ends)
    {
        double sum = 0;
        for (double e : ends)
            sum += e;
        return sum / double(ends.size());
    }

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
    std::vector<std::vector<double>> m_upEnds, m_downEnds;
    bool m_mean = false;
    std::vector<double> m_leftUp, m_leftDown, m_rightUp, m_rightDown;
    static constexpr int MaxTransposePasses = 8;
};

// Units in the order a breadth-first walk meets them, starting from the
// units without parents (or without children), the children's side first
// (or the parents'), each side in the order of the icons.
std::vector<std::vector<int>> breadthFirstOrder(const LayeredGraph& g, bool fromTop, bool lastRootFirst = false)
{
    const SegmentIndex index(g);
    const int units = int(g.members.size());
    std::vector<std::vector<int>> order(size_t(g.layerCount()));
    std::vector<char> queued(size_t(units), 0);
    std::vector<int> queue;
    queue.reserve(size_t(units));
    std::vector<std::pair<qint64, int>> next;
    const auto hasNo = [&](int u, bool up) {
        for (int node : g.members[size_t(u)])
            if (up ? index.upBegin(node) != index.upEnd(node) : index.downBegin(node) != index.downEnd(node))
                return false;
        return true;
    };
    const auto enqueueSide = [&](int u, bool down) {
        next.clear();
        const std::vector<int>& nodes = g.members[size_t(u)];
        for (size_t m = 0; m < nodes.size(); ++m) {
            const int* from = down ? index.downBegin(nodes[m]) : index.upBegin(nodes[m]);
            const int* to = down ? index.downEnd(nodes[m]) : index.upEnd(nodes[m]);
            for (const int* s = from; s != to; ++s) {
                const LayeredGraph::Segment& seg = g.segments[size_t(*s)];
                next.emplace_back((qint64(m) << 32) + (down ? seg.upperPort : seg.lowerPort),
                                  g.unitOf[size_t(down ? seg.lower : seg.upper)]);
            }
        }
        std::stable_sort(next.begin(), next.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, v] : next)
            if (!queued[size_t(v)]) {
                queued[size_t(v)] = 1;
                queue.push_back(v);
            }
    };
    for (int r = 0; r < units; ++r) {
        const int root = lastRootFirst ? units - 1 - r : r;
        if (queued[size_t(root)] || !hasNo(root, fromTop))
            continue;
        queued[size_t(root)] = 1;
        queue.push_back(root);
        for (size_t i = queue.size() - 1; i < queue.size(); ++i) {
            const int u = queue[i];
            order[size_t(g.layer[size_t(g.members[size_t(u)].front())])].push_back(u);
            enqueueSide(u, fromTop);
            enqueueSide(u, !fromTop);
        }
    }
    return order;
}

std::vector<std::vector<int>> mirrored(std::vector<std::vector<int>> order)
{
    for (std::vector<int>& units : order)
        std::reverse(units.begin(), units.end());
    return order;
}

// Each generation in a random order (Fisher and Yates, on the engine's own
// numbers, which the C++ standard fixes).
std::vector<std::vector<int>> shuffledOrder(std::vector<std::vector<int>> order, std::mt19937& random)
{
    for (std::vector<int>& units : order)
        for (size_t i = units.size(); i > 1; --i)
            std::swap(units[i - 1], units[size_t(random() % i)]);
    return order;
}

}  // namespace

qint64 reduceCrossings(LayeredGraph& graph, int firstOrders, const std::function<bool()>& stop)
{
    // What a search keeps: the order of the units and of families within
    // them (a chain of marriages may be turned round).
    struct Arrangement {
        std::vector<std::vector<int>> order, members;
        qint64 crossings = -1;
    };
    Ordering ordering(graph);
    const std::vector<std::vector<int>> walked = graph.order;
    const std::vector<std::vector<int>> chains = graph.members;
    Arrangement best;
    const auto keep = [&](Arrangement& into, qint64 crossings) {
        into = {graph.order, graph.members, crossings};
    };
    const auto restore = [&](const Arrangement& from) {
        graph.order = from.order;
        graph.members = from.members;
        ordering.renumberAll();
    };
    constexpr int MaxSweeps = 24, Patience = 4, MaxRounds = 3, MaxSiftRounds = 4;
    constexpr int LargeGraph = 50000;
    // Several first orders, as the search settles near where it starts:
    // the walk's and its mirror image, breadth-first ones from the oldest
    // generations and from the youngest, each from the first tree root and
    // from the last; then all of them again placing units at the mean
    // instead of the median; beyond those, orders shuffled with a fixed
    // seed (the same tree always gets the same chart). A tree of more than
    // 50,000 nodes is searched from the walk's order only.
    struct Start {
        bool walk, fromTop, lastRootFirst;  // the walk "from the top" is its mirror image
    };
    constexpr Start Starts[] = {{true, false, false}, {false, true, false}, {false, false, false},
                                {true, true, false},  {false, true, true},  {false, false, true}};
    constexpr int StartCount = int(std::size(Starts));
    const int runs = graph.nodeCount() > LargeGraph ? 1 : std::max(firstOrders, 1);
    std::mt19937 random(20261214);
    for (int run = 0; run < runs && best.crossings != 0; ++run) {
        const Start& s = Starts[run % StartCount];
        if (run >= 2 * StartCount)
            graph.order = shuffledOrder(walked, random);
        else
            graph.order = !s.walk     ? breadthFirstOrder(graph, s.fromTop, s.lastRootFirst)
                          : s.fromTop ? mirrored(walked)
                                      : walked;
        graph.members = chains;
        ordering.useMean(run >= StartCount && run < 2 * StartCount);
        ordering.renumberAll();
        // From each: sweeps with swaps while they help, then sifting, and
        // again while a round helps.
        Arrangement least;
        keep(least, ordering.crossings());
        for (int round = 0; round < MaxRounds && least.crossings > 0; ++round) {
            const qint64 before = least.crossings;
            int still = 0;
            for (int sweep = 0; sweep < MaxSweeps && least.crossings > 0 && still < Patience; ++sweep) {
                if (stop && stop()) {
                    restore(best.crossings >= 0 ? best : least);
                    return -1;
                }
                if (sweep % 2 == 0)
                    for (int l = 1; l < graph.layerCount(); ++l)
                        ordering.sweep(l, true);
                else
                    for (int l = graph.layerCount() - 2; l >= 0; --l)
                        ordering.sweep(l, false);
                ordering.transpose();
                if (const qint64 c = ordering.crossings(); c < least.crossings) {
                    keep(least, c);
                    still = 0;
                } else {
                    ++still;
                }
            }
            restore(least);
            for (int sift = 0; sift < MaxSiftRounds && least.crossings > 0 && ordering.sift(); ++sift)
                if (const qint64 c = ordering.crossings(); c < least.crossings)
                    keep(least, c);
            restore(least);
            if (least.crossings >= before)
                break;
        }
        if (best.crossings < 0 || least.crossings < best.crossings)
            best = std::move(least);
    }
    restore(best);
    return best.crossings;
}

}  // namespace tw
