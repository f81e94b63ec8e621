#pragma once

#include "print/PrintSurface.h"

#include <QPainter>

class QPaintDevice;

namespace tw {

// What the painted targets (PDF, printer, preview) share: text, lines,
// boxes and pictures drawn by a QPainter, fonts measured on the device
// that receives them.
class PaintedSurface : public PrintSurface {
public:
    void setFont(const QFont& font) override;
    QFont font() const override { return m_font; }
    int textWidth(const QString& text) const override;
    int lineHeight() const override;
    int fontPixelSize(const QFont& font) const override;
    void drawText(int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2, const QColor& colour, int width, Qt::PenStyle style) override;
    void drawImage(const QRect& target, const QImage& image) override;
    void drawRoundedRect(const QRect& rect, int ellipseWidth, int ellipseHeight) override;
    void setClipRect(const QRect& rect) override;
    void clearClip() override;

protected:
    // The device texts are measured for.
    virtual const QPaintDevice* measuringDevice() const = 0;

    QPainter m_painter;
    QFont m_font;
};

}  // namespace tw
