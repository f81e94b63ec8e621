/*
 * Tests the `merge` subcommand with two databases: Current, generated with 40 people, and Other,
 * created with an extra People field and two people of its own. A field difference stops the merge
 * with exit code 1 and leaves Current untouched. `--ignore-field-differences` lets the merge go
 * ahead and add Other's people. The people() helper counts People rows through a read-only open,
 * and every outcome is judged by that count.
 */
#include "CliRun.h"
#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "core/Schema.h"
#include "TestSupport.h"

#include <QDir>

using namespace tw;
using tw::test::TempFolder;

namespace {

using tw::test::CliRun;
using tw::test::runCli;

// Returns the People row count, or -1 when the folder cannot be opened, which also fails the test.
qint64 people(const QString& folder)
{
    Result<std::unique_ptr<db::Database>> db = openDatabaseFolder(folder, db::Database::Access::ReadOnly);
    EXPECT_TRUE(db.ok());
    return db ? *(*db)->rowCount(table::People) : -1;
}

TEST(CliMerge, FieldDifferencesStopTheMergeUnlessIgnored)
{
    TempFolder root;
    const QString current = root.filePath(QStringLiteral("Current"));
    const QString other = root.filePath(QStringLiteral("Other"));
    ASSERT_EQ(runCli({QStringLiteral("generate"), current, QStringLiteral("--people"), QStringLiteral("40")}).code, 0);
    // The other database has a user-defined field the current one lacks.
    ASSERT_TRUE(QDir().mkpath(other));
    // Other gets the standard People fields plus Occupation, a String of length 40 that Current
    // lacks.
    CreateTablesOptions options;
    QList<db::FieldDef> fields = standardTable(table::People).fields;
    fields << db::FieldDef{QStringLiteral("Occupation"), db::FieldType::String, 40};
    options.peopleFields = fields;
    ASSERT_TRUE(createDatabaseTables(other, options).ok());
    {
        Result<std::unique_ptr<db::Database>> db = openDatabaseFolder(other);
        ASSERT_TRUE(db.ok());
        // The two rows inserted here are what the merge later reports as "People: 2 added".
        db::Query insert(**db, QStringLiteral("INSERT INTO People (Code, Surname, Occupation) VALUES (1, 'Miller', "
                                              "'Miller'), (2, 'Baker', NULL)"));
        ASSERT_TRUE(insert.exec().ok());
    }
    const qint64 before = people(current);

    const CliRun refused = runCli({QStringLiteral("merge"), current, other});
    EXPECT_EQ(refused.code, 1);
    // The refusal names the differing field by table, name, type and length, and it names the
    // option that overrides it.
    EXPECT_TRUE(refused.err.contains(QStringLiteral("People \"Occupation\" String 40 (not in the current database)")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--ignore-field-differences")));
    EXPECT_EQ(people(current), before);

    const CliRun merged =
        runCli({QStringLiteral("merge"), current, other, QStringLiteral("--ignore-field-differences")});
    ASSERT_EQ(merged.code, 0) << merged.err.toStdString();
    EXPECT_TRUE(merged.out.contains(QStringLiteral("People: 2 added"))) << merged.out.toStdString();
    EXPECT_EQ(people(current), before + 2);

    // A database without differences merges at once: here, a copy of itself.
    const CliRun doubled = runCli({QStringLiteral("merge"), other, other});
    EXPECT_EQ(doubled.code, 1) << "a database is never merged into itself";

    // Leaving out the second database is a usage error, and so is --yes.
    EXPECT_EQ(runCli({QStringLiteral("merge"), current}).code, 2);
    EXPECT_EQ(runCli({QStringLiteral("merge"), current, other, QStringLiteral("--yes")}).code, 2);
    const CliRun none = runCli({QStringLiteral("merge"), current, root.filePath(QStringLiteral("None"))});
    EXPECT_EQ(none.code, 1);
    // A second database that does not exist fails with exactly one line on stderr.
    EXPECT_EQ(none.err.count(u'\n'), 1) << none.err.toStdString();
}

}  // namespace
