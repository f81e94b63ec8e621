/*
 * Tests the `import` and `arrange` subcommands by running them against databases created in a
 * TempFolder. A successful import prints error and record counts, then the log's path. Its results
 * are checked through DB.ini, through the log, and through `chart-stats`, whose output serves as a
 * fingerprint of the chart layout. Refused files exit with 1 and wrong usage with 2. The second
 * test imports the same tree with two arrangements and compares layouts before and after
 * `arrange`.
 */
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
    // The header's `_SFAM 1` line names the start family, which the import stores as Family=1 in
    // DB.ini, as checked below.
    root.write(QStringLiteral("family.ged"), "0 HEAD\n1 SOUR OTHER\n1 _SFAM 1\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n"
                                             "1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Tom /Lee/\n1 FAMS @F1@\n"
                                             "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n0 TRLR\n");
    const QString log = root.filePath(QStringLiteral("GedErr.txt"));
    // --uppercase-surnames is accepted alongside --log, whose path is echoed after the record
    // counts.
    const CliRun run = runCli({QStringLiteral("import"), folder, root.filePath(QStringLiteral("family.ged")),
                               QStringLiteral("--uppercase-surnames"), QStringLiteral("--log"), log});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Record counts come after the error count, FAM before INDI.
    EXPECT_TRUE(run.out.contains(QStringLiteral("0 errors found\n1 FAM records\n2 INDI records\nLog: ") + log))
        << run.out.toStdString();
    QFile ini(folder + QStringLiteral("/DB.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Family=1"));
    // F1 has no CHIL line, so the layout has one family and no parent-to-child lines.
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
        // The three files are only blank lines, 5000 zero bytes, and a text whose HEAD line does
        // not come first. Each is refused with exit code 1 and the message paired with it.
        root.write(QString::fromLatin1(name), bytes);
        const CliRun refused = runCli({QStringLiteral("import"), folder, root.filePath(QString::fromLatin1(name))});
        EXPECT_EQ(refused.code, 1) << name;
        EXPECT_TRUE(refused.err.contains(QString::fromLatin1(says))) << refused.err.toStdString();
        EXPECT_FALSE(refused.err.contains(QStringLiteral("G00"))) << refused.err.toStdString();
    }

    // A log that cannot be written is reported; the import itself stands.
    const CliRun full = runCli({QStringLiteral("import"), folder, root.filePath(QStringLiteral("family.ged")),
                                QStringLiteral("--log"), QStringLiteral("/dev/full")});
    // /dev/full can be opened but fails every write, so only writing the log fails. The import has
    // already succeeded, so the code stays 0 and the failure shows up on stderr.
    EXPECT_EQ(full.code, 0) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("could not be written completely"))) << full.err.toStdString();

    // A missing GEDCOM argument and an unknown code page are usage errors. x.ged does not exist,
    // yet the code is 2 rather than 1, so options are checked before the file is looked for.
    EXPECT_EQ(runCli({QStringLiteral("import"), folder}).code, 2);
    EXPECT_EQ(
        runCli({QStringLiteral("import"), folder, QStringLiteral("x.ged"), QStringLiteral("--code-page=999")}).code, 2);
    // A GEDCOM file that does not exist is a failure to run, not a usage error.
    EXPECT_EQ(runCli({QStringLiteral("import"), folder, root.filePath(QStringLiteral("none.ged"))}).code, 1);
}

// `import --arrange` and `arrange`: the arrangement named is the one used,
// and arranging leaves no overlap and no upward line.
TEST(CliImport, ArrangesNewFamiliesAsAskedAndArrangeLaysOutAgain)
{
    TempFolder root;
    // Parents F1 with three married children (F2, F3, F4).
    QByteArray ged = "0 HEAD\n1 SOUR OTHER\n0 @I1@ INDI\n1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 SEX F\n1 FAMS @F1@\n"
                     "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n";
    // I1 and I2 have no NAME. For each f, child I(f*10) marries I(f*10+1) in family Ff; f = 2
    // gives I20 and I21 in F2. Each replace puts its CHIL line straight after F1's header, so F1
    // ends up listing I40, I30, I20 in that order.
    for (int f = 2; f <= 4; ++f) {
        ged += QStringLiteral("0 @I%1@ INDI\n1 NAME A /Long surname %1/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F%2@\n"
                              "0 @I%3@ INDI\n1 SEX F\n1 FAMS @F%2@\n0 @F%2@ FAM\n1 HUSB @I%1@\n1 WIFE @I%3@\n")
                   .arg(f * 10)
                   .arg(f)
                   .arg(f * 10 + 1)
                   .toUtf8();
        ged.replace("0 @F1@ FAM\n", QStringLiteral("0 @F1@ FAM\n1 CHIL @I%1@\n").arg(f * 10).toUtf8());
    }
    root.write(QStringLiteral("family.ged"), ged + "0 TRLR\n");
    QStringList stats;
    // Each arrangement imports into its own folder named after it, so the two layouts can be
    // compared afterwards.
    for (const QString& arrange : {QStringLiteral("classic"), QStringLiteral("generations")}) {
        const QString folder = root.filePath(arrange);
        ASSERT_EQ(runCli({QStringLiteral("create"), folder}).code, 0);
        const CliRun run = runCli({QStringLiteral("import"), folder, root.filePath(QStringLiteral("family.ged")),
                                   QStringLiteral("--arrange"), arrange, QStringLiteral("--log"),
                                   root.filePath(QStringLiteral("GedErr.txt"))});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        stats << runCli({QStringLiteral("chart-stats"), root.filePath(arrange)}).out;
    }
    EXPECT_NE(stats[0], stats[1]);  // the rows of the two differ in spacing

    const QString folder = root.filePath(QStringLiteral("classic"));
    // Without --families, every family is arranged; here that is all four.
    const CliRun all = runCli({QStringLiteral("arrange"), folder});
    ASSERT_EQ(all.code, 0) << all.err.toStdString();
    EXPECT_TRUE(all.out.startsWith(QStringLiteral("families arranged\t4\n"))) << all.out.toStdString();
    // `after` comes from re-arranging the classic folder, and it is compared with stats[1], the
    // statistics of the generations import.
    const QString after = runCli({QStringLiteral("chart-stats"), folder}).out;
    EXPECT_TRUE(after.contains(QStringLiteral("upward lines\t0\noverlapping rectangles\t0\n"))) << after.toStdString();
    EXPECT_EQ(after, stats[1]);  // the same layout as the import made
    // A range of 2-3 counts two families.
    EXPECT_TRUE(runCli({QStringLiteral("arrange"), folder, QStringLiteral("--families"), QStringLiteral("2-3")})
                    .out.startsWith(QStringLiteral("families arranged\t2\n")));

    // "rows" is no arrangement name, 3-1 is a reversed range, and arrange without a folder lacks
    // its argument; each exits with 2.
    for (const QStringList& wrong :
         {QStringList{QStringLiteral("import"), folder, root.filePath(QStringLiteral("family.ged")),
                      QStringLiteral("--arrange"), QStringLiteral("rows")},
          QStringList{QStringLiteral("arrange"), folder, QStringLiteral("--families"), QStringLiteral("3-1")},
          QStringList{QStringLiteral("arrange")}})
        EXPECT_EQ(runCli(wrong).code, 2) << wrong.join(u' ').toStdString();
}

}  // namespace
