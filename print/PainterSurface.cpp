#include "print/PainterSurface.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>

namespace tw {

PainterSurface::PainterSurface(QPagedPaintDevice* device)
    : m_device(device)
{}

SurfaceMetrics PainterSurface::metrics() const
{
    SurfaceMetrics m;
    m.dpiX = m_device->logicalDpiX();
    m.dpiY = m_device->logicalDpiY();
    // The painter's origin is the printable area's corner, inside the
    // device's margins (none for a PDF).
    const int dpi = m_device->logicalDpiX();
    const QRect paper = m_device->pageLayout().fullRectPixels(dpi);
    const QRect printable = m_device->pageLayout().paintRectPixels(dpi);
    m.paperWidth = paper.width();
    m.paperHeight = paper.height();
    m.offsetX = printable.left();
    m.offsetY = printable.top();
    return m;
}

Status PainterSurface::begin()
{
    if (!m_painter.begin(m_device))
        return makeError(ErrorCode::Io, QStringLiteral("The document could not be started."));
    return {};
}

Status PainterSurface::newSheet()
{
    if (!m_device->newPage())
        return makeError(ErrorCode::Io, QStringLiteral("A new page could not be started."));
    m_painter.setFont(m_font);
    return {};
}

Status PainterSurface::finish()
{
    if (m_painter.isActive() && !m_painter.end())
        return makeError(ErrorCode::Io, QStringLiteral("The document could not be completed."));
    return {};
}

void PainterSurface::abandon()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PainterSurface::setFont(const QFont& font)
{
    m_font = font;
    if (m_painter.isActive())
        m_painter.setFont(font);
}

int PainterSurface::textWidth(const QString& text) const
{
    return QFontMetrics(m_font, m_device).horizontalAdvance(text);
}

int PainterSurface::lineHeight() const
{
    return QFontMetrics(m_font, m_device).height();
}

int PainterSurface::fontPixelSize(const QFont& font) const
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return int(font.pointSizeF() * m_device->logicalDpiY() / 72.0 + 0.5);
}

void PainterSurface::drawText(int x, int y, const QString& text)
{
    // The engine places a text by its top; the painter by its baseline.
    m_painter.drawText(x, y + QFontMetrics(m_font, m_device).ascent(), text);
}

void PainterSurface::drawLine(int x1, int y1, int x2, int y2, const QColor& colour, int width, Qt::PenStyle style)
{
    m_painter.setPen(QPen(colour, width, style));
    m_painter.drawLine(x1, y1, x2, y2);
}

void PainterSurface::drawImage(const QRect& target, const QImage& image)
{
    m_painter.fillRect(target, Qt::white);
    m_painter.drawImage(target, image);
}

void PainterSurface::drawRoundedRect(const QRect& rect, int ellipseWidth, int ellipseHeight)
{
    m_painter.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    m_painter.setBrush(Qt::white);
    m_painter.drawRoundedRect(rect, ellipseWidth / 2.0, ellipseHeight / 2.0, Qt::AbsoluteSize);
    m_painter.setBrush(Qt::NoBrush);
}

void PainterSurface::setClipRect(const QRect& rect)
{
    m_painter.setClipRect(rect);
}

void PainterSurface::clearClip()
{
    m_painter.setClipping(false);
}

}  // namespace tw
