// The main window's File > Database commands that work on whole database
// folders: new, save, copy, rename, delete, merge, copy selection, backup,
// restore, pack, repair and clear. Each that works on files closes the database (after the open data forms agreed to
// close), does its work on the files, and opens a database again.

#include "core/DateConfigSettings.h"
#include "core/UserPrompts.h"
#include "database/ui/TDatabaseForm.h"
#include "maintenance/CopySelection.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/DatabaseCopy.h"
#include "maintenance/DatabaseMerge.h"
#include "maintenance/DatabaseRepair.h"
#include "maintenance/DatabaseUpkeep.h"
#include "maintenance/FolderTree.h"
#include "maintenance/MergeFieldCheck.h"
#include "maintenance/NewDatabase.h"
#include "maintenance/ui/TMergeFieldsForm.h"
#include "records/ui/DataForms.h"
#include "search/ui/TSearchForm.h"
#include "settings/AppPaths.h"
#include "shell/ui/TMainForm.h"
#include "tree/ChartArrangement.h"
#include "tree/Layers.h"
#include "tree/TreeChangeTracker.h"
#include "tree/TreeSelection.h"
#include "widgets/ui/TStatusForm.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

#include <algorithm>

namespace tw {

namespace {

// Converts a path to the platform's separators before it is shown in a message.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A message with the reason the engine or the file system gave.
Message failure(const QString& text, const QString& reason, MessageKind kind = MessageKind::Warning)
{
    // Builds an OK-only message that shows the reason as its detail text, with no help topic given
    // in the slot where the export passes one.
    return Message{text, reason, {}, 0, OkButton, kind};
}

// Passed to openHelp when the merge fields form asks for help.
constexpr int MergeHelpTopic = 4;

}  // namespace

// Returns false only when an open data form refuses to close, and then nothing else has been
// touched. Otherwise the data forms are deleted, the chart tracker is dropped, the tree area is
// detached from its model and the search form is warned, all before the database closes. A caller
// that gets true must call enterDatabase afterwards, because the session is left closed.
bool TMainForm::leaveDatabase()
{
    if (m_dataForms && !m_dataForms->closeAll())
        return false;
    // Nothing may hold on to the database that is about to close.
    delete m_dataForms;
    m_dataForms = nullptr;
    m_chartTracker.reset();
    m_treeArea->setModel(nullptr, {});
    if (m_searchForm)
        m_searchForm->databaseClosing();
    if (m_session) {
        (void)m_session->writeDatabaseSettings();
        m_session->closeDatabase();
    }
    RefreshLayerMenu();
    return true;
}

// Reopens the session's database, under renamedTo when that is given. An open failure is reported,
// but the menu, caption, tree area and a visible search form are still refreshed, so the window
// shows whatever state the session ended in.
void TMainForm::enterDatabase(const QString& renamedTo)
{
    if (const Status s = m_session->reopen(renamedTo); !s)
        m_prompts->ask(
            failure(QStringLiteral("Error opening Tarwell Pro V3 database in \"%1\"").arg(native(m_session->folder())),
                    s.message(), MessageKind::Error));
    refreshDatabaseMenu();
    updateMainCaption();
    rebuildTreeArea();
    if (m_searchForm && m_searchForm->isVisible())
        m_searchForm->reloadFields();
}

// The purpose picks the chooser's title and prompt. Returns the new folder, or nullopt when the
// user cancels or creation fails; a failure has already been reported.
std::optional<QString> TMainForm::askAndCreateNewDatabase(NewDatabasePurpose purpose, NewDatabaseKind kind)
{
    const bool fresh = purpose == NewDatabasePurpose::Open;
    const std::optional<QString> folder = m_choice->chooseDatabase(
        fresh ? QStringLiteral("New database") : QStringLiteral("Copy selection to new database"), ChooserMode::New,
        fresh ? QStringLiteral("Enter a new name for the new database.")
              : QStringLiteral("Enter a new name for a database to copy the current selection into."),
        m_session->folder());
    if (!folder)
        return std::nullopt;
    (void)m_session->writeDatabaseSettings();
    // The current database is only read, so it may stay open.
    const Status s = createDatabaseLike(m_session->folder(), *folder, kind, m_regional.integer(SettingKey::LocaleId),
                                        m_session->settings().text(SettingKey::PicturesFolder));
    if (!s) {
        m_prompts->ask(failure(QStringLiteral("Unable to create the database %1.").arg(native(*folder)), s.message(),
                               MessageKind::Error));
        return std::nullopt;
    }
    return folder;
}

// On success the chart starts fresh: all layers shown, zoom at 100% and origin at StartOrigin.
void TMainForm::newDatabase(NewDatabaseKind kind)
{
    if (m_dataForms && !m_dataForms->closeAll())
        return;
    const std::optional<QString> folder = askAndCreateNewDatabase(NewDatabasePurpose::Open, kind);
    if (!folder || !openDatabaseByFolder(*folder))
        return;
    LayerSel1Click(AllLayers);
    m_treeArea->setZoomPercent(QStringLiteral("100"));
    m_treeArea->setOrigin(StartOrigin, StartOrigin);
}

void TMainForm::copySelection()
{
    // Unlike the other folder commands, the current database stays open: the selection is copied
    // out of it into the new folder.
    db::Database* db = m_session->database();
    if (!db || (m_dataForms && !m_dataForms->closeAll()))
        return;
    // The selection codes are read before the chooser runs and are widened to qint64 for the copy.
    const QList<qint32> selected = m_treeArea->selection()->codes();
    const std::optional<QString> folder =
        askAndCreateNewDatabase(NewDatabasePurpose::CopySelection, NewDatabaseKind::WithUserFields);
    if (!folder)
        return;
    const Status s = tw::copySelection(
        *db, *folder, QList<qint64>(selected.begin(), selected.end()),
        m_preferences.flag(SettingKey::CopyPictures) ? PictureFiles::Copied : PictureFiles::NotCopied, m_statusForm);
    if (!s) {
        m_prompts->ask(failure(QStringLiteral("Unable to copy the selection to %1.").arg(native(*folder)), s.message(),
                               MessageKind::Error));
        return;
    }
    // Only a successful copy is added to the recent databases.
    m_preferences.recentDatabases().checkAdd(*folder);
    refreshDatabaseMenu();
}

// Loops on the chooser until the user cancels, the merge succeeds, or mergeChooserAgain declines
// another try after an error.
void TMainForm::mergeDatabase()
{
    db::Database* db = m_session->database();
    if (!db || (m_dataForms && !m_dataForms->closeAll()))
        return;
    LayerSel1Click(AllLayers);
    // Starts as an error. The loop only breaks after the merge result has been assigned, so the
    // check below always sees that result.
    Result<MergeReport> report = Error{};
    for (;;) {
        const std::optional<QString> other = m_choice->chooseDatabase(
            QStringLiteral("Merge database"), ChooserMode::Open,
            QStringLiteral("Select the database which will be merged into the current database."), m_session->folder());
        if (!other)
            return;
        const Result<QList<MergeFieldDifference>> differences = mergeFieldDifferences(*db, *other);
        if (!differences) {
            m_prompts->ask(failure(QStringLiteral("Unable to merge the database %1.").arg(native(*other)),
                                   differences.message(), MessageKind::Error));
            if (mergeChooserAgain(differences.error()))
                continue;
            return;
        }
        // When the two databases' fields differ, the user reviews the differences first;
        // cancelling that form ends the command without merging.
        if (!differences->isEmpty()) {
            TMergeFieldsForm form(
                *differences, [this] { openHelp(MergeHelpTopic); }, this);
            if (form.exec() != QDialog::Accepted)
                return;
        }
        report = tw::mergeDatabase(*db, *other, recordRulesConfig(m_preferences, m_regional), m_statusForm);
        if (report || !mergeChooserAgain(report.error()))
            break;
    }
    // A merge stopped by the user needs no message.
    if (!report) {
        if (report.error().code != ErrorCode::Aborted)
            m_prompts->ask(
                failure(QStringLiteral("Unable to merge the database."), report.message(), MessageKind::Error));
        return;
    }
    // The tree is rebuilt before MoveBlockToFreePlace is given m_treeModel and the new family
    // codes.
    rebuildTreeArea();
    // The merged chart keeps its own layout, beside the families already there.
    const QList<qint32> merged(report->newFamilies.begin(), report->newFamilies.end());
    // A grid of 0 is passed when the grid is switched off.
    const int grid = m_preferences.flag(SettingKey::GridOn) ? m_preferences.integer(SettingKey::GridSpacing) : 0;
    // A failed placement is only reported; the merged families are still selected and shown.
    if (const Result<LongRect> placed = MoveBlockToFreePlace(*db, *m_treeModel, merged, grid); !placed)
        m_prompts->tell(placed.message(), MessageKind::Error);
    // The selection is replaced by exactly the merged families, and the view goes to the first of
    // them when there is any.
    m_treeArea->selection()->clear();
    for (qint32 family : merged)
        m_treeArea->selection()->add(family);
    if (!merged.isEmpty())
        m_treeArea->goToFamily(merged.first());
    m_treeArea->repaintAll();
    updateDeleteFamMenu();
}

// Closing and reopening is what saves: leaveDatabase writes the database settings before the
// close.
void TMainForm::saveDatabase()
{
    if (!leaveDatabase())
        return;
    enterDatabase();
}

void TMainForm::copyDatabase()
{
    if (m_dataForms && !m_dataForms->closeAll())
        return;
    // The target is chosen before the database closes, so a cancel leaves it open.
    const std::optional<QString> target = m_choice->chooseDatabase(
        QStringLiteral("Copy database"), ChooserMode::New,
        QStringLiteral("Enter a new database name to copy the current database into."), m_session->folder());
    if (!target || !leaveDatabase())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status s = copyDatabaseFolder(m_session->folder(), *target,
                                        m_preferences.flag(SettingKey::CopyPictures) ? PicturesInCopy::Copied
                                                                                     : PicturesInCopy::Skipped);
    QApplication::restoreOverrideCursor();
    if (s)
        m_preferences.recentDatabases().checkAdd(*target);
    // The current database is reopened whether or not the copy worked, and any error is shown only
    // after that.
    enterDatabase();
    if (!s)
        m_prompts->ask(failure(QStringLiteral("Unable to copy the database to %1.").arg(native(*target)), s.message()));
}

void TMainForm::renameDatabase()
{
    const QString old = m_session->folder();
    // A root folder is refused before any form closes or any question is asked.
    if (isFileSystemRoot(old)) {
        m_prompts->tell(QStringLiteral("You cannot change the name of the current database because it is the root "
                                       "directory.\nYou should use File|Database|Copy instead."),
                        MessageKind::Warning);
        return;
    }
    if (m_dataForms && !m_dataForms->closeAll())
        return;
    const std::optional<QString> target = m_choice->chooseDatabase(
        QStringLiteral("Change database name"), ChooserMode::New,
        QStringLiteral("The current database will have its name changed to the new name you enter here."), old);
    if (!target || !leaveDatabase())
        return;
    // If the rename fails, the old folder is reopened under its old name before the error is
    // shown.
    if (const Status s = renameFolder(old, *target); !s) {
        enterDatabase();
        m_prompts->ask(
            failure(QStringLiteral("Unable to change the folder name %1 to %2.").arg(native(old), native(*target)),
                    s.message()));
        return;
    }
    // The recent list swaps the old name for the new one, and the session reopens under the new
    // name.
    m_preferences.recentDatabases().remove(old);
    m_preferences.recentDatabases().checkAdd(*target);
    enterDatabase(*target);
}

void TMainForm::deleteDatabase()
{
    // The current database stays open; choosing it is refused without a message.
    const std::optional<QString> folder =
        m_choice->chooseDatabase(QStringLiteral("Delete database"), ChooserMode::Delete,
                                 QStringLiteral("Select the database to delete."), m_session->folder());
    if (!folder || isSameFolder(*folder, m_session->folder()))
        return;
    if (!m_prompts->confirm(
            QStringLiteral("Are you sure you want to delete all the files in directory %1 and all subdirectories?")
                .arg(native(*folder))))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Result<FolderDeletion> deleted = deleteFolderTree(*folder);
    QApplication::restoreOverrideCursor();
    // The detail lists the files that were left behind, or the error when the deletion could not
    // run at all.
    if (!deleted || !deleted->ok())
        m_prompts->ask(failure(QStringLiteral("Some files in directory %1 could not be deleted.").arg(native(*folder)),
                               deleted ? deleted->notDeleted.join(u'\n') : deleted.message()));
    // The folder leaves the recent list even when some of its files remain.
    m_preferences.recentDatabases().remove(*folder);
    refreshDatabaseMenu();
}

void TMainForm::backupDatabase()
{
    if (!leaveDatabase())
        return;
    // The backup runs while the database is closed; it is reopened before the result is shown.
    const Result<QString> archive =
        tw::backupDatabase(m_session->folder(), m_preferences.text(SettingKey::BackupFolder), m_statusForm);
    enterDatabase();
    if (archive)
        m_prompts->tell(QStringLiteral("Database successfully backed up to:\n") + native(*archive),
                        MessageKind::Information);
    else
        m_prompts->ask(failure(QStringLiteral("Unable to archive database."), archive.message()));
}

void TMainForm::restoreDatabase()
{
    if (m_dataForms && !m_dataForms->closeAll())
        return;
    // Each question comes before leaveDatabase, so backing out at any step leaves the database
    // open.
    if (!m_prompts->confirm(
            QStringLiteral("Restoring a database backup will overwrite all current data.\n\nContinue?")))
        return;
    const QString archive = QFileDialog::getOpenFileName(this, QStringLiteral("Select database to restore"),
                                                         m_preferences.text(SettingKey::BackupFolder),
                                                         QStringLiteral("Zip files (*.zip);;All files (*)"));
    if (archive.isEmpty())
        return;
    const Result<BackupArchive> info = inspectBackup(archive);
    if (!info) {
        // A file that is not a backup gets a plain warning; other errors are shown with their
        // detail.
        if (info.message() == notABackupMessage())
            m_prompts->tell(info.message(), MessageKind::Warning);
        else
            m_prompts->ask(failure(QStringLiteral("Unable to restore database."), info.message()));
        return;
    }
    // The dated question appears only when the archive records its creation time. It is shown as a
    // warning when the archive's name does not match the current folder.
    if (info->created) {
        const bool otherName = !info->isNamedAfter(m_session->folder());
        const QString text =
            native(archive) + QStringLiteral("\nThis Tarwell Pro V3 backup file was created\n") +
            QLocale().toString(*info->created, QLocale::ShortFormat) + QStringLiteral("\n\n") +
            (otherName ? QStringLiteral("WARNING: This backup file has a different database name!\n\n") : QString()) +
            QStringLiteral("Restore this file?");
        if (!m_prompts->confirm(text, otherName ? MessageKind::Warning : MessageKind::Confirm))
            return;
    }
    if (!leaveDatabase())
        return;
    const Status s = tw::restoreDatabase(m_session->folder(), archive, m_statusForm);
    enterDatabase();
    // The selection is cleared only after a successful restore, since its codes belong to the data
    // that was replaced.
    if (s)
        m_treeArea->selection()->clear();
    updateDeleteFamMenu();
    if (s)
        m_prompts->tell(QStringLiteral("Database successfully restored"), MessageKind::Information);
    else
        m_prompts->ask(failure(QStringLiteral("Unable to restore database."), s.message()));
}

void TMainForm::packDatabase()
{
    if (!leaveDatabase())
        return;
    // Packing runs on the closed folder and always reopens it, whether or not it succeeded.
    const Status s = tw::packDatabase(m_session->folder(), m_statusForm);
    enterDatabase();
    if (!s)
        m_prompts->ask(failure(QStringLiteral("Unable to pack the database."), s.message()));
}

void TMainForm::repairDatabase()
{
    if (!leaveDatabase())
        return;
    const Result<DatabaseRepairReport> report = tw::repairDatabase(m_session->folder(), m_statusForm);
    enterDatabase();
    if (!report) {
        m_prompts->ask(failure(QStringLiteral("Unable to repair the database."), report.message(), MessageKind::Error));
        return;
    }
    // Nothing is shown when no problems were found.
    if (!report->problemsFound())
        return;
    QString text = QStringLiteral("One or more problems were fixed in these tables:\n") + report->tableList();
    if (!report->notMended.isEmpty())
        text += QStringLiteral("\n\nSome problems could not be mended.");
    // The detail holds the report's lines. The message is a warning if anything stayed unmended,
    // otherwise information.
    m_prompts->ask(Message{text,
                           report->lines().join(u'\n'),
                           {},
                           0,
                           OkButton,
                           report->notMended.isEmpty() ? MessageKind::Information : MessageKind::Warning});
}

void TMainForm::clearDatabase()
{
    if (m_dataForms && !m_dataForms->closeAll())
        return;
    if (!m_prompts->confirm(QStringLiteral("This will remove every record from the database.\nAre you sure you want "
                                           "do do this?")))
        return;
    if (!leaveDatabase())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The start family setting is emptied after the reopen and written at once, so the cleared
    // database does not keep a start family.
    const Status s = tw::clearDatabase(m_session->folder());
    enterDatabase();
    m_session->settings().setText(SettingKey::StartFamily, QString());
    (void)m_session->writeDatabaseSettings();
    m_treeArea->setZoomPercent(QStringLiteral("100"));
    m_treeArea->setOrigin(StartOrigin, StartOrigin);
    m_treeArea->selection()->clear();
    updateDeleteFamMenu();
    // The wait cursor covers the clear and the reset of the view, and is restored before the
    // result message.
    QApplication::restoreOverrideCursor();
    if (s)
        m_prompts->tell(QStringLiteral("Database cleared"), MessageKind::Information);
    else
        m_prompts->ask(failure(QStringLiteral("Unable to clear the database."), s.message()));
}

}  // namespace tw
