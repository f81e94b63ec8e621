#pragma once

#include "core/GenDate.h"

#include <QString>

namespace tw {

enum class CalendarKind {
    Julian,
    Gregorian
};

// A date read in one calendar and written in the other, with its weekday
// when the day and month are known; or the message for the error box.
struct DateConversion {
    bool ok = false;
    QString text;
    QString weekday;
    QString message;
};

// Reads `text` (input settings, required) as a date of the calendar `from`
// and writes it in the other one. The calendar is forced through a copy of
// the rules, so the settings the caller holds never change, on any path.
DateConversion convertDate(QStringView text, CalendarKind from, const DateConfig& dates);

// The switch values that make every date one of `calendar`.
CalendarSwitch forcedCalendar(CalendarKind calendar);

}  // namespace tw
