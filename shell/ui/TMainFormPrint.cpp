#include "core/DateConfigSettings.h"
#include "print/PageSetup.h"
#include "print/PrintSettings.h"
#include "records/ui/TRecordPickers.h"
#include "reports/ui/TReportForm.h"
#include "shell/ui/TMainForm.h"
#include "sources/ui/TRepoSelForm.h"
#include "sources/ui/TSourceSelForm.h"

#include <QAction>
#include <QPageSetupDialog>
#include <QPrinter>

namespace tw {

void TMainForm::toggleReportForm(bool shown)
{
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
        host.selectedFamilies = [this] {
            QList<qint64> codes;
            if (m_treeArea && m_treeArea->selection())
                for (const qint32 code : m_treeArea->selection()->codes())
                    codes << code;
            return codes;
        };
        host.pickRecord = [this](ReportKind kind) -> std::optional<qint64> {
            db::Database* db = m_session ? m_session->database() : nullptr;
            if (!db)
                return std::nullopt;
            if (kind == ReportKind::Documents)
                return TSourceSelForm(recordWindowContext(), m_reportForm).choose();
            if (kind == ReportKind::Repositories)
                return TRepoSelForm(recordWindowContext(), m_reportForm).choose();
            TPersonSelForm picker(*db, m_preferences, m_prompts, m_treeArea->layerFilter(), QString(), m_reportForm);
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

void TMainForm::printerSetup()
{
    PageSetupValues page = pageSetupFromSettings(m_preferences);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayoutFor(page));
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    page.paperWidth = qRound(size.width() * 10);
    page.paperLength = qRound(size.height() * 10);
    page.orientation =
        layout.orientation() == QPageLayout::Landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
    storePageSetup(page, m_preferences);
    if (m_reportForm)
        m_reportForm->refresh();
}

}  // namespace tw

namespace tw {

void TMainForm::pageSetup()
{
    if (m_reportForm)
        m_reportForm->refresh();
}

std::optional<PdfChoice> TMainForm::askPdfOptions(const QString& file, const QString& title)
{
    Q_UNUSED(file);
    PdfChoice choice;
    choice.finishing.title = title;
    choice.finishing.subject = m_preferences.text(SettingKey::PdfSubject);
    choice.finishing.keywords = m_preferences.text(SettingKey::PdfKeywords);
    choice.finishing.author = m_preferences.text(SettingKey::PdfAuthor);
    choice.finishing.creator = QStringLiteral("Tarwell Pro");
    choice.finishing.created = QDateTime::currentDateTime();
    return choice;
}

}  // namespace tw
