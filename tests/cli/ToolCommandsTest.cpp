/*
 * Tests the `death-flags` and `modified` subcommands on a database of three people and one family
 * that SetUp builds. death-flags sets each person's Dead flag from what is known and from its
 * options, then prints how many people it looked at and how many it changed. modified lists
 * records flagged as changed, and --unflag clears the flags. The flags() helper reads the Dead
 * flags in Code order as one string.
 */
#include "CliRun.h"
#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "TestSupport.h"

using namespace tw;
using namespace Qt::StringLiterals;
using tw::test::CliRun;
using tw::test::createCliDatabase;
using tw::test::runCli;
using tw::test::TempFolder;

namespace {

class CliTools : public ::testing::Test {
protected:
    // Person 3's description contains a tab, and person 2's birth is stored only as a number in
    // its ~J column.
    void SetUp() override
    {
        // 1 buried, 2 born in 2000, 3 nothing known; 1 and 3 flagged as changed.
        folder =
            createCliDatabase(root.filePath(u"Tree"_s),
                              u"INSERT INTO People (Code, Description, Dead, Changed, \"Change date~D\", "
                              "\"Burial place\", \"Birth date~J\") VALUES "
                              "(1, '[P1] Al', 0, 1, '2 Feb 2024', 'Kirkby', NULL), "
                              "(2, '[P2] Bo', 1, 0, NULL, NULL, 5118000), (3, '[P3] Cy\tX', 1, 1, NULL, NULL, NULL);"
                              "INSERT INTO Families (Code, Description, Changed) VALUES (8, '[F8]', 1)"_s);
        ASSERT_FALSE(folder.isEmpty());
    }
    // Joins the Dead values ordered by Code. For example, "100" means person 1 is dead and persons
    // 2 and 3 are alive.
    QString flags()
    {
        auto db = openDatabaseFolder(folder);
        Result<db::DbValue> v =
            db::Query::scalar(**db, u"SELECT group_concat(Dead, '') FROM (SELECT Dead FROM People ORDER BY Code)"_s);
        return v ? v->toString() : QString();
    }

    TempFolder root;
    QString folder;
};

TEST_F(CliTools, DeathFlagsFollowTheRulesAndRefuseBadChoices)
{
    const CliRun alive = runCli({u"death-flags"_s, folder, u"--default=alive"_s});
    ASSERT_EQ(alive.code, 0) << alive.err.toStdString();
    // Starting from 0, 1, 1, with alive as the default: the burial makes 1 dead, while 2 and 3
    // become alive, so all three flags change to 100.
    EXPECT_EQ(alive.out, u"people\t3\nchanged\t3\n"_s);
    EXPECT_EQ(flags(), u"100"_s);
    // With --scope alive, only people currently alive are reconsidered. At --age=0 a birth in 2000
    // counts as dead, and person 3 falls to the default.
    const CliRun onlyAlive = runCli({u"death-flags"_s, folder, u"--scope"_s, u"alive"_s, u"--age=0"_s});
    ASSERT_EQ(onlyAlive.code, 0);
    EXPECT_EQ(flags(), u"111"_s) << "2 born more than 0 years ago, 3 dead by default";

    // An unknown scope, an age of 1000, an unknown default and a non-numeric marriage value are
    // each usage errors.
    for (const QStringList& wrong : {QStringList{u"--scope=some"_s}, QStringList{u"--age=1000"_s},
                                     QStringList{u"--default=maybe"_s}, QStringList{u"--marriage=x"_s}})
        EXPECT_EQ(runCli(QStringList{u"death-flags"_s, folder} + wrong).code, 2) << wrong.join(u' ').toStdString();
    EXPECT_EQ(runCli({u"death-flags"_s, root.filePath(u"None"_s)}).code, 1);
}

TEST_F(CliTools, ModifiedListsAndUnflags)
{
    const CliRun people = runCli({u"modified"_s, folder});
    ASSERT_EQ(people.code, 0) << people.err.toStdString();
    // The tab in person 3's description prints as a space so the columns stay intact. With no
    // change date, the last field is empty.
    EXPECT_EQ(people.out, u"1\t[P1] Al\t2 Feb 2024\n3\t[P3] Cy X\t\n"_s);
    EXPECT_EQ(runCli({u"modified"_s, folder, u"--families"_s}).out, u"8\t[F8]\t\n"_s);
    const CliRun cleared = runCli({u"modified"_s, folder, u"--unflag"_s});
    ASSERT_EQ(cleared.code, 0);
    // --unflag without --families clears only the two people; family 8 stays flagged, as the next
    // line but one shows.
    EXPECT_EQ(cleared.out, u"unflagged\t2\n"_s);
    EXPECT_EQ(runCli({u"modified"_s, folder}).out, QString());
    EXPECT_EQ(runCli({u"modified"_s, folder, u"--families"_s}).out, u"8\t[F8]\t\n"_s);
    // Without a folder, modified is a usage error.
    EXPECT_EQ(runCli({u"modified"_s}).code, 2);
}

}  // namespace
