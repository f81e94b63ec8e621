/*
 * Tests the `duplicates` subcommand against a small database that SetUp builds anew for each test.
 * Without options it prints one tab-separated line per group of likely duplicates in the People
 * table. `--code` limits the search to the matches of one record, `--kind` picks another table,
 * and `--merge` folds the second code into the first and reports what moved. Wrong usage exits
 * with 2. A refusal from the lookup or the merge exits with 1 and one message line on stderr.
 */
#include "CliRun.h"
#include "TestSupport.h"

using namespace tw;
using namespace Qt::StringLiterals;
using tw::test::CliRun;
using tw::test::createCliDatabase;
using tw::test::runCli;
using tw::test::TempFolder;

namespace {

// Each test gets its own TempFolder, so a merge done in one test never reaches another.
class CliDuplicates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Persons 1, 2, 3 and 5 are men and person 4 is the only woman. Person 3 has no first
        // names. The single Links row names person 2 and family 10; it is what the merge of 2 into
        // 1 reports as one moved marriage.
        folder =
            createCliDatabase(root.filePath(u"Tree"_s),
                              u"INSERT INTO People (Code, Firstnames, Surname, Male, Description) VALUES "
                              "(1, 'John', 'Smith', 1, '[P1] John Smith '), (2, 'John', 'SMITH', 1, "
                              "'[P2] John SMITH '), (3, NULL, 'Smith', 1, '[P3]  Smith '), (4, 'Jane', 'Smith', 0, "
                              "'[P4] Jane Smith '), (5, 'Jim', 'Smith', 1, '[P5] Jim Smith ');"
                              "INSERT INTO Families (Code) VALUES (10);"
                              "INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\") VALUES ('P', 2, 10, 10);"
                              "INSERT INTO Documents (Code, Title) VALUES (1, 'Census'), (2, 'census'), "
                              "(3, 'Wills')"_s);
        // An empty path means the database could not be created, so the test stops before running
        // commands on it.
        ASSERT_FALSE(folder.isEmpty());
    }
    // Prepends the subcommand and the fixture's folder, so each test passes only its options.
    CliRun duplicates(const QStringList& more) { return runCli(QStringList{u"duplicates"_s, folder} + more); }

    TempFolder root;
    QString folder;
};

TEST_F(CliDuplicates, ListsGroupsOfAWholeTableOrOfOneRecord)
{
    const CliRun all = duplicates({});
    ASSERT_EQ(all.code, 0) << all.err.toStdString();
    // Persons 1 and 2 group together although their surnames differ in case. Person 3, having no
    // first names, appears in both groups.
    EXPECT_EQ(all.out, u"[P3]  Smith \t[P5] Jim Smith \n"
                       "[P3]  Smith \t[P1] John Smith \t[P2] John SMITH \n"_s)
        << "one group per first name, each with the man without first names";

    const CliRun one = duplicates({u"--code"_s, u"1"_s});
    ASSERT_EQ(one.code, 0) << one.err.toStdString();
    // With --code the named record comes first, followed by its matches. Jim (5) is left out
    // because his first name differs from John.
    EXPECT_EQ(one.out, u"[P1] John Smith \t[P3]  Smith \t[P2] John SMITH \n"_s);
    EXPECT_EQ(duplicates({u"--code=4"_s}).out, QString()) << "nobody like her";

    // The two titles that differ only in case form one group; "Wills" has no match and so prints
    // nothing.
    EXPECT_EQ(duplicates({u"--kind=documents"_s}).out, u"[S1] Census\t[S2] census\n"_s);
}

TEST_F(CliDuplicates, MergesOnePairAndSaysWhatMoved)
{
    // The output first names the record removed and the one kept, then prints one line per kind of
    // link moved, with its count.
    const CliRun merged = duplicates({u"--merge"_s, u"1,2"_s});
    ASSERT_EQ(merged.code, 0) << merged.err.toStdString();
    EXPECT_EQ(merged.out, u"merged\t[P2] John SMITH \tinto\t[P1] John Smith \nmoved\tmarriages\t1\n"_s);
    // Afterwards only person 3 still matches person 1, since person 2 is gone.
    EXPECT_EQ(duplicates({u"--code=1"_s}).out, u"[P1] John Smith \t[P3]  Smith \n"_s);
}

TEST_F(CliDuplicates, ExitCodesForUsageAndRefusals)
{
    // A code of 2 marks wrong usage. A code of 1 marks a refusal whose exact message is compared.
    struct Case {
        QStringList args;
        int code;
        QString err;  // the message of a refusal
    } cases[] = {
        {{u"--kind=cats"_s}, 2, {}},
        {{u"--merge=1"_s}, 2, {}},
        {{u"--merge=1,x"_s}, 2, {}},
        {{u"--code=x"_s}, 2, {}},
        {{u"--code=1"_s, u"--merge=1,2"_s}, 2, {}},
        {{u"--merge=1,1"_s}, 1, u"tarwell: A record cannot be merged into itself.\n"_s},
        {{u"--merge=1,4"_s}, 1, u"tarwell: Person must be of the same sex.\n"_s},
        {{u"--merge=1,9"_s}, 1, u"tarwell: Person 9 does not exist.\n"_s},
        {{u"--code=99"_s}, 1, u"tarwell: Person 99 does not exist.\n"_s},
        {{u"--kind=repositories"_s, u"--merge=1,2"_s}, 1, u"tarwell: Source repository 1 does not exist.\n"_s},
    };
    for (const Case& c : cases) {
        const CliRun r = duplicates(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        // Only refusals have a fixed message; the stderr of a usage error is not compared.
        if (c.code == 1) {
            EXPECT_EQ(r.err, c.err);
        }
    }
    // Person 1 still has two matches, three fields joined by two tabs, so none of the refused
    // merges changed the data.
    EXPECT_EQ(duplicates({u"--code=1"_s}).out.count(u'\t'), 2) << "nothing was merged";
    // A folder that does not exist is a failure to run (1), not a usage error.
    EXPECT_EQ(runCli({u"duplicates"_s, root.filePath(u"none"_s)}).code, 1);
}

}  // namespace
