/*
 * Exercises the genealogical date engine. StrToGenDate turns text into a TGenDate whose day number
 * counts days without a break across the Julian/Gregorian switch and across BC/AD. GenDateToStr
 * renders that date again in one of the numbered output formats. The span, weekday, age and
 * pattern helpers all work from the same day number. DateRules carry the qualifier words and the
 * CalendarSwitch, and every parse also takes input settings and whether empty text is allowed.
 */
#include "core/GenDate.h"

#include "TestSupport.h"

using namespace tw;

namespace {

// Default rules and input settings shared by every helper below; tests that need another calendar
// pass their own DateRules.
const DateRules Rules;
const DateSettings Input = DateSettings::defaultInput();

// Parses text that must be valid and returns its day number, so tests can compare days by plain
// arithmetic. A failed parse is reported with its message, and the test goes on with whatever day
// number the result holds.
qint32 day(const char16_t* text, const DateRules& rules = Rules)
{
    const DateParse p = StrToGenDate(QStringView(text), Input, EmptyDate::Allowed, rules);
    EXPECT_TRUE(p.ok) << QString::fromUtf16(text).toStdString() << ": " << p.message.toStdString();
    return p.date.dayNumber;
}

// Expects the parse to fail and returns its message, which callers compare word for word.
QString message(const char16_t* text, const DateSettings& input = Input, EmptyDate empty = EmptyDate::Allowed)
{
    const DateParse p = StrToGenDate(QStringView(text), input, empty, Rules);
    EXPECT_FALSE(p.ok) << QString::fromUtf16(text).toStdString();
    return p.message;
}

// Parses with the default input settings and renders the result with the given output format,
// separator and zero padding. purpose chooses between display text and the text put back for
// editing.
QString format(const char16_t* text, int outputFormat, QChar separator = u' ', bool zeros = false,
               DateTextFor purpose = DateTextFor::Display)
{
    const DateParse p = StrToGenDate(QStringView(text), Input, EmptyDate::Allowed, Rules);
    EXPECT_TRUE(p.ok) << QString::fromUtf16(text).toStdString();
    return GenDateToStr(p.date, DateSettings{outputFormat, separator, zeros}, Rules, purpose);
}

TEST(GenDate, ParsesToContinuousDayNumbersAcrossTheSwitchAndTheEra)
{
    struct Case {
        const char16_t* text;
        qint32 expected;
    } cases[] = {
        {u"14 Sep 1752", 5022799},       {u"2 Sep 1752", 5022798},    {u"1 Jan 1", 4383001},
        {u"31 Dec 1 BC", 4383000},       {u"31 dec 1 b.c.", 4383000}, {u"1 Jan 1 AD", 4383001},
        {u" \t1 Jan 1 A.D.\n", 4383001},
    };
    // The pairs show how days are counted. 2 Sep 1752 is 5022798 and 14 Sep 1752 is 5022799, so
    // the skipped days take no numbers. 31 Dec 1 BC at 4383000 is followed directly by 1 Jan 1 at
    // 4383001, so there is no year zero. Case, dots in the era and surrounding white space make no
    // difference.
    for (const Case& c : cases)
        EXPECT_EQ(day(c.text), c.expected) << QString::fromUtf16(c.text).toStdString();
    // Leap days by the calendar that applies: Julian 1700, Gregorian 2000.
    EXPECT_EQ(day(u"29 Feb 1700") + 1, day(u"1 Mar 1700"));
    EXPECT_EQ(day(u"29 Feb 2000") + 1, day(u"1 Mar 2000"));
    // Partial dates count from their first day; qualifiers move the sort day.
    EXPECT_EQ(day(u"Feb 1900"), day(u"1 Feb 1900"));
    EXPECT_EQ(day(u"? Sep 1998"), day(u"Sep 1998"));
    EXPECT_EQ(day(u"? ? 1998"), day(u"1998"));
    EXPECT_EQ(day(u"AFT 1900"), day(u"1900") + 1);
    EXPECT_EQ(day(u"BEF 1900"), day(u"1900") - 1);
    EXPECT_EQ(day(u"ABT1900"), day(u"1900"));
    EXPECT_EQ(day(u"est 1900"), day(u"1900"));

    // A question mark for the month keeps the day known, and GenDateToParts still gives back day
    // 12 although the month is unknown.
    const DateParse partial = StrToGenDate(u"12 ? 1998", Input, EmptyDate::Allowed, Rules);
    ASSERT_TRUE(partial.ok);
    EXPECT_FALSE(partial.date.dayUnknown);
    EXPECT_TRUE(partial.date.monthUnknown);
    EXPECT_EQ(GenDateToParts(partial.date, Rules.calendar)->day, 12);

    // A leading apostrophe makes the rest free text. The stored phrase drops the apostrophe, and
    // the day number is the fixed PhraseDayNumber rather than a real day.
    const DateParse phrase = StrToGenDate(u"'Easter", Input, EmptyDate::Allowed, Rules);
    ASSERT_TRUE(phrase.ok);
    EXPECT_EQ(phrase.date.phraseText(), u"Easter");
    EXPECT_EQ(phrase.date.dayNumber, TGenDate::PhraseDayNumber);

    // Text of white space only counts as empty, which EmptyDate::Allowed accepts as an empty date.
    const DateParse empty = StrToGenDate(u"   ", Input, EmptyDate::Allowed, Rules);
    ASSERT_TRUE(empty.ok);
    EXPECT_TRUE(empty.date.isEmpty());
}

TEST(GenDate, ParseFailuresGiveTheirExactMessage)
{
    // Input format 0 with a slash separator, for the cases that need a separator other than a
    // space.
    const DateSettings slash{0, u'/', false};
    struct Case {
        const char16_t* text;
        DateSettings input;
        const char16_t* expected;
    } cases[] = {
        {u"3 Sep 1752", Input, u"Date does not exist. It is between the Julian/Gregorian calendar change"},
        {u"13 Sep 1752", Input, u"Date does not exist. It is between the Julian/Gregorian calendar change"},
        {u"29 Feb 1900", Input, u"Day invalid"},
        {u"31 Apr 1900", Input, u"Day invalid"},
        {u"0 Jan 1900", Input, u"Day invalid"},
        {u"32 Jan 1900", Input, u"Day invalid"},
        {u"1 Foo 1900", Input, u"Month invalid"},
        {u"13/1900", slash, u"Month invalid"},
        {u"10000", Input, u"Year invalid"},
        {u"0", Input, u"Year invalid"},
        {u"12 Sep ?", Input, u"Invalid date"},
        {u"1a Sep 1900", Input, u"Invalid date"},
        {u"BC", Input, u"Invalid date"},
        {u"ABT", Input, u"Invalid date"},
        {u"'", Input, u"Date phrase empty"},
        {u"1  Jan 1900", Input, u"Too many \" \" separators"},
        {u"1/2/3/4", slash, u"Too many \"/\" separators"},
        {u"/3/1900", slash, u"Nothing between separators"},
        {u"3//1900", slash, u"Nothing between separators"},
        {u"3/1900/", slash, u"Nothing between separators"},
        {u"1 Jan 1900", DateSettings{6, u' ', false}, u"Date format invalid"},
    };
    // Each message is part of the contract. 3 and 13 Sep 1752 fall inside the default switch gap.
    // 29 Feb 1900 is no leap day under the Gregorian rule. A doubled space counts as an extra
    // separator. Format 6, valid for output, is refused for input.
    for (const Case& c : cases)
        EXPECT_EQ(message(c.text, c.input), QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
    // With EmptyDate::Refused, the same empty text that parsed cleanly before becomes an error.
    EXPECT_EQ(message(u"", Input, EmptyDate::Refused), QStringLiteral("Date entry required"));
}

TEST(GenDate, InputFormatsAssignTheParts)
{
    struct Case {
        int format;
        const char16_t* text;
    } cases[] = {
        {0, u"14 9 1752"},   {1, u"14 SEPTEMBER 1752"}, {2, u"9 14 1752"},
        {3, u"Sep 14 1752"}, {4, u"1752 9 14"},         {5, u"1752 sep 14"},
    };
    // Each format reads the three parts in its own order, with the month as a number or a name.
    // All six spellings of 14 Sep 1752 must land on the same day, 5022799.
    for (const Case& c : cases) {
        const DateParse p =
            StrToGenDate(QStringView(c.text), DateSettings{c.format, u' ', false}, EmptyDate::Allowed, Rules);
        ASSERT_TRUE(p.ok) << c.format;
        EXPECT_EQ(p.date.dayNumber, 5022799) << c.format;
    }
    // Format 4 puts the year first, so two parts are read as year and month, and the result counts
    // from the first of that month.
    const DateParse monthYear = StrToGenDate(u"1998 9", DateSettings{4, u' ', false}, EmptyDate::Allowed, Rules);
    EXPECT_EQ(monthYear.date.dayNumber, day(u"Sep 1998"));
}

// A qualifier word left empty in the regional settings must not turn every
// date into that qualifier.
TEST(GenDate, EmptyQualifierWordMatchesNothing)
{
    // Clearing the first qualifier word leaves an empty string; if that were matched as a prefix,
    // plain 1900 would come back qualified.
    DateRules rules;
    rules.names.qualifiers[0].clear();
    const DateParse p = StrToGenDate(u"1900", Input, EmptyDate::Allowed, rules);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.date.qualifier, DateQualifier::None);
    EXPECT_EQ(GenDateToStr(p.date, DateSettings::defaultOutput(), rules, DateTextFor::Display), QStringLiteral("1900"));
}

TEST(GenDate, FormatsEveryOutputFormat)
{
    struct Case {
        const char16_t* text;
        int format;
        QChar separator;
        bool zeros;
        const char16_t* expected;
    } cases[] = {
        {u"14 Sep 1752", 6, u' ', false, u"14 September 1752"},
        {u"Sep 1998", 6, u' ', false, u"September 1998"},
        {u"12 ? 1998", 0, u' ', false, u"12 ? 1998"},
        {u"ABT 1066", 1, u' ', false, u"ABT 1066"},
        {u"ABT 50 BC", 1, u' ', false, u"ABT 50 BC"},
        {u"14 Sep 1752", 8, u' ', false, u"Thursday 14 September 1752"},
        {u"14 Sep 1752", 9, u' ', false, u"Thursday September 14 1752"},
        {u"Sep 1752", 8, u' ', false, u"September 1752"},
        {u"4 Jul 1776", 0, u'/', true, u"04/07/1776"},
        {u"4 Jul 1776", 1, u'-', true, u"04-Jul-1776"},
        {u"4 Jul 1776", 2, u'.', false, u"7.4.1776"},
        {u"4 Jul 1776", 3, u' ', false, u"Jul 4 1776"},
        {u"4 Jul 1776", 4, u'-', true, u"1776-07-04"},
        {u"4 Jul 1776", 5, u' ', false, u"1776 Jul 4"},
        {u"12 ? 1998", 4, u' ', false, u"1998 ? 12"},
        {u"Jul 1776", 5, u' ', false, u"1776 Jul"},
        {u"4 Jul 1776", 7, u' ', false, u"July 4 1776"},
        {u"4 Jul 1776", 10, u' ', false, u"Jul 1776"},
        {u"1776", 10, u' ', false, u"1776"},
        {u"4 Jul 1776", 11, u'/', false, u"1776/Jul"},
        {u"AFT 4 Jul 1776", 12, u' ', false, u"AFT 1776"},
        {u"BEF 1 Jan 9999 BC", 6, u' ', false, u"BEF 1 January 9999 BC"},
    };
    // Format 6 spells months in full. Formats 8 and 9 add the weekday but drop it when the day is
    // unknown. Formats 10 to 12 keep month and year, year and month, or the year with its
    // qualifier. The zeros flag pads day and month to two digits.
    for (const Case& c : cases)
        EXPECT_EQ(format(c.text, c.format, c.separator, c.zeros), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString() << " in format " << c.format;

    // A phrase is shown without its apostrophe but gets it back in editing text, so parsing the
    // edit text again yields a phrase.
    EXPECT_EQ(format(u"'Easter", 6), QStringLiteral("Easter"));
    EXPECT_EQ(format(u"'Easter", 6, u' ', false, DateTextFor::Editing), QStringLiteral("'Easter"));
    // A day number below the valid range, with the year marked known, renders as the error text
    // instead of being decoded; a default-constructed TGenDate renders the same way.
    TGenDate broken;
    broken.yearUnknown = false;
    broken.dayNumber = -5;  // from damaged bytes: never decoded, never a crash
    EXPECT_EQ(GenDateToStr(broken, DateSettings::defaultOutput(), Rules, DateTextFor::Display),
              QStringLiteral("**Error"));
    EXPECT_EQ(GenDateToStr(TGenDate(), DateSettings::defaultOutput(), Rules, DateTextFor::Display),
              QStringLiteral("**Error"));
}

// Every day from 1 January 9999 BC to 31 December AD 9999 decodes to parts
// that encode back to the same day, and days stay consecutive.
TEST(GenDate, DecodingIsTheExactInverseOverTheWholeRange)
{
    const CalendarSwitch calendar;
    std::optional<DateParts> previous;
    // Walks every day number in the valid range and round-trips each one through parts and back.
    // The first mismatch stops the test and prints its day, month and year.
    for (qint32 n = firstValidDayNumber(); n <= lastValidDayNumber(); ++n) {
        TGenDate date;
        date.dayNumber = n;
        date.dayUnknown = date.monthUnknown = date.yearUnknown = false;
        const std::optional<DateParts> parts = GenDateToParts(date, calendar);
        ASSERT_TRUE(parts.has_value()) << n;
        const std::optional<qint32> back = dayNumberOf(*parts, calendar);
        ASSERT_TRUE(back.has_value()) << n;
        ASSERT_EQ(*back, n) << parts->day << "." << parts->month << "." << parts->year << (parts->bc ? " BC" : "");
        // Within a month, days follow each other, but for the switch itself.
        if (previous && parts->day != 1 && n != calendar.firstGregorian) {
            ASSERT_EQ(parts->day, previous->day + 1) << n;
        }
        previous = parts;
    }
    // One day before the range gives no parts, and the first valid day decodes to 1 January 9999
    // BC.
    TGenDate before;
    before.yearUnknown = false;
    before.dayNumber = firstValidDayNumber() - 1;
    EXPECT_FALSE(GenDateToParts(before, calendar).has_value());
    EXPECT_EQ((GenDateToParts(TGenDate{.dayNumber = firstValidDayNumber()}, calendar)), (DateParts{1, 1, 9999, true}));
}

TEST(GenDate, CustomCalendarSwitchMovesTheGap)
{
    // The switch of 1582: 4 October (Julian) is followed by 15 October.
    DateRules rules;
    // The checked pair of switch dates gives a CalendarSwitch that is then put into rules; the
    // check itself parses with the default rules.
    const CalendarCheck check = checkCalendarSwitch(u"15 Oct 1582", u"4 Oct 1582", Input, Rules);
    ASSERT_TRUE(check.ok) << check.message.toStdString();
    rules.calendar = check.calendar;
    EXPECT_EQ(day(u"15 Oct 1582", rules) - day(u"4 Oct 1582", rules), 1);
    // Under the 1582 switch, 10 Oct 1582 falls in the gap. 8 Sep 1752, inside the default gap,
    // becomes an ordinary day. 1700 becomes a Gregorian common year, so 29 Feb 1700 is refused.
    EXPECT_FALSE(StrToGenDate(u"10 Oct 1582", Input, EmptyDate::Allowed, rules).ok);
    EXPECT_TRUE(StrToGenDate(u"8 Sep 1752", Input, EmptyDate::Allowed, rules).ok);
    EXPECT_EQ(StrToGenDate(u"29 Feb 1700", Input, EmptyDate::Allowed, rules).message, QStringLiteral("Day invalid"));
    // Round-trips three centuries around the moved switch, since the full-range test covers only
    // the default calendar.
    for (qint32 n = day(u"1 Jan 1500", rules); n < day(u"1 Jan 1800", rules); ++n) {
        const TGenDate date{.dayNumber = n, .dayUnknown = false, .monthUnknown = false, .yearUnknown = false};
        ASSERT_EQ(dayNumberOf(*GenDateToParts(date, rules.calendar), rules.calendar), n);
    }
    // The last Julian day is rendered in the default output format, which spells the month in
    // full.
    EXPECT_EQ(lastJulianDateText(rules.calendar, DateSettings::defaultOutput(), rules),
              QStringLiteral("4 October 1582"));
}

TEST(GenDate, CalendarSwitchPreferencesAreChecked)
{
    struct Case {
        const char16_t* greg;
        const char16_t* julian;
        const char16_t* message;
        int field;
    } cases[] = {
        {u"ABT 1752", u"2 Sep 1752", u"This date must be exact", 0},
        {u"14 Sep 1752", u"Sep 1752", u"This date must be exact", 1},
        {u"14 Sep 1752", u"14 Sep 1752", u"Last Julian date must be less than first Gregorian date", 1},
        {u"14 Oct 1752", u"2 Sep 1752", u"First Gregorian date must not be more than 20 days after last Julian date",
         0},
        {u"14 Sep 1752", u"31 Sep 1752", u"Day invalid", 1},
    };
    for (const Case& c : cases) {
        // field names the input at fault: 0 for the first Gregorian date, 1 for the last Julian
        // date. The gap may be at most 20 days, so 14 Oct following 2 Sep is refused on field 0.
        const CalendarCheck check = checkCalendarSwitch(QStringView(c.greg), QStringView(c.julian), Input, Rules);
        EXPECT_FALSE(check.ok);
        EXPECT_EQ(check.message, QString::fromUtf16(c.message));
        EXPECT_EQ(check.field, c.field) << check.message.toStdString();
    }
    // Accepting the default pair yields a CalendarSwitch equal to a default-constructed one.
    const CalendarCheck defaults = checkCalendarSwitch(u"14 Sep 1752", u"2 Sep 1752", Input, Rules);
    ASSERT_TRUE(defaults.ok);
    EXPECT_EQ(defaults.calendar, CalendarSwitch());
    EXPECT_EQ(lastJulianDateText(CalendarSwitch(), DateSettings::defaultOutput(), Rules),
              QStringLiteral("2 September 1752"));
}

TEST(GenDate, SpansWeekdaysAndToday)
{
    // Gives the first and last day a parsed date covers, or no value for a phrase.
    auto span = [](const char16_t* text) {
        return GenDateSpan(StrToGenDate(QStringView(text), Input, EmptyDate::Allowed, Rules).date, Rules.calendar);
    };
    EXPECT_EQ(span(u"Feb 1900")->last, day(u"28 Feb 1900"));
    EXPECT_EQ(span(u"Feb 1700")->last, day(u"29 Feb 1700"));
    EXPECT_EQ(span(u"1900")->first, day(u"1 Jan 1900"));
    EXPECT_EQ(span(u"1900")->last, day(u"31 Dec 1900"));
    // 1752 is a Julian leap year of 366 days less the 11 skipped days, which leaves 355.
    EXPECT_EQ(span(u"1752")->last - span(u"1752")->first + 1, 355) << "the year of the switch was short";
    // ABT leaves the span of 50 BC as the whole year, while AFT starts the span on the day after
    // the given day.
    EXPECT_EQ(span(u"ABT 50 BC")->last, day(u"31 Dec 50 BC"));
    EXPECT_EQ(span(u"AFT 4 Jul 1776")->first, day(u"4 Jul 1776") + 1);
    EXPECT_FALSE(span(u"'Easter").has_value());

    // A Thursday gives 5, so weekdays count from Sunday as 1. AFT 13 Dec 2026, a Sunday, still
    // gives 1, so the weekday ignores the one-day shift that AFT puts on the sort day.
    EXPECT_EQ(GenDateWeekday(StrToGenDate(u"14 Sep 1752", Input, EmptyDate::Allowed, Rules).date), 5);
    EXPECT_EQ(GenDateWeekday(StrToGenDate(u"AFT 13 Dec 2026", Input, EmptyDate::Allowed, Rules).date), 1);

    // TodayGenDate builds a complete, unqualified date from the given QDate, shown here in format
    // 1 as day, short month and year.
    const TGenDate today = TodayGenDate(QDate(2026, 12, 13), Rules);
    EXPECT_TRUE(today.isComplete());
    EXPECT_EQ(today.qualifier, DateQualifier::None);
    EXPECT_EQ(GenDateToStr(today, DateSettings{1, u' ', false}, Rules, DateTextFor::Display),
              QStringLiteral("13 Dec 2026"));
}

TEST(GenDate, AgeTexts)
{
    auto date = [](const char16_t* text) {
        return StrToGenDate(QStringView(text), Input, EmptyDate::Allowed, Rules).date;
    };
    struct Case {
        const char16_t *birth, *death, *when, *expected;
        bool ok;
    } cases[] = {
        {u"15 Jun 1900", u"", u"14 Jun 1901", u"11mths", true},
        {u"15 Jun 1900", u"", u"15 Jun 1901", u"1yr", true},
        {u"15 Jun 1900", u"", u"15 Jun 1900", u"0mths", true},
        {u"15 Jun 1900", u"", u"16 Jul 1900", u"1mth", true},
        {u"4 May 10 BC", u"", u"4 May 10", u"19yrs", true},
        {u"15 Jun 1900", u"", u"1 Jan 1850", u"Born 50yrs later", true},
        {u"15 Jun 1900", u"1 Jan 1950", u"1 Jan 1970", u"Died 20yrs before", true},
        {u"15 Jun 1900", u"1 Jan 1950", u"1 Jan 1940", u"39yrs", true},
        {u"15 Jun 1900", u"'lost at sea", u"1 Jan 1940", u"39yrs", true},
        {u"'unknown", u"", u"1 Jan 1940", u"Birth date invalid", false},
        {u"1900", u"", u"'someday", u"Calculation date invalid", false},
    };
    // Under one year the age is given in whole months: 15 Jun 1900 to 14 Jun 1901 is 11mths, and
    // to 16 Jul 1900 is 1mth. 4 May 10 BC to 4 May 10 is 19yrs because no year zero lies between.
    // A reckoning day before birth or after death gives a Born or Died text. A phrase death counts
    // as no death, while a phrase birth or reckoning day fails.
    for (const Case& c : cases) {
        const AgeResult age = AgeText(date(c.birth), date(c.death), date(c.when), Rules.calendar);
        EXPECT_EQ(age.ok, c.ok);
        EXPECT_EQ(age.text, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.birth).toStdString();
    }
    // Overwriting the day number with 7 gives a death date that AgeText refuses.
    TGenDate badDeath = date(u"1950");
    badDeath.dayNumber = 7;
    EXPECT_EQ(AgeText(date(u"1900"), badDeath, date(u"1990"), Rules.calendar).text,
              QStringLiteral("Death date invalid"));
}

TEST(GenDate, FormatPatterns)
{
    // Patterns spell the parts as DD, MM or MMMM, YYYY, and WWWW for the weekday, joined by the
    // separator; format 12 has only the year.
    EXPECT_EQ(FormatPatternText(8, u'/'), QStringLiteral("WWWW/DD/MMMM/YYYY"));
    EXPECT_EQ(FormatPatternText(12, u'/'), QStringLiteral("YYYY"));
    const auto slash = MatchFormatPattern(u"DD/MM/YYYY");
    ASSERT_TRUE(slash.has_value());
    EXPECT_EQ(slash->format, 0);
    EXPECT_EQ(slash->separator, u'/');
    // Matching needs one separator used throughout and upper-case letters. A pattern with no
    // separator reports '?' as its separator.
    EXPECT_FALSE(MatchFormatPattern(u"DD/MM-YYYY").has_value());
    EXPECT_FALSE(MatchFormatPattern(u"dd/mm/yyyy").has_value());
    EXPECT_EQ(MatchFormatPattern(u"YYYY")->format, 12);
    EXPECT_EQ(MatchFormatPattern(u"YYYY")->separator, u'?');
    EXPECT_EQ(MatchFormatPattern(u"MMM.YYYY")->format, 10);
    // The pattern of every output format matches back to that format, so no two formats share a
    // pattern with the same separator.
    for (int f = 0; f < OutputFormatCount; ++f)
        EXPECT_EQ(MatchFormatPattern(FormatPatternText(f, u'-'))->format, f);
}

}  // namespace
