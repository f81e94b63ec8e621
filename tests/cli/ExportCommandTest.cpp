/*
 * Tests the `export` subcommand end to end. It creates a database and imports a small GEDCOM file
 * whose first person has a Cyrillic name, then exports it to out.ged in several ways. `--ansel`
 * refuses and writes no file because characters would be lost. `--utf8` writes every character,
 * `--lossy` writes blanks and says so, and `--person` limits the export to one person. Options
 * that clash or have bad values exit with 2.
 */
#include "CliRun.h"
#include "TestSupport.h"

#include <QFile>

using namespace tw;
using tw::test::CliRun;
using tw::test::runCli;
using tw::test::TempFolder;

namespace {

// `tarwell export`: the counts on success, the characters a set cannot
// carry refused unless accepted, and exit codes for wrong usage.
TEST(CliExport, WritesTheFileAndRefusesWhatWouldBeLost)
{
    TempFolder root;
    const QString folder = root.filePath(QStringLiteral("Tree"));
    ASSERT_EQ(runCli({QStringLiteral("create"), folder}).code, 0);
    // I1's given name has four Cyrillic letters, which is the count that both the ANSEL refusal
    // and the lossy note report.
    root.write(QStringLiteral("in.ged"),
               "0 HEAD\n1 SOUR OTHER\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Пётр /Lee/\n1 SEX M\n"
               "1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Ann /Lee/\n0 @F1@ FAM\n1 HUSB @I1@\n0 TRLR\n");
    ASSERT_EQ(runCli({QStringLiteral("import"), folder, root.filePath(QStringLiteral("in.ged")),
                      QStringLiteral("--log"), root.filePath(QStringLiteral("GedErr.txt"))})
                  .code,
              0);
    const QString out = root.filePath(QStringLiteral("out.ged"));
    // Every export passes a submitter; an empty `--submitter=` is one of the usage errors checked
    // at the end.
    const QString me = QStringLiteral("--submitter=Me");

    const CliRun ansel = runCli({QStringLiteral("export"), folder, out, QStringLiteral("--ansel"), me});
    EXPECT_EQ(ansel.code, 1);
    EXPECT_TRUE(ansel.err.contains(QStringLiteral("4 characters cannot be written in ANSEL (records I1)")))
        << ansel.err.toStdString();
    // The refusal comes before any writing, so the output file is never created.
    EXPECT_FALSE(QFile::exists(out));

    const CliRun utf8 = runCli({QStringLiteral("export"), folder, out, QStringLiteral("--utf8"), me});
    ASSERT_EQ(utf8.code, 0) << utf8.err.toStdString();
    // Counts are printed per record type, zeros included, in the order INDI, FAM, SOUR, REPO.
    EXPECT_EQ(utf8.out, QStringLiteral("2 INDI records\n1 FAM records\n0 SOUR records\n0 REPO records\n"));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The written file ends its lines in CR LF, and the Cyrillic name survives intact in UTF-8.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("1 NAME Пётр /Lee/\r\n")));

    const CliRun lossy = runCli({QStringLiteral("export"), folder, out, QStringLiteral("--lossy"), me});
    EXPECT_EQ(lossy.code, 0);
    EXPECT_TRUE(lossy.out.contains(QStringLiteral("4 characters written as blanks (records I1)")));
    // Ann (I2) belongs to no family, so exporting only her writes no FAM record.
    const CliRun one = runCli({QStringLiteral("export"), folder, out, QStringLiteral("--person=2"), me});
    EXPECT_TRUE(one.out.startsWith(QStringLiteral("1 INDI records\n0 FAM records\n"))) << one.out.toStdString();

    // Each list is wrong in exactly one way: no output file, two character sets at once, an
    // unknown receiver, --user-fields, an out-of-range privacy value, a reversed family range, or
    // an empty submitter.
    for (const QStringList& wrong :
         {QStringList{QStringLiteral("export"), folder},
          {QStringLiteral("export"), folder, out, QStringLiteral("--ansel"), QStringLiteral("--utf8"), me},
          {QStringLiteral("export"), folder, out, QStringLiteral("--receiver=paper"), me},
          {QStringLiteral("export"), folder, out, QStringLiteral("--user-fields"), me},
          {QStringLiteral("export"), folder, out, QStringLiteral("--privacy=300"), me},
          {QStringLiteral("export"), folder, out, QStringLiteral("--families=5-2"), me},
          {QStringLiteral("export"), folder, out, QStringLiteral("--submitter=")}})
        EXPECT_EQ(runCli(wrong).code, 2) << wrong.join(u' ').toStdString();
}

}  // namespace
