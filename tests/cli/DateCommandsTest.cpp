/*
 * Runs the `date` and `phonetic` subcommands through runCli and compares their exact standard
 * output, standard error and exit code. Each date text given yields one tab-separated line: the
 * text echoed, then the fields read from it, or a message in place of those fields. Exit code 1
 * means at least one date could not be read. Exit code 2 marks wrong usage, such as a bad option
 * value or no date at all.
 */
#include "CliRun.h"
#include "TestSupport.h"

using namespace tw;

namespace {

using tw::test::CliRun;
using tw::test::runCli;

TEST(CliDate, OneTabSeparatedLinePerText)
{
    // Three kinds of input are covered: a readable date, a phrase marked by its leading quote, and
    // a day inside the Julian/Gregorian gap. Only the last counts as unreadable, so the code is 1
    // and stderr reports "1 date".
    const CliRun r = runCli({QStringLiteral("date"), QStringLiteral("14 Sep 1752"), QStringLiteral("'Easter"),
                             QStringLiteral("3 Sep 1752")});
    EXPECT_EQ(r.code, 1);
    // The phrase keeps every column but leaves the day-number columns empty, which is why its line
    // ends in bare tabs.
    EXPECT_EQ(r.out, QStringLiteral("14 Sep 1752\t5022799\t14 September 1752\t14 Sep 1752\tThursday\t5022799\t5022799\n"
                                    "'Easter\t\tEaster\t'Easter\t\t\t\n"
                                    "3 Sep 1752\tDate does not exist. It is between the Julian/Gregorian calendar "
                                    "change\n"));
    EXPECT_EQ(r.err, QStringLiteral("tarwell: 1 date could not be read\n"));

    // "--in=DD/MM/YYYY" makes 4/7/1776 read as the fourth of July. "--out YYYY-MM-DD" shapes the
    // third field, and "--zeros" pads the fourth field to 04/07/1776.
    const CliRun patterns =
        runCli({QStringLiteral("date"), QStringLiteral("--in=DD/MM/YYYY"), QStringLiteral("--out"),
                QStringLiteral("YYYY-MM-DD"), QStringLiteral("--zeros"), QStringLiteral("4/7/1776")});
    EXPECT_EQ(patterns.code, 0);
    EXPECT_EQ(patterns.out, QStringLiteral("4/7/1776\t5031493\t1776-07-04\t04/07/1776\tThursday\t5031493\t5031493\n"));

    // An input pattern of "9" and a two-character separator are both refused as usage errors.
    EXPECT_EQ(runCli({QStringLiteral("date"), QStringLiteral("--in=9"), QStringLiteral("1900")}).code, 2);
    EXPECT_EQ(runCli({QStringLiteral("date"), QStringLiteral("--sep=ab"), QStringLiteral("1900")}).code, 2);
    EXPECT_EQ(runCli({QStringLiteral("date")}).code, 2);
}

TEST(CliPhonetic, NameMetaphoneSoundex)
{
    const CliRun r = runCli({QStringLiteral("phonetic"), QStringLiteral("Smith"), QStringLiteral("O'Brien")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QStringLiteral("Smith\tSM0\tS530\nO'Brien\tOBRN\tO165\n"));
}

}  // namespace
