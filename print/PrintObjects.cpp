/*
 * Handles geometry and drawing for chart print objects, a variant of text, centred text, box, line
 * and bitmap. topLeft and bottomRight give an object's extent in chart units, measuring text on
 * the surface, and offset moves an object with overflow checks. draw sends the object through
 * Painter, which converts it to device pixels of one grid page and tests it against the clip box.
 * Painter draws only when output is set and reports Drawn, Missed when the object is outside the
 * box, or Failed when a coordinate is out of drawable range.
 */
#include "print/PrintObjects.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw {

namespace {

// Merges lambdas into one visitor; each variant alternative must be accepted by one of them or the
// visit does not compile.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};

// Positions beyond this cannot be drawn on any target (Qt's painters work
// in 32-bit and lose precision long before).
constexpr double DrawableLimit = 1e9;

// A chart coordinate as a device pixel of the grid page, or none when it is
// out of drawable range.
std::optional<int> toDevice(double chart, double scale, int offset)
{
    // Divides by the scale, then subtracts the page offset: chart 12000, scale 4 and offset 2500
    // give 500. A zero scale gives infinity or NaN, which is reported as none.
    const double device = std::round(chart / scale) - offset;
    if (!std::isfinite(device) || std::abs(device) > DrawableLimit)
        return std::nullopt;
    return int(device);
}

bool shifted(int& value, int by)
{
    // Adds in 64 bits and leaves the value unchanged, returning false, when the sum does not fit
    // an int.
    const qint64 result = qint64(value) + by;
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return false;
    value = int(result);
    return true;
}

bool touches(const QRect& r, const ClipBox& box)
{
    // Uses left + width rather than QRect::right(), which is one less. The overlap test is strict,
    // so a rectangle ending exactly at box.left misses.
    return r.left() < box.right && r.left() + r.width() > box.left && r.top() < box.bottom &&
           r.top() + r.height() > box.top;
}

struct TextSize {
    int width = 0;
    int height = 0;
};

TextSize measure(PrintSurface& surface, const QString& text, const QFont& font)
{
    const QFont previous = surface.font();
    surface.setFont(font);
    const TextSize size{surface.textWidth(text), surface.lineHeight()};
    surface.setFont(previous);
    return size;
}

// Region codes for Cohen–Sutherland clipping; a point on a box edge counts as inside, since the
// tests are strict.
enum Outcode {
    Left = 1,
    Right = 2,
    Above = 4,
    Below = 8
};

int outcode(int x, int y, const ClipBox& box)
{
    int code = 0;
    if (x < box.left)
        code |= Left;
    else if (x > box.right)
        code |= Right;
    if (y < box.top)
        code |= Above;
    else if (y > box.bottom)
        code |= Below;
    return code;
}

// The coordinate on the other axis where a line from (a1, b1) to (a2, b2)
// crosses a = edge.
int crossing(int a1, int b1, int a2, int b2, int edge)
{
    // Only called when the chosen end is outside that edge and the other end is not, so a2 differs
    // from a1. For example, (0,0) to (10,20) crosses a = 5 at 10.
    return int(std::lround(b1 + double(b2 - b1) * double(edge - a1) / double(a2 - a1)));
}

}  // namespace

ChartPoint topLeft(const PrintObject& object)
{
    // A bitmap's y is its bottom, so its top is y - height. A line's ends can come in any order,
    // so the minima are taken. Widening to qint64 keeps the sums from overflowing.
    return std::visit(Overloaded{
                          [](const TPrnText& o) {
                              return ChartPoint{o.x, o.y};
                          },
                          [](const TPrnCenteredText& o) {
                              return ChartPoint{o.x, o.y};
                          },
                          [](const TPrnBox& o) {
                              return ChartPoint{o.x1, o.y1};
                          },
                          [](const TPrnLine& o) {
                              return ChartPoint{std::min(o.x1, o.x2), std::min(o.y1, o.y2)};
                          },
                          [](const TPrnBitmap& o) {
                              return ChartPoint{o.x, qint64(o.y) - o.height};
                          },
                      },
                      object);
}

ChartPoint bottomRight(const PrintObject& object, PrintSurface& surface)
{
    // A text's extent needs the surface, to measure it in its own font; centred text reaches only
    // half its width right of x.
    return std::visit(Overloaded{
                          [&](const TPrnText& o) {
                              const TextSize s = measure(surface, o.text, o.font);
                              return ChartPoint{qint64(o.x) + s.width, qint64(o.y) + s.height};
                          },
                          [&](const TPrnCenteredText& o) {
                              const TextSize s = measure(surface, o.text, o.font);
                              return ChartPoint{qint64(o.x) + s.width / 2, qint64(o.y) + s.height};
                          },
                          [](const TPrnBox& o) {
                              return ChartPoint{o.x2, o.y2};
                          },
                          [](const TPrnLine& o) {
                              return ChartPoint{std::max(o.x1, o.x2), std::max(o.y1, o.y2)};
                          },
                          [](const TPrnBitmap& o) {
                              return ChartPoint{qint64(o.x) + o.width, o.y};
                          },
                      },
                      object);
}

bool offset(PrintObject& object, int dx, int dy)
{
    return std::visit(Overloaded{
                          [&](TPrnText& o) { return shifted(o.x, dx) && shifted(o.y, dy); },
                          [&](TPrnCenteredText& o) { return shifted(o.x, dx) && shifted(o.y, dy); },
                          [&](TPrnBox& o) {
                              return shifted(o.x1, dx) && shifted(o.y1, dy) && shifted(o.x2, dx) && shifted(o.y2, dy);
                          },
                          [&](TPrnLine& o) {
                              return shifted(o.x1, dx) && shifted(o.y1, dy) && shifted(o.x2, dx) && shifted(o.y2, dy);
                          },
                          [&](TPrnBitmap& o) { return shifted(o.x, dx) && shifted(o.y, dy); },
                      },
                      object);
}

std::optional<QLine> clipLine(QLine line, const ClipBox& box)
{
    // Keeps the part of the line inside the box, with both ends inclusive. From (-10,5) to (10,5)
    // against a box from 0 to 100, the left end moves to (0,5).
    int x1 = line.x1(), y1 = line.y1(), x2 = line.x2(), y2 = line.y2();
    int code1 = outcode(x1, y1, box);
    int code2 = outcode(x2, y2, box);
    // Each pass puts one outside end on an edge; a bit once cleared stays
    // clear, so this ends.
    for (;;) {
        if ((code1 | code2) == 0)
            return QLine(x1, y1, x2, y2);
        if ((code1 & code2) != 0)
            return std::nullopt;
        const int code = code1 != 0 ? code1 : code2;
        int x = 0, y = 0;
        if (code & Left) {
            x = box.left;
            y = crossing(x1, y1, x2, y2, x);
        } else if (code & Right) {
            x = box.right;
            y = crossing(x1, y1, x2, y2, x);
        } else if (code & Above) {
            y = box.top;
            x = crossing(y1, x1, y2, x2, y);
        } else {
            y = box.bottom;
            x = crossing(y1, x1, y2, x2, y);
        }
        if (code == code1) {
            x1 = x;
            y1 = y;
            code1 = outcode(x1, y1, box);
        } else {
            x2 = x;
            y2 = y;
            code2 = outcode(x2, y2, box);
        }
    }
}

namespace {

// Holds one grid page's drawing context; with output false it only converts and tests, so the
// outcome can be known without drawing.
struct Painter {
    PrintSurface& surface;
    const ClipBox& box;
    int xOffset;
    int yOffset;
    ChartScale scale;
    bool output;

    std::optional<int> dx(double x) const { return toDevice(x, scale.x, xOffset); }
    std::optional<int> dy(double y) const { return toDevice(y, scale.y, yOffset); }

    DrawOutcome text(const QString& text, const QFont& font, double x, double y, bool centred) const
    {
        const std::optional<int> left = dx(x), top = dy(y);
        if (!left || !top)
            return DrawOutcome::Failed;
        const TextSize size = measure(surface, text, font);
        // The box a text is tested against is where it is drawn.
        const QRect drawn(centred ? *left - size.width / 2 : *left, *top, size.width, size.height);
        if (!touches(drawn, box))
            return DrawOutcome::Missed;
        if (output) {
            const QFont previous = surface.font();
            surface.setFont(font);
            surface.drawText(drawn.left(), drawn.top(), text);
            surface.setFont(previous);
        }
        return DrawOutcome::Drawn;
    }

    // A rectangle by its corners; right and bottom are outside it.
    std::optional<QRect> rect(double x1, double y1, double x2, double y2) const
    {
        const std::optional<int> l = dx(x1), t = dy(y1), r = dx(x2), b = dy(y2);
        // Corners may come in any order: device corners (30,40) and (10,20) give a rectangle from
        // (10,20) to (29,39), 20 pixels wide.
        if (!l || !t || !r || !b)
            return std::nullopt;
        return QRect(QPoint(std::min(*l, *r), std::min(*t, *b)), QPoint(std::max(*l, *r) - 1, std::max(*t, *b) - 1));
    }

    DrawOutcome operator()(const TPrnText& o) const { return text(o.text, o.font, o.x, o.y, false); }
    DrawOutcome operator()(const TPrnCenteredText& o) const { return text(o.text, o.font, o.x, o.y, true); }

    DrawOutcome operator()(const TPrnBox& o) const
    {
        const std::optional<QRect> r = rect(o.x1, o.y1, o.x2, o.y2);
        // The corner rounding is 10 chart units scaled to pixels, taken with no page offset.
        const std::optional<int> ellipseWidth = toDevice(10, scale.x, 0), ellipseHeight = toDevice(10, scale.y, 0);
        if (!r || !ellipseWidth || !ellipseHeight)
            return DrawOutcome::Failed;
        if (!touches(*r, box))
            return DrawOutcome::Missed;
        if (output)
            surface.drawRoundedRect(*r, *ellipseWidth, *ellipseHeight);
        return DrawOutcome::Drawn;
    }

    DrawOutcome operator()(const TPrnLine& o) const
    {
        const std::optional<int> x1 = dx(o.x1), y1 = dy(o.y1), x2 = dx(o.x2), y2 = dy(o.y2);
        if (!x1 || !y1 || !x2 || !y2)
            return DrawOutcome::Failed;
        // A line is clipped to the box rather than only tested against it, so only its inside part
        // is drawn.
        const std::optional<QLine> clipped = clipLine(QLine(*x1, *y1, *x2, *y2), box);
        if (!clipped)
            return DrawOutcome::Missed;
        if (output)
            surface.drawLine(clipped->x1(), clipped->y1(), clipped->x2(), clipped->y2(), o.colour, o.width,
                             o.style == ChartPenStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
        return DrawOutcome::Drawn;
    }

    DrawOutcome operator()(const TPrnBitmap& o) const
    {
        // The bitmap spans from y - height at the top down to y.
        const std::optional<QRect> r = rect(o.x, double(o.y) - o.height, double(o.x) + o.width, o.y);
        if (!r)
            return DrawOutcome::Failed;
        if (!touches(*r, box))
            return DrawOutcome::Missed;
        // A null image draws nothing but still counts as Drawn when it touches the box.
        if (output && !o.image.isNull())
            surface.drawImage(*r, o.image);
        return DrawOutcome::Drawn;
    }
};

}  // namespace

DrawOutcome draw(const PrintObject& object, PrintSurface& surface, const ClipBox& box, int xOffset, int yOffset,
                 ChartScale scale, bool output)
{
    return std::visit(Painter{surface, box, xOffset, yOffset, scale, output}, object);
}

}  // namespace tw
