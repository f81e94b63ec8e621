#pragma once

#include "core/GenDate.h"

#include <QString>

namespace tw {

// A GEDCOM date value in the program's own date syntax (day, month name,
// year with blanks; unknown parts as question marks): "(text)" becomes the
// phrase 'text; a leading qualifier word (the program's own, as set) is
// kept; "B.C." becomes " BC"; a dual year 1750/51 keeps 1750; a year alone
// or a month and year get "?? ???" or "??" for what is missing.
QString gedcomDateText(QStringView value, const DateNames& names);

// Reads a GEDCOM date: month names as GEDCOM writes them (JAN ... DEC),
// the qualifier words of the program's settings, day-month-year order.
//
// A calendar escape before the date ("@#DJULIAN@ 1 MAR 1800") names the
// calendar it is written in. A complete Julian or Gregorian date becomes
// the day it names, which the program then shows in its own calendar
// (Julian before the switch, Gregorian after it). A year or a month alone
// covers different days in the two calendars, so it is kept as written. A
// calendar the program cannot compute (Hebrew, French republican, ...)
// keeps the whole value as a date phrase. `calendarNote`, when given,
// receives a line for the log whenever an escape changed the date or kept
// it as text.
DateParse ParseGedcomDate(QStringView value, const DateRules& rules, QString* calendarNote = nullptr);

}  // namespace tw
