#pragma once

#include "base/Result.h"
#include "print/PdfFinishing.h"
#include "print/PrintJob.h"

#include <QPageLayout>

#include <functional>
#include <memory>

class QPagedPaintDevice;

namespace tw {

class PreviewPages;

// A print job together with what it draws on, from opening to the finished
// file: the one way reports, notes and search results reach a target.
class PrintOutput {
public:
    ~PrintOutput();
    PrintOutput(const PrintOutput&) = delete;
    PrintOutput& operator=(const PrintOutput&) = delete;

    // An 80-column text file at setup.fileName.
    static std::unique_ptr<PrintOutput> textFile(PrintJobSetup setup, PrintMonitor* monitor);
    // A PDF file at setup.fileName on the layout's paper, rewritten with the
    // finishing's information and security when complete.
    static std::unique_ptr<PrintOutput> pdfFile(PrintJobSetup setup, const QPageLayout& layout, PdfFinishing finishing,
                                                PrintMonitor* monitor);
    // Pages recorded for the preview window.
    static std::unique_ptr<PrintOutput> preview(PrintJobSetup setup, const QPageLayout& layout, PrintMonitor* monitor);
    // A printer (or any paged device) the output keeps until it goes.
    static std::unique_ptr<PrintOutput> device(PrintJobSetup setup, std::shared_ptr<QPagedPaintDevice> device,
                                               PrintMonitor* monitor);

    PrintJob& job() { return *m_job; }
    // The preview's pages; none for the other targets.
    std::shared_ptr<PreviewPages> previewPages() const { return m_pages; }

    // Opens the target and starts the first page.
    Status begin();
    // Ends the job: the last page, then the PDF's finishing. After an abort
    // or a failure a PDF file is removed and preview pages are dropped.
    Status finish();

private:
    PrintOutput() = default;

    std::shared_ptr<QPagedPaintDevice> m_device;
    std::shared_ptr<PreviewPages> m_pages;
    std::unique_ptr<PrintJob> m_job;
    std::optional<PdfFinishing> m_finishing;
};

}  // namespace tw
