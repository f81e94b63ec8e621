/*
 * Pushes family rectangles right in one sweep from left to right, so that rectangles sharing
 * height stop overlapping. All the tops and bottoms cut the height into bands, and BandMaximum, a
 * segment tree with deferred raises, holds the furthest right edge placed so far in each band.
 * Each rectangle reads the maximum over its bands, moves past it when needed and raises those
 * bands to its own right edge, so later rectangles see the moved positions.
 */
#include "tree/RowSpacing.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

namespace tw {

namespace {

// The right-most edge reached so far over each band of height: raise a
// range of bands to at least a value, ask for the highest over a range.
class BandMaximum {
public:
    // Keeps at least one band so the tree has nodes even with no rectangles; 4 × bands slots cover
    // the halving.
    explicit BandMaximum(size_t bands)
        : m_bands(std::max<size_t>(bands, 1))
        , m_max(4 * m_bands, Unset)
        , m_raise(4 * m_bands, Unset)
    {}

    qint64 highest(size_t from, size_t to) { return query(1, 0, m_bands, from, to); }
    void raise(size_t from, size_t to, qint64 value) { update(1, 0, m_bands, from, to, value); }

    // Unset is the lowest qint64, below any edge, and marks a band nothing has reached.
    static constexpr qint64 Unset = std::numeric_limits<qint64>::min();

private:
    void apply(size_t node, qint64 value)
    {
        m_max[node] = std::max(m_max[node], value);
        m_raise[node] = std::max(m_raise[node], value);
    }
    void pushDown(size_t node)
    {
        // Pending raises pass to the children only when a query or update reaches below this node.
        if (m_raise[node] != Unset) {
            apply(2 * node, m_raise[node]);
            apply(2 * node + 1, m_raise[node]);
            m_raise[node] = Unset;
        }
    }
    qint64 query(size_t node, size_t lo, size_t hi, size_t from, size_t to)
    {
        if (to <= lo || hi <= from)
            return Unset;
        if (from <= lo && hi <= to)
            return m_max[node];
        pushDown(node);
        const size_t mid = (lo + hi) / 2;
        return std::max(query(2 * node, lo, mid, from, to), query(2 * node + 1, mid, hi, from, to));
    }
    void update(size_t node, size_t lo, size_t hi, size_t from, size_t to, qint64 value)
    {
        if (to <= lo || hi <= from)
            return;
        if (from <= lo && hi <= to) {
            apply(node, value);
            return;
        }
        pushDown(node);
        const size_t mid = (lo + hi) / 2;
        update(2 * node, lo, mid, from, to, value);
        update(2 * node + 1, mid, hi, from, to, value);
        m_max[node] = std::max(m_max[2 * node], m_max[2 * node + 1]);
    }

    size_t m_bands;
    std::vector<qint64> m_max, m_raise;
};

}  // namespace

QList<qint32> makeRoomForWiderRects(TreeModel& model, qint64 gap)
{
    const std::vector<TFamRect>& rects = model.famRects();
    std::vector<qint64> edges;
    edges.reserve(2 * rects.size());
    for (const TFamRect& r : rects) {
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // band(y) is y's index among the edges, so a rectangle covers bands [band(top), band(bottom));
    // one with no height covers none.
    const auto band = [&](qint64 y) {
        return size_t(std::lower_bound(edges.begin(), edges.end(), y) - edges.begin());
    };

    std::vector<const TFamRect*> byLeft;
    byLeft.reserve(rects.size());
    for (const TFamRect& r : rects)
        byLeft.push_back(&r);
    std::sort(byLeft.begin(), byLeft.end(), [](const TFamRect* a, const TFamRect* b) {
        return std::tuple(a->left, a->top, a->code) < std::tuple(b->left, b->top, b->code);
    });
    BandMaximum reached(edges.size());
    QList<std::pair<qint32, qint64>> moves;
    for (const TFamRect* r : byLeft) {
        const size_t from = band(r->top), to = band(r->bottom);
        qint64 left = r->left;
        // For example, with a gap of 10, A spans 0..100 and B spans 80..150 over shared height: A
        // raises its bands to 100, then B finds 100 > 80 and moves to 110, a move of 30. A left
        // edge equal to the reached edge is not moved.
        if (const qint64 before = reached.highest(from, to); before != BandMaximum::Unset && before > left)
            left = std::min(before + gap, MaxLongCoord - (r->right - r->left));
        if (left != r->left)
            moves.append({r->code, left - r->left});
        reached.raise(from, to, left + (r->right - r->left));
    }
    QList<qint32> moved;
    // Moves are applied only after the sweep, which reads the model's rectangles through pointers.
    // Each move leaves the model unsorted, and one sortByRight restores the order.
    for (const auto& [code, dx] : moves) {
        model.moveFamRectsBy({code}, -dx, 0, 0, TreeModel::AfterMove::LeaveUnsorted);
        moved.append(code);
    }
    model.sortByRight();
    return moved;
}

}  // namespace tw
