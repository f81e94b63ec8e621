/*
 * Records a print preview. PreviewSurface paints each sheet into a QPicture, and when the sheet
 * ends it hands the picture to a shared PreviewPages, which saves it to a temporary file of its
 * own and emits pageAdded. begin() starts the first sheet, newSheet() ends one and starts the
 * next, finish() ends the last and marks the pages complete, and abandon() deletes every file.
 * PreviewPages is handed out through pages() as a shared pointer, so it can outlive the surface.
 */
#include "print/PreviewSurface.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryFile>

namespace tw {

PreviewPages::PreviewPages(QSize paperPixels, double dpi)
    : m_paper(paperPixels)
    , m_dpi(dpi)
{}

PreviewPages::~PreviewPages()
{
    clear();
}

QString PreviewPages::fileName(int page) const
{
    // Pages count from 1. An out-of-range page gives an empty name, which load() treats as
    // missing.
    return page >= 1 && page <= count() ? m_files[page - 1] : QString();
}

bool PreviewPages::load(int page, QPicture& picture) const
{
    QFile file(fileName(page));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    return picture.load(&file);
}

Status PreviewPages::add(QPicture picture)
{
    // QTemporaryFile replaces the trailing XXXXXX with a unique suffix.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("FNPXXXXXX")));
    // The file outlives this call; clear() deletes it.
    file.setAutoRemove(false);
    if (!file.open())
        return makeError(ErrorCode::Io,
                         QStringLiteral("The preview page could not be saved: %1").arg(file.errorString()));
    // If the save or the flush fails, the half-written file is removed here, because it never
    // enters m_files and clear() would not find it.
    const bool written = picture.save(&file) && file.flush();
    file.close();
    if (!written) {
        QFile::remove(file.fileName());
        return makeError(ErrorCode::Io,
                         QStringLiteral("The preview page could not be saved: %1").arg(file.errorString()));
    }
    m_files << file.fileName();
    // The count is also the number of the page just added.
    emit pageAdded(count());
    return {};
}

void PreviewPages::complete()
{
    m_complete = true;
    emit completed();
}

void PreviewPages::clear()
{
    for (const QString& name : std::as_const(m_files))
        QFile::remove(name);
    // Only the files go; m_complete keeps its value.
    m_files.clear();
}

PreviewSurface::PreviewSurface(const QPageLayout& layout)
{
    // Every picture has the same resolution, that of the screen.
    const int dpi = m_picture.logicalDpiX();
    const QRect paper = layout.fullRectPixels(dpi);
    const QRect printable = layout.paintRectPixels(dpi);
    m_metrics.dpiX = dpi;
    m_metrics.dpiY = m_picture.logicalDpiY();
    m_metrics.paperWidth = paper.width();
    m_metrics.paperHeight = paper.height();
    m_metrics.offsetX = printable.left();
    m_metrics.offsetY = printable.top();
    m_pages = std::make_shared<PreviewPages>(paper.size(), dpi);
}

PreviewSurface::~PreviewSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

SurfaceMetrics PreviewSurface::metrics() const
{
    return m_metrics;
}

Status PreviewSurface::startSheet()
{
    // Each sheet gets a fresh picture; the previous one was already saved by endSheet().
    m_picture = QPicture();
    if (!m_painter.begin(&m_picture))
        return makeError(ErrorCode::Io, QStringLiteral("The preview page could not be started."));
    // The engine's origin is the printable corner; the picture holds the whole paper.
    m_painter.translate(m_metrics.offsetX, m_metrics.offsetY);
    m_painter.setFont(m_font);
    return {};
}

Status PreviewSurface::endSheet()
{
    // No active painter means no sheet is open, so a page is never added twice.
    if (!m_painter.isActive())
        return {};
    m_painter.end();
    // The page is written to disk now, and a write failure is passed up to the caller.
    return m_pages->add(m_picture);
}

Status PreviewSurface::begin()
{
    return startSheet();
}

Status PreviewSurface::newSheet()
{
    if (Status s = endSheet(); !s)
        return s;
    return startSheet();
}

Status PreviewSurface::finish()
{
    if (Status s = endSheet(); !s)
        return s;
    // complete() is reached only after the last sheet has been saved.
    m_pages->complete();
    return {};
}

void PreviewSurface::abandon()
{
    if (m_painter.isActive())
        m_painter.end();
    // Pages already saved are deleted, and complete() is not called, so completed is never emitted
    // for an abandoned job.
    m_picture = QPicture();
    m_pages->clear();
}

}  // namespace tw
