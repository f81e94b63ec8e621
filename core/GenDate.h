#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tw {

// Qualifier of a date, as stored (8 bits).
enum class DateQualifier : quint8 {
    About = 0,
    After = 1,
    Before = 2,
    Estimated = 3,
    None = 4
};

// One genealogical date: exact, partial, qualified, BC, or a free-text
// phrase. A fixed-size value: copying it never allocates.
struct TGenDate {
    static constexpr int PhraseCapacity = 60;
    static constexpr qint32 PhraseDayNumber = 2147483647;

    qint32 dayNumber = 0;  // Julian Day Number + 2661577, qualifier shift included
    quint8 phraseLength = 0;
    std::array<char16_t, PhraseCapacity> phrase{};
    DateQualifier qualifier = DateQualifier::None;
    bool dayUnknown = true;
    bool monthUnknown = true;
    bool yearUnknown = true;

    bool isPhrase() const { return phraseLength > 0; }
    // The value ClearGenDate makes: nothing known, no phrase.
    bool isEmpty() const { return !isPhrase() && dayUnknown && monthUnknown && yearUnknown; }
    bool isComplete() const { return !isPhrase() && !dayUnknown && !monthUnknown && !yearUnknown; }
    QStringView phraseText() const { return QStringView(phrase.data(), phraseLength); }
    // Cut to 60 UTF-16 units, never inside a surrogate pair.
    void setPhrase(QStringView text);

    bool operator==(const TGenDate& other) const;
};

// Input or output settings: format index, separator, leading zeros.
struct DateSettings {
    int format = 1;
    QChar separator = u' ';
    bool leadingZeros = false;

    static DateSettings defaultInput() { return {1, u' ', false}; }
    static DateSettings defaultOutput() { return {6, u' ', false}; }
    bool operator==(const DateSettings&) const = default;
};

inline constexpr int InputFormatCount = 6;    // 0 .. 5
inline constexpr int OutputFormatCount = 13;  // 0 .. 12

// Month, weekday and qualifier words (English by default).
struct DateNames {
    static constexpr std::array<int, 12> MonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::array<QString, 12> months;     // January .. December
    std::array<QString, 7> days;        // [0] Sunday .. [6] Saturday
    std::array<QString, 4> qualifiers;  // ABT, AFT, BEF, EST

    DateNames();
    bool operator==(const DateNames&) const = default;
};

// Where the Julian calendar ends: the first Gregorian day number, and the
// number the Gregorian formula gives for the last Julian day as written.
struct CalendarSwitch {
    qint32 firstGregorian = 5022799;  // 14 September 1752
    qint32 lastJulian = 5022787;      // 2 September 1752 as written
    bool operator==(const CalendarSwitch&) const = default;
};

// What every date routine reads besides the format: names and calendar.
struct DateRules {
    DateNames names;
    CalendarSwitch calendar;
};

// Everything the program's dates follow, as the preferences set it.
struct DateConfig {
    DateSettings input = DateSettings::defaultInput();
    DateSettings output = DateSettings::defaultOutput();
    DateRules rules;
};

struct DateParts {
    int day = 1;
    int month = 1;
    int year = 1;
    bool bc = false;
    bool operator==(const DateParts&) const = default;
};

struct DateParse {
    bool ok = false;
    TGenDate date;
    QString message;  // empty on success
};

struct DaySpan {
    qint32 first = 0;
    qint32 last = 0;
};

struct AgeResult {
    bool ok = false;
    QString text;
};

// The range of day numbers a date can decode to: 1 January 9999 BC to
// 31 December AD 9999.
qint32 firstValidDayNumber();
qint32 lastValidDayNumber();

// The day number of a date in the calendar that applies to it; false (and
// no number) when the day does not exist in its month or falls in the
// switch gap. Year 1..9999, month 1..12, day 1..31.
std::optional<qint32> dayNumberOf(const DateParts& parts, const CalendarSwitch& calendar);

// Whether an empty text reads as no date or fails with "Date entry required".
enum class EmptyDate {
    Allowed,
    Refused
};
// A phrase written for editing keeps its leading quote, so that it reads
// back as a phrase.
enum class DateTextFor {
    Display,
    Editing
};

DateParse StrToGenDate(QStringView text, const DateSettings& input, EmptyDate empty, const DateRules& rules);
QString GenDateToStr(const TGenDate& date, const DateSettings& output, const DateRules& rules, DateTextFor purpose,
                     int phraseLimit = TGenDate::PhraseCapacity);
std::optional<DateParts> GenDateToParts(const TGenDate& date, const CalendarSwitch& calendar);
int GenDateWeekday(const TGenDate& date);  // 1 Sunday .. 7 Saturday
std::optional<DaySpan> GenDateSpan(const TGenDate& date, const CalendarSwitch& calendar);
AgeResult AgeText(const TGenDate& birth, const TGenDate& death, const TGenDate& when, const CalendarSwitch& calendar);
TGenDate TodayGenDate(QDate today, const DateRules& rules);
void ClearGenDate(TGenDate& date);

QString FormatPatternText(int format, QChar separator);
struct FormatPatternMatch {
    int format = 0;
    QChar separator;
};
std::optional<FormatPatternMatch> MatchFormatPattern(QStringView text);

// Checks of the calendar switch the preferences accept, typed as dates in
// the input format and read with the Gregorian formula. `field` tells
// which entry is wrong: 0 the first Gregorian date, 1 the last Julian date.
struct CalendarCheck {
    bool ok = false;
    CalendarSwitch calendar;
    QString message;
    int field = 0;
};
CalendarCheck checkCalendarSwitch(QStringView firstGregorianText, QStringView lastJulianText, const DateSettings& input,
                                  const DateRules& rules);
// The last Julian date as the preferences show it: `lastJulian` formatted
// as a Gregorian day number.
QString lastJulianDateText(const CalendarSwitch& calendar, const DateSettings& settings, const DateRules& rules);

}  // namespace tw
