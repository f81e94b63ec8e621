/*
 * Builds the search window once, on first show, with callbacks that open what a result points to.
 * These are data forms for people, families and aliases; modal document, repository and citation
 * windows over the search window; and the picture window. The search window's close and the Search
 * command's check mark are kept in step. A callback that cannot place a result's type beeps
 * instead.
 */
#include "core/DateConfigSettings.h"
#include "records/RecordEditing.h"
#include "records/ui/DataForms.h"
#include "search/ui/TSearchForm.h"
#include "shell/ui/TMainForm.h"
#include "sources/Citations.h"
#include "sources/SourceRecords.h"
#include "sources/ui/TCitationForm.h"
#include "sources/ui/TDocumentsForm.h"
#include "sources/ui/TRepositoriesForm.h"

#include <QAction>
#include <QApplication>

namespace tw {

namespace {

// What the picture window's caption names the record by.
QString recordDescription(db::Database* db, RecordKind kind, qint64 code)
{
    // The caption uses the person or family line, or a document's title. When none is found, the
    // kind's text is followed by the code, e.g. the kind text plus "42".
    if (db && kind == RecordKind::Person)
        return personLine(*db, code).text;
    if (db && kind == RecordKind::Family)
        return familyLine(*db, code, 0).text;
    if (db && kind == RecordKind::Document)
        if (Result<std::optional<SourceDocument>> document = loadDocument(*db, code); document && *document)
            return (*document)->title;
    return recordKindText(kind) + QString::number(code);
}

}  // namespace

void TMainForm::toggleSearchForm(bool shown)
{
    if (!m_searchForm) {
        SearchFormHost host;
        host.database = [this] {
            return m_session ? m_session->database() : nullptr;
        };
        host.prefs = &m_preferences;
        host.prompts = m_prompts;
        host.help = [this](int topic) {
            openHelp(topic);
        };
        host.dates = [this] {
            return dateConfigFrom(m_regional);
        };
        host.openPerson = [this](qint64 code) {
            if (m_dataForms)
                m_dataForms->openPerson(code);
        };
        host.openFamily = [this](qint64 code) {
            if (m_dataForms)
                m_dataForms->openFamily(code);
        };
        // Documents and repositories open modally over the search window, positioned on the code.
        host.openDocument = [this](qint64 code) {
            if (!m_session || !m_session->database())
                return;
            TDocumentsForm form(recordWindowContext(), m_searchForm);
            form.showAt(code);
            form.exec();
        };
        host.openRepository = [this](qint64 code) {
            if (!m_session || !m_session->database())
                return;
            TRepositoriesForm form(recordWindowContext(), m_searchForm);
            form.showAt(code);
            form.exec();
        };
        // An unknown record type, or no database, only beeps.
        host.openCitation = [this](const QString& type, qint64 code, const QString& field, qint64 order) {
            const std::optional<RecordKind> kind = recordKindFromText(type);
            if (!kind || !m_session || !m_session->database()) {
                QApplication::beep();
                return;
            }
            TCitationForm form(recordWindowContext(), {*kind, code, field}, field, TCitationForm::Mode::RecordField,
                               m_searchForm);
            form.positionOn(order);
            form.exec();
        };
        // An alias is edited on its person's form.
        host.openAlias = [this](qint64 personCode, qint64) {
            if (m_dataForms)
                m_dataForms->openPerson(personCode);
        };
        // Only the owner types "P" and "F" can be opened; any other type beeps.
        host.openOwner = [this](const QString& type, qint64 code) {
            if (!m_dataForms)
                return;
            if (type == u"P")
                m_dataForms->openPerson(code);
            else if (type == u"F")
                m_dataForms->openFamily(code);
            else
                QApplication::beep();
        };
        // The caption is "Pictures of " or "Objects of " followed by the record's description, and
        // the picture window is parented on the search window.
        host.openPicture = [this](bool objects, const QString& type, qint64 code, qint64 picture) {
            const std::optional<RecordKind> kind = recordKindFromText(type);
            if (!kind) {
                QApplication::beep();
                return;
            }
            openPictureWindow({*kind, code, objects,
                               (objects ? QStringLiteral("Objects of ") : QStringLiteral("Pictures of ")) +
                                   recordDescription(m_session ? m_session->database() : nullptr, *kind, code),
                               picture},
                              m_searchForm);
        };
        host.editingOptions = [this] {
            return editingOptions();
        };
        host.chartChanged = [this](const ChartChanges& changes) {
            applyChartChanges(changes);
        };
        m_searchForm = new TSearchForm(std::move(host), this);
        connect(m_searchForm, &TSearchForm::closed, this, [this] { m_searchAction->setChecked(false); });
    }
    // The check mark follows the requested state. Closing the window also clears it through the
    // connection above.
    m_searchAction->setChecked(shown);
    if (shown) {
        m_searchForm->showNormal();
        m_searchForm->raise();
        m_searchForm->activateWindow();
    } else {
        m_searchForm->hide();
    }
}

}  // namespace tw
