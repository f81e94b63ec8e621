/*
 * Implements the drawing and measuring calls shared by the painter-based targets. A subclass
 * supplies the device to measure on and begins the painter; these methods then draw through that
 * painter. The font is kept in m_font as well as on the painter, so text can be measured before
 * the painter is active, and the font can be reapplied when a sheet starts.
 */
#include "print/PaintedSurface.h"

#include <QFontMetrics>
#include <QPaintDevice>

namespace tw {

void PaintedSurface::setFont(const QFont& font)
{
    m_font = font;
    // An inactive painter is not touched. m_font still serves measuring and is what later sheets
    // set on the painter.
    if (m_painter.isActive())
        m_painter.setFont(font);
}

int PaintedSurface::textWidth(const QString& text) const
{
    return QFontMetrics(m_font, measuringDevice()).horizontalAdvance(text);
}

int PaintedSurface::lineHeight() const
{
    return QFontMetrics(m_font, measuringDevice()).height();
}

int PaintedSurface::fontPixelSize(const QFont& font) const
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // A font set in points is converted at the measuring device's vertical resolution and rounded
    // to nearest: 10 pt at 96 dpi gives 13.33, plus 0.5 truncates to 13, while 12 pt gives exactly
    // 16.
    return int(font.pointSizeF() * measuringDevice()->logicalDpiY() / 72.0 + 0.5);
}

void PaintedSurface::drawText(int x, int y, const QString& text)
{
    // The engine places a text by its top; the painter by its baseline.
    m_painter.drawText(x, y + QFontMetrics(m_font, measuringDevice()).ascent(), text);
}

void PaintedSurface::drawLine(int x1, int y1, int x2, int y2, const QColor& colour, int width, Qt::PenStyle style)
{
    m_painter.setPen(QPen(colour, width, style));
    m_painter.drawLine(x1, y1, x2, y2);
}

void PaintedSurface::drawImage(const QRect& target, const QImage& image)
{
    // White is filled first, so transparent parts of the image come out white rather than showing
    // what was drawn beneath.
    m_painter.fillRect(target, Qt::white);
    m_painter.drawImage(target, image);
}

void PaintedSurface::drawRoundedRect(const QRect& rect, int ellipseWidth, int ellipseHeight)
{
    // Width 0 is Qt's cosmetic one-pixel pen, whatever the device's resolution.
    m_painter.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    m_painter.setBrush(Qt::white);
    // The caller passes full ellipse sizes and Qt wants radii, so a 20 by 10 ellipse gives radii
    // 10 and 5. The brush is reset after this call, so later shapes are not filled white.
    m_painter.drawRoundedRect(rect, ellipseWidth / 2.0, ellipseHeight / 2.0, Qt::AbsoluteSize);
    m_painter.setBrush(Qt::NoBrush);
}

void PaintedSurface::setClipRect(const QRect& rect)
{
    m_painter.setClipRect(rect);
}

void PaintedSurface::clearClip()
{
    // This turns clipping off rather than changing the rectangle; a later setClipRect turns it on
    // again.
    m_painter.setClipping(false);
}

}  // namespace tw
