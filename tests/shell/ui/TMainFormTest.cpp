/*
 * Drives the main window from start-up through its Database and File menus, using the fixture's
 * temporary home and scripted answers. The tests cover the first run opening the sample database
 * and keeping its settings for the next run, the nine-entry recent list, and new, open, copy,
 * rename, delete, backup, clear, merge and copy-selection going through the folder chooser. GEDCOM
 * export is worked through its file dialog and export window. Commands are found as QActions by
 * object name and triggered, after the answers and folders they will ask for have been queued in
 * order.
 */
#include "shell/ui/TMainForm.h"

#include "core/DatabaseFolder.h"
#include "core/RecordRules.h"
#include "core/TreeGenerator.h"
#include "core/UserPrompts.h"
#include "database/DatabaseSession.h"
#include "gedcom/ui/TGedcomExportForm.h"
#include "MainFormFixture.h"
#include "settings/AppPaths.h"
#include "settings/IniFile.h"
#include "TestSupport.h"
#include "tree/TreeSelection.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace tw;
using tw::test::TempFolder;
using tw::test::TMainFormTest;

namespace {

TEST_F(TMainFormTest, FirstRunOpensTheSampleAndSettingsSurviveTheNextRun)
{
    {
        // The block makes sure the first window is closed and destroyed before its settings files
        // are read and a second window starts.
        TMainForm window;
        window.setPrompts(&answers);
        window.setAlphabetChooser(answers.alphabetChooser());
        window.setDatabaseChoice(&answers);
        // No database path is set yet, so start-up opens the sample database and asks the
        // first-run question once.
        ASSERT_TRUE(window.runStartup());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarwell Pro V3 - Sample_V3"));
        EXPECT_TRUE(window.menuBar()->isEnabled());
        EXPECT_EQ(window.session().database()->rowCount(QStringLiteral("People")).value(), 40)
            << "the sample family is there to see";
        EXPECT_EQ(window.session().settings().text(SettingKey::StartFamily), QStringLiteral("1"));
        // GridOn is set here only to check that it was written to the settings file and read back
        // by the next window.
        window.preferences().setFlag(SettingKey::GridOn, true);
        window.close();
    }
    const QByteArray ini = IniFile::load(AppPaths::programSettingsFile())->toBytes();
    EXPECT_TRUE(ini.contains("GridOn=Y"));
    // The sample folder is stored as the first recent entry, Name1.
    EXPECT_TRUE(ini.contains("Name1=" + AppPaths::sampleDatabaseFolder().toUtf8()));
    EXPECT_TRUE(QFile::exists(AppPaths::windowSettingsFile()));
    // A regional file without an alphabet gets one at the end of start-up,
    // kept with the file.
    EXPECT_EQ(answers.alphabets, QList<AlphabetRequirement>{AlphabetRequirement::Required});
    EXPECT_TRUE(IniFile::load(AppPaths::regionalSettingsFile(Preferences().text(SettingKey::RegionalFile)))
                    ->toBytes()
                    .contains("Alphabet=ABCDEFGHIJKLMNOPQRSTUVWXYZ"));

    // No database choice is given to this window, so start-up has to reopen the stored database
    // without the chooser.
    TMainForm again;
    again.setPrompts(&answers);
    again.setAlphabetChooser(answers.alphabetChooser());
    ASSERT_TRUE(again.runStartup());
    // The one question counted here was asked by the first window; the second window asked
    // nothing.
    EXPECT_EQ(answers.asked.size(), 1) << "the first-run question only once";
    EXPECT_EQ(answers.alphabets.size(), 1) << "the alphabet chosen once";
    EXPECT_TRUE(again.preferences().flag(SettingKey::GridOn));
}

TEST_F(TMainFormTest, RecentListOfNineWithTheCurrentEntryDisabled)
{
    QStringList folders;
    // Ten databases are made for a list that keeps nine.
    for (int i = 1; i <= 10; ++i)
        folders << makeDatabase(QStringLiteral("Tree%1").arg(i));
    ASSERT_TRUE(AppPaths::setDatabasePath(folders.first()).ok());
    TMainForm window;
    window.setPrompts(&answers);
    window.setAlphabetChooser(answers.alphabetChooser());
    ASSERT_TRUE(window.runStartup());
    // Tree2 to Tree10 are opened in turn after Tree1, so Tree10 is the newest.
    for (const QString& folder : folders.mid(1))
        ASSERT_TRUE(window.openDatabaseByFolder(folder));
    const QStringList entries = recentEntries(window);
    // Newest comes first: Tree10 takes &0 and Tree2 takes &8, and Tree1, the oldest, has dropped
    // off the list.
    ASSERT_EQ(entries.size(), 9);
    EXPECT_EQ(entries.first(), QStringLiteral("&0 Tree10 (current)"));
    EXPECT_EQ(entries.last(), QStringLiteral("&8 Tree2"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarwell Pro V3 - Tree10"));

    // RecentDatabase8 is Tree2; opening it moves it to the top of the list as the current entry.
    window.findChild<QMenu*>(QStringLiteral("DatabaseMenu"))
        ->findChild<QAction*>(QStringLiteral("RecentDatabase8"))
        ->trigger();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarwell Pro V3 - Tree2"));
    EXPECT_EQ(recentEntries(window).first(), QStringLiteral("&0 Tree2 (current)"));
}

TEST_F(TMainFormTest, NewAndOpenGoThroughTheChooser)
{
    const QString smith = makeDatabase(QStringLiteral("Smith"));
    ASSERT_TRUE(AppPaths::setDatabasePath(smith).ok());
    TMainForm window;
    window.setPrompts(&answers);
    window.setAlphabetChooser(answers.alphabetChooser());
    window.setDatabaseChoice(&answers);
    ASSERT_TRUE(window.runStartup());
    const QString brown = home.filePath(QStringLiteral("FNPro3Data/Brown"));
    // The chooser hands Brown to New and then Smith to Open.
    answers.folders = {brown, smith};
    window.findChild<QAction*>(QStringLiteral("NewDatabaseAction"))->trigger();
    EXPECT_TRUE(isDatabaseFolder(brown));
    EXPECT_EQ(window.session().folder(), brown);
    window.findChild<QAction*>(QStringLiteral("OpenDatabaseAction"))->trigger();
    EXPECT_EQ(window.session().folder(), smith);
}

// The commands on whole folders keep the right database current: a copy
// leaves the original open, a new name follows the database, a deleted one
// leaves the recent list, and clear and backup say what they did.
TEST_F(TMainFormTest, DatabaseCommandsOnWholeFolders)
{
    const QString smith = makeDatabase(QStringLiteral("Smith"));
    ASSERT_TRUE(AppPaths::setDatabasePath(smith).ok());
    TMainForm window;
    window.setPrompts(&answers);
    window.setAlphabetChooser(answers.alphabetChooser());
    window.setDatabaseChoice(&answers);
    ASSERT_TRUE(window.runStartup());
    auto trigger = [&](const char* name) {
        window.findChild<QAction*>(QString::fromLatin1(name))->trigger();
    };
    ASSERT_TRUE(window.session().database()->exec(
        QStringLiteral("INSERT INTO People (Code, Surname) VALUES (1, 'Smith'), (2, 'Lee')")));

    const QString copy = home.filePath(QStringLiteral("FNPro3Data/Copy1"));
    const QString jones = home.filePath(QStringLiteral("FNPro3Data/Jones"));
    // The folders are used in the order of the commands: Copy writes to copy, Rename moves to
    // jones, and Delete picks copy again.
    answers.folders = {copy, jones, copy};
    trigger("CopyDatabaseAction");
    EXPECT_TRUE(isDatabaseFolder(copy));
    EXPECT_EQ(window.session().folder(), smith) << "the copied database stays current";
    trigger("RenameDatabaseAction");
    EXPECT_EQ(window.session().folder(), jones);
    // Rename moves the whole folder, so the old folder is gone while the rows it held stay.
    EXPECT_FALSE(QFileInfo::exists(smith));
    EXPECT_EQ(window.session().database()->rowCount(QStringLiteral("People")).value(), 2);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarwell Pro V3 - Jones"));
    // This Yes confirms the deletion of the copy.
    answers.results = {MessageResult::Yes};
    trigger("DeleteDatabaseAction");
    EXPECT_FALSE(QFileInfo::exists(copy));
    // Only Jones is left in the recent list: the copy was deleted, and Smith now goes by its new
    // name.
    EXPECT_EQ(recentEntries(window), QStringList{QStringLiteral("&0 Jones (current)")});

    // The list is emptied so that the backup report is the only question recorded.
    answers.asked.clear();
    trigger("BackupDatabaseAction");
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_TRUE(answers.asked.first().startsWith(QStringLiteral("Database successfully backed up to:\n")))
        << answers.asked.first().toStdString();
    // This Yes confirms the clear, and the report "Database cleared" is then the last question
    // recorded.
    answers.results = {MessageResult::Yes};
    trigger("ClearDatabaseAction");
    EXPECT_EQ(answers.asked.last(), QStringLiteral("Database cleared"));
    EXPECT_EQ(window.session().database()->rowCount(QStringLiteral("People")).value(), 0);
    trigger("SaveDatabaseAction");
    // Saving keeps the database open.
    EXPECT_NE(window.session().database(), nullptr);
}

// Merge adds the other database's families under new codes and selects
// them; Copy selection makes a new database of the selected families while
// the current one stays open.
TEST_F(TMainFormTest, MergeSelectsTheNewFamiliesAndCopySelectionKeepsTheCurrentDatabase)
{
    const QString smith = makeDatabase(QStringLiteral("Smith"));
    const QString other = makeDatabase(QStringLiteral("Other"));
    // Both databases are generated with the same sizes, so they hold the same number of families.
    for (const QString& folder : {smith, other}) {
        auto db = openDatabaseFolder(folder);
        ASSERT_TRUE(db);
        ASSERT_TRUE(generateTree(**db, 30, 3, RecordRulesConfig()));
    }
    ASSERT_TRUE(AppPaths::setDatabasePath(smith).ok());
    TMainForm window;
    window.setPrompts(&answers);
    window.setAlphabetChooser(answers.alphabetChooser());
    window.setDatabaseChoice(&answers);
    ASSERT_TRUE(window.runStartup());
    db::Database& db = *window.session().database();
    const qint64 families = db.rowCount(QStringLiteral("Families")).value();

    // The first folder holds no database, so the merge asks again and takes other, which leaves
    // the queue empty.
    answers.folders = {home.filePath(QStringLiteral("FNPro3Data/None")), other};
    window.findChild<QAction*>(QStringLiteral("MergeDatabaseAction"))->trigger();
    EXPECT_TRUE(answers.folders.isEmpty()) << "a folder without a database asks again";
    EXPECT_EQ(window.session().database()->rowCount(QStringLiteral("Families")).value(), 2 * families);
    const QList<qint32> selected = window.treeArea()->selection()->codes();
    EXPECT_EQ(selected.size(), families);
    // The merged families get codes above the original count, and those are the ones that end up
    // selected.
    EXPECT_GT(*std::min_element(selected.begin(), selected.end()), families) << "the new families are selected";

    const QString part = home.filePath(QStringLiteral("FNPro3Data/Part"));
    // The merged families are still selected, so Part receives exactly that many families while
    // Smith stays open.
    answers.folders = {part};
    window.findChild<QAction*>(QStringLiteral("CopySelectionAction"))->trigger();
    EXPECT_EQ(window.session().folder(), smith);
    auto copied = openDatabaseFolder(part);
    ASSERT_TRUE(copied);
    EXPECT_EQ((*copied)->rowCount(QStringLiteral("Families")).value(), families);
}

// File > Export GEDCOM file... from start to end: the file name, the export
// window (its choices remembered), the question about a character ANSEL
// cannot carry (Yes: the file is written in UTF-8), and the counts.
TEST_F(TMainFormTest, ExportAsksWhatToWriteAndWritesTheFile)
{
    TMainForm window;
    window.setPrompts(&answers);
    window.setAlphabetChooser(answers.alphabetChooser());
    window.setDatabaseChoice(&answers);
    // No database path is set, so the sample database with its 40 people is the one exported.
    ASSERT_TRUE(window.runStartup());
    answers.asked.clear();
    // This Yes answers the ANSEL question; the counts report that follows gets No from the empty
    // queue.
    answers.results = {MessageResult::Yes};
    const QString file = home.filePath(QStringLiteral("sample.ged"));
    // A repeating timer is used because two modal windows come in turn, the file dialog and then
    // the export form, and each tick works whichever of them is active.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&file] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // Typed into the name box, which has the focus.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
            static_cast<QDialog*>(dialog)->accept();  // as the Save button does
        } else if (auto* form = qobject_cast<TGedcomExportForm*>(modal)) {
            form->findChild<QRadioButton*>(QStringLiteral("AnselRadio"))->click();
            form->findChild<QLineEdit*>(QStringLiteral("CopyrightEdit"))->setText(QStringLiteral("2026 \u20ac"));
            form->findChild<QLineEdit*>(QStringLiteral("SubmitterNameEdit"))->setText(QStringLiteral("Ann Lee"));
            form->findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
        }
    });
    driver.start(20);
    window.findChild<QAction*>(QStringLiteral("ExportGedcomAction"))->trigger();
    // The timer is stopped once the command has returned, so it does not act on later windows.
    driver.stop();

    // Exactly two questions were asked: the ANSEL question and then the written-file counts.
    ASSERT_EQ(answers.asked.size(), 2) << answers.asked.join(u'|').toStdString();
    EXPECT_EQ(answers.asked[0], QStringLiteral("1 character cannot be written in ANSEL (records HEAD). "
                                               "Write the file in UTF-8 instead?"));
    EXPECT_TRUE(answers.asked[1].startsWith(QStringLiteral("GEDCOM file written: 40 people, ")))
        << answers.asked[1].toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // After the Yes the header says UTF-8, the euro sign is written as its UTF-8 bytes, and lines
    // end in CRLF.
    EXPECT_TRUE(text.contains("1 CHAR UTF-8\r\n"));
    EXPECT_TRUE(text.contains("1 COPR 2026 \xe2\x82\xac\r\n"));
    EXPECT_EQ(window.preferences().text(SettingKey::GedSubmitterName), QStringLiteral("Ann Lee"));
    // The stored character set is the one chosen in the export window, ANSEL, not the UTF-8 the
    // file was actually written in.
    EXPECT_EQ(window.preferences().integer(SettingKey::GedCharacterSet), 1) << "the window's choice, ANSEL";
}

}  // namespace
