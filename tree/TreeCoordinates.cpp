/*
 * Converts between the chart's long-unit plane and window pixels, and keeps origins and positions
 * on that plane. Every conversion rounds half away from zero. The file also splits a family
 * rectangle's name into its five marked parts, clips line segments to the visible window, and
 * unites long-unit rectangles.
 */
#include "tree/TreeCoordinates.h"

#include <algorithm>
#include <cmath>

namespace tw {

qint64 roundHalfAway(double value)
{
    // For example, 2.5 gives 3, -2.5 gives -3 and 2.4 gives 2.
    return value >= 0 ? qint64(std::trunc(value + 0.5)) : qint64(std::trunc(value - 0.5));
}

QPoint TreeView::longToScreen(qint64 x, qint64 y) const
{
    // For example, with originX 1070000000 and zoom 2.0, x 1070000250 lands on pixel 125.
    return QPoint(int(roundHalfAway(double(x - originX) / double(zoomFactor))),
                  int(roundHalfAway(double(y - originY) / double(zoomFactor))));
}

TreeView::LongPoint TreeView::screenToLong(int px, int py) const
{
    // The pixel is scaled and rounded first and the origin added after, so large origins lose no
    // precision in the double.
    return {roundHalfAway(px * double(zoomFactor)) + originX, roundHalfAway(py * double(zoomFactor)) + originY};
}

void TreeView::calcWindowSize()
{
    originX = std::max<qint64>(originX, 0);
    originY = std::max<qint64>(originY, 0);
    // The window's extent in long units: a width of 800 pixels at zoom 2.0 covers 1600 units, so
    // originX may be at most 2147468400.
    const qint64 widest = MaxLongCoord - roundHalfAway(clientSize.width() * double(zoomFactor));
    const qint64 lowest = MaxLongCoord - roundHalfAway(clientSize.height() * double(zoomFactor));
    originX = std::min(originX, widest);
    originY = std::min(originY, lowest);
}

FamRectNameParts ExtractFamRectName(const QString& text)
{
    FamRectNameParts parts;
    // For example, "A##B==C##D!!1900" gives A, B, C, D and 1900. Each marker is searched only
    // after the previous one, so a part may itself contain a later marker.
    const qsizetype firstHash = text.indexOf(QStringLiteral("##"));
    if (firstHash < 0)
        return parts;
    parts.husbandFirstnames = text.left(firstHash);
    const qsizetype equals = text.indexOf(QStringLiteral("=="), firstHash + 2);
    if (equals < 0)
        return parts;
    parts.husbandSurname = text.mid(firstHash + 2, equals - firstHash - 2);
    const qsizetype secondHash = text.indexOf(QStringLiteral("##"), equals + 2);
    if (secondHash < 0)
        return parts;
    parts.wifeFirstnames = text.mid(equals + 2, secondHash - equals - 2);
    const qsizetype bangs = text.indexOf(QStringLiteral("!!"), secondHash + 2);
    if (bangs < 0)
        return parts;
    parts.wifeSurname = text.mid(secondHash + 2, bangs - secondHash - 2);
    parts.year = text.mid(bangs + 2);
    return parts;
}

qint64 clampToPlane(qint64 position, qint64 extent)
{
    // An extent wider than the plane makes the upper bound 0, so the position becomes 0.
    return std::clamp<qint64>(position, 0, std::max<qint64>(MaxLongCoord - extent, 0));
}

bool ChangeWindowOrigin(qint64 delta, qint64& coordinate, int extentPixels, float zoomFactor)
{
    const qint64 before = coordinate;
    // Moving left or up stops at 0. Moving right or down stops where the window's far edge meets
    // MaxLongCoord.
    if (delta < 0)
        coordinate = std::max<qint64>(coordinate + delta, 0);
    else if (delta > 0)
        coordinate = std::min(coordinate + delta, MaxLongCoord - roundHalfAway(extentPixels * double(zoomFactor)));
    return coordinate != before;
}

std::optional<LongSegment> clipToWindow(LongSegment s, qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    // Cohen-Sutherland: left 1, right 2, below 4, above 8.
    auto code = [&](qint64 x, qint64 y) {
        int c = 0;
        if (x < left)
            c |= 1;
        else if (x > right)
            c |= 2;
        if (y > bottom)
            c |= 4;
        else if (y < top)
            c |= 8;
        return c;
    };
    int c1 = code(s.x1, s.y1), c2 = code(s.x2, s.y2);
    // Each round moves one end onto one window edge. The count is capped so that rounding cannot
    // keep the loop going; anything still outside after the cap is dropped.
    for (int rounds = 0; rounds < 8; ++rounds) {
        if ((c1 | c2) == 0)
            return s;
        // Both ends lie beyond the same edge, so no part of the segment can be inside.
        if ((c1 & c2) != 0)
            return std::nullopt;
        // The end outside is clipped first, using the edge tested first in its code.
        const int out = c1 != 0 ? c1 : c2;
        const double dx = double(s.x2 - s.x1), dy = double(s.y2 - s.y1);
        double x = 0, y = 0;
        if (out & 8) {
            x = s.x1 + dx * double(top - s.y1) / dy;
            y = double(top);
        } else if (out & 4) {
            x = s.x1 + dx * double(bottom - s.y1) / dy;
            y = double(bottom);
        } else if (out & 2) {
            y = s.y1 + dy * double(right - s.x1) / dx;
            x = double(right);
        } else {
            y = s.y1 + dy * double(left - s.x1) / dx;
            x = double(left);
        }
        // The end that moved is recoded. The new code may still name another edge, which the next
        // round handles.
        if (out == c1) {
            s.x1 = roundHalfAway(x);
            s.y1 = roundHalfAway(y);
            c1 = code(s.x1, s.y1);
        } else {
            s.x2 = roundHalfAway(x);
            s.y2 = roundHalfAway(y);
            c2 = code(s.x2, s.y2);
        }
    }
    return (c1 | c2) == 0 ? std::optional<LongSegment>(s) : std::nullopt;
}

LongRect LongRect::united(const LongRect& other) const
{
    // An empty rectangle adds nothing, so the first union with m_damage simply takes the other
    // rectangle.
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

}  // namespace tw
