/*
 * Converts a date typed in one calendar to the other. The text is parsed with the calendar switch
 * forced to the source calendar, then written out with the switch forced to the target, all on a
 * copy of the caller's date rules.
 */
#include "utilities/DateConverter.h"

#include <limits>

namespace tw {

CalendarSwitch forcedCalendar(CalendarKind calendar)
{
    // A switch beyond every date keeps the Julian calendar; one before every
    // date gives the Gregorian calendar throughout.
    constexpr qint32 never = std::numeric_limits<qint32>::max();
    constexpr qint32 always = -std::numeric_limits<qint32>::max();
    const qint32 value = calendar == CalendarKind::Julian ? never : always;
    return {value, value};
}

DateConversion convertDate(QStringView text, CalendarKind from, const DateConfig& dates)
{
    DateRules rules = dates.rules;
    rules.calendar = forcedCalendar(from);
    const DateParse parsed = StrToGenDate(text, dates.input, EmptyDate::Refused, rules);
    if (!parsed.ok)
        return {false, {}, {}, parsed.message};
    if (parsed.date.isPhrase())
        return {false, {}, {}, QStringLiteral("Must be a valid date")};
    // The switch changes only after parsing, so the same parsed date is written out as the target
    // calendar counts it.
    rules.calendar = forcedCalendar(from == CalendarKind::Julian ? CalendarKind::Gregorian : CalendarKind::Julian);
    DateConversion result;
    result.ok = true;
    result.text = GenDateToStr(parsed.date, dates.input, rules, DateTextFor::Display);
    const int weekday = GenDateWeekday(parsed.date);
    // A weekday of 1 picks days[0]. Zero or less leaves the weekday empty, and so does an unknown
    // day or month.
    if (weekday > 0 && !parsed.date.dayUnknown && !parsed.date.monthUnknown)
        result.weekday = rules.names.days[std::size_t(weekday - 1)];
    return result;
}

}  // namespace tw
