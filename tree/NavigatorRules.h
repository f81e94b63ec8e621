#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace tw {

// The rules of the Tree Area Control (the "navigator"): its ball, the
// scrolling it drives and where the window may stand.

// What the chart's auto-scroll follows; the numbers are the Control's
// button tags, as the main window's scroll direction always was.
enum class ScrollDirection {
    Ball = 0,  // the ball's offset from its centre
    Up = 1,
    Left = 2,
    Right = 3,
    Down = 4
};

// The ball is a circle filling a square image; its radius is half the
// image's width (integer division, 45 for the 91-pixel ball).
inline constexpr int ballRadius(int imageWidth)
{
    return imageWidth / 2;
}

// A press at `at` (image pixels): its offset from the centre, or nothing
// when it falls outside the circle (the square's corners).
std::optional<QPoint> ballPressOffset(QPoint at, int radius);

// A drag to offset `offset` from the centre, kept on the rim when it goes
// beyond: the point on the circle in the pointer's direction.
QPoint ballDragOffset(QPoint offset, int radius);

// One auto-scroll tick in long units: `stepPixels` along one axis for a
// direction (up and left negative), twice the ball offset on both axes for
// the ball, both scaled by the zoom, so that the further the ball is pushed
// the faster the view moves.
struct ScrollStep {
    qint64 dx = 0, dy = 0;
    bool operator==(const ScrollStep&) const = default;
};
ScrollStep autoScrollStep(ScrollDirection direction, QPoint ballOffset, int stepPixels, float zoomFactor);

// The chart's scroll step in pixels for the arrows and the Control's
// buttons; four times as large while Ctrl is held.
inline constexpr int kScrollStepPixels = 10;
inline constexpr int kLargeScrollStepPixels = 40;
// The auto-scroll timer's interval while the Control drives it (ms).
inline constexpr int kAutoScrollInterval = 100;
// The Control's zoom repeat (ms).
inline constexpr int kZoomRepeatInterval = 200;

// The Control's top-left read from the settings, kept on the work area:
// a window may stand partly off it, but at least 5 pixels of it stay on
// the area at the left and right, top and bottom.
QPoint navigatorKeptOnWorkArea(QPoint topLeft, QSize window, const QRect& workArea);

}  // namespace tw
