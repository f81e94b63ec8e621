/*
 * Drives a paged paint device such as a PDF writer or a printer. begin() opens the painter on the
 * device, newSheet() moves to the device's next page, and finish() or abandon() ends the painter.
 * metrics() reports the paper size and the printable area's offset, both taken from the device's
 * page layout.
 */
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
    // Both rectangles are computed at the horizontal resolution, so sizes and offsets are in X-dpi
    // pixels even if the vertical dpi differs.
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
    // The font is set on the painter again for each new page, from the stored m_font.
    m_painter.setFont(m_font);
    return {};
}

Status PainterSurface::finish()
{
    // A painter that was never begun, or has already ended, is not treated as an error.
    if (m_painter.isActive() && !m_painter.end())
        return makeError(ErrorCode::Io, QStringLiteral("The document could not be completed."));
    return {};
}

void PainterSurface::abandon()
{
    // The result of end() is ignored here, since the output is being discarded anyway.
    if (m_painter.isActive())
        m_painter.end();
}

}  // namespace tw
