/*
 * Turns GEDCOM date values into the program's dates. gedcomDateText rewrites a value in the
 * program's input syntax. ParseGedcomDate feeds that text to StrToGenDate with English month and
 * day names, after sorting out any @#D...@ calendar escape. Julian or Gregorian dates are read in
 * that one calendar and compared with a reading under the program's switch rules; any other
 * calendar keeps the value as a phrase. Lines for the log come back through calendarNote.
 */
#include "gedcom/GedcomDates.h"

#include <QRegularExpression>

#include <limits>

namespace tw {

namespace {

// Where a value holds a phrase in parentheses, the phrase is the date.
bool hasParenthesisedPhrase(const QString& v)
{
    const qsizetype open = v.indexOf(u'(');
    return open >= 0 && v.indexOf(u')', open + 1) > open;
}

// The rules with every date read in one calendar, whatever the switch.
DateRules inOneCalendar(DateRules rules, bool julian)
{
    // Example: for Julian, firstGregorian is the largest qint32, so every date reads as Julian;
    // for Gregorian it is the smallest, so every date reads as Gregorian.
    rules.calendar.firstGregorian = julian ? std::numeric_limits<qint32>::max() : std::numeric_limits<qint32>::min();
    rules.calendar.lastJulian = std::numeric_limits<qint32>::max();
    return rules;
}

DateParse readText(const QString& value, const DateRules& gedcom)
{
    return StrToGenDate(gedcomDateText(value, gedcom.names), DateSettings::defaultInput(), EmptyDate::Allowed, gedcom);
}

// The date as GEDCOM would write it, for the log: "ABT 13 MAR 1800".
QString gedcomStyle(const TGenDate& date, const DateRules& rules)
{
    static const char16_t* const months[] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                             u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
    const std::optional<DateParts> parts = GenDateToParts(date, rules.calendar);
    if (!parts)
        return {};
    QString text;
    // The qualifier names are indexed by the qualifier's enum value.
    if (date.qualifier != DateQualifier::None)
        text = rules.names.qualifiers[size_t(date.qualifier)] + u' ';
    text +=
        QStringLiteral("%1 %2 %3").arg(parts->day).arg(QString::fromUtf16(months[parts->month - 1])).arg(parts->year);
    if (parts->bc)
        text += QStringLiteral(" B.C.");
    return text;
}

}  // namespace

QString gedcomDateText(QStringView value, const DateNames& names)
{
    const QString v = value.toString();
    const qsizetype open = v.indexOf(u'(');
    if (open >= 0) {
        const qsizetype close = v.indexOf(u')', open + 1);
        if (close > open)
            return u'\'' + v.mid(open + 1, close - open - 1);
    }
    QString text = v.trimmed();
    QString qualifier;
    for (const QString& word : names.qualifiers)
        if (!word.isEmpty() && text.startsWith(word, Qt::CaseInsensitive)) {
            qualifier = word;
            text = text.mid(word.size()).trimmed();
            break;
        }
    text = text.left(60);
    bool bc = false;
    if (const qsizetype at = text.indexOf(QStringLiteral("B.C."), 0, Qt::CaseInsensitive); at >= 0) {
        text = text.left(at);
        bc = true;
    }
    text = text.trimmed();
    // A dual year (1750/51) keeps its first year.
    static const QRegularExpression dual(QStringLiteral("/\\s*\\d"));
    // Example: "11 FEB 1750/51" matches at "/5" and becomes "11 FEB 1750".
    if (const QRegularExpressionMatch m = dual.match(text); m.hasMatch())
        text = text.left(m.capturedStart()).trimmed();
    const qsizetype blanks = text.count(u' ');
    const QString missing = blanks == 0 ? QStringLiteral("?? ??? ") : blanks == 1 ? QStringLiteral("?? ") : QString();
    QString result = qualifier.isEmpty() ? QString() : qualifier + u' ';
    result += missing + text;
    if (bc)
        result += QStringLiteral(" BC");
    return result;
}

DateParse ParseGedcomDate(QStringView value, const DateRules& rules, QString* calendarNote)
{
    DateRules gedcom = rules;
    const DateNames english;
    gedcom.names.months = english.months;
    gedcom.names.days = english.days;
    const QString text = value.toString();

    static const QRegularExpression escape(QStringLiteral("@#D([^@]*)@"));
    QStringList calendars;
    for (QRegularExpressionMatchIterator it = escape.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1).trimmed().toUpper();
        if (!calendars.contains(name))
            calendars << name;
    }
    // Without an escape, or with a phrase in parentheses, no calendar handling is done.
    if (calendars.isEmpty() || hasParenthesisedPhrase(text))
        return readText(text, gedcom);

    auto note = [calendarNote](const QString& line) {
        if (calendarNote)
            *calendarNote = line;
    };
    // Two different calendar names leave calendar empty, which falls through to the text-keeping
    // branch below.
    const QString calendar = calendars.size() == 1 ? calendars.first() : QString();
    if (calendar == u"JULIAN" || calendar == u"GREGORIAN") {
        const bool julian = calendar == u"JULIAN";
        const QString written = QString(text).remove(escape).simplified();
        DateParse named = readText(written, inOneCalendar(gedcom, julian));
        // A failed, phrase or empty reading needs no calendar note.
        if (!named.ok || named.date.isPhrase() || named.date.isEmpty())
            return named;
        const QString calendarName = julian ? QStringLiteral("Julian") : QStringLiteral("Gregorian");
        const DateParse asWritten = readText(written, gedcom);
        // For incomplete dates the switch-rule reading is preferred when it parses, with a note
        // only when it lands on a different day number.
        if (!named.date.isComplete()) {
            if (asWritten.ok && asWritten.date.dayNumber != named.date.dayNumber)
                note(QStringLiteral("%1 date %2 kept as written: a year or a month alone has no exact "
                                    "equivalent in the program's calendar")
                         .arg(calendarName, written));
            return asWritten.ok ? asWritten : named;
        }
        // A Julian date at the very end of the range names a day past it.
        if (!GenDateToParts(named.date, rules.calendar))
            return {false, {}, QStringLiteral("Year invalid")};
        // A note is written when the switch-rule reading fails or names another day, that is, when
        // the escape changed the stored day.
        if (!asWritten.ok || asWritten.date.dayNumber != named.date.dayNumber)
            note(QStringLiteral("%1 date %2 stored as %3, the same day in the program's calendar")
                     .arg(calendarName, written, gedcomStyle(named.date, gedcom)));
        return named;
    }
    // A calendar the program cannot compute: nothing of the value is lost.
    DateParse kept;
    kept.ok = true;
    ClearGenDate(kept.date);
    // The trimmed value, escapes included, is cut to PhraseCapacity.
    kept.date.setPhrase(QStringView(text).trimmed().left(TGenDate::PhraseCapacity));
    kept.date.dayNumber = TGenDate::PhraseDayNumber;
    note(QStringLiteral("Date in the calendar %1 kept as text: %2")
             .arg(calendars.join(QStringLiteral(", ")), text.trimmed()));
    return kept;
}

}  // namespace tw
