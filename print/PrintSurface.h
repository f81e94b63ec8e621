#pragma once

#include "base/Result.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

namespace tw {

// What a drawn target (printer, preview, PDF) tells the engine about its
// pages, in its own device pixels.
struct SurfaceMetrics {
    double dpiX = 0;
    double dpiY = 0;
    int paperWidth = 0;  // the whole sheet
    int paperHeight = 0;
    int offsetX = 0;  // the unprintable border at the left (printers only)
    int offsetY = 0;  // and at the top
};

// One target's pages as the engine draws on them. Positions are device
// pixels from the printable area's top-left; a text's position is its
// top-left corner.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    virtual SurfaceMetrics metrics() const = 0;

    // The first sheet begins.
    virtual Status begin() = 0;
    // The current sheet ends and the next begins.
    virtual Status newSheet() = 0;
    // The last sheet ends and the output is complete.
    virtual Status finish() = 0;
    // Everything written so far is dropped.
    virtual void abandon() = 0;

    virtual void setFont(const QFont& font) = 0;
    virtual QFont font() const = 0;
    virtual int textWidth(const QString& text) const = 0;
    // The height of a line of "W" in the current font.
    virtual int lineHeight() const = 0;
    // The font's em height in device pixels (its size).
    virtual int fontPixelSize(const QFont& font) const = 0;

    virtual void drawText(int x, int y, const QString& text) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2, const QColor& colour, int width, Qt::PenStyle style) = 0;
    virtual void drawImage(const QRect& target, const QImage& image) = 0;
    // A white box with a thin black outline; the corners are quarter
    // ellipses of the given size.
    virtual void drawRoundedRect(const QRect& rect, int ellipseWidth, int ellipseHeight) = 0;
    // Nothing is drawn outside the rectangle until the clip is cleared.
    virtual void setClipRect(const QRect& rect) = 0;
    virtual void clearClip() = 0;
};

}  // namespace tw
