/*
 * Tests the 70-byte stored form of a date and the date groups written into tables.
 * encodeStoredDate and decodeStoredDate convert between TGenDate and the bytes; damaged bytes
 * decode to a date that displays as an error instead of crashing. StoreDateField fills the ~D
 * text, ~J day-number and ~B byte columns of a named group on an open cursor. RebuildDateTexts
 * later rewrites every ~D text from the stored bytes under new output settings.
 */
#include "core/DateFields.h"

#include "base/Progress.h"
#include "core/DatabaseFolder.h"
#include "core/db/Cursor.h"
#include "core/Schema.h"
#include "core/StoredDate.h"
#include "TestSupport.h"

using namespace tw;
using tw::test::TempFolder;

namespace {

TEST(StoredDate, SeventyBytesLittleEndianAndBack)
{
    const DateRules rules;
    // An "after" date is stored with its day number one past the date itself.
    const TGenDate date =
        StrToGenDate(u"AFT 14 Sep 1752", DateSettings::defaultInput(), EmptyDate::Allowed, rules).date;
    // The expected layout: four little-endian bytes of day number, byte 65 for the qualifier, and
    // zeros everywhere else.
    QByteArray expected(70, '\0');
    const qint32 n = 5022800;  // one day later for "after"
    expected[0] = char(n & 0xff);
    expected[1] = char((n >> 8) & 0xff);
    expected[2] = char((n >> 16) & 0xff);
    expected[3] = char((n >> 24) & 0xff);
    expected[65] = 1;  // after
    EXPECT_EQ(encodeStoredDate(date).toHex(), expected.toHex());
    EXPECT_EQ(decodeStoredDate(expected), date);

    // A phrase the old character set can hold is stored in it, byte for byte.
    TGenDate noel;
    noel.setPhrase(u"Noël");
    noel.dayNumber = TGenDate::PhraseDayNumber;
    const QByteArray bytes = encodeStoredDate(noel);
    // The expected hex gives the four day-number bytes, then a length byte of 4 and one byte for
    // each character of "Noël".
    EXPECT_EQ(bytes.mid(0, 9).toHex(), QByteArray("ffffff7f044e6feb6c"));
    EXPECT_EQ(bytes[69], 0);
    EXPECT_EQ(decodeStoredDate(bytes)->phraseText(), u"Noël");
    // One it cannot hold keeps every character, as UTF-8.
    TGenDate russian = noel;
    russian.setPhrase(u"Пасха 1900");
    // Cyrillic does not fit the old character set, yet the text still round-trips unchanged.
    EXPECT_EQ(decodeStoredDate(encodeStoredDate(russian))->phraseText(), u"Пасха 1900");
}

TEST(StoredDate, DamagedBytesNeverCrash)
{
    const DateRules rules;
    QByteArray bytes(70, '\0');
    bytes[0] = bytes[1] = bytes[2] = char(0xff);
    bytes[3] = 0x7e;       // a day number far beyond the year 9999
    bytes[4] = char(200);  // a phrase length beyond 60...
    bytes[4] = 0;
    bytes[65] = char(77);  // ...and a qualifier that does not exist
    // Damaged bytes still decode to a date. The unknown qualifier reads as None, the display text
    // is "**Error", and no span can be computed.
    const std::optional<TGenDate> date = decodeStoredDate(bytes);
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->qualifier, DateQualifier::None);
    EXPECT_EQ(GenDateToStr(*date, DateSettings::defaultOutput(), rules, DateTextFor::Display),
              QStringLiteral("**Error"));
    EXPECT_FALSE(GenDateSpan(*date, rules.calendar).has_value());

    // A phrase length above 60 is capped at 60. Input shorter than 70 bytes decodes to nothing at
    // all.
    bytes[4] = char(200);
    EXPECT_EQ(decodeStoredDate(bytes)->phraseLength, 60);
    EXPECT_FALSE(decodeStoredDate(bytes.left(69)).has_value());
}

class DateFields : public ::testing::Test {
protected:
    // People gets the standard fields plus an extra date group, Emigration, so StoreDateField can
    // be tested on a group outside the standard set.
    void SetUp() override
    {
        CreateTablesOptions options;
        options.peopleFields = standardTable(table::People).fields;
        options.peopleFields->append(dateFieldGroup(QStringLiteral("Emigration")));
        ASSERT_TRUE(createDatabaseTables(folder.path(), options).ok());
        auto opened = openDatabaseFolder(folder.path());
        ASSERT_TRUE(opened.ok());
        db = std::move(opened).value();
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
    DateConfig config;
};

TEST_F(DateFields, StoreWritesTheGroupButNeverTheDateField)
{
    db::Cursor people(*db, table::People);
    ASSERT_TRUE(people.open().ok());
    ASSERT_TRUE(people.append().ok());
    people[u"Code"].setInt(1);
    // The text is trimmed and its qualifier uppercased to "ABT 1900", while ~J holds the day
    // number of 1 Jan 1900.
    ASSERT_TRUE(StoreDateField(u" abt 1900 ", QStringLiteral("Birth date"), people, config).ok());
    ASSERT_TRUE(StoreDateField(u"'Easter", QStringLiteral("Death date"), people, config).ok());
    ASSERT_TRUE(StoreDateField(u"4 Jul 1776", QStringLiteral("Emigration"), people, config).ok());
    // An impossible day returns a failing status with a message and leaves the Burial date group
    // null.
    const Status bad = StoreDateField(u"31 Feb 1900", QStringLiteral("Burial date"), people, config);
    EXPECT_EQ(bad.message(), QStringLiteral("Day invalid"));
    ASSERT_TRUE(people.post().ok());

    EXPECT_EQ(people[u"Birth date~D"].asString(), QStringLiteral("ABT 1900"));
    EXPECT_EQ(people[u"Birth date~J"].asInt(),
              StrToGenDate(u"1 Jan 1900", config.input, EmptyDate::Allowed, config.rules).date.dayNumber);
    EXPECT_EQ(people[u"Birth date~B"].asBytes().size(), 70);
    // The plain "Birth date" column stays null even though its group is filled.
    EXPECT_TRUE(people[u"Birth date"].isNull());
    EXPECT_EQ(people[u"Death date~D"].asString(), QStringLiteral("Easter"));
    // A phrase has no day number, but readDateGroup still recovers its text from the stored bytes.
    EXPECT_TRUE(people[u"Death date~J"].isNull());
    EXPECT_EQ(readDateGroup(QStringLiteral("Death date"), people).phraseText(), u"Easter");
    EXPECT_TRUE(people[u"Burial date~B"].isNull());

    ASSERT_TRUE(people.edit().ok());
    // Empty text clears all three columns of the group.
    ASSERT_TRUE(StoreDateField(u"", QStringLiteral("Birth date"), people, config).ok());
    ASSERT_TRUE(people.post().ok());
    EXPECT_TRUE(people[u"Birth date~D"].isNull());
    EXPECT_TRUE(people[u"Birth date~J"].isNull());
    EXPECT_TRUE(people[u"Birth date~B"].isNull());
}

// Records the text and maximum given to start, never aborts, and notes whether finish was called.
struct RecordingProgress : Progress {
    void start(const QString& text, qint64 maximum, Abort) override
    {
        this->text = text;
        this->maximum = maximum;
    }
    bool aborted(qint64) override { return false; }
    void finish() override { finished = true; }
    QString text;
    qint64 maximum = -1;
    bool finished = false;
};

TEST_F(DateFields, RebuildRewritesEveryDateTextFromItsStoredForm)
{
    {
        db::Cursor people(*db, table::People);
        ASSERT_TRUE(people.open().ok());
        // Three people and one family make four records, which is the maximum the progress
        // reports.
        for (int code = 1; code <= 3; ++code) {
            ASSERT_TRUE(people.append().ok());
            people[u"Code"].setInt(code);
            ASSERT_TRUE(StoreDateField(u"14 Sep 1752", QStringLiteral("Birth date"), people, config).ok());
            ASSERT_TRUE(StoreDateField(u"Jul 1776", QStringLiteral("Emigration"), people, config).ok());
            ASSERT_TRUE(people.post().ok());
        }
        db::Cursor families(*db, table::Families);
        ASSERT_TRUE(families.open().ok());
        ASSERT_TRUE(families.append().ok());
        families[u"Code"].setInt(1);
        ASSERT_TRUE(StoreDateField(u"BEF 1 Jan 1800", QStringLiteral("Marriage date"), families, config).ok());
        ASSERT_TRUE(families.post().ok());
    }

    config.output = DateSettings{4, u'-', true};
    int extraCalls = 0;
    DateTextRebuild what;
    // The extra step registered for People runs once per person row, three times in all.
    what.alsoPerTable.insert(table::People, [&](db::Cursor&) {
        ++extraCalls;
        return false;
    });
    RecordingProgress progress;
    ASSERT_TRUE(RebuildDateTexts(*db, config, &progress, what).ok());
    EXPECT_EQ(progress.text, QStringLiteral("Updating date descriptions"));
    EXPECT_EQ(progress.maximum, 4);
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(extraCalls, 3);

    db::Cursor people(*db, table::People);
    ASSERT_TRUE(people.open().ok());
    for (bool ok = people.first(); ok; ok = people.next()) {
        EXPECT_EQ(people[u"Birth date~D"].asString(), QStringLiteral("1752-09-14"));
        EXPECT_EQ(people[u"Emigration~D"].asString(), QStringLiteral("1776-07"));
    }
    db::Cursor families(*db, table::Families);
    ASSERT_TRUE(families.open().ok());
    // The qualifier stays in front of the rewritten text, and a partial date such as Jul 1776
    // keeps only year and month.
    EXPECT_EQ(families[u"Marriage date~D"].asString(), QStringLiteral("BEF 1800-01-01"));
}

}  // namespace
