/*
 * Pure arithmetic for the preview window's zoom and for the print range check, with no state of
 * its own. Each zoom function multiplies or divides the current scale, and returns no value when a
 * limit refuses the zoom.
 */
#include "print/PreviewRules.h"

#include <algorithm>
#include <cstdlib>

namespace tw {

namespace {

constexpr double ZoomStep = 1.4;

}  // namespace

double wholePageScale(QSize page, QSize area)
{
    // An empty page cannot be fitted, so 1 is returned instead of dividing by zero.
    if (page.width() <= 0 || page.height() <= 0)
        return 1.0;
    // Example: an 800 by 1000 page in an 820 by 520 area gives sx 1.0 and sy 0.5, so 0.5. An area
    // 20 pixels or smaller counts as 1 pixel.
    const double sx = std::max(1, area.width() - 20) / double(page.width());
    const double sy = std::max(1, area.height() - 20) / double(page.height());
    return std::min(sx, sy);
}

bool isZoomClick(QPoint pressed, QPoint released)
{
    return std::abs(released.x() - pressed.x()) <= 3 && std::abs(released.y() - pressed.y()) <= 3;
}

std::optional<double> clickZoomIn(double scale)
{
    // The limit is checked before the step, so from 60 one click still gives 84.
    if (scale >= 70)
        return std::nullopt;
    return scale * ZoomStep;
}

std::optional<double> dragZoomIn(double scale, QSize visiblePage, QSize dragged)
{
    // A drag along one edge only is as thin as a pixel, not a division by nothing.
    const double byWidth = scale * visiblePage.width() / std::max(1, std::abs(dragged.width()));
    const double byHeight = scale * visiblePage.height() / std::max(1, std::abs(dragged.height()));
    // Example: scale 2, a visible width of 600 and a dragged width of 60 give 20 by width. The
    // smaller of the two keeps the whole dragged rectangle in view.
    if (byWidth >= 100 || byHeight >= 100)
        return std::nullopt;
    return std::min(byWidth, byHeight);
}

std::optional<double> zoomOut(double scale, QSize visiblePage)
{
    if (visiblePage.width() <= 30 || visiblePage.height() <= 30)
        return std::nullopt;
    return scale / ZoomStep;
}

QPoint keepInside(QPoint point, QRect page)
{
    // right() and bottom() are the last pixels inside the rectangle, so the clamped point stays on
    // the page.
    return {std::clamp(point.x(), page.left(), page.right()), std::clamp(point.y(), page.top(), page.bottom())};
}

QString printRangeError(const QString& from, const QString& to, int pageCount)
{
    const auto pageOf = [pageCount](const QString& text) -> std::optional<int> {
        bool ok = false;
        // Spaces around the number are allowed. Other text, empty input, 0, or a number above the
        // page count all fail.
        const int n = text.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > pageCount)
            return std::nullopt;
        return n;
    };
    const QString range = QStringLiteral(" must be a number between 1 and %1").arg(pageCount);
    const std::optional<int> first = pageOf(from);
    if (!first)
        return QStringLiteral("\"From\"") + range;
    const std::optional<int> last = pageOf(to);
    if (!last)
        return QStringLiteral("\"To\"") + range;
    // Equal values are accepted, and print a single page.
    if (*first > *last)
        return QStringLiteral("\"From\" must not be greater than \"To\"");
    return {};
}

}  // namespace tw
