#include "CliRun.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

using namespace tw;
using tw::test::TempFolder;

namespace {

using tw::test::CliRun;
using tw::test::runCli;

TEST(CliDatabase, CreateThenInfoShowsTheThirteenTables)
{
    TempFolder root;
    const QString folder = root.filePath(QStringLiteral("My tree"));
    const CliRun created = runCli({QStringLiteral("create"), folder});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("Pictures"))).isDir());

    const CliRun info = runCli({QStringLiteral("info"), folder});
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_EQ(info.out.count(QStringLiteral("version 330, locale 0, 0 records")), 13);
    EXPECT_EQ(info.out.count(QStringLiteral("check: ok")), 13);
    EXPECT_TRUE(info.out.contains(QStringLiteral("People (FNPro People)")));
    EXPECT_TRUE(info.out.contains(QStringLiteral(" 38  Soundex  String 4")));
    EXPECT_TRUE(info.out.contains(QStringLiteral("DescIdx  Description  (unique, case-insensitive)")));

    EXPECT_EQ(runCli({QStringLiteral("check"), folder}).code, 0);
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
            EXPECT_EQ(r.err.count(u'\n'), 1) << "one line: " << r.err.toStdString();
        }
    }
    EXPECT_EQ(runCli({QStringLiteral("info"), root.filePath(QStringLiteral("none"))}).err,
              QStringLiteral("tarwell: Database does not exist.\n"));
}

}  // namespace
