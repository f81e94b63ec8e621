/*
 * Measures a chart's readability from the model's family rectangles and parent-to-child links: the
 * bounding size, the link lines, how many of them run level or upward, how many pairs of lines
 * cross and how many pairs of rectangles overlap. Both pair counts sort first along x and compare
 * only neighbours whose x ranges meet.
 */
#include "tree/ChartStatistics.h"

#include <algorithm>
#include <vector>

namespace tw {

namespace {

struct Segment {
    qint64 x1, y1, x2, y2;
    qint64 minX() const { return std::min(x1, x2); }
    qint64 maxX() const { return std::max(x1, x2); }
    qint64 minY() const { return std::min(y1, y2); }
    qint64 maxY() const { return std::max(y1, y2); }
};

// Sign of the cross product, telling which side of the line from a to b the point p lies on; 0
// when the three are in line. Example: a=(0,0), b=(10,0), p=(5,3) gives 10*3 - 0*5 = 30, so 1.
int side(qint64 ax, qint64 ay, qint64 bx, qint64 by, qint64 px, qint64 py)
{
    const qint64 cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

// Each segment strictly on both sides of the other: a crossing in the
// middle of both, not a shared end or a touch.
bool cross(const Segment& a, const Segment& b)
{
    return side(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1) * side(a.x1, a.y1, a.x2, a.y2, b.x2, b.y2) < 0 &&
           side(b.x1, b.y1, b.x2, b.y2, a.x1, a.y1) * side(b.x1, b.y1, b.x2, b.y2, a.x2, a.y2) < 0;
}

// Taken by value, so sorting by left end leaves the caller's list alone; the inner loop stops once
// a later segment starts right of a's right end, and the y ranges must meet before the exact test.
qint64 countCrossings(std::vector<Segment> segments)
{
    std::sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) { return a.minX() < b.minX(); });
    qint64 n = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment& a = segments[i];
        for (size_t j = i + 1; j < segments.size() && segments[j].minX() <= a.maxX(); ++j) {
            const Segment& b = segments[j];
            if (b.maxY() >= a.minY() && b.minY() <= a.maxY() && cross(a, b))
                ++n;
        }
    }
    return n;
}

// Sorts pointers, not the rectangles. Strict comparisons mean rectangles sharing an edge (one's
// right 100, the other's left 100) are not counted.
qint64 countOverlaps(const std::vector<TFamRect>& rects)
{
    std::vector<const TFamRect*> byLeft;
    byLeft.reserve(rects.size());
    for (const TFamRect& r : rects)
        byLeft.push_back(&r);
    std::sort(byLeft.begin(), byLeft.end(), [](const TFamRect* a, const TFamRect* b) { return a->left < b->left; });
    qint64 n = 0;
    for (size_t i = 0; i < byLeft.size(); ++i)
        for (size_t j = i + 1; j < byLeft.size() && byLeft[j]->left < byLeft[i]->right; ++j)
            if (byLeft[j]->top < byLeft[i]->bottom && byLeft[i]->top < byLeft[j]->bottom)
                ++n;
    return n;
}

}  // namespace

ChartStatistics measureChart(const TreeModel& model)
{
    ChartStatistics s;
    const std::vector<TFamRect>& rects = model.famRects();
    s.families = qint64(rects.size());
    // With no rectangles, width and height stay 0.
    if (!rects.empty()) {
        LongRect box = bounds(rects.front());
        for (const TFamRect& r : rects)
            box = box.united(bounds(r));
        s.width = box.right - box.left;
        s.height = box.bottom - box.top;
    }
    std::vector<Segment> segments;
    for (const TBlobLinkRec& link : model.blobLinks()) {
        const TFamRect* parents = model.famRect(link.parentFamilyCode);
        const TFamRect* own = model.famRect(link.marriageFamilyCode);
        // A link whose either family has no rectangle counts neither as a line nor in the
        // crossings.
        if (!parents || !own)
            continue;
        segments.push_back({link.x1, link.y1, link.x2, link.y2});
        // Equal tops count as upward too.
        if (own->top <= parents->top)
            ++s.upwardLines;
    }
    s.lines = qint64(segments.size());
    s.crossings = countCrossings(std::move(segments));
    s.overlaps = countOverlaps(rects);
    return s;
}

}  // namespace tw
