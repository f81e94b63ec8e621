/*
 * Tests the `report` subcommand on the database of a ReportFixture. The file type written follows
 * the extension given with --out: text for .txt, PDF for .pdf. Each wrong use exits with 2, puts a
 * message on stderr naming what was wrong, and writes no file.
 */
#include "CliRun.h"
#include "ReportFixture.h"

using namespace Qt::StringLiterals;
using tw::test::runCli;

TEST(CliReport, WritesTheReportTheTargetOfItsExtensionSays)
{
    tw::test::ReportFixture f;
    const QString text = f.folder.filePath(u"family.txt"_s);
    // --range 1-1 keeps only family 1. With the codes and sources options off, the couple's line
    // can be matched exactly.
    const tw::test::CliRun r =
        runCli({u"report"_s, f.folder.path(), u"--kind"_s, u"family"_s, u"--out"_s, text, u"--range"_s, u"1-1"_s,
                u"--option"_s, u"codes=off"_s, u"--option"_s, u"sources=off"_s});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"1 page written to "_s + text + u"\n"_s);
    const QString written = QString::fromUtf8(f.folder.read(u"family.txt"_s));
    EXPECT_TRUE(written.contains(u"\nJohn Smith = Mary Brontë\n"_s)) << written.toStdString();
    // Thomas is a child of family 2, which lies outside the range.
    EXPECT_FALSE(written.contains(u"Thomas"_s));  // a child of family 2, outside the range

    const QString pdf = f.folder.filePath(u"census.pdf"_s);
    // A census report needs --census-date, given here as a bare year.
    ASSERT_EQ(runCli({u"report"_s, f.folder.path(), u"--kind=census"_s, u"--census-date=1851"_s, u"--out"_s, pdf}).code,
              0);
    EXPECT_TRUE(f.folder.read(u"census.pdf"_s).startsWith("%PDF"));
}

TEST(CliReport, WrongUsageExitsWithTwoAndSaysWhy)
{
    tw::test::ReportFixture f;
    const QString out = f.folder.filePath(u"r.txt"_s);
    // Each case holds the extra arguments and a piece of text stderr must contain. The empty text
    // for "31 Feb 1851" checks only the exit code, since any string contains the empty one.
    const struct {
        QStringList extra;
        QString message;
    } cases[] = {
        {{u"--kind=letters"_s, u"--out"_s, out}, u"--kind takes"_s},
        {{u"--kind=family"_s, u"--out=r.doc"_s}, u"--out takes"_s},
        {{u"--kind=family"_s, u"--out"_s, out, u"--range=5-2"_s}, u"\"To\" must not be less than \"From\""_s},
        {{u"--kind=family"_s, u"--out"_s, out, u"--range=0-2"_s}, u"\"From\" must be a number greater than 0"_s},
        {{u"--kind=census"_s, u"--out"_s, out}, u"--census-date"_s},
        {{u"--kind=census"_s, u"--out"_s, out, u"--census-date=31 Feb 1851"_s}, {}},
        {{u"--kind=family"_s, u"--out"_s, out, u"--option=colour=on"_s}, u"--option takes"_s},
        {{u"--kind=family"_s, u"--out"_s, out, u"--privacy=300"_s}, u"--privacy takes"_s},
    };
    for (const auto& c : cases) {
        const tw::test::CliRun r = runCli(QStringList{u"report"_s, f.folder.path()} + c.extra);
        EXPECT_EQ(r.code, 2) << c.extra.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // Since the cases write nothing, r.txt still does not exist at the end.
    EXPECT_FALSE(QFile::exists(out));
}
