/*
 * Runs the dialogs that pick where a job goes and turns the answer into a PrintOutput, then links
 * that output to the preview window and the desktop viewer. choose asks for a printer, a file name
 * or PDF options according to setup.target, and gives nothing back if any of these is cancelled.
 * begin must run before finish, because begin creates the preview window from the output's pages.
 * The preview window is held through a QPointer and deletes itself when closed, so the pointer is
 * null once the user has closed it.
 */
#include "print/ui/PrintDestination.h"

#include "print/PrintSettings.h"
#include "print/ui/TPreviewForm.h"
#include "settings/Preferences.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QUrl>

namespace tw {

namespace {

// Where a save dialog starts when the settings name no folder.
QString startFolder(const QString& folder)
{
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
}

// A name typed without the extension gets it.
QString withSuffix(const QString& file, const QString& suffix)
{
    // Only a name with no suffix at all is extended: "tree" becomes "tree.txt", while "tree.old"
    // stays as typed.
    return QFileInfo(file).suffix().isEmpty() ? file + u'.' + suffix : file;
}

}  // namespace

std::optional<QString> askTextFileName(QWidget* parent, const QString& suggested)
{
    // The text dialog passes no folder, so it always starts in the documents folder.
    const QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("Print to text file"),
                                                      QDir(startFolder({})).filePath(suggested),
                                                      QStringLiteral("Text files (*.txt);;All files (*)"));
    // An empty name is what the save dialog returns when it is cancelled.
    if (file.isEmpty())
        return std::nullopt;
    return withSuffix(file, QStringLiteral("txt"));
}

std::optional<QString> askPdfFileName(QWidget* parent, const QString& folder, const QString& suggested)
{
    const QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("Export PDF file"),
                                                      QDir(startFolder(folder)).filePath(suggested),
                                                      QStringLiteral("Adobe PDF files (*.pdf);;All files (*.*)"));
    if (file.isEmpty())
        return std::nullopt;
    return withSuffix(file, QStringLiteral("pdf"));
}

bool runPrinterSetup(QWidget* parent, Preferences& prefs)
{
    PageSetupValues page = pageSetupFromSettings(prefs);
    // The stored page setup goes into a scratch printer so the dialog opens on it; what the dialog
    // changes is read back and stored only on OK.
    QPrinter printer(QPrinter::HighResolution);
    applyPaper(page, printer);
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    readPaper(printer, page);
    storePageSetup(page, prefs);
    return true;
}

PrintDestination::~PrintDestination() = default;

std::unique_ptr<PrintDestination> PrintDestination::choose(QWidget* parent, Preferences& prefs, PrintJobSetup setup,
                                                           PrintMonitor* monitor, const PdfOptionsAsk& askPdfOptions)
{
    std::unique_ptr<PrintDestination> d(new PrintDestination);
    d->m_parent = parent;
    const PageSetupValues page = pageSetupFromSettings(prefs);
    switch (setup.target) {
    case PrintTarget::Printer: {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        // The print dialog opens on the page setup's paper and orientation, with the job's title
        // as the document name.
        printer->setPageLayout(pageLayoutFor(page));
        printer->setDocName(setup.title);
        QPrintDialog dialog(printer.get(), parent);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        // The destination keeps its own share of the printer next to the output's share.
        d->m_printer = printer;
        d->m_output = PrintOutput::device(std::move(setup), printer, monitor);
        break;
    }
    case PrintTarget::TextFile: {
        const std::optional<QString> file = askTextFileName(parent, setup.title + QStringLiteral(".txt"));
        if (!file)
            return nullptr;
        setup.fileName = *file;
        setup.title = *file;
        d->m_output = PrintOutput::textFile(std::move(setup), monitor);
        break;
    }
    case PrintTarget::Pdf: {
        const std::optional<QString> file =
            askPdfFileName(parent, prefs.text(SettingKey::PdfSaveDir), setup.title + QStringLiteral(".pdf"));
        if (!file)
            return nullptr;
        // The options window gets the final file name; cancelling it after the save dialog still
        // cancels the whole job.
        const std::optional<PdfChoice> choice = askPdfOptions(*file, setup.title);
        if (!choice)
            return nullptr;
        // The folder is stored only after both dialogs are accepted, and the next PDF save dialog
        // starts there.
        prefs.setText(SettingKey::PdfSaveDir, QFileInfo(*file).absolutePath());
        setup.fileName = *file;
        d->m_launch = choice->launch;
        d->m_output = PrintOutput::pdfFile(std::move(setup), pageLayoutFor(page), choice->finishing, monitor);
        break;
    }
    // The preview asks nothing; its window is created in begin, once the output has pages to show.
    case PrintTarget::Preview:
        d->m_output = PrintOutput::preview(std::move(setup), pageLayoutFor(page), monitor);
        break;
    }
    return d;
}

Status PrintDestination::begin()
{
    if (Status s = m_output->begin(); !s)
        return s;
    // previewPages is set only for the preview target, so only that target gets a window;
    // WA_DeleteOnClose deletes it when the user closes it, and the QPointer then turns null.
    if (m_output->previewPages()) {
        m_preview = new TPreviewForm(m_output->previewPages(), m_parent);
        m_preview->setAttribute(Qt::WA_DeleteOnClose);
        m_preview->show();
    }
    return {};
}

Status PrintDestination::finish()
{
    const Status result = m_output->finish();
    // A failed output has already dropped its preview pages, so the window is closed rather than
    // left showing a part of the job.
    if (!result) {
        if (m_preview)
            m_preview->close();
        return result;
    }
    // After a successful job, the preview window that has been open since begin is brought to the
    // front.
    if (m_preview) {
        m_preview->raise();
        m_preview->activateWindow();
    }
    // Only the PDF branch of choose sets m_launch, so only a finished PDF opens in the desktop's
    // viewer.
    if (m_launch)
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_output->job().fileName()));
    return result;
}

}  // namespace tw
