/*
 * Tests generateTree on fresh databases: the same seed must give the same content, every link must
 * reach existing records, many seeds must produce only accepted dates, and a count above the bound
 * must fail before anything is written. Two runs are compared through a SHA-1 digest of ordered
 * query results rather than row by row.
 */
#include "core/TreeGenerator.h"

#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>

#include <vector>

using namespace tw;
using tw::test::TempFolder;

namespace {

// Hashes chosen columns of People, Families and Links in a fixed order. ORDER BY makes the text
// independent of storage order, and coalesce keeps a missing date text from turning the whole
// concatenation NULL.
QByteArray digest(db::Database& db)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char16_t* sql :
         {u"SELECT Code || Description || coalesce(\"Birth date~D\", '') FROM People ORDER BY Code",
          u"SELECT Code || Description || FamRectName FROM Families ORDER BY Code",
          u"SELECT RecType || PersFam || '/' || ChildMarr FROM Links ORDER BY 1"}) {
        db::Query q(db, QString::fromUtf16(sql));
        while (q.next())
            hash.addData(q.string(0).toUtf8());
    }
    return hash.result().toHex();
}

TEST(TreeGenerator, SameSeedSameTreeAndEveryLinkPointsAtARecord)
{
    TempFolder root;
    QByteArray digests[2];
    for (int run = 0; run < 2; ++run) {
        const QString folder = root.filePath(QStringLiteral("run%1").arg(run));
        QDir().mkpath(folder);
        ASSERT_TRUE(createDatabaseTables(folder).ok());
        auto db = openDatabaseFolder(folder);
        // Builds 600 people from seed 42, and the second pass repeats it in a separate folder.
        const Result<GeneratedTree> tree = generateTree(**db, 600, 42, RecordRulesConfig());
        ASSERT_TRUE(tree.ok()) << tree.message().toStdString();
        EXPECT_EQ(tree->people, 600);
        EXPECT_GT(tree->families, 150);
        EXPECT_GT(tree->generations, 3);
        digests[run] = digest(**db);
        auto count = [&](const char16_t* sql) {
            return db::Query::scalar(**db, QString::fromUtf16(sql))->toInt();
        };
        // In a 'P' link, PersFam holds the person and ChildMarr the family; in other links the
        // roles are swapped. This query counts links whose person is missing, and the next counts
        // links whose family is missing.
        EXPECT_EQ(count(u"SELECT count(*) FROM Links l WHERE NOT EXISTS (SELECT 1 FROM People p WHERE p.Code = "
                        u"CASE l.RecType WHEN 'P' THEN l.PersFam ELSE l.ChildMarr END)"),
                  0);
        EXPECT_EQ(count(u"SELECT count(*) FROM Links l WHERE NOT EXISTS (SELECT 1 FROM Families f WHERE f.Code = "
                        u"CASE l.RecType WHEN 'P' THEN l.ChildMarr ELSE l.PersFam END)"),
                  0);
        EXPECT_EQ(count(u"SELECT count(*) FROM Families WHERE Description IS NULL OR FamRectName IS NULL "
                        u"OR FamRectX IS NULL"),
                  0);
        EXPECT_EQ(count(u"SELECT count(*) FROM People WHERE Soundex IS NULL AND Surname IS NOT NULL"), 0);
        // Finds rows that carry a stored date phrase in ~B but no numeric ~J value.
        EXPECT_GT(count(u"SELECT count(*) FROM People WHERE \"Birth date~J\" IS NULL AND \"Birth date~B\" IS NOT NULL"),
                  0)
            << "some phrases";
        EXPECT_GT(count(u"SELECT count(*) FROM Notes"), 0);
    }
    EXPECT_EQ(digests[0], digests[1]);
}

}  // namespace

namespace {

// Every date the generator writes must be one the program accepts: no day
// in the gap of the calendar change, whatever the seed. Each tree is rolled
// back, so all of them are made in one empty database.
TEST(TreeGenerator, EverySeedMakesOnlyValidDates)
{
    TempFolder folder;
    ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
    auto db = openDatabaseFolder(folder.path());
    ASSERT_TRUE(db.ok());
    struct Run {
        quint64 seed;
        qint64 people;
    };
    std::vector<Run> runs;
    for (quint64 seed = 1; seed <= 30; ++seed)
        runs.push_back({seed, 400});
    // Seeds that once reached a day between 2 and 14 September 1752.
    for (quint64 seed : {3, 8, 10})
        runs.push_back({seed, 2000});
    for (const Run& run : runs) {
        db::Transaction discarded(**db);
        const Result<GeneratedTree> tree = generateTree(**db, run.people, run.seed, RecordRulesConfig());
        // EXPECT instead of ASSERT lets every seed run, so all failing seeds are reported
        // together.
        EXPECT_TRUE(tree.ok()) << "seed " << run.seed << ", " << run.people
                               << " people: " << (tree ? std::string() : tree.message().toStdString());
    }
}

// Past the bound nothing is written, not even the generator's documents.
TEST(TreeGenerator, RefusesMoreThanTheBoundBeforeWriting)
{
    TempFolder folder;
    ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
    auto db = openDatabaseFolder(folder.path());
    // One above MaxGeneratedPeople must be refused, with a message stating the bound.
    const Result<GeneratedTree> tree = generateTree(**db, MaxGeneratedPeople + 1, 1, RecordRulesConfig());
    ASSERT_FALSE(tree.ok());
    EXPECT_EQ(tree.message(), QStringLiteral("At most 10000000 people can be generated."));
    EXPECT_EQ(db::Query::scalar(**db, QStringLiteral("SELECT count(*) FROM Documents"))->toInt(), 0);
}

}  // namespace
