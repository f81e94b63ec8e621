/*
 * Tests the whole-database subcommands as a script would run them, in one sequence on one
 * generated database: backup, clear, restore, copy (whole and partial), pack, repair and check.
 * The people() helper counts People rows through a read-only open, and each step is judged by that
 * count. The steps depend on their order: clear empties what restore must bring back from the
 * archive that backup printed.
 */
#include "CliRun.h"
#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

using namespace tw;
using tw::test::CliRun;
using tw::test::runCli;
using tw::test::TempFolder;

namespace {

// Opens the folder read-only and counts the People rows. Failing to open fails the test and
// returns -1, so a missing database never looks like an empty one.
qint64 people(const QString& folder)
{
    auto db = openDatabaseFolder(folder, db::Database::Access::ReadOnly);
    EXPECT_TRUE(db) << db.message().toStdString();
    return db ? db::Query::scalar(**db, QStringLiteral("SELECT count(*) FROM People"))->toInt() : -1;
}

// The whole-database commands from a script: each says what it did on one
// line and leaves a database that passes the check.
TEST(CliMaintenance, BackupClearRestoreCopyPackAndRepairFromAScript)
{
    TempFolder root;
    const QString folder = root.filePath(QStringLiteral("Tree"));
    ASSERT_EQ(runCli({QStringLiteral("generate"), folder, QStringLiteral("--people"), QStringLiteral("120")}).code, 0);
    // The count is measured rather than assumed from --people 120; every later step is compared
    // with it.
    const qint64 before = people(folder);

    const CliRun backup =
        runCli({QStringLiteral("backup"), folder, QStringLiteral("--to"), root.filePath(QStringLiteral("zips"))});
    ASSERT_EQ(backup.code, 0) << backup.err.toStdString();
    // backup prints the archive's path as its only output; the file name starts with the folder's
    // name and an underscore.
    const QString archive = backup.out.trimmed();
    EXPECT_TRUE(QFileInfo(archive).fileName().startsWith(QStringLiteral("Tree_"))) << archive.toStdString();

    // Without --yes, clear exits with 2 and leaves every person in place.
    EXPECT_EQ(runCli({QStringLiteral("clear"), folder}).code, 2) << "clearing wants --yes";
    EXPECT_EQ(people(folder), before);
    ASSERT_EQ(runCli({QStringLiteral("clear"), folder, QStringLiteral("--yes")}).code, 0);
    EXPECT_EQ(people(folder), 0);

    const CliRun restored = runCli({QStringLiteral("restore"), folder, archive});
    ASSERT_EQ(restored.code, 0) << restored.err.toStdString();
    EXPECT_EQ(people(folder), before);

    const QString copy = root.filePath(QStringLiteral("Copy"));
    ASSERT_EQ(runCli({QStringLiteral("copy"), folder, copy}).code, 0);
    EXPECT_EQ(people(copy), before);
    // A target inside the source folder is refused with 1.
    EXPECT_EQ(runCli({QStringLiteral("copy"), folder, QDir(folder).filePath(QStringLiteral("inner"))}).code, 1)
        << "never into itself";
    const QString part = root.filePath(QStringLiteral("Part"));
    // With --families 1-3 only part of the tree is copied, so Part has some people but fewer than
    // the whole.
    const CliRun selection =
        runCli({QStringLiteral("copy"), folder, part, QStringLiteral("--families"), QStringLiteral("1-3")});
    ASSERT_EQ(selection.code, 0) << selection.err.toStdString();
    EXPECT_TRUE(selection.out.startsWith(QStringLiteral("Copied 3 families, "))) << selection.out.toStdString();
    EXPECT_GT(people(part), 0);
    EXPECT_LT(people(part), before);

    // check runs last, so both pack and repair must leave a database that passes it.
    for (const char* command : {"pack", "repair", "check"}) {
        const CliRun r = runCli({QString::fromLatin1(command), folder});
        EXPECT_EQ(r.code, 0) << command << r.err.toStdString();
    }
    // After the repair just run, a second repair finds nothing left to fix.
    EXPECT_EQ(runCli({QStringLiteral("repair"), folder}).out, QStringLiteral("No problems found.\n"));
    EXPECT_EQ(runCli({QStringLiteral("restore"), folder, root.filePath(QStringLiteral("none.zip"))}).code, 1);
}

}  // namespace
