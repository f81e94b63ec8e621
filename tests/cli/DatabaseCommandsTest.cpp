/*
 * Runs the tarwell command line in the test process through runCli and checks exit codes, messages
 * and files. The tests cover create and info on a new database, the usage and error codes, the
 * refusal of a database carrying a later table version, and the limit on generate's people count.
 * Each test works in a TempFolder of its own.
 */
#include "CliRun.h"
#include "core/DatabaseFolder.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tw;
using tw::test::TempFolder;

namespace {

using tw::test::CliRun;
using tw::test::runCli;

TEST(CliDatabase, CreateThenInfoShowsTheThirteenTables)
{
    TempFolder root;
    // A folder name with a space, passed as one argument.
    const QString folder = root.filePath(QStringLiteral("My tree"));
    const CliRun created = runCli({QStringLiteral("create"), folder});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("Pictures"))).isDir());

    const CliRun info = runCli({QStringLiteral("info"), folder});
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    // Each of the 13 tables reports the same version, locale and an empty record count.
    EXPECT_EQ(info.out.count(QStringLiteral("version 330, locale 0, 0 records")), 13);
    EXPECT_EQ(info.out.count(QStringLiteral("check: ok")), 14) << "the thirteen tables and the catalog";
    EXPECT_TRUE(info.out.contains(QStringLiteral("People (FNPro People)")));
    EXPECT_TRUE(info.out.contains(QStringLiteral(" 38  Soundex  String 4")));
    EXPECT_TRUE(info.out.contains(QStringLiteral("DescIdx  Description  (unique, case-insensitive)")));

    EXPECT_EQ(runCli({QStringLiteral("check"), folder}).code, 0);
    // A second create on the same folder fails with 1.
    EXPECT_EQ(runCli({QStringLiteral("create"), folder}).code, 1) << "an existing database is never overwritten";
}

TEST(CliDatabase, ExitCodesForUsageAndErrors)
{
    TempFolder root;
    struct Case {
        QStringList args;
        int code;
    } cases[] = {
        {{}, 2},
        {{QStringLiteral("frobnicate")}, 2},
        {{QStringLiteral("info")}, 2},
        {{QStringLiteral("check"), root.path(), QStringLiteral("--fast")}, 2},
        {{QStringLiteral("info"), root.filePath(QStringLiteral("none"))}, 1},
        {{QStringLiteral("check"), root.path()}, 1},
        {{QStringLiteral("--help")}, 0},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        if (c.code == 1) {
            // A failed run writes exactly one line to standard error.
            EXPECT_EQ(r.err.count(u'\n'), 1) << "one line: " << r.err.toStdString();
        }
    }
    EXPECT_EQ(runCli({QStringLiteral("info"), root.filePath(QStringLiteral("none"))}).err,
              QStringLiteral("tarwell: Database does not exist.\n"));
}

// A database of a later version is refused by every command that opens
// one, with the program's own words, and its file is left as it was.
TEST(CliDatabase, ALaterVersionIsRefusedAndLeftUntouched)
{
    TempFolder root;
    const QString folder = root.filePath(QStringLiteral("Future"));
    ASSERT_EQ(runCli({QStringLiteral("create"), folder}).code, 0);
    {
        auto db = openDatabaseFolder(folder);
        ASSERT_TRUE(db.ok());
        // Gives Notes a later table version; db is destroyed at the end of the block, before the
        // commands open the folder.
        ASSERT_TRUE((*db)->setTableVersion(QStringLiteral("Notes"), 3, 31).ok());
    }
    // A small GEDCOM file, so import is refused for the database and not for missing input.
    root.write(QStringLiteral("one.ged"), "0 HEAD\n1 SOUR OTHER\n0 @I1@ INDI\n1 NAME Ann /Lee/\n0 TRLR\n");
    QFile file(databaseFilePath(folder));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's bytes before the commands, compared after all five have run.
    const QByteArray before = file.readAll();
    file.close();

    const QStringList commands[] = {
        {QStringLiteral("import"), folder, root.filePath(QStringLiteral("one.ged")), QStringLiteral("--log"),
         root.filePath(QStringLiteral("GedErr.txt"))},
        {QStringLiteral("info"), folder},
        {QStringLiteral("check"), folder},
        {QStringLiteral("repair"), folder},
        {QStringLiteral("pack"), folder},
    };
    for (const QStringList& args : commands) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.code, 1) << args.join(u' ').toStdString();
        // The message names the folder with the platform's separators.
        EXPECT_EQ(r.err, QStringLiteral("tarwell: Database: %1 Parts of this database were created with a later "
                                        "version of Tarwell Pro and may not open correctly.\n")
                             .arg(QDir::toNativeSeparators(folder)));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before) << "the database file is unchanged";
}

// A count no disk can hold is wrong usage, refused before the folder is
// made: the generator would otherwise run until the disk is full.
TEST(CliDatabase, GenerateRefusesMoreThanTenMillionPeople)
{
    TempFolder root;
    const QString folder = root.filePath(QStringLiteral("Huge"));
    // Both a count far beyond the limit and one just over it give 2, and the folder is never made.
    for (const char* people : {"10000000000", "10000001"}) {
        const CliRun r =
            runCli({QStringLiteral("generate"), folder, QStringLiteral("--people"), QString::fromLatin1(people)});
        EXPECT_EQ(r.code, 2) << people;
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("tarwell: --people takes at most 10000000 people\n")))
            << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

}  // namespace
