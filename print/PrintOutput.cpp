#include "print/PrintOutput.h"

#include "print/PainterSurface.h"
#include "print/PreviewSurface.h"

#include <QFile>
#include <QPdfWriter>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tw {

namespace {

// Fine enough for print, small enough that a long PDF stays light.
constexpr int PdfResolution = 600;

// The writer sets the title, the creator and the date itself; a second
// pass (which reads the whole file again) is only for what it cannot do.
bool needsSecondPass(const PdfFinishing& f)
{
    return !f.subject.isEmpty() || !f.keywords.isEmpty() || !f.author.isEmpty() ||
           f.compression != PdfCompression::FastDeflate || f.pageMode != PdfPageMode::UseNone || f.security.encrypt;
}

// The PDF writer compresses every page on its own, with a fresh
// compressor state of a few hundred kilobytes each time. With the C
// library's default thresholds that memory goes back to the system and is
// mapped and zeroed again for the next page, which doubled the time of a
// long report. Kept in the process instead.
void keepCompressorMemory()
{
#ifdef __GLIBC__
    static const bool tuned = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(tuned);
#endif
}

}  // namespace

PrintOutput::~PrintOutput() = default;

std::unique_ptr<PrintOutput> PrintOutput::textFile(PrintJobSetup setup, PrintMonitor* monitor)
{
    setup.target = PrintTarget::TextFile;
    std::unique_ptr<PrintOutput> out(new PrintOutput);
    out->m_job = std::make_unique<PrintJob>(std::move(setup), nullptr, monitor);
    return out;
}

std::unique_ptr<PrintOutput> PrintOutput::pdfFile(PrintJobSetup setup, const QPageLayout& layout,
                                                  PdfFinishing finishing, PrintMonitor* monitor)
{
    setup.target = PrintTarget::Pdf;
    keepCompressorMemory();
    auto writer = std::make_shared<QPdfWriter>(setup.fileName);
    writer->setResolution(PdfResolution);
    writer->setPageLayout(layout);
    writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    writer->setTitle(finishing.title);
    writer->setCreator(finishing.creator);
    std::unique_ptr<PrintOutput> out(new PrintOutput);
    out->m_device = writer;
    if (needsSecondPass(finishing))
        out->m_finishing = std::move(finishing);
    out->m_job = std::make_unique<PrintJob>(std::move(setup), std::make_unique<PainterSurface>(writer.get()), monitor);
    return out;
}

std::unique_ptr<PrintOutput> PrintOutput::preview(PrintJobSetup setup, const QPageLayout& layout, PrintMonitor* monitor)
{
    setup.target = PrintTarget::Preview;
    auto surface = std::make_unique<PreviewSurface>(layout);
    std::unique_ptr<PrintOutput> out(new PrintOutput);
    out->m_pages = surface->pages();
    out->m_job = std::make_unique<PrintJob>(std::move(setup), std::move(surface), monitor);
    return out;
}

std::unique_ptr<PrintOutput> PrintOutput::device(PrintJobSetup setup, std::shared_ptr<QPagedPaintDevice> device,
                                                 PrintMonitor* monitor)
{
    setup.target = PrintTarget::Printer;
    std::unique_ptr<PrintOutput> out(new PrintOutput);
    out->m_device = std::move(device);
    out->m_job =
        std::make_unique<PrintJob>(std::move(setup), std::make_unique<PainterSurface>(out->m_device.get()), monitor);
    return out;
}

Status PrintOutput::begin()
{
    if (Status s = m_job->begin(); !s)
        return s;
    m_job->start();
    return {};
}

Status PrintOutput::finish()
{
    Status result = m_job->end();
    if (result && m_finishing)
        result = finishPdfFile(m_job->fileName(), *m_finishing);
    if (!result) {
        if (m_job->target() == PrintTarget::Pdf) {
            m_device.reset();  // the writer lets go of the file
            QFile::remove(m_job->fileName());
        }
        if (m_pages)
            m_pages->clear();
    }
    return result;
}

}  // namespace tw
