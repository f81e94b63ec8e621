/*
 * Checks the age calculator's pure functions and its person look-up. It covers ages from birth,
 * death and event texts, and which entry a failure points at. It also covers the event date taken
 * from clicked text, today's edit text and the dates a person's record supplies.
 */
#include "utilities/AgeCalculator.h"

#include "UtilitiesFixtures.h"

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// Failure messages come from the date parser itself, so the expectations follow its wording. Empty
// birth and event dates are parsed with EmptyDate::Refused, and a bad death date with
// EmptyDate::Allowed.
QString parseMessage(const QString& text, EmptyDate empty)
{
    return StrToGenDate(text, DateSettings::defaultInput(), empty, DateRules()).message;
}

TEST(AgeCalculator, AgesAndTheEntryEachFailurePointsAt)
{
    struct Case {
        const char16_t* birth;
        const char16_t* death;
        const char16_t* event;
        bool ok;
        QString text;  // the age, or the message
        // Empty when the failure belongs to no single entry, as for a birth phrase that reads but
        // gives no age.
        std::optional<AgeEntry> focus;
    } cases[] = {
        {u"1 Jan 1900", u"", u"1 Jan 1950", true, u"50yrs"_s, {}},
        {u"1 Jan 1900", u"1 Jan 1940", u"1 Jan 1950", true, u"Died 10yrs before"_s, {}},
        {u"1 Jan 1900", u"'lost at sea", u"1 Jan 1950", true, u"50yrs"_s, {}},
        {u"1 Jan 1900", u"1 Jan 1899", u"1 Jan 1950", false, u"Death date is before birth date"_s, AgeEntry::Death},
        {u"", u"", u"1 Jan 1950", false, parseMessage({}, EmptyDate::Refused), AgeEntry::Birth},
        {u"1 Jan 1900", u"31 Feb 1940", u"1 Jan 1950", false, parseMessage(u"31 Feb 1940"_s, EmptyDate::Allowed),
         AgeEntry::Death},
        {u"1 Jan 1900", u"", u"", false, parseMessage({}, EmptyDate::Refused), AgeEntry::Event},
        // A phrase reads, but gives no age: the calculation's own failure.
        {u"'about 1900", u"", u"1 Jan 1950", false, u"Can't calculate age...\nBirth date invalid"_s, {}},
    };
    for (const Case& c : cases) {
        const AgeCalculation age = calculateAge(c.birth, c.death, c.event, DateConfig());
        const std::string label = (QString::fromUtf16(c.birth) + u" / "_s + QString::fromUtf16(c.death)).toStdString();
        EXPECT_EQ(age.ok, c.ok) << label;
        // A success is compared by its age text and a failure by its message, both against the
        // case's one text field.
        EXPECT_EQ(age.ok ? age.text : age.message, c.text) << label;
        EXPECT_EQ(age.focus, c.focus) << label;
    }
}

TEST(AgeCalculator, ClickedTextsAndToday)
{
    // Clicked text comes back in the configured date form, so lower-case "jan" returns as "Jan".
    EXPECT_EQ(clickedEventDate(u"1 jan 1950", DateConfig()), u"1 Jan 1950"_s);
    EXPECT_EQ(clickedEventDate(u"'after the war", DateConfig()), std::nullopt) << "a phrase gives no event";
    EXPECT_EQ(clickedEventDate(u"12", DateConfig()), u"12"_s) << "a bare number reads as a year";
    EXPECT_EQ(clickedEventDate(u"", DateConfig()), std::nullopt);
    // 2024 is a leap year, so 29 Feb is a valid today.
    EXPECT_EQ(todayEditText(QDate(2024, 2, 29), DateConfig()), u"29 Feb 2024"_s);
}

class AgePersonLookUp : public test::ToolsDatabase {};

TEST_F(AgePersonLookUp, ShowsSearchDateDeathElseBurialAndTheFlag)
{
    addPerson(1, u"[P1] Anne Roe"_s, true, {.death = u"3 Mar 1950"_s, .burial = u"5 Mar 1950"_s});
    addPerson(2, u"[P2] Ben Roe"_s, true, {.burial = u"'at sea"_s});
    addPerson(3, u"[P3] Cat Roe"_s, false);
    db::Cursor people(*db, table::People);
    ASSERT_TRUE(people.open().ok());
    ASSERT_TRUE(people.findKey({1}));
    ASSERT_TRUE(people.edit().ok());
    // SearchDate is stored through StoreDateField, and the look-up returns it in capitals as the
    // birth.
    ASSERT_TRUE(StoreDateField(u"abt 1890", PeopleField::SearchDate, people, DateConfig()).ok());
    ASSERT_TRUE(people.post().ok());

    // Spaces around the code are ignored. Person 1 has both a death and a burial date, and the
    // death is the one returned.
    const std::optional<AgePerson> anne = lookUpAgePerson(*db, u" 1 ", DateConfig());
    ASSERT_TRUE(anne);
    EXPECT_EQ(anne->description, u"[P1] Anne Roe"_s);
    EXPECT_EQ(anne->birth, u"ABT 1890"_s);
    EXPECT_EQ(anne->death, u"3 Mar 1950"_s);
    EXPECT_TRUE(anne->dead);
    const std::optional<AgePerson> ben = lookUpAgePerson(*db, u"2", DateConfig());
    ASSERT_TRUE(ben);
    EXPECT_EQ(ben->birth, QString());
    EXPECT_EQ(ben->death, u"'at sea"_s) << "the burial when there is no death";
    EXPECT_FALSE(lookUpAgePerson(*db, u"3", DateConfig())->dead);
    // No person 4 exists, so the look-up gives nothing.
    EXPECT_FALSE(lookUpAgePerson(*db, u"4", DateConfig()));
    EXPECT_FALSE(lookUpAgePerson(*db, u"P1", DateConfig())) << "not a number";
}

}  // namespace
