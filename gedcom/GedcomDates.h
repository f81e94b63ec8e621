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
DateParse ParseGedcomDate(QStringView value, const DateRules& rules);

}  // namespace tw
