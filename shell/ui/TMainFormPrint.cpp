/*
 * Builds the report window, and opens the printer, page and PDF dialogs the report uses. The
 * report window is created once, on first show, with callbacks into the main window. Its close and
 * the Print command's check mark are kept in step. Each dialog sits over the report window while
 * that window is visible. An accepted setup is saved to the preferences and refreshes the report.
 */
#include "core/DateConfigSettings.h"
#include "print/PageSetup.h"
#include "print/PdfOptions.h"
#include "print/PrintSettings.h"
#include "print/ui/TPageSetupForm.h"
#include "print/ui/TPdfOptionsForm.h"
#include "records/ui/TRecordPickers.h"
#include "reports/ui/TReportForm.h"
#include "shell/ui/TMainForm.h"
#include "sources/ui/TRepoSelForm.h"
#include "sources/ui/TSourceSelForm.h"

#include <QAction>
#include <QDateTime>
#include <QPrinter>

namespace tw {

void TMainForm::toggleReportForm(bool shown)
{
    // The window is made on first use and then only shown or hidden, so the report's state lasts
    // between showings.
    if (!m_reportForm) {
        ReportFormHost host;
        host.database = [this] {
            return m_session ? m_session->database() : nullptr;
        };
        host.databaseFolder = [this] {
            return m_session ? m_session->folder() : QString();
        };
        host.prefs = &m_preferences;
        host.prompts = m_prompts;
        host.help = [this](int topic) {
            openHelp(topic);
        };
        // The selection's 32-bit codes are widened to the 64-bit codes the report host expects.
        // Without a selection the list is empty.
        host.selectedFamilies = [this] {
            QList<qint64> codes;
            if (m_treeArea && m_treeArea->selection())
                for (const qint32 code : m_treeArea->selection()->codes())
                    codes << code;
            return codes;
        };
        // Documents and repositories get their own pickers. Every other kind picks a person within
        // the current layer filter.
        host.pickRecord = [this](ReportKind kind) -> std::optional<qint64> {
            db::Database* db = m_session ? m_session->database() : nullptr;
            if (!db)
                return std::nullopt;
            if (kind == ReportKind::Documents)
                return TSourceSelForm(recordWindowContext(), m_reportForm).choose();
            if (kind == ReportKind::Repositories)
                return TRepoSelForm(recordWindowContext(), m_reportForm).choose();
            TPersonSelForm picker(*db, m_preferences, m_prompts, m_treeArea->layerFilter(), m_reportForm);
            picker.setCaption(QStringLiteral("Select person to print"));
            return picker.choose();
        };
        host.dates = [this] {
            return dateConfigFrom(m_regional);
        };
        host.phrases = [this] {
            return m_regional.phrases();
        };
        host.printerSetup = [this] {
            printerSetup();
        };
        host.pageSetup = [this] {
            pageSetup();
        };
        host.fonts = [this] {
            editPreferences();
        };
        host.pdfOptions = [this](const QString& file, const QString& title) {
            return askPdfOptions(file, title);
        };
        m_reportForm = new TReportForm(std::move(host), this);
        // Closing the window clears the Print command's check mark.
        connect(m_reportForm, &TReportForm::closed, this, [this] { m_printAction->setChecked(false); });
    }
    m_printAction->setChecked(shown);
    if (shown) {
        m_reportForm->showNormal();
        m_reportForm->raise();
        m_reportForm->activateWindow();
    } else {
        m_reportForm->hide();
    }
}

QWidget* TMainForm::printDialogParent()
{
    // Over the report window when it is open, so the dialog is not hidden behind it.
    if (m_reportForm && m_reportForm->isVisible())
        return m_reportForm;
    return this;
}

void TMainForm::printerSetup()
{
    // The report is refreshed only after an accepted setup, and only when it exists.
    if (runPrinterSetup(printDialogParent(), m_preferences) && m_reportForm)
        m_reportForm->refresh();
}

void TMainForm::pageSetup()
{
    QPrinter printer(QPrinter::HighResolution);
    const PageSetupValues page = pageSetupFromSettings(m_preferences);
    // The dialog's printer starts with the paper stored in the settings.
    applyPaper(page, printer);
    TPageSetupForm form(printer, page, printDialogParent());
    if (form.exec() != QDialog::Accepted)
        return;
    storePageSetup(form.values(), m_preferences);
    if (m_reportForm)
        m_reportForm->refresh();
}

std::optional<PdfChoice> TMainForm::askPdfOptions(const QString& file, const QString& title)
{
    PdfExportOptions options = pdfOptionsFromSettings(m_preferences);
    // The title always comes from the caller and is never taken from the stored options.
    options.title = title;
    TPdfOptionsForm form(options, file, printDialogParent());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    options = form.options();
    storePdfOptions(options, m_preferences);
    // The accepted options are saved first. The result pairs the finishing details with whether to
    // launch the file.
    return PdfChoice{pdfFinishingFor(options, QStringLiteral("Tarwell Pro"), QDateTime::currentDateTime()),
                     options.launch};
}

}  // namespace tw
