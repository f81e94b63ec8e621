// The main window's GEDCOM export: the file, the export's windows, the
// question about characters the chosen set cannot carry, and the writing.

#include "core/DateConfigSettings.h"
#include "core/UserPrompts.h"
#include "gedcom/GedcomExport.h"
#include "gedcom/GedcomExportSettings.h"
#include "gedcom/LdsTemples.h"
#include "gedcom/ui/TGedcomExportForm.h"
#include "gedcom/ui/TLdsInfoForm.h"
#include "records/ui/TRecordPickers.h"
#include "settings/AppPaths.h"
#include "shell/ui/TMainForm.h"
#include "tree/TreeSelection.h"
#include "widgets/ui/TStatusForm.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

namespace tw {

namespace {

// Shared by the export form, the temple form and the question about unwritable characters.
constexpr int ExportHelpTopic = 10;

// The blanks line appears only when unwritable is above zero, which happens when the user chose No
// in the character question.
QString exportSummary(const GedcomExportResult& result)
{
    QString text = QStringLiteral("GEDCOM file written: %1 people, %2 families, %3 sources and %4 repositories.")
                       .arg(result.people)
                       .arg(result.families)
                       .arg(result.documents)
                       .arg(result.repositories);
    if (result.unwritable > 0)
        text += QStringLiteral("\n%1 characters were written as blanks.").arg(result.unwritable);
    return text;
}

}  // namespace

// The steps run in a fixed order: save dialog, export options, a person picker for a one-person
// export, the temple form for TempleReady, the character check, then the writing. A cancel at any
// step writes nothing.
void TMainForm::exportGedcom()
{
    db::Database* db = m_session ? m_session->database() : nullptr;
    if (!db)
        return;
    QFileDialog dialog(this, QStringLiteral("Export GEDCOM file"), AppPaths::documentsFolder(),
                       QStringLiteral("GEDCOM files (*.ged);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("ged"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();

    TGedcomExportForm form(QFileInfo(file).fileName(), gedcomExportOptionsFrom(m_preferences),
                           m_treeArea->selection()->codes(), m_prompts, this);
    form.setHelp([this] { openHelp(ExportHelpTopic); });
    if (form.exec() != QDialog::Accepted)
        return;
    GedcomExportOptions options = form.options();
    // The options are stored before the later dialogs, so they are kept even if one of those is
    // cancelled.
    storeGedcomExportOptions(options, m_preferences);

    if (options.what == ExportSelection::OnePerson) {
        TPersonSelForm picker(*db, m_preferences, m_prompts, m_treeArea->layerFilter(), this);
        picker.setCaption(QStringLiteral("Select person to export"));
        const std::optional<qint64> person = picker.choose();
        if (!person)
            return;
        options.person = *person;
    }
    if (options.receiver == GedcomReceiver::TempleReady) {
        // The temple list is read once per run; a file that cannot be read
        // is named, and read again next time.
        if (!m_ldsTemples) {
            Result<QStringList> temples = readLdsTempleChoices(AppPaths::ldsTempleFile());
            if (temples)
                m_ldsTemples = *temples;
            else
                m_prompts->tell(temples.message(), MessageKind::Error);
        }
        // When the temple file could not be read, the form offers only NoTempleEntry.
        TLdsInfoForm lds(m_ldsTemples.value_or(QStringList{QString::fromUtf16(NoTempleEntry)}), this);
        lds.setHelp([this] { openHelp(ExportHelpTopic); });
        if (lds.exec() != QDialog::Accepted)
            return;
        options.templeEntry = lds.templeEntry();
        options.familyFile = lds.familyFile();
    }

    GedcomExportSetup setup;
    setup.file = file;
    bool startSet = false;
    // The start family is set only when the stored text parses as a whole number.
    if (const qint64 start = m_session->settings().text(SettingKey::StartFamily).toLongLong(&startSet); startSet)
        setup.startFamily = start;
    setup.calendar = dateConfigFrom(m_regional).rules.calendar;

    // Nothing is replaced silently: characters the set cannot carry are
    // counted before anything is written, and the user decides.
    if (options.characterSet != CharacterSet::Utf8) {
        setup.options = options;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        Result<GedcomExportResult> check = checkGedcomCharacters(*db, setup);
        QGuiApplication::restoreOverrideCursor();
        if (!check) {
            m_prompts->tell(check.message(), MessageKind::Error);
            return;
        }
        // Yes switches the export to UTF-8 and No keeps the chosen set, writing blanks. Any other
        // answer, such as Cancel, ends the export.
        if (check->unwritable > 0) {
            const MessageResult answer = m_prompts->ask(
                Message{unwritableCharactersText(*check, options.characterSet) +
                            QStringLiteral(". Write the file in UTF-8 instead?"),
                        QStringLiteral("UTF-8 keeps every character, but older programs may not read it."),
                        QStringLiteral("Yes writes the file in UTF-8, No writes a blank for each of these "
                                       "characters, Cancel writes nothing."),
                        ExportHelpTopic, YesButton | NoButton | CancelButton, MessageKind::Confirm});
            if (answer == MessageResult::Yes)
                options.characterSet = CharacterSet::Utf8;
            else if (answer != MessageResult::No)
                return;
        }
    }

    setup.options = options;
    setup.progress = m_statusForm;
    // A full disk: the next volume of the set goes where the user makes room.
    setup.nextVolume = [this](const QString& next) {
        QApplication::beep();
        return m_prompts->ask({QStringLiteral("Disk full."),
                               QStringLiteral("Insert disk for file ") + QDir::toNativeSeparators(next),
                               {},
                               0,
                               OkButton | CancelButton,
                               MessageKind::Information}) == MessageResult::Ok;
    };
    Result<GedcomExportResult> result = ExportGEDCOM(*db, setup);
    if (!result) {
        // An abort leaves no file behind and needs no message.
        if (result.error().code != ErrorCode::Aborted)
            m_prompts->tell(result.message(), MessageKind::Error);
        return;
    }
    m_prompts->tell(exportSummary(*result), MessageKind::Information);
}

}  // namespace tw
