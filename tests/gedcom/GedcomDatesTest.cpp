/*
 * Checks the GEDCOM date readers. gedcomDateText rewrites a GEDCOM date string into the program's
 * own text syntax, with unknown parts marked. ParseGedcomDate reads a date into a date structure
 * using GEDCOM's English month and qualifier keywords. Calendar escapes are turned into a day in
 * the program's calendar, or kept as text, with a note for the log. A second part of the file
 * checks the parsers for names, nicknames, citation quality and family places.
 */
#include "gedcom/GedcomDates.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

TEST(GedcomDates, RewrittenIntoTheProgramsSyntax)
{
    const DateNames names;
    const struct {
        const char16_t* gedcom;
        const char16_t* text;
    } cases[] = {
        {u"3 JUN 1875", u"3 JUN 1875"},
        {u"JUN 1875", u"?? JUN 1875"},
        {u"1850", u"?? ??? 1850"},
        {u"ABT 1850", u"ABT ?? ??? 1850"},
        {u"abt 1850", u"ABT ?? ??? 1850"},
        {u"1750/51", u"?? ??? 1750"},
        {u"12 FEB 1750/51", u"12 FEB 1750"},
        {u"44 B.C.", u"?? ??? 44 BC"},
        {u"(before the war)", u"'before the war"},
        {u"BEF (before the war)", u"'before the war"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gedcomDateText(QString::fromUtf16(c.gedcom), names), QString::fromUtf16(c.text))
            << QString::fromUtf16(c.gedcom).toStdString();
}

TEST(GedcomDates, ReadWithGedcomMonthsWhateverTheUsersLanguage)
{
    DateRules rules;
    // months[5] holds June, so the array counts January as index zero.
    rules.names.months[5] = u"Juni"_s;  // a German user's June
    const DateParse about = ParseGedcomDate(u"ABT 1850", rules);
    ASSERT_TRUE(about.ok) << about.message.toStdString();
    EXPECT_EQ(about.date.qualifier, DateQualifier::About);
    EXPECT_TRUE(about.date.dayUnknown && about.date.monthUnknown && !about.date.yearUnknown);
    // JUN is still accepted with Juni in the names, so the parser reads GEDCOM's English months
    // whatever rules.names holds.
    const DateParse june = ParseGedcomDate(u"3 JUN 1875", rules);
    ASSERT_TRUE(june.ok) << june.message.toStdString();
    EXPECT_TRUE(june.date.isComplete());
    const DateParse phrase = ParseGedcomDate(u"(in the spring)", rules);
    ASSERT_TRUE(phrase.ok);
    EXPECT_EQ(phrase.date.phraseText(), u"in the spring"_s);
    // A range is refused here; the message says the import handles it with its phrase rule
    // instead.
    EXPECT_FALSE(ParseGedcomDate(u"BET 1850 AND 1860", rules).ok) << "left to the import's phrase rule";
}

// A calendar escape: Julian and Gregorian dates become the day they name,
// shown in the program's calendar (Julian before 14 Sep 1752); a year or a
// month alone stays as written; other calendars stay text, escape and all.
TEST(GedcomDates, CalendarEscapes)
{
    const DateRules rules;
    const struct {
        const char16_t* gedcom;
        const char16_t* stored;  // as the ~D field shows it; a phrase as is
        bool noted;              // the log hears of it
    } cases[] = {
        {u"@#DJULIAN@ 1 MAR 1800", u"13 March 1800", true},
        {u"@#DJULIAN@ 29 FEB 1900", u"13 March 1900", true},  // a Julian leap day
        {u"ABT @#DJULIAN@ 1 MAR 1800", u"ABT 13 March 1800", true},
        {u"@#DJULIAN@ 1 MAR 1700", u"1 March 1700", false},
        {u"@#DGREGORIAN@ 3 JUN 1875", u"3 June 1875", false},
        {u"@#DGREGORIAN@ 1 MAR 1700", u"19 February 1700", true},
        {u"@#DJULIAN@ 1800", u"1800", true},
        {u"@#DJULIAN@ MAR 1700", u"March 1700", false},
        {u"@#DHEBREW@ 5 TSH 5600", u"@#DHEBREW@ 5 TSH 5600", true},
        {u"@#DFRENCH R@ 12 VEND 0003", u"@#DFRENCH R@ 12 VEND 0003", true},
        {u"@#DUNKNOWN@ 1 MAR 1800", u"@#DUNKNOWN@ 1 MAR 1800", true},
    };
    // Worked example: Julian 1 MAR 1800 falls after the 1752 switch, so it is shown as the same
    // day in Gregorian, 13 March. Julian 1 MAR 1700 is already in the program's calendar, so it is
    // unchanged and not noted. Gregorian 1 MAR 1700 goes the other way, to 19 February.
    for (const auto& c : cases) {
        const QString where = QString::fromUtf16(c.gedcom);
        QString note;
        // note is checked against noted. A Julian year alone after 1752 is noted although it is
        // kept as written, and a date that needs no change leaves the note empty.
        const DateParse parse = ParseGedcomDate(where, rules, &note);
        ASSERT_TRUE(parse.ok) << where.toStdString() << ": " << parse.message.toStdString();
        // The default output writes full month names, which is why the stored texts differ in form
        // from the GEDCOM input.
        EXPECT_EQ(GenDateToStr(parse.date, DateSettings::defaultOutput(), rules, DateTextFor::Display),
                  QString::fromUtf16(c.stored))
            << where.toStdString();
        EXPECT_EQ(!note.isEmpty(), c.noted) << where.toStdString() << ": " << note.toStdString();
    }
    QString note;
    // Equal day numbers show that the escape yields a real day, not just relabelled text.
    EXPECT_EQ(ParseGedcomDate(u"@#DJULIAN@ 1 MAR 1800", rules, &note).date.dayNumber,
              ParseGedcomDate(u"13 MAR 1800", rules).date.dayNumber);
    EXPECT_EQ(note, u"Julian date 1 MAR 1800 stored as 13 MAR 1800, the same day in the program's calendar"_s);
    // A 30th of February is refused even in the Julian calendar.
    EXPECT_EQ(ParseGedcomDate(u"@#DJULIAN@ 30 FEB 1800", rules).message, u"Day invalid"_s);
}

}  // namespace

#include "gedcom/GedcomValues.h"
#include "tree/TreeCoordinates.h"

namespace {

TEST(GedcomValues, NamesNicknamesQualityAndPlaces)
{
    const struct {
        const char16_t* value;
        std::optional<QString> first, surname;
    } names[] = {
        {u"John William /Smith/", u"John William"_s, u"Smith"_s},
        {u"John /Smith/ Jr", u"John Jr"_s, u"Smith"_s},
        {u"John /Smith", u"John"_s, u"Smith"_s},
        {u"/Smith/", std::nullopt, u"Smith"_s},
        {u"  John  ", u"John"_s, std::nullopt},
        {u"Mary //", u"Mary"_s, u""_s},
    };
    // Slashes mark the surname, and text after the surname joins the first names. A missing
    // closing slash still ends the surname, no slashes leave the surname unset, and empty slashes
    // give an empty but present surname.
    for (const auto& n : names)
        EXPECT_EQ(splitGedcomName(QString::fromUtf16(n.value), SurnameCase::AsWritten),
                  (GedcomName{n.first, n.surname}))
            << QString::fromUtf16(n.value).toStdString();
    // Upper changes the surname only.
    EXPECT_EQ(splitGedcomName(u"Ann /de Vries/", SurnameCase::Upper).surname, u"DE VRIES"_s);

    // Commas separate nicknames; blanks around them and empty entries are dropped.
    EXPECT_EQ(nicknames(u"Bill, Billy ,, Will"), (QStringList{u"Bill"_s, u"Billy"_s, u"Will"_s}));

    // QUAY runs the other way from the program's quality: 3 gives 0, 2 gives 1 and 0 gives 3,
    // while out-of-range numbers such as 7 or -1 give 4; text that is not a number gives no value.
    for (const auto& [quay, quality] : {std::pair{u"0", 3}, {u"3", 0}, {u"2", 1}, {u"7", 4}, {u"-1", 4}})
        EXPECT_EQ(citationQuality(QStringView(quay)), quality) << QString::fromUtf16(quay).toStdString();
    EXPECT_EQ(citationQuality(u"high"), std::nullopt);

    // Two numbers separated by a blank give a family's place. Out-of-range numbers are clamped, so
    // -50 becomes 0 and a huge number becomes MaxLongCoord. A single number or a non-number gives
    // no place.
    EXPECT_EQ(familyRectPlace(u"1070000100 1070000200"), (RectPlace{1070000100, 1070000200}));
    EXPECT_EQ(familyRectPlace(u"-50 99999999999")->x, 0) << "kept on the plane";
    EXPECT_EQ(familyRectPlace(u"-50 99999999999")->y, MaxLongCoord);
    EXPECT_EQ(familyRectPlace(u"12"), std::nullopt);
    EXPECT_EQ(familyRectPlace(u"x 12"), std::nullopt);
}

}  // namespace
