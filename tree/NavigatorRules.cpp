#include "tree/NavigatorRules.h"

#include "tree/TreeCoordinates.h"

#include <cmath>

namespace tw {

namespace {

bool outsideCircle(qint64 dx, qint64 dy, int radius)
{
    return dx * dx + dy * dy > qint64(radius) * radius;
}

// One axis of the window kept on the area: `start` and `end` are the
// area's first pixel and the one after its last.
int keptOnAxis(int position, int extent, int start, int end)
{
    if (position < start - extent + 5)
        return start;
    if (position > end - 5)
        return end - extent;
    return position;
}

}  // namespace

std::optional<QPoint> ballPressOffset(QPoint at, int radius)
{
    const QPoint offset(at.x() - radius, at.y() - radius);
    if (outsideCircle(offset.x(), offset.y(), radius))
        return std::nullopt;
    return offset;
}

QPoint ballDragOffset(QPoint offset, int radius)
{
    const int dx = offset.x(), dy = offset.y();
    if (!outsideCircle(dx, dy, radius))
        return offset;
    if (dy == 0)
        return QPoint(dx > 0 ? radius : -radius, 0);
    // The angle from the vertical axis; below the centre sine and cosine
    // point the right way, above it both are turned round.
    const double angle = std::atan(double(dx) / double(dy));
    const int x = int(roundHalfAway(std::sin(angle) * radius));
    const int y = int(roundHalfAway(std::cos(angle) * radius));
    return dy > 0 ? QPoint(x, y) : QPoint(-x, -y);
}

ScrollStep autoScrollStep(ScrollDirection direction, QPoint ballOffset, int stepPixels, float zoomFactor)
{
    const double zoom = double(zoomFactor);
    const qint64 step = roundHalfAway(stepPixels * zoom);
    switch (direction) {
    case ScrollDirection::Ball:
        return {roundHalfAway(zoom * 2 * ballOffset.x()), roundHalfAway(zoom * 2 * ballOffset.y())};
    case ScrollDirection::Up:
        return {0, -step};
    case ScrollDirection::Left:
        return {-step, 0};
    case ScrollDirection::Right:
        return {step, 0};
    case ScrollDirection::Down:
        return {0, step};
    }
    return {};
}

QPoint navigatorKeptOnWorkArea(QPoint topLeft, QSize window, const QRect& workArea)
{
    return QPoint(keptOnAxis(topLeft.x(), window.width(), workArea.x(), workArea.x() + workArea.width()),
                  keptOnAxis(topLeft.y(), window.height(), workArea.y(), workArea.y() + workArea.height()));
}

}  // namespace tw
