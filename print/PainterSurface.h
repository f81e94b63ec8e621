#pragma once

#include "print/PrintSurface.h"

#include <QPainter>

class QPagedPaintDevice;

namespace tw {

// A drawn target over a paged paint device: a PDF writer or a printer.
// The device must outlive the surface.
class PainterSurface : public PrintSurface {
public:
    explicit PainterSurface(QPagedPaintDevice* device);

    SurfaceMetrics metrics() const override;
    Status begin() override;
    Status newSheet() override;
    Status finish() override;
    void abandon() override;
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

private:
    QPagedPaintDevice* m_device;
    QPainter m_painter;
    QFont m_font;
};

}  // namespace tw
