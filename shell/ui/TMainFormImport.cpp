// The main window's GEDCOM import: the file, the import's windows, and the
// chart and start family afterwards.

#include "core/DateConfigSettings.h"
#include "core/UserPrompts.h"
#include "gedcom/GedcomImport.h"
#include "gedcom/ui/TGedcomImportForm.h"
#include "gedcom/ui/TGedcomStatsForm.h"
#include "gedcom/ui/TNextVolumeForm.h"
#include "shell/ui/TMainForm.h"
#include "widgets/ui/TStatusForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace tw {

namespace {
constexpr int ImportHelpTopic = 12;
}

void TMainForm::importGedcom()
{
    // The command does nothing without a session and an open database; the file dialog is not
    // shown.
    db::Database* db = m_session ? m_session->database() : nullptr;
    if (!db)
        return;
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Import GEDCOM file"), QString(),
                                                      QStringLiteral("GEDCOM files (*.ged *.GED);;All files (*)"));
    if (file.isEmpty())
        return;
    Result<const GedcomGrammar*> grammar = programGrammar();
    if (!grammar) {
        m_prompts->tell(grammar.message(), MessageKind::Error);
        return;
    }

    GedcomImportSetup setup;
    setup.gedcomFile = file;
    setup.logFile = importLogFile();
    setup.grammar = *grammar;
    setup.rules = recordRulesConfig(m_preferences, m_regional);
    // The import is told whether a start family is already stored; its result can carry one, which
    // is stored further down.
    setup.startFamilySet = !m_session->settings().text(SettingKey::StartFamily).isEmpty();
    setup.options.arrangeByGeneration = m_preferences.flag(SettingKey::GedArrangeByGeneration);
    // The options dialog shows the file's header and edits the import options in place. Cancelling
    // returns false. Accepting saves the arrange-by-generation and add-source choices as
    // preferences, and only then asks for the general source.
    setup.confirm = [this, file](GedcomImportOptions& options, const GedcomHeader& header) {
        TGedcomImportForm form(header, options, this);
        form.setWindowTitle(QStringLiteral("Import GEDCOM file - ") + QFileInfo(file).fileName());
        form.setAddGeneralSource(m_preferences.flag(SettingKey::GedAddSource));
        form.setHelp([this] { openHelp(ImportHelpTopic); });
        if (form.exec() != QDialog::Accepted)
            return false;
        options = form.options();
        m_preferences.setFlag(SettingKey::GedArrangeByGeneration, options.arrangeByGeneration);
        m_preferences.setFlag(SettingKey::GedAddSource, form.addGeneralSource());
        if (form.addGeneralSource())
            options.generalSource = chooseImportSource();
        return true;
    };
    setup.nextVolume = [this](const QString& name, const QString& folder) {
        return TNextVolumeForm::ask(name, folder, this);
    };
    setup.progress = m_statusForm;
    // New families always get a place, so that they are on the chart when
    // it is shown later; with the chart in view they go to its top left
    // when nothing is there.
    const int grid = m_preferences.flag(SettingKey::GridOn) ? m_preferences.integer(SettingKey::GridSpacing) : 0;
    const TreeView& view = m_treeArea->view();
    setup.placement = ImportPlacement{m_treeStyle};
    setup.placement->grid = grid;
    // The offset is 50 from the view's origin. For example, an origin of (200, 100) gives a top
    // left of (250, 150).
    if (treeShown())
        setup.placement->topLeft = {view.originX + 50, view.originY + 50};

    Result<GedcomImportResult> result = ImportGEDCOM(*db, setup);
    if (!result) {
        m_prompts->tell(result.message(), MessageKind::Error);
        return;
    }
    if (!result->logFailure.isEmpty())
        m_prompts->tell(result->logFailure, MessageKind::Warning);
    // A cancelled import stops here, so no start family is stored and the chart is not rebuilt.
    if (result->aborted)
        return;
    if (result->startFamily) {
        m_session->settings().setText(SettingKey::StartFamily, QString::number(*result->startFamily));
        if (Status s = m_session->writeDatabaseSettings(); !s)
            m_prompts->tell(s.message(), MessageKind::Error);
    }
    rebuildTreeArea();
    QApplication::beep();
    if (result->options.showStatistics) {
        TGedcomStatsForm stats(result->statistics, result->logPath, this);
        stats.exec();
    }
    // The jump to the last family happens after the statistics dialog has closed.
    if (result->lastFamily > 0)
        m_treeArea->goToFamily(qint32(result->lastFamily));
    // The setting is read again because the import may have just stored a start family.
    m_startFamilyAction->setEnabled(!m_session->settings().text(SettingKey::StartFamily).isEmpty());
}

}  // namespace tw
