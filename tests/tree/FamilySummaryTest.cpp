/*
 * Tests the family summary's content and behaviour against a fresh database that the fixture fills
 * through cursor helpers, with three families shaped to reach the summary's edge cases. Each test
 * compares familySummary's lines, width and client size, the values summaryClickValue hands out,
 * or the rectangle summaryKeptOnScreen returns, against fixed expectations. Text is measured at
 * six units per character, so widths do not depend on installed fonts.
 */
#include "tree/FamilySummary.h"

#include "core/DatabaseFolder.h"
#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/RecordRules.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "TestSupport.h"

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// A few families as the summary meets them: a full one with a missing
// child, one without wife or children, one with more parents than two.
class FamilySummaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        person(1, u"John"_s, u"Smith"_s, true, u"12 Mar 1850"_s);
        person(2, u"Mary"_s, u"Brown"_s, false);
        person(3, u"Tom"_s, u"Smith"_s, true, u"4 Jul 1872"_s);
        person(4, u"Ann"_s, u"Smith"_s, false);
        family(1, u"1 Jan 1870"_s, u"London"_s);
        // The link arguments are RecType, PersFam, ChildMarr, Order and Definite: 'P' rows tie a
        // parent to a family, and 'F' rows tie a family to a child.
        link(u"P", 1, 1, 10, true);
        link(u"P", 2, 1, 10, false);  // a possible wife
        // The children's order is their Order, not the order of the rows.
        link(u"F", 1, 3, 20, true);
        // Ann's Order of 10 is below Tom's 20, so she is listed first although her row is inserted
        // second.
        link(u"F", 1, 4, 10, false);
        link(u"F", 1, 99, 30, true);  // a child whose record is gone

        person(5, u"Sam"_s, u"Doe"_s, true);
        family(2);
        link(u"P", 5, 2, 10, true);

        person(6, u"Abe"_s, u"Lee"_s, true);
        person(7, u"Bob"_s, u"Lee"_s, true);
        person(8, u"Cas"_s, u"Lee"_s, false);
        // Family 3 tests parent choice: the missing person 98 is skipped, the first existing man
        // (6) becomes husband and the first woman (8) wife, and Bob (7) is left out.
        family(3);
        link(u"P", 98, 3, 10, true);  // no such person: not a parent
        link(u"P", 6, 3, 10, true);
        link(u"P", 7, 3, 10, true);  // a second man is no second husband
        link(u"P", 8, 3, 10, true);
    }

    void person(qint64 code, const QString& firstnames, const QString& surname, bool male, const QString& birth = {})
    {
        // Each helper opens its own cursor, appends, sets the fields and posts; a failed assertion
        // returns early without posting.
        db::Cursor people(*db, table::People);
        ASSERT_TRUE(people.open().ok());
        ASSERT_TRUE(people.append().ok());
        people.field(PeopleField::Code).setInt(code);
        people.field(PeopleField::Firstnames).setString(firstnames);
        people.field(PeopleField::Surname).setString(surname);
        people.field(PeopleField::Male).setBool(male);
        if (!birth.isEmpty()) {
            // The birth text goes through StoreDateField, and SetSearchDate then fills the search
            // date that the click test expects back as 12 Mar 1850.
            ASSERT_TRUE(StoreDateField(birth, PeopleField::BirthDate, people, DateConfig()).ok());
        }
        SetSearchDate(people, ReportPhrases());
        ASSERT_TRUE(people.post().ok());
    }
    void family(qint64 code, const QString& marriage = {}, const QString& place = {})
    {
        db::Cursor families(*db, table::Families);
        ASSERT_TRUE(families.open().ok());
        ASSERT_TRUE(families.append().ok());
        families.field(FamiliesField::Code).setInt(code);
        if (!marriage.isEmpty()) {
            ASSERT_TRUE(StoreDateField(marriage, FamiliesField::MarriageDate, families, DateConfig()).ok());
        }
        families.field(FamiliesField::MarriagePlace).setString(place);
        ASSERT_TRUE(families.post().ok());
    }
    void link(QStringView recType, qint64 persFam, qint64 childMarr, int order, bool definite)
    {
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\", Definite) "
                                            "VALUES ('%1', %2, %3, %4, %5)")
                                 .arg(recType)
                                 .arg(persFam)
                                 .arg(childMarr)
                                 .arg(order)
                                 .arg(definite ? 1 : 0))
                        .ok());
    }
    FamilySummary summary(qint64 code, const ReportPhrases& phrases = {})
    {
        // A failed lookup marks the test failed and yields an empty summary, so the comparisons
        // still run.
        Result<FamilySummary> s = familySummary(*db, code, phrases, [](const QString& text) {
            return int(text.size()) * 6;  // whatever fonts the machine has
        });
        EXPECT_TRUE(s.ok());
        return s ? *s : FamilySummary{};
    }

    test::TempFolder folder;
    std::unique_ptr<db::Database> db;
};

// Builds the record a person line should open; definite matches the Definite flag of that person's
// link in the fixture.
SummaryRecord personRecord(qint64 code, bool definite)
{
    return {RecordKind::Person, code, definite};
}

TEST_F(FamilySummaryTest, ParentsMarriageSeparatorAndChildrenInTheirOrder)
{
    const FamilySummary s = summary(1);
    const SummaryRecord theFamily{RecordKind::Family, 1, true};
    const QString john = u"[P1] John Smith b. 12 March 1850"_s;
    const QList<SummaryLine> expected = {
        {u"Family [F1]"_s, theFamily},
        {john, personRecord(1, true)},
        {u"m. 1 January 1870, London"_s, theFamily},
        {u"[P2] Mary Brown "_s, personRecord(2, false)},
        {QString(john.size(), u'-'), std::nullopt},  // "----" as often as the widest line needs
        {u"[P4] Ann Smith "_s, personRecord(4, false)},
        {u"[P3] Tom Smith b. 4 July 1872"_s, personRecord(3, true)},
        {u"[P99](Unknown)"_s, std::nullopt},
    };
    EXPECT_EQ(s.lines, expected);
    EXPECT_TRUE(s.familyFound);
    // John's 32 characters at 6 units each give a width of 192.
    EXPECT_EQ(s.width, int(john.size()) * 6);
    // Eight lines at 14 units plus 4 give a height of 116, and the width of 192 plus 10 gives 202.
    EXPECT_EQ(summaryClientSize(s, kSummaryItemHeight), QSize(s.width + 10, 8 * 14 + 4));
}

TEST_F(FamilySummaryTest, WithoutChildrenFourLinesAndNoSeparator)
{
    const FamilySummary s = summary(2);
    ASSERT_EQ(s.lines.size(), 4);
    EXPECT_EQ(s.lines[1].text, u"[P5] Sam Doe "_s);
    EXPECT_EQ(s.lines[2], (SummaryLine{u"m."_s, SummaryRecord{RecordKind::Family, 2, true}}))
        << "a marriage without date or place still opens the family";
    EXPECT_EQ(s.lines[3], SummaryLine{}) << "no wife: an empty line that cannot be opened";
}

TEST_F(FamilySummaryTest, TheFirstExistingParentOfEachSex)
{
    const FamilySummary s = summary(3);
    ASSERT_EQ(s.lines.size(), 4);
    EXPECT_EQ(s.lines[1].record, personRecord(6, true));
    EXPECT_EQ(s.lines[3].record, personRecord(8, true));
}

TEST_F(FamilySummaryTest, AFamilyThatIsGoneIsUnknownAndOpensNothing)
{
    ReportPhrases phrases;
    // Renaming the Family phrase shows that the heading comes from ReportPhrases; a missing family
    // yields only the heading and *Unknown*.
    phrases.setPhrase(phrase::Family, u"Familie"_s);
    const FamilySummary s = summary(77, phrases);
    EXPECT_FALSE(s.familyFound);
    EXPECT_EQ(s.lines, (QList<SummaryLine>{{u"Familie [F77]"_s, std::nullopt}, {u"*Unknown*"_s, std::nullopt}}));
}

TEST_F(FamilySummaryTest, AClickHandsADateWithClickEventElseTheCode)
{
    const DateConfig dates;
    auto value = [&](const SummaryRecord& record, ClickEvent clickEvent) {
        Result<std::optional<QString>> v = summaryClickValue(*db, record, clickEvent, dates);
        EXPECT_TRUE(v.ok());
        return v ? *v : std::nullopt;
    };
    EXPECT_EQ(value(personRecord(1, true), ClickEvent::Down), u"12 Mar 1850"_s) << "the search date, for editing";
    EXPECT_EQ(value(personRecord(2, false), ClickEvent::Down), std::nullopt) << "no date: nothing";
    // An Up click on a person hands out the person's code as text, even when a Down click on the
    // same record gives nothing.
    EXPECT_EQ(value(personRecord(2, false), ClickEvent::Up), u"2"_s);
    EXPECT_EQ(value({RecordKind::Family, 1, true}, ClickEvent::Down), u"1 Jan 1870"_s);
    EXPECT_EQ(value({RecordKind::Family, 1, true}, ClickEvent::Up), std::nullopt) << "a family has no code to give";
    EXPECT_EQ(value({RecordKind::Family, 2, true}, ClickEvent::Down), std::nullopt);
}

TEST(FamilySummaryPlace, KeptOnTheScreen)
{
    const QRect monitor(0, 0, 1024, 768);
    EXPECT_EQ(summaryKeptOnScreen(QRect(100, 100, 200, 100), monitor), QRect(100, 100, 200, 100));
    // A 200 by 100 box at 1000,700 would end at 1200,800, so it is pulled back to 1024 - 200 = 824
    // and 768 - 100 = 668.
    EXPECT_EQ(summaryKeptOnScreen(QRect(1000, 700, 200, 100), monitor), QRect(824, 668, 200, 100));
    // Negative corners are moved onto the monitor's top-left.
    EXPECT_EQ(summaryKeptOnScreen(QRect(-5, -8, 200, 100), monitor), QRect(0, 0, 200, 100));
    // On a second monitor, its own right edge.
    EXPECT_EQ(summaryKeptOnScreen(QRect(2250, 10, 100, 50), QRect(1024, 0, 1280, 1024)), QRect(2204, 10, 100, 50));
}

}  // namespace
