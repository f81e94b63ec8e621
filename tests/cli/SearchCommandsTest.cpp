/*
 * Tests `search` and `sql` on the database of a ReportFixture. search prints a tab-separated grid
 * with a header line; --show-sql puts the generated query and a blank line before it. sql runs a
 * single statement and prints its column names and then its rows. A second statement is refused
 * with exit code 1, and a bad date or a missing query exits with 2.
 */
#include "CliRun.h"
#include "ReportFixture.h"

using namespace Qt::StringLiterals;
using tw::test::runCli;

TEST(CliSearch, PrintsTheGridAndItsQuery)
{
    tw::test::ReportFixture f;
    const tw::test::CliRun found =
        runCli({u"search"_s, f.folder.path(), u"--surname"_s, u"smith"_s, u"--birth"_s, u"1840..1865"_s});
    ASSERT_EQ(found.code, 0) << found.err.toStdString();
    EXPECT_EQ(found.out, u"Description\tBirth date\nWilliam Smith\t12 June 1845\nEmily Smith\t1860\n"_s);

    const tw::test::CliRun none = runCli({u"search"_s, f.folder.path(), u"--surname=Nobody"_s, u"--show-sql"_s});
    ASSERT_EQ(none.code, 0);
    // With no match, the query is followed only by a blank line and the header.
    EXPECT_TRUE(none.out.startsWith(u"SELECT P.[Description]\nFROM People P\nWHERE\n"_s)) << none.out.toStdString();
    EXPECT_TRUE(none.out.endsWith(u"\n\nDescription\n"_s));

    const tw::test::CliRun sql = runCli({u"sql"_s, f.folder.path(), u"SELECT D.[Title] FROM Documents D ORDER BY 1"_s});
    ASSERT_EQ(sql.code, 0);
    EXPECT_EQ(sql.out, u"Title\nCensus 1851\nParish register of St Mary\n"_s);
}

TEST(CliSearch, RefusesWritesAndBadInput)
{
    tw::test::ReportFixture f;
    const tw::test::CliRun write =
        runCli({u"sql"_s, f.folder.path(), u"SELECT P.[Code] FROM People P WHERE 1 = 1; DELETE FROM People"_s});
    EXPECT_EQ(write.code, 1);
    EXPECT_TRUE(write.err.contains(u"Only one statement"_s)) << write.err.toStdString();
    // The count query still returns people after the refused DELETE.
    EXPECT_EQ(runCli({u"sql"_s, f.folder.path(), u"SELECT count(*) FROM People"_s}).out, u"count(*)\n7\n"_s);
    EXPECT_EQ(runCli({u"search"_s, f.folder.path(), u"--birth=31 Feb 1850"_s}).code, 2);
    EXPECT_EQ(runCli({u"sql"_s, f.folder.path()}).code, 2);
}
