/*
 * Places each generation's nodes horizontally by repeated weighted least-squares fits. RowPlacer
 * flattens each layer's groups into one row of node indices and starts them packed from 0. place
 * refits one row against the current centres of the rows above, below or both, and lefts turns the
 * centres into integer left edges. placeInRows drives the sweeps, and the centres written by each
 * place call are the ones the next call reads.
 */
#include "tree/RowCoordinates.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

class RowPlacer {
public:
    RowPlacer(const LayeredGraph& graph, qint64 gap)
        : m_g(graph)
        , m_index(graph)
        , m_gap(double(gap))
        , m_rows(size_t(graph.layerCount()))
        , m_centre(size_t(graph.nodeCount()), 0.0)
    {
        // A row is the members of each entry of the layer's order in turn, packed left to right at
        // exactly the least separation.
        for (int l = 0; l < graph.layerCount(); ++l) {
            std::vector<int>& row = m_rows[size_t(l)];
            for (int u : graph.order[size_t(l)])
                row.insert(row.end(), graph.members[size_t(u)].begin(), graph.members[size_t(u)].end());
            double x = 0;
            for (size_t i = 0; i < row.size(); ++i) {
                if (i > 0)
                    x += separation(row[i - 1], row[i]);
                m_centre[size_t(row[i])] = x;
            }
        }
    }

    enum class Pull {
        Up,
        Down,
        Both
    };

    void place(int layer, Pull pull)
    {
        const std::vector<int>& row = m_rows[size_t(layer)];
        if (row.empty())
            return;
        m_target.clear();
        m_weight.clear();
        double offset = 0;
        // offset is the node's centre with everything before it packed tight. Subtracting it turns
        // the spacing rule into plain order: the row keeps its gaps exactly when target − offset
        // never decreases along the row.
        for (size_t i = 0; i < row.size(); ++i) {
            const int node = row[i];
            if (i > 0)
                offset += separation(row[i - 1], node);
            // Where the node's centre would put its icon right under (or
            // over) the other end of each line.
            double sum = 0, n = 0;
            const auto pullTowards = [&](const int* from, const int* to, bool up) {
                for (const int* s = from; s != to; ++s) {
                    const LayeredGraph::Segment& seg = m_g.segments[size_t(*s)];
                    const double w = weight(seg);
                    const double other = up ? iconX(seg.upper, seg.upperPort) : iconX(seg.lower, seg.lowerPort);
                    // Gives the centre that puts this node's port under the other end's port,
                    // other − port + half. For example, with other at 100, port 30 and width 40
                    // the centre is 90.
                    sum += w * (other - ((up ? seg.lowerPort : seg.upperPort) - half(node)));
                    n += w;
                }
            };
            if (pull != Pull::Down)
                pullTowards(m_index.upBegin(node), m_index.upEnd(node), true);
            if (pull != Pull::Up)
                pullTowards(m_index.downBegin(node), m_index.downEnd(node), false);
            // Without lines on that side a node holds its place, lightly.
            const double target = n > 0 ? sum / n : m_centre[size_t(node)];
            m_target.push_back(target - offset);
            // The weight of 0.01 lets a node without lines stay put without holding back
            // neighbours that are pulled.
            m_weight.push_back(n > 0 ? n : 0.01);
        }
        // Adding the offsets back afterwards gives centres at least the separation apart.
        fitNonDecreasing();
        offset = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                offset += separation(row[i - 1], row[i]);
            m_centre[size_t(row[i])] = m_target[i] + offset;
        }
    }

    std::vector<qint64> lefts() const
    {
        std::vector<qint64> left(m_centre.size(), 0);
        qint64 least = 0;
        bool any = false;
        for (const std::vector<int>& row : m_rows) {
            qint64 end = 0;
            for (size_t i = 0; i < row.size(); ++i) {
                const int node = row[i];
                qint64 x = std::llround(m_centre[size_t(node)] - half(node));
                // Rounding may not bring two neighbours closer than the gap.
                if (i > 0)
                    x = std::max(
                        x, end + qint64(std::llround(separation(row[i - 1], node) - half(row[i - 1]) - half(node))));
                left[size_t(node)] = x;
                end = x + m_g.width[size_t(node)];
                least = any ? std::min(least, x) : x;
                any = true;
            }
        }
        // Shifted so that the least left edge over all rows is 0; with no nodes, least stays 0.
        for (qint64& x : left)
            x -= least;
        return left;
    }

private:
    // A line through waypoints pulls harder, so that it runs straight
    // past the generations between, as it is drawn.
    double weight(const LayeredGraph::Segment& seg) const
    {
        constexpr double Straightening = 8;
        return m_g.isWaypoint(seg.upper) || m_g.isWaypoint(seg.lower) ? Straightening : 1.0;
    }

    double half(int node) const { return double(m_g.width[size_t(node)]) / 2; }
    double iconX(int node, qint64 port) const { return m_centre[size_t(node)] - half(node) + double(port); }
    double separation(int a, int b) const
    {
        const double gap = m_g.isWaypoint(a) || m_g.isWaypoint(b) ? m_gap / 2 : m_gap;
        return half(a) + half(b) + gap;
    }

    // The weighted least-squares fit of the targets by a non-decreasing
    // sequence: runs of violators pooled into their weighted mean.
    void fitNonDecreasing()
    {
        m_blocks.clear();
        for (size_t i = 0; i < m_target.size(); ++i) {
            Block b{m_target[i] * m_weight[i], m_weight[i], 1};
            // The >= pools equal means too. For example, targets 5 then 3, each with weight 1,
            // pool into one block of mean 4, and both nodes get 4.
            while (!m_blocks.empty() && m_blocks.back().mean() >= b.mean()) {
                b.sum += m_blocks.back().sum;
                b.weight += m_blocks.back().weight;
                b.count += m_blocks.back().count;
                m_blocks.pop_back();
            }
            m_blocks.push_back(b);
        }
        size_t i = 0;
        for (const Block& b : m_blocks)
            for (size_t k = 0; k < b.count; ++k)
                m_target[i++] = b.mean();
    }

    struct Block {
        double sum, weight;
        size_t count;
        double mean() const { return sum / weight; }
    };

    const LayeredGraph& m_g;
    SegmentIndex m_index;
    double m_gap;
    std::vector<std::vector<int>> m_rows;
    // Current centre of each node, indexed by node, kept in doubles until lefts rounds them.
    std::vector<double> m_centre;
    std::vector<double> m_target, m_weight;
    std::vector<Block> m_blocks;
};

}  // namespace

std::vector<qint64> placeInRows(const LayeredGraph& graph, qint64 gap, const std::function<bool()>& stop)
{
    RowPlacer placer(graph, gap);
    const int layers = graph.layerCount();
    // Six rounds each sweep down pulling up and then back pulling down; three more place every row
    // against both neighbours at once.
    constexpr int Rounds = 6, BothWays = 3;
    for (int round = 0; round < Rounds + BothWays; ++round) {
        // Checked once per round, so a stop takes effect only between whole rounds.
        if (stop && stop())
            return {};
        if (round < Rounds) {
            // Row 0 has no row above, so the downward sweep starts at 1 and the upward one at the
            // second-last row.
            for (int l = 1; l < layers; ++l)
                placer.place(l, RowPlacer::Pull::Up);
            for (int l = layers - 2; l >= 0; --l)
                placer.place(l, RowPlacer::Pull::Down);
        } else {
            for (int l = 0; l < layers; ++l)
                placer.place(l, RowPlacer::Pull::Both);
        }
    }
    return placer.lefts();
}

}  // namespace tw
