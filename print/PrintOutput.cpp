#include "print/PrintOutput.h"

#include "print/PainterSurface.h"
#include "print/PreviewSurface.h"

#include <QFile>
#include <QPdfWriter>

namespace tw {

namespace {

// Fine enough for print, small enough that a long PDF stays light.
constexpr int PdfResolution = 600;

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
    auto writer = std::make_shared<QPdfWriter>(setup.fileName);
    writer->setResolution(PdfResolution);
    writer->setPageLayout(layout);
    writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    writer->setTitle(finishing.title);
    writer->setCreator(finishing.creator);
    std::unique_ptr<PrintOutput> out(new PrintOutput);
    out->m_device = writer;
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
        if (m_finishing) {
            m_device.reset();  // the writer lets go of the file
            QFile::remove(m_job->fileName());
        }
        if (m_pages)
            m_pages->clear();
    }
    return result;
}

}  // namespace tw
