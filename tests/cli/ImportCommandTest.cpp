#include "CliRun.h"
#include "TestSupport.h"

#include <QFile>

using namespace tw;
using tw::test::CliRun;
using tw::test::runCli;
using tw::test::TempFolder;

namespace {

// `tarwell import`: the statistics and the log's path on success, the start
// family remembered, and exit codes for what cannot run.
TEST(CliImport, ImportsPrintsTheCountsAndKeepsTheStartFamily)
{
    TempFolder root;
    const QString folder = root.filePath(QStringLiteral("Tree"));
    ASSERT_EQ(runCli({QStringLiteral("create"), folder}).code, 0);
    root.write(QStringLiteral("family.ged"), "0 HEAD\n1 SOUR OTHER\n1 _SFAM 1\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n"
                                             "1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Tom /Lee/\n1 FAMS @F1@\n"
                                             "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n0 TRLR\n");
    const QString log = root.filePath(QStringLiteral("GedErr.txt"));
    const CliRun run = runCli({QStringLiteral("import"), folder, root.filePath(QStringLiteral("family.ged")),
                               QStringLiteral("--uppercase-surnames"), QStringLiteral("--log"), log});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("0 errors found\n1 FAM records\n2 INDI records\nLog: ") + log))
        << run.out.toStdString();
    QFile ini(folder + QStringLiteral("/DB.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Family=1"));

    // A file set whose next part is missing stops; nothing is kept.
    root.write(QStringLiteral("part.ged"), "0 HEAD\n1 SOUR OTHER\n0 @I1@ INDI\n1 NAME A /B/\n");
    const CliRun stopped = runCli(
        {QStringLiteral("import"), folder, root.filePath(QStringLiteral("part.ged")), QStringLiteral("--log"), log});
    EXPECT_EQ(stopped.code, 1);
    EXPECT_TRUE(stopped.err.contains(QStringLiteral("the database is unchanged"))) << stopped.err.toStdString();

    EXPECT_EQ(runCli({QStringLiteral("import"), folder}).code, 2);
    EXPECT_EQ(
        runCli({QStringLiteral("import"), folder, QStringLiteral("x.ged"), QStringLiteral("--code-page=999")}).code, 2);
    EXPECT_EQ(runCli({QStringLiteral("import"), folder, root.filePath(QStringLiteral("none.ged"))}).code, 1);
}

}  // namespace
