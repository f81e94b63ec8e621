/*
 * Tests for db::Cursor walking a secondary index on a small Persons table whose ten rows mix NULL
 * names, case-only twins and repeated keys. Every walk is compared with referenceOrder(), which
 * asks the SQL engine for the same order directly. The tests cover writes made mid-walk through
 * the same cursor or a second one, key search, ranges and filters, deleting while walking,
 * duplicate-key refusals, and values the table cannot take. SetUp creates the table and appends
 * Rows in list order with codes 1 to 10, and the tests name records by those codes.
 */
#include "DbTestSupport.h"

#include <QStringList>

#include <functional>

using namespace tw;
using namespace tw::db;
using tw::test::TestDatabase;

namespace {

// Names with NULLs, case twins and repeated keys: the orders that trip up
// a cursor finding its place again by key.
struct Row {
    // A nullopt member is never set in SetUp, so that column stays NULL.
    std::optional<QString> name;
    std::optional<qint64> year;
};
// Codes follow list position: "smith" is 1, the first nameless row is 2, "Ådne" is 10.
const QList<Row> Rows = {
    {QStringLiteral("smith"), 1850},
    {std::nullopt, 1900},
    {QStringLiteral("Brown"), std::nullopt},
    {QStringLiteral("Smith"), 1850},
    {QStringLiteral("adams"), 1700},
    {std::nullopt, std::nullopt},
    {QStringLiteral("SMITH"), std::nullopt},
    {QStringLiteral("Brown"), 1800},
    {std::nullopt, 1900},
    {QStringLiteral("Ådne"), 1600},
};

TableDef peopleLike()
{
    TableDef def;
    def.name = QStringLiteral("Persons");
    def.fields = {test::intField(QStringLiteral("Code")), test::textField(QStringLiteral("Name"), 20),
                  test::intField(QStringLiteral("Year")), test::textField(QStringLiteral("Note"), 20)};
    // IdxName orders by Name, then Year, without regard to case. Records with equal keys keep the
    // order in which they were inserted.
    def.indexes = {
        {QStringLiteral("Primary"), {QStringLiteral("Code")}, IndexOption::Primary},
        {QStringLiteral("IdxName"), {QStringLiteral("Name"), QStringLiteral("Year")}, IndexOption::CaseInsensitive}};
    return def;
}

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_OK(db->createTable(peopleLike()));
        Cursor c(*db, QStringLiteral("Persons"));
        ASSERT_OK(c.open());
        int code = 1;
        // Each row is appended and posted on its own, so insertion order matches list order.
        for (const Row& row : Rows) {
            ASSERT_OK(c.append());
            c[u"Code"].setInt(code++);
            if (row.name)
                c[u"Name"].setString(*row.name);
            if (row.year)
                c[u"Year"].setInt(*row.year);
            ASSERT_OK(c.post());
        }
    }

    // Codes in the order the engine's own ORDER BY gives: the reference.
    QList<qint64> referenceOrder(bool descending = false)
    {
        // DESC is applied to every sort term, so the backward walk is the exact reverse, tie-break
        // included.
        const QString dir = descending ? QStringLiteral(" DESC") : QString();
        // _RecNo breaks ties between equal Name and Year values the way the index keeps equals in
        // insertion order.
        Query q(
            *db,
            QStringLiteral("SELECT Code FROM Persons ORDER BY Name COLLATE TW_NOCASE%1, Year%1, _RecNo%1").arg(dir));
        QList<qint64> codes;
        while (q.next())
            codes << q.integer(0);
        EXPECT_OK(q.status());
        return codes;
    }

    TestDatabase db;
};

TEST_F(CursorTest, WalksIndexOrderWithNullsAndEqualKeysInInsertionOrder)
{
    Cursor c(*db, QStringLiteral("Persons"));
    ASSERT_OK(c.open());
    ASSERT_OK(c.setIndex(QStringLiteral("IdxName")));
    QList<qint64> forward;
    for (bool ok = c.first(); ok; ok = c.next())
        forward << c[u"Code"].asInt();
    // NULL first; "Ådne" sorts with the A's (ICU), not after "z" (ASCII
    // NOCASE); the three Smiths of 1850/NULL keep insertion order among equals.
    EXPECT_EQ(forward, (QList<qint64>{6, 2, 9, 5, 10, 3, 8, 7, 1, 4}));
    // A worked case among the Browns: code 3 has a NULL year and comes before code 8 (1800).
    EXPECT_EQ(forward, referenceOrder());

    QList<qint64> backward;
    for (bool ok = c.last(); ok; ok = c.prior())
        backward << c[u"Code"].asInt();
    EXPECT_EQ(backward, referenceOrder(true));
    // Running off either end of the index is not recorded as an error.
    EXPECT_FALSE(c.lastError().has_value());
}

// After every write the cursor finds its place again by key (NULL parts
// included) and neither skips nor repeats a record, in either direction.
TEST_F(CursorTest, FindsItsPlaceAfterWritesInBothDirections)
{
    Cursor c(*db, QStringLiteral("Persons"));
    ASSERT_OK(c.open());
    ASSERT_OK(c.setIndex(QStringLiteral("IdxName")));
    QList<qint64> visited;
    // Each post changes the record the cursor stands on, so next() has to find its place again by
    // key before moving on.
    for (bool ok = c.first(); ok; ok = c.next()) {
        visited << c[u"Code"].asInt();
        ASSERT_OK(c.edit());
        c[u"Note"].setString(QStringLiteral("seen"));
        ASSERT_OK(c.post());
    }
    EXPECT_EQ(visited, referenceOrder());
    EXPECT_TRUE(c.eof());
    EXPECT_EQ(c[u"Code"].asInt(), referenceOrder().last()) << "the last record stays current at eof";

    // Another cursor's writes make this one re-seek too.
    Cursor other(*db, QStringLiteral("Persons"));
    ASSERT_OK(other.open());
    visited.clear();
    // The second cursor finds each record by its Code and writes to it while this one walks
    // backward.
    for (bool ok = c.last(); ok; ok = c.prior()) {
        visited << c[u"Code"].asInt();
        ASSERT_TRUE(other.findKey({c[u"Code"].asInt()}));
        ASSERT_OK(other.edit());
        other[u"Note"].setString(QStringLiteral("again"));
        ASSERT_OK(other.post());
    }
    EXPECT_EQ(visited, referenceOrder(true));
}

TEST_F(CursorTest, KeySearchRangeAndFilter)
{
    Cursor c(*db, QStringLiteral("Persons"));
    ASSERT_OK(c.open());
    ASSERT_OK(c.setIndex(QStringLiteral("IdxName")));

    // The match ignores case. Codes 1 and 4 both hold smith/1850, and the search lands on the
    // earlier-inserted 1.
    ASSERT_TRUE(c.findKey({QStringLiteral("SMITH"), 1850}));
    EXPECT_EQ(c[u"Code"].asInt(), 1);
    EXPECT_TRUE(c.next());
    EXPECT_EQ(c[u"Code"].asInt(), 4) << "the walk goes on from a found key";

    // A key with only the Name part still counts as a miss here, because no name matches "Jones".
    EXPECT_FALSE(c.findKey({QStringLiteral("Jones")}));
    EXPECT_EQ(c[u"Code"].asInt(), 4) << "a miss leaves the cursor where it was";

    // findNearest lands on the first key at or after "c". That is past both Browns, on the Smith
    // with a NULL year (code 7).
    ASSERT_TRUE(c.findNearest({QStringLiteral("c")}));
    EXPECT_EQ(c[u"Name"].asString(), QStringLiteral("SMITH"));

    // A one-part range fixes Name and leaves Year open. The three Smiths come out NULL year first,
    // then in insertion order: 7, 1, 4.
    ASSERT_OK(c.setRange({QStringLiteral("smith")}));
    EXPECT_EQ(*c.recordCount(), 3);
    QList<qint64> codes;
    for (bool ok = c.first(); ok; ok = c.next())
        codes << c[u"Code"].asInt();
    EXPECT_EQ(codes, (QList<qint64>{7, 1, 4}));

    // The range runs from "b" to "c", so only the two Browns fall inside it.
    ASSERT_OK(c.setRange({QStringLiteral("b")}, {QStringLiteral("c")}));
    EXPECT_EQ(*c.recordCount(), 2);

    // The range is cleared first so that the filter alone limits the records. The years at or
    // above 1800 belong to codes 1, 2, 4, 8 and 9: five records, walked in index order.
    c.clearRange();
    c.setFilter(QStringLiteral("Year >= ?"), {1800});
    EXPECT_EQ(*c.recordCount(), 5);
    codes.clear();
    for (bool ok = c.first(); ok; ok = c.next())
        codes << c[u"Code"].asInt();
    EXPECT_EQ(codes, (QList<qint64>{2, 9, 8, 1, 4}));
}

TEST_F(CursorTest, DeletingWhileWalking)
{
    Cursor c(*db, QStringLiteral("Persons"));
    ASSERT_OK(c.open());
    ASSERT_OK(c.setIndex(QStringLiteral("IdxName")));
    // Delete every record with a year; the cursor lands on the next one.
    c.first();
    // remove() moves the cursor onto the following record, so only the else branch advances. The
    // break stops the loop when next() fails at the end.
    while (!c.eof()) {
        if (!c[u"Year"].isNull())
            ASSERT_OK(c.remove());
        else if (!c.next())
            break;
    }
    // Only the three yearless rows remain: codes 6, 3 and 7.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Persons")), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Persons WHERE Year IS NOT NULL")), 0);

    // The loop ends once no record is current, and an empty table leaves the cursor at both eof
    // and bof.
    for (c.first(); c.hasRecord();)
        ASSERT_OK(c.remove());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Persons")), 0);
    EXPECT_TRUE(c.eof() && c.bof());
}

TEST_F(CursorTest, SeesRecordsAddedByAnotherCursorAheadOfIt)
{
    Cursor walker(*db, QStringLiteral("Persons"));
    ASSERT_OK(walker.open());
    ASSERT_OK(walker.setIndex(QStringLiteral("IdxName")));
    Cursor writer(*db, QStringLiteral("Persons"));
    ASSERT_OK(writer.open());
    // The walker stands on the first Brown (code 3). Clark sorts after the second Brown (code 8),
    // so the walker reaches it two steps later.
    ASSERT_TRUE(walker.findKey({QStringLiteral("Brown")}));
    ASSERT_OK(writer.append());
    writer[u"Code"].setInt(99);
    writer[u"Name"].setString(QStringLiteral("Clark"));
    ASSERT_OK(writer.post());
    ASSERT_TRUE(walker.next());
    ASSERT_TRUE(walker.next());
    EXPECT_EQ(walker[u"Name"].asString(), QStringLiteral("Clark"));
}

TEST_F(CursorTest, UniqueIndexRefusesDuplicateAndKeepsEditing)
{
    Cursor c(*db, QStringLiteral("Persons"));
    ASSERT_OK(c.open());
    ASSERT_OK(c.append());
    // Code 1 already exists under the primary index, so the post is refused.
    c[u"Code"].setInt(1);
    const Status s = c.post();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().code, ErrorCode::DuplicateKey);
    EXPECT_EQ(c.state(), Cursor::State::Insert) << "the user can correct the record and post again";
    c[u"Code"].setInt(100);
    EXPECT_OK(c.post());
}

}  // namespace

namespace {

// A write the table cannot take: the post fails with it and writes nothing,
// whether the record is being edited or appended.
TEST_F(CursorTest, RefusedWritesFailThePostAndWriteNothing)
{
    struct Case {
        const char* what;
        std::function<void(Cursor&)> write;
        ErrorCode code;
    };
    // Each case sets a value the table refuses, and the refusal shows up only at post. Shifting 1
    // left by 31 gives 2147483648, one past the largest signed 32-bit value.
    const Case cases[] = {
        {"misspelt field", [](Cursor& c) { c[u"Nmae"].setString(QStringLiteral("X")); }, ErrorCode::NoSuchField},
        {"Integer out of range", [](Cursor& c) { c[u"Year"].setInt(qint64(1) << 31); }, ErrorCode::BadValue},
        {"text that is no number", [](Cursor& c) { c[u"Year"].setString(QStringLiteral("18x0")); },
         ErrorCode::BadValue},
    };
    for (const Case& test : cases) {
        for (const bool appending : {false, true}) {
            SCOPED_TRACE(std::string(test.what) + (appending ? ", appending" : ", editing"));
            Cursor c(*db, QStringLiteral("Persons"));
            ASSERT_OK(c.open());
            // Both modes start on code 1. The appended record gets code 99 so that a duplicate key
            // cannot hide the error under test.
            ASSERT_TRUE(c.findKey({qint64(1)}));
            ASSERT_OK(appending ? c.append() : c.edit());
            if (appending)
                c[u"Code"].setInt(99);
            // This Note change is what must not reach the table when the post fails.
            c[u"Note"].setString(QStringLiteral("changed"));
            test.write(c);
            const Status posted = c.post();
            ASSERT_FALSE(posted.ok());
            EXPECT_EQ(posted.error().code, test.code) << posted.message().toStdString();
            // A further append runs the same post first, and fails the same way.
            EXPECT_FALSE(c.append().ok());
            c.cancel();
            // Still ten rows, and no Note set on any of them.
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Persons")), qint64(Rows.size()));
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Persons WHERE Note IS NOT NULL")), 0);
            // The refusal went with the cancelled record.
            ASSERT_OK(c.edit());
            c[u"Note"].setString(QStringLiteral("kept"));
            EXPECT_OK(c.post());
            // Clears Note so the next case starts from the same state.
            EXPECT_OK(db->exec(QStringLiteral("UPDATE Persons SET Note = NULL")));
        }
    }
}

// Values from outside are offered with assign(): a refusal is returned and
// the rest of the record still posts.
TEST_F(CursorTest, AssignReturnsTheRefusalAndKeepsTheRecordPostable)
{
    Cursor c(*db, QStringLiteral("Persons"));
    ASSERT_OK(c.open());
    ASSERT_TRUE(c.findKey({qint64(1)}));
    ASSERT_OK(c.edit());
    // assign() reports the refusal at once, and Year keeps its stored 1850, as the query after the
    // post confirms.
    EXPECT_EQ(c[u"Year"].assign(DbValue(QStringLiteral("about 1850"))).error().code, ErrorCode::BadValue);
    EXPECT_OK(c[u"Note"].assign(DbValue(QStringLiteral("imported"))));
    EXPECT_OK(c.post());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Year FROM Persons WHERE Code = 1")), 1850);
}

}  // namespace
