#include "CliRun.h"
#include "TestSupport.h"

#include <QFile>

#include <tuple>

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
    const CliRun stats = runCli({QStringLiteral("chart-stats"), folder});
    EXPECT_EQ(stats.code, 0) << stats.err.toStdString();
    EXPECT_TRUE(stats.out.startsWith(QStringLiteral("families\t1\nparent-to-child lines\t0\nline crossings\t0\n")))
        << stats.out.toStdString();

    // A file cut short, with no next volume beside it: what was read is
    // imported, and the log says that the trailer is missing.
    root.write(QStringLiteral("part.ged"), "0 HEAD\n1 SOUR OTHER\n0 @I1@ INDI\n1 NAME A /B/\n");
    const CliRun cut = runCli(
        {QStringLiteral("import"), folder, root.filePath(QStringLiteral("part.ged")), QStringLiteral("--log"), log});
    EXPECT_EQ(cut.code, 0) << cut.err.toStdString();
    EXPECT_TRUE(cut.out.contains(QStringLiteral("1 INDI records"))) << cut.out.toStdString();
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(logFile.readAll().contains("*** The file ends without a TRLR line after line 4"));

    // Files that are no GEDCOM files are refused before any other question.
    for (const auto& [name, bytes, says] :
         {std::tuple{"empty.ged", QByteArray("\n  \n"), "is empty"},
          std::tuple{"zeros.ged", QByteArray(5000, '\0'), "is not a GEDCOM file"},
          std::tuple{"letter.txt", QByteArray("Dear Ann,\n0 HEAD\n"), "is not a GEDCOM file"}}) {
        root.write(QString::fromLatin1(name), bytes);
        const CliRun refused = runCli({QStringLiteral("import"), folder, root.filePath(QString::fromLatin1(name))});
        EXPECT_EQ(refused.code, 1) << name;
        EXPECT_TRUE(refused.err.contains(QString::fromLatin1(says))) << refused.err.toStdString();
        EXPECT_FALSE(refused.err.contains(QStringLiteral("G00"))) << refused.err.toStdString();
    }

    // A log that cannot be written is reported; the import itself stands.
    const CliRun full = runCli({QStringLiteral("import"), folder, root.filePath(QStringLiteral("family.ged")),
                                QStringLiteral("--log"), QStringLiteral("/dev/full")});
    EXPECT_EQ(full.code, 0) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("could not be written completely"))) << full.err.toStdString();

    EXPECT_EQ(runCli({QStringLiteral("import"), folder}).code, 2);
    EXPECT_EQ(
        runCli({QStringLiteral("import"), folder, QStringLiteral("x.ged"), QStringLiteral("--code-page=999")}).code, 2);
    EXPECT_EQ(runCli({QStringLiteral("import"), folder, root.filePath(QStringLiteral("none.ged"))}).code, 1);
}

}  // namespace
