/*
 * Runs DatabaseSession through start-up and database switching inside a temporary home, with
 * scripted answers for prompts and the chooser. The fixture owns the preferences, prompts and
 * chooser, and SessionContext only points at them, so each session is built after SetUp and used
 * within its test. Each test first fixes the starting state by creating database folders, setting
 * the last database path or recent list, or writing DB.ini. It then checks the Startup result, the
 * recorded prompt texts, and what the session and preferences report afterwards.
 */
#include "database/DatabaseSession.h"

#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "ScriptedPrompts.h"
#include "settings/AppPaths.h"
#include "settings/Preferences.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>

using namespace tw;
using tw::test::ScriptedPrompts;
using tw::test::TempFolder;

namespace {

// Records every caption and mode the chooser is shown with and hands out the queued answers in
// order, returning nullopt once the queue is empty.
class ScriptedChoice : public DatabaseChoice {
public:
    std::optional<QString> chooseDatabase(const QString& caption, ChooserMode mode, const QString&,
                                          const QString&) override
    {
        captions << caption;
        modes << mode;
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }
    QList<std::optional<QString>> answers;
    QStringList captions;
    QList<ChooserMode> modes;
};

class DatabaseSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // HOME and XDG_CONFIG_HOME point into the temporary folder, so per-user files resolved
        // through them, such as Qt's settings on Unix, start fresh in each test.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        context.preferences = &preferences;
        context.prompts = &prompts;
        context.chooser = &chooser;
        context.dataRoot = home.filePath(QStringLiteral("FNPro3Data"));
        context.sampleDatabase = home.filePath(QStringLiteral("FNPro3Data/Sample_V3"));
    }

    QString makeDatabase(const QString& name)
    {
        const QString folder = home.filePath(QStringLiteral("FNPro3Data/") + name);
        EXPECT_TRUE(DatabaseSession::createDatabaseFolder(folder, 0).ok());
        return folder;
    }

    TempFolder home;
    Preferences preferences;
    ScriptedPrompts prompts;
    ScriptedChoice chooser;
    SessionContext context;
};

TEST_F(DatabaseSessionTest, FirstRunAnsweredNoLandsOnTheSampleDatabase)
{
    // A fresh home has no last database, so start-up asks the first-run question, and answering No
    // creates the sample database with its Pictures folder and opens it.
    prompts = ScriptedPrompts({MessageResult::No});
    DatabaseSession session(context);
    ASSERT_EQ(session.startup(std::nullopt), DatabaseSession::Startup::Opened);
    EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral("Tarwell Pro V3 was unable to determine")));
    EXPECT_EQ(session.folder(), context.sampleDatabase);
    EXPECT_NE(session.database(), nullptr);
    EXPECT_TRUE(QFileInfo(QDir(context.sampleDatabase).filePath(QStringLiteral("Pictures"))).isDir());
    EXPECT_EQ(AppPaths::databasePath(), context.sampleDatabase);
    EXPECT_EQ(preferences.recentDatabases().folders(), QStringList{context.sampleDatabase});
}

TEST_F(DatabaseSessionTest, FirstRunAnsweredYesMakesTheChosenDatabase)
{
    // Yes sends the user to the chooser in New mode, and its one answer becomes the new database.
    prompts = ScriptedPrompts({MessageResult::Yes});
    const QString chosen = home.filePath(QStringLiteral("FNPro3Data/Our family"));
    chooser.answers = {chosen};
    DatabaseSession session(context);
    ASSERT_EQ(session.startup(std::nullopt), DatabaseSession::Startup::Opened);
    EXPECT_EQ(chooser.captions, QStringList{QStringLiteral("New database")});
    EXPECT_EQ(chooser.modes.first(), ChooserMode::New);
    EXPECT_EQ(session.folder(), chosen);
    EXPECT_TRUE(isDatabaseFolder(chosen));
    EXPECT_FALSE(isDatabaseFolder(context.sampleDatabase)) << "no sample made when a new database was started";
}

TEST_F(DatabaseSessionTest, CommandLineNamesADatabaseBesideTheLastOneOrAPath)
{
    const QString smith = makeDatabase(QStringLiteral("Smith"));
    const QString jones = makeDatabase(QStringLiteral("Jones"));
    ASSERT_TRUE(AppPaths::setDatabasePath(smith).ok());
    // A bare name is looked up beside the last database, so Jones resolves to the Jones folder
    // next to Smith.
    EXPECT_EQ(DatabaseSession::commandLineFolder(QStringLiteral("Jones"), smith), jones);
    EXPECT_EQ(DatabaseSession::commandLineFolder(jones, smith), jones) << "a path is used as it stands";

    DatabaseSession session(context);
    ASSERT_EQ(session.startup(QStringLiteral("Jones")), DatabaseSession::Startup::Opened);
    EXPECT_EQ(session.folder(), jones);
    EXPECT_EQ(AppPaths::databasePath(), jones);

    DatabaseSession failing(context);
    // No folder called Nobody exists, so start-up ends with Quit after an error prompt, and the
    // last database path is not replaced.
    ASSERT_EQ(failing.startup(QStringLiteral("Nobody")), DatabaseSession::Startup::Quit);
    EXPECT_TRUE(prompts.asked.last().text.startsWith(QStringLiteral("Error opening Tarwell Pro V3 command-line "
                                                                    "database in \"")));
    EXPECT_TRUE(prompts.asked.last().text.endsWith(QStringLiteral("\nDatabase does not exist.")));
    EXPECT_EQ(AppPaths::databasePath(), jones) << "the last database is kept";
}

TEST_F(DatabaseSessionTest, AMissingLastDatabaseLeadsToTheChooserOrToTheEnd)
{
    const QString jones = makeDatabase(QStringLiteral("Jones"));
    const QString gone = home.filePath(QStringLiteral("FNPro3Data/Gone"));
    ASSERT_TRUE(AppPaths::setDatabasePath(gone).ok());
    // The last database is missing but still heads the recent list, which lets the test see it
    // dropped after the switch.
    preferences.recentDatabases().setFolders({gone, jones});

    prompts = ScriptedPrompts({MessageResult::Yes});
    chooser.answers = {jones};
    DatabaseSession session(context);
    ASSERT_EQ(session.startup(std::nullopt), DatabaseSession::Startup::Opened);
    EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral("Unable to open Tarwell Pro V3 database in ")));
    EXPECT_TRUE(prompts.asked[0].text.endsWith(QStringLiteral("Do you want to select a different database?")));
    EXPECT_EQ(chooser.captions, QStringList{QStringLiteral("Open database")});
    EXPECT_EQ(session.folder(), jones);
    EXPECT_EQ(preferences.recentDatabases().folders(), QStringList{jones}) << "the missing one is forgotten";

    ASSERT_TRUE(AppPaths::setDatabasePath(gone).ok());
    prompts = ScriptedPrompts({MessageResult::No});
    // Refusing to choose another database ends start-up with Quit.
    EXPECT_EQ(DatabaseSession(context).startup(std::nullopt), DatabaseSession::Startup::Quit);
}

TEST_F(DatabaseSessionTest, NewerVersionRefusedEndsTheStartWithItsReason)
{
    const QString later = makeDatabase(QStringLiteral("Later"));
    {
        auto db = openDatabaseFolder(later);
        // Marks Notes as made by version 3.31, later than the tables this program creates, so
        // opening asks whether to go on.
        ASSERT_TRUE((*db)->setTableVersion(QStringLiteral("Notes"), 3, 31).ok());
    }
    ASSERT_TRUE(AppPaths::setDatabasePath(later).ok());
    // Two answers are queued because refusing the first prompt brings a second one that reports
    // the reason.
    prompts = ScriptedPrompts({MessageResult::No, MessageResult::No});
    DatabaseSession session(context);
    EXPECT_EQ(session.startup(std::nullopt), DatabaseSession::Startup::Quit);
    ASSERT_EQ(prompts.asked.size(), 2);
    EXPECT_TRUE(prompts.asked[1].text.contains(QStringLiteral("\nAborted by user.\n")));
}

TEST_F(DatabaseSessionTest, AFailedSwitchGoesBackToTheOpenDatabase)
{
    const QString smith = makeDatabase(QStringLiteral("Smith"));
    ASSERT_TRUE(AppPaths::setDatabasePath(smith).ok());
    DatabaseSession session(context);
    ASSERT_EQ(session.startup(std::nullopt), DatabaseSession::Startup::Opened);
    const QString broken = home.filePath(QStringLiteral("FNPro3Data/Broken"));
    // An empty folder has none of the tables, so the switch fails with the missing People table
    // named.
    QDir().mkpath(broken);
    EXPECT_FALSE(session.openDatabaseByFolder(broken));
    EXPECT_EQ(prompts.asked.last().text,
              QStringLiteral("Error opening Tarwell Pro V3 database in \"%1\"\nPart of the database is missing. The "
                             "People table does not exist.")
                  .arg(QDir::toNativeSeparators(broken)));
    // After the failure, the session, the database path and the open database all stay with Smith.
    EXPECT_EQ(session.folder(), smith);
    EXPECT_NE(session.database(), nullptr);
    EXPECT_EQ(AppPaths::databasePath(), smith);

    const QString jones = makeDatabase(QStringLiteral("Jones"));
    EXPECT_TRUE(session.openDatabaseByFolder(jones));
    // A successful switch moves the new folder to the front of the recent list.
    EXPECT_EQ(preferences.recentDatabases().folders().first(), jones);
}

TEST_F(DatabaseSessionTest, ConvertedDatabaseIsMarkedDoneOnlyAfterItsUpdate)
{
    const QString converted = makeDatabase(QStringLiteral("Converted"));
    QFile ini(QDir(converted).filePath(QStringLiteral("DB.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Written with CRLF line ends, and JustConverted=Y is what justConverted() reads back as true
    // below.
    ini.write("[Startup]\r\nJustConverted=Y\r\n");
    ini.close();
    ASSERT_TRUE(AppPaths::setDatabasePath(converted).ok());

    // Replacing the description step with one that fails makes the update stop part way.
    context.conversionSteps.updateDescriptions = [](db::Database&, Progress*) {
        return Status(makeError(ErrorCode::Engine, QStringLiteral("disk full")));
    };
    prompts = ScriptedPrompts({MessageResult::No});
    EXPECT_EQ(DatabaseSession(context).startup(std::nullopt), DatabaseSession::Startup::Quit);
    EXPECT_TRUE(DatabaseSettings::load(converted)->justConverted()) << "an interrupted update is done again";

    // With the step cleared, start-up succeeds and the flag is cleared.
    context.conversionSteps.updateDescriptions = {};
    prompts = ScriptedPrompts();
    DatabaseSession session(context);
    ASSERT_EQ(session.startup(std::nullopt), DatabaseSession::Startup::Opened);
    EXPECT_FALSE(DatabaseSettings::load(converted)->justConverted());
}

}  // namespace

namespace {

// A database on read-only media opens for reading only and says why a change
// cannot be saved. Needs a read-only bind mount; skipped where none can be made.
TEST_F(DatabaseSessionTest, ADatabaseOnReadOnlyMediaOpensForReadingOnly)
{
    const QString smith = makeDatabase(QStringLiteral("Smith"));
    const QString media = home.filePath(QStringLiteral("media"));
    QDir().mkpath(media);
    // QProcess::execute returns the program's exit code, so 0 means mount succeeded; without the
    // rights to mount it fails and the test is skipped.
    auto run = [](const QStringList& args) {
        return QProcess::execute(QStringLiteral("mount"), args) == 0;
    };
    if (!run({QStringLiteral("--bind"), smith, media}))
        GTEST_SKIP() << "no bind mount here";
    // Made after the bind mount succeeds and before the remount, so the bind is undone when the
    // test ends, including after a skip or a failed assertion.
    const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {media}); });
    if (!run({QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), media}))
        GTEST_SKIP() << "no read-only remount here";

    ASSERT_TRUE(AppPaths::setDatabasePath(smith).ok());
    DatabaseSession session(context);
    ASSERT_EQ(session.startup(std::nullopt), DatabaseSession::Startup::Opened);
    // media shows Smith's files through a read-only mount, so it opens as another folder whose
    // files cannot be written.
    ASSERT_TRUE(session.openDatabaseByFolder(media)) << prompts.asked.last().text.toStdString();
    EXPECT_TRUE(session.isReadOnly());
    EXPECT_EQ(session.database()->rowCount(QStringLiteral("People")).value(), 0);
    // Layers is written to here only to attempt a change, and the test checks that the refusal
    // says why.
    const Status write = session.database()->exec(QStringLiteral("INSERT INTO Layers (Code) VALUES (1)"));
    EXPECT_FALSE(write);
    EXPECT_TRUE(write.message().contains(QStringLiteral("open for reading only"))) << write.message().toStdString();
    // Switching back to the writable Smith clears the read-only state.
    ASSERT_TRUE(session.openDatabaseByFolder(smith));
    EXPECT_FALSE(session.isReadOnly());
}

}  // namespace
