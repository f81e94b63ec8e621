#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace tw {

// The zoom of the preview window. A scale is screen pixels per pixel of
// the page's picture; a refused zoom is no value (the window beeps).

// The scale that fits a page into the window's page area, less 20 pixels
// each way.
double wholePageScale(QSize page, QSize area);
// A release within 3 pixels of the press is a click, not a drag.
bool isZoomClick(QPoint pressed, QPoint released);
// A click zooms in by 1.4, up to a scale of 70.
std::optional<double> clickZoomIn(double scale);
// A drag makes the dragged rectangle as large as the visible page area,
// keeping its proportions; refused when that would reach a scale of 100.
std::optional<double> dragZoomIn(double scale, QSize visiblePage, QSize dragged);
// A right-click zooms out by 1.4 while more than 30 pixels of the page show
// each way.
std::optional<double> zoomOut(double scale, QSize visiblePage);
// A dragged point kept inside the page.
QPoint keepInside(QPoint point, QRect page);

// The print range window: what OK refuses, in the order checked, or an
// empty text when From and To are fine.
QString printRangeError(const QString& from, const QString& to, int pageCount);

}  // namespace tw
