/*
 * Checks conversion between the Julian and Gregorian calendars with the date's weekday. It also
 * checks that a conversion leaves the caller's DateConfig calendar switch untouched, whether it
 * succeeds or fails.
 */
#include "utilities/DateConverter.h"

#include "TestSupport.h"

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

TEST(DateConverter, ConvertsBetweenTheCalendarsWithTheWeekday)
{
    // The calendars differ by 11 days in 1752, so 2 Sep Julian is 13 Sep Gregorian. By 1900 they
    // differ by 13 days, and 1900 is a leap year only in the Julian calendar, so Julian 29 Feb is
    // 13 Mar. A date without a day converts unchanged with an empty weekday.
    struct Case {
        const char16_t* text;
        CalendarKind from;
        const char16_t* converted;
        const char16_t* weekday;
    } cases[] = {
        {u"2 Sep 1752", CalendarKind::Julian, u"13 Sep 1752", u"Wednesday"},
        {u"14 Sep 1752", CalendarKind::Gregorian, u"3 Sep 1752", u"Thursday"},
        // A day the program's own switch leaves out still converts: the
        // calendar is forced for the conversion.
        {u"10 Sep 1752", CalendarKind::Gregorian, u"30 Aug 1752", u"Sunday"},
        {u"29 Feb 1900", CalendarKind::Julian, u"13 Mar 1900", u"Tuesday"},
        {u"Sep 1752", CalendarKind::Julian, u"Sep 1752", u""},
    };
    for (const Case& c : cases) {
        const DateConversion d = convertDate(c.text, c.from, DateConfig());
        // ASSERT ends the case at a failed conversion and reports the message, since the text
        // checks would then compare nothing useful.
        ASSERT_TRUE(d.ok) << QString::fromUtf16(c.text).toStdString() << ": " << d.message.toStdString();
        EXPECT_EQ(d.text, QString::fromUtf16(c.converted)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(d.weekday, QString::fromUtf16(c.weekday)) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(DateConverter, RefusalsLeaveTheCallersCalendarSwitchAsItWas)
{
    // An unusual switch of the caller's own: it must be the same afterwards,
    // whichever way a conversion ends, and still rule ordinary dates.
    DateConfig config;
    config.rules.calendar = {5000000, 4999990};
    const DateConfig before = config;
    // Gives the day number of 10 Sep 1752 under the config's own rules, which would change if the
    // switch in config were changed.
    const auto gapDate = [&config] {
        return StrToGenDate(u"10 Sep 1752", config.input, EmptyDate::Refused, config.rules).date.dayNumber;
    };
    const qint32 ordinary = gapDate();

    const DateConversion phrase = convertDate(u"'someday", CalendarKind::Julian, config);
    EXPECT_FALSE(phrase.ok);
    EXPECT_EQ(phrase.message, u"Must be a valid date"_s);
    const DateConversion bad = convertDate(u"31 Feb 1900", CalendarKind::Gregorian, config);
    EXPECT_FALSE(bad.ok);
    // A bad date fails with the parser's message under default rules, not with wording of the
    // conversion's own.
    EXPECT_EQ(bad.message, StrToGenDate(u"31 Feb 1900", config.input, EmptyDate::Refused, DateRules()).message);
    EXPECT_FALSE(convertDate(u"", CalendarKind::Julian, config).ok) << "a date is required";
    EXPECT_TRUE(convertDate(u"2 Sep 1752", CalendarKind::Julian, config).ok);

    // Both the stored switch and the result of parsing with it are checked after every kind of
    // ending.
    EXPECT_EQ(config.rules.calendar, before.rules.calendar);
    EXPECT_EQ(gapDate(), ordinary);
}

}  // namespace
