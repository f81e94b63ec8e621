#pragma once

#include "print/PaintedSurface.h"

#include <QObject>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QSize>
#include <QStringList>

#include <memory>

namespace tw {

// The pages of a preview, each a recorded picture in a temporary file of
// its own, so a long report costs disk rather than memory; only the page
// on show is loaded. The files go when the object does.
class PreviewPages : public QObject {
    Q_OBJECT
public:
    // The size of every page's picture in its own pixels, and their resolution.
    PreviewPages(QSize paperPixels, double dpi);
    ~PreviewPages() override;

    int count() const { return int(m_files.size()); }
    QSize paperSize() const { return m_paper; }
    double dpi() const { return m_dpi; }
    // The file behind a page, from 1.
    QString fileName(int page) const;
    // Page n from its file; false when it is missing or unreadable.
    bool load(int page, QPicture& picture) const;

    // Writes a finished page to a new temporary file.
    Status add(QPicture picture);
    // The job has written its last page.
    void complete();
    bool isComplete() const { return m_complete; }
    // Every page file deleted.
    void clear();

signals:
    void pageAdded(int count);
    void completed();

private:
    QSize m_paper;
    double m_dpi;
    QStringList m_files;
    bool m_complete = false;
};

// The preview target: every sheet recorded as a picture of the whole paper
// at the screen's resolution, saved to a file as soon as it ends. The
// layout's margins stand for the printer's unprintable border, so the
// engine places text as it would on that printer.
class PreviewSurface : public PaintedSurface {
public:
    explicit PreviewSurface(const QPageLayout& layout);
    ~PreviewSurface() override;

    std::shared_ptr<PreviewPages> pages() const { return m_pages; }

    SurfaceMetrics metrics() const override;
    Status begin() override;
    Status newSheet() override;
    Status finish() override;
    void abandon() override;

protected:
    const QPaintDevice* measuringDevice() const override { return &m_picture; }

private:
    Status startSheet();
    Status endSheet();

    SurfaceMetrics m_metrics;
    std::shared_ptr<PreviewPages> m_pages;
    QPicture m_picture;
};

}  // namespace tw
