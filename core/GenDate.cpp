/*
 * Parses and formats genealogical dates held as one day number plus a phrase, a qualifier and
 * flags for unknown parts. A written date is read in the Julian calendar before a configurable
 * switch and in the Gregorian one from it on. countsOf turns written parts into both calendars'
 * counts, calendarOf picks one by comparing the Gregorian count with the switch, and
 * partsFromCount inverts that for output. StrToGenDate and dayNumberOf produce day numbers that
 * GenDateToParts decodes for GenDateToStr, GenDateSpan and AgeText. checkCalendarSwitch parses
 * both switch dates in an all-Gregorian calendar, so both stored bounds are Gregorian counts of
 * the texts as written.
 */
#include "core/GenDate.h"

#include <algorithm>
#include <limits>
#include <string>

namespace tw {

namespace {

// ---- messages --------------------------------------------------------------

enum class Msg {
    Required,
    PhraseEmpty,
    Invalid,
    NothingBetween,
    FormatInvalid,
    YearMissing,
    YearInvalid,
    MonthInvalid,
    DayInvalid,
    InGap,
    Error
};

// The texts the user sees, as static data: a failed parse allocates nothing.
QString message(Msg m)
{
    // Entries follow the Msg order, because message() indexes them by int(m); fromRawData wraps
    // this static storage without copying, and the storage lasts for the whole program.
    static constexpr const char16_t* texts[] = {
        u"Date entry required",
        u"Date phrase empty",
        u"Invalid date",
        u"Nothing between separators",
        u"Date format invalid",
        u"Year missing",
        u"Year invalid",
        u"Month invalid",
        u"Day invalid",
        u"Date does not exist. It is between the Julian/Gregorian calendar change",
        u"**Error",
    };
    const char16_t* text = texts[int(m)];
    return QString::fromRawData(reinterpret_cast<const QChar*>(text),
                                qsizetype(std::char_traits<char16_t>::length(text)));
}

// ---- calendar arithmetic -----------------------------------------------------

// The two counts of a written date: J in the Julian calendar, G in the
// Gregorian one. c stays positive for every year of either era.
struct Counts {
    qint32 julian;
    qint32 gregorian;
};

Counts countsOf(const DateParts& p)
{
    // The year starts in March: a runs from 0 for March to 11 for February, and January and
    // February (b = 1) belong to the previous count year c. BC years map below 12000 with no year
    // 0, so March of 1 BC gives c = 12000 and March of 1 AD gives c = 12001.
    const int a = (p.month + 9) % 12;
    const int b = p.month <= 2 ? 1 : 0;
    const int c = p.bc ? 12001 - b - p.year : p.year - b + 12000;
    // Worked example, 1 Jan 2000: a = 10, b = 1, c = 13999, so j = 5113134 + 365 + 1 - 365 =
    // 5113135 and g = 5113135 + 34 - 139 + 92 = 5113122; the difference of 13 is the Julian lag in
    // that year.
    const qint32 j = (1461 * c) / 4 + (153 * a + 297) / 5 + p.day - 365;
    const qint32 g = j + c / 400 - c / 100 + 92;
    return {j, g};
}

// The calendar a written date is read in: Julian before the switch.
enum class Calendar {
    Julian,
    Gregorian
};

// The Gregorian count of the written date decides: at or after firstGregorian the text is read as
// Gregorian.
Calendar calendarOf(const Counts& counts, qint32 firstGregorian)
{
    return counts.gregorian < firstGregorian ? Calendar::Julian : Calendar::Gregorian;
}

bool isLeapYear(int year, bool bc, Calendar calendar)
{
    // With no year 0, 1 BC, 5 BC and 9 BC are Julian leap years; the Gregorian rule shifts BC
    // years the same way before testing.
    if (calendar == Calendar::Julian)
        return bc ? (year - 1) % 4 == 0 : year % 4 == 0;
    const int y = bc ? year - 1 : year;
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int monthLength(const DateParts& p, Calendar calendar)
{
    // MonthDays gives the common-year length and February gains a day in a leap year of the chosen
    // calendar, so 29 Feb 1700 passes when read Julian and fails when read Gregorian.
    return DateNames::MonthDays[size_t(p.month - 1)] + (p.month == 2 && isLeapYear(p.year, p.bc, calendar) ? 1 : 0);
}

// The written date whose count (J or G) is n. The counts from 1 March of
// "year" c = 0 are undone with the usual integer inversion.
DateParts partsFromCount(qint32 n, Calendar calendar)
{
    int c, e;
    if (calendar == Calendar::Julian) {
        // 1461 is the number of days in four Julian years, 146097 in four hundred Gregorian years
        // and 153 in the five months March to July; these divisions undo countsOf. Example: Julian
        // n = 5113135 gives k = 5113440, c = 13999, e = 306, a = 10, hence day 1, month 1 and year
        // 13999 + 1 - 12000 = 2000.
        const int k = n + 305;
        c = (4 * k + 3) / 1461;
        e = k - (1461 * c) / 4;
    } else {
        const qint64 k = qint64(n) + 213;
        const qint64 q = (4 * k + 3) / 146097;
        const qint64 r = k - (146097 * q) / 4;
        const qint64 y = (4 * r + 3) / 1461;
        e = int(r - (1461 * y) / 4);
        c = int(100 * q + y);
    }
    const int a = (5 * e + 2) / 153;
    DateParts parts;
    parts.day = e - (153 * a + 2) / 5 + 1;
    parts.month = a < 10 ? a + 3 : a - 9;
    const int b = parts.month <= 2 ? 1 : 0;
    const int astronomical = c + b - 12000;  // 0 = 1 BC
    parts.bc = astronomical < 1;
    // An astronomical year of -1 gives 2 BC, so year = 1 - astronomical.
    parts.year = parts.bc ? 1 - astronomical : astronomical;
    return parts;
}

const CalendarSwitch& allGregorian()
{
    // With both bounds at the smallest qint32, no Gregorian count lies below firstGregorian, so
    // every date is read Gregorian and the gap test never applies.
    static const CalendarSwitch calendar{std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::min()};
    return calendar;
}

qint32 shiftOf(DateQualifier q)
{
    // After stores the day number one higher and Before one lower; GenDateToParts and
    // GenDateWeekday subtract the same shift when decoding.
    return q == DateQualifier::After ? 1 : q == DateQualifier::Before ? -1 : 0;
}

// ---- text helpers ------------------------------------------------------------

bool isBlankOrControl(QChar c)
{
    // Code points up to the space (C0 controls) and 0x7F to 0x9F (DEL and C1 controls) count as
    // blank.
    return c.unicode() <= 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f);
}

QStringView trimmed(QStringView s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && isBlankOrControl(s[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

bool onlyQuestionMarks(QStringView s)
{
    // An empty part is not treated as unknown; it falls through to number parsing and fails there.
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c == u'?'; });
}

// A whole number: leading blanks, an optional sign, digits, nothing after.
std::optional<int> wholeNumber(QStringView s)
{
    // Only spaces are skipped, and only before the sign; a trailing space or any other character
    // makes the whole text fail.
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    // At most nine digits after the sign keeps the value within int: 999999999 fits, and a tenth
    // digit is refused instead of being accumulated.
    if (i == s.size() || s.size() - i > 9)
        return std::nullopt;
    int value = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

int monthFromName(QStringView part, const DateNames& names)
{
    // Only the first three letters count, compared case-insensitively, so "mar" and "MARCH" both
    // give 3. The first matching name wins, and a part shorter than three letters never matches.
    const QStringView head = part.left(3);
    for (int m = 0; m < 12; ++m)
        if (head.compare(QStringView(names.months[size_t(m)]).left(3), Qt::CaseInsensitive) == 0)
            return m + 1;
    return -1;
}

// A small text buffer on the stack: formatting allocates only the result.
class TextBuffer {
public:
    void append(QChar c)
    {
        // Characters past Capacity are dropped silently; toString clips again to the caller's
        // limit.
        if (m_length < Capacity)
            m_data[m_length++] = c.unicode();
    }
    void append(QStringView s)
    {
        for (QChar c : s)
            append(c);
    }
    enum class Digits {
        AsNeeded,
        AtLeastTwo  // a leading zero below 10
    };
    void appendNumber(int value, Digits digitCount)
    {
        char16_t digits[12];
        int n = 0;
        // The do/while writes one digit even for zero. Digits come out lowest first and are
        // appended in reverse; AtLeastTwo adds one leading zero, so 5 becomes 05 and 12 stays 12.
        do {
            digits[n++] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value > 0);
        if (digitCount == Digits::AtLeastTwo && n < 2)
            digits[n++] = u'0';
        while (n > 0)
            append(QChar(digits[--n]));
    }
    QString toString(int limit) const
    {
        return QString(reinterpret_cast<const QChar*>(m_data), std::min(m_length, limit));
    }

private:
    static constexpr int Capacity = 200;
    char16_t m_data[Capacity];
    int m_length = 0;
};

DateParse failure(QString message)
{
    DateParse result;
    result.message = std::move(message);
    return result;
}

}  // namespace

// ---- TGenDate ----------------------------------------------------------------

void TGenDate::setPhrase(QStringView text)
{
    // The phrase is cut to PhraseCapacity code units; a high surrogate whose pair would fall past
    // the cut is dropped too, and the rest of the array is zero-filled.
    qsizetype n = std::min<qsizetype>(text.size(), PhraseCapacity);
    if (n > 0 && n < text.size() && text[n - 1].isHighSurrogate())
        --n;
    std::copy_n(text.utf16(), n, phrase.begin());
    std::fill(phrase.begin() + n, phrase.end(), u'\0');
    phraseLength = quint8(n);
}

bool TGenDate::operator==(const TGenDate& other) const
{
    // Equality covers the day number, the phrase text, the qualifier and the three unknown flags.
    return dayNumber == other.dayNumber && phraseText() == other.phraseText() && qualifier == other.qualifier &&
           dayUnknown == other.dayUnknown && monthUnknown == other.monthUnknown && yearUnknown == other.yearUnknown;
}

// These are English defaults. Qualifier index q is parsed as DateQualifier(q), so this list must
// follow that enum's order.
DateNames::DateNames()
    : months{QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
             QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
             QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
             QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")}
    , days{QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
           QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday")}
    , qualifiers{QStringLiteral("ABT"), QStringLiteral("AFT"), QStringLiteral("BEF"), QStringLiteral("EST")}
{}

qint32 firstValidDayNumber()
{
    // The valid range runs from 1 Jan 9999 BC as a Julian count to 31 Dec 9999 AD as a Gregorian
    // count; GenDateToParts refuses anything outside it.
    return countsOf({.day = 1, .month = 1, .year = 9999, .bc = true}).julian;
}
qint32 lastValidDayNumber()
{
    return countsOf({.day = 31, .month = 12, .year = 9999, .bc = false}).gregorian;
}

std::optional<qint32> dayNumberOf(const DateParts& p, const CalendarSwitch& calendar)
{
    if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1)
        return std::nullopt;
    const Counts counts = countsOf(p);
    const Calendar written = calendarOf(counts, calendar.firstGregorian);
    const bool julian = written == Calendar::Julian;
    // A date read as Julian whose Gregorian count lies after lastJulian falls between the switch
    // dates. With 4 Oct and 15 Oct 1582 as the switch, 10 Oct 1582 is read Julian (it is before 15
    // Oct) but lies after 4 Oct, so it gets no number.
    if (p.day > monthLength(p, written) || (julian && counts.gregorian > calendar.lastJulian))
        return std::nullopt;
    return julian ? counts.julian : counts.gregorian;
}

// ---- parsing -----------------------------------------------------------------

DateParse StrToGenDate(QStringView text, const DateSettings& input, EmptyDate empty, const DateRules& rules)
{
    text = trimmed(text);
    // An empty text after trimming is an error only under EmptyDate::Refused; otherwise the parse
    // is ok with a default date.
    if (text.isEmpty()) {
        if (empty == EmptyDate::Refused)
            return failure(message(Msg::Required));
        DateParse none;
        none.ok = true;
        return none;
    }

    DateParse result;
    TGenDate& date = result.date;
    // A leading apostrophe marks a free-text phrase: the rest is stored unchanged with the phrase
    // day number, and no qualifier or date parts are parsed.
    if (text[0] == u'\'') {
        const QStringView phrase = text.sliced(1);
        if (phrase.isEmpty())
            return failure(message(Msg::PhraseEmpty));
        date.setPhrase(phrase);
        date.dayNumber = TGenDate::PhraseDayNumber;
        result.ok = true;
        return result;
    }

    // A qualifier is a plain prefix with no word boundary, so with ABT both "ABT1900" and "abt
    // 1900" leave "1900"; only the first matching word is taken.
    for (int q = 0; q < 4; ++q) {
        const QString& word = rules.names.qualifiers[size_t(q)];
        // An empty word would match every text.
        if (!word.isEmpty() && text.startsWith(word, Qt::CaseInsensitive)) {
            date.qualifier = DateQualifier(q);
            text = trimmed(text.sliced(word.size()));
            break;
        }
    }

    bool bc = false;
    struct Era {
        const char16_t* suffix;
        bool bc;
    };
    // The suffix must be shorter than the text, so a bare "BC" is not stripped and later fails as
    // a number; no blank is needed before it, so "44BC" works.
    for (const Era& era : {Era{u"BC", true}, Era{u"B.C.", true}, Era{u"AD", false}, Era{u"A.D.", false}}) {
        const QStringView suffix(era.suffix);
        if (text.size() > suffix.size() && text.endsWith(suffix, Qt::CaseInsensitive)) {
            bc = era.bc;
            text = trimmed(text.chopped(suffix.size()));
            break;
        }
    }
    // Reached when the text held only a qualifier, as in "ABT".
    if (text.isEmpty())
        return failure(message(Msg::Invalid));

    const QChar sep = input.separator;
    std::array<qsizetype, 3> at{};
    int separators = 0;
    // Only the first three separator positions are stored, but counting continues so that three or
    // more separators are refused.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != sep)
            continue;
        if (separators < 3)
            at[size_t(separators)] = i;
        ++separators;
    }
    if (separators >= 3)
        return failure(QStringLiteral("Too many \"") + sep + QStringLiteral("\" separators"));
    // A leading separator, two adjacent ones or a trailing second separator leave an empty part. A
    // single trailing separator ("12/") is not caught here; its empty part fails number parsing
    // instead.
    if (text[0] == sep || (separators == 2 && (at[1] == at[0] + 1 || at[1] == text.size() - 1)))
        return failure(message(Msg::NothingBetween));

    std::array<QStringView, 3> parts;
    int count = 0;
    qsizetype start = 0;
    for (int s = 0; s < separators; ++s) {
        parts[size_t(count++)] = text.sliced(start, at[size_t(s)] - start);
        start = at[size_t(s)] + 1;
    }
    parts[size_t(count++)] = text.sliced(start);

    if (input.format < 0 || input.format >= InputFormatCount)
        return failure(message(Msg::FormatInvalid));
    // Formats 1, 3 and 5 read the month by name; formats 4 and 5 put the year first.
    const bool monthByName = input.format == 1 || input.format == 3 || input.format == 5;
    QStringView dayPart, monthPart, yearPart;
    bool hasDay = false, hasMonth = false;
    if (count == 1) {
        yearPart = parts[0];
    } else if (count == 2) {
        // Two parts are month and year, in that order unless the format is year-first: format 4
        // reads "1900/3" as year 1900, month 3.
        const bool yearFirst = input.format >= 4;
        yearPart = parts[yearFirst ? 0 : 1];
        monthPart = parts[yearFirst ? 1 : 0];
        hasMonth = true;
    } else {
        // Each row gives the part positions of day, month and year. Example, format 2 with
        // "12/25/1900": the day is part 1 ("25"), the month part 0 ("12"), the year part 2.
        static constexpr int order[InputFormatCount][3] = {{0, 1, 2}, {0, 1, 2}, {1, 0, 2}, {1, 0, 2},
                                                           {2, 1, 0}, {2, 1, 0}};  // day, month, year indexes
        dayPart = parts[size_t(order[input.format][0])];
        monthPart = parts[size_t(order[input.format][1])];
        yearPart = parts[size_t(order[input.format][2])];
        hasDay = hasMonth = true;
    }

    int day = 1, month = 1;
    if (hasDay && !onlyQuestionMarks(dayPart)) {
        const std::optional<int> d = wholeNumber(dayPart);
        if (!d)
            return failure(message(Msg::Invalid));
        day = *d;
        date.dayUnknown = false;
    }
    if (hasMonth && !onlyQuestionMarks(monthPart)) {
        if (monthByName) {
            // An unknown name gives -1, which is reported below as "Month invalid" rather than
            // "Invalid date".
            month = monthFromName(monthPart, rules.names);
        } else {
            const std::optional<int> m = wholeNumber(monthPart);
            if (!m)
                return failure(message(Msg::Invalid));
            month = *m;
        }
        date.monthUnknown = false;
    }
    // The year cannot be left unknown: question marks are not accepted here and fail as an invalid
    // number.
    const std::optional<int> year = wholeNumber(yearPart);
    if (!year)
        return failure(message(Msg::Invalid));
    date.yearUnknown = false;

    if (date.yearUnknown)
        return failure(message(Msg::YearMissing));
    if (*year < 1 || *year > 9999)
        return failure(message(Msg::YearInvalid));
    if (month < 1 || month > 12)
        return failure(message(Msg::MonthInvalid));
    if (day < 1 || day > 31)
        return failure(message(Msg::DayInvalid));

    const DateParts parsed{day, month, *year, bc};
    const Counts counts = countsOf(parsed);
    const Calendar written = calendarOf(counts, rules.calendar.firstGregorian);
    const bool julian = written == Calendar::Julian;
    // Month length and the switch gap are checked in the calendar the date is read in, the same
    // way as in dayNumberOf.
    if (day > monthLength(parsed, written))
        return failure(message(Msg::DayInvalid));
    if (julian && counts.gregorian > rules.calendar.lastJulian)
        return failure(message(Msg::InGap));
    // The qualifier shift is added last, so for After and Before the stored number is one day off
    // the written date.
    date.dayNumber = (julian ? counts.julian : counts.gregorian) + shiftOf(date.qualifier);
    result.ok = true;
    return result;
}

// ---- decoding and formatting -----------------------------------------------

std::optional<DateParts> GenDateToParts(const TGenDate& date, const CalendarSwitch& calendar)
{
    // Phrases have no parts. The shift is removed in 64 bits before the range check, so an extreme
    // stored day number cannot wrap.
    if (date.isPhrase())
        return std::nullopt;
    const qint64 n = qint64(date.dayNumber) - shiftOf(date.qualifier);
    // Day numbers from stored bytes or files are checked before decoding.
    if (n < firstValidDayNumber() || n > lastValidDayNumber())
        return std::nullopt;
    // Here the day number itself is compared with firstGregorian; below it the day is written in
    // the Julian calendar.
    return partsFromCount(qint32(n), n < calendar.firstGregorian ? Calendar::Julian : Calendar::Gregorian);
}

int GenDateWeekday(const TGenDate& date)
{
    const qint64 n = qint64(date.dayNumber) - shiftOf(date.qualifier);
    // The double modulo keeps negative counts in range: n = 0 gives 7, and n = 1 and n = 8 give 1,
    // which indexes the first name in DateNames::days.
    return int(((n - 1) % 7 + 7) % 7) + 1;
}

QString GenDateToStr(const TGenDate& date, const DateSettings& output, const DateRules& rules, DateTextFor purpose,
                     int phraseLimit)
{
    // Phrases ignore the format; a negative limit gives an empty text, and Editing adds the
    // apostrophe that StrToGenDate reads as the phrase mark.
    if (date.isPhrase()) {
        const QStringView phrase = date.phraseText().left(std::max(phraseLimit, 0));
        return purpose == DateTextFor::Editing ? u'\'' + phrase.toString() : phrase.toString();
    }
    // An empty date and an undecodable day number both print the "**Error" text instead of a date.
    if (date.yearUnknown)
        return message(Msg::Error);
    const std::optional<DateParts> parts = GenDateToParts(date, rules.calendar);
    if (!parts)
        return message(Msg::Error);

    const DateNames& names = rules.names;
    const QChar s = output.separator;
    const auto dayAndMonth = output.leadingZeros ? TextBuffer::Digits::AtLeastTwo : TextBuffer::Digits::AsNeeded;
    const bool dayKnown = !date.dayUnknown, monthKnown = !date.monthUnknown;
    // An out-of-range format falls back to 6, "DD MMMM YYYY".
    const int format = output.format >= 0 && output.format < OutputFormatCount ? output.format : 6;
    const QStringView monthName(names.months[size_t(parts->month - 1)]);

    TextBuffer t;
    const int q = int(date.qualifier);
    // The qualifier word and one blank come first, whatever the separator.
    if (q >= 0 && q < 4 && !names.qualifiers[size_t(q)].isEmpty()) {
        t.append(names.qualifiers[size_t(q)]);
        t.append(u' ');
    }
    // Each piece writes its own trailing separator, so the year, written last, needs none; an
    // unknown day writes nothing.
    auto dayPiece = [&] {
        if (dayKnown) {
            t.appendNumber(parts->day, dayAndMonth);
            t.append(s);
        }
    };
    // An unknown month writes "?" only when the day is known: with format 0 and '/', this gives
    // "5/?/1900", or just "1900" when the day is unknown too.
    auto monthPiece = [&](int nameLength) {  // 0: the number
        if (monthKnown) {
            if (nameLength == 0)
                t.appendNumber(parts->month, dayAndMonth);
            else
                t.append(monthName.left(nameLength));
            t.append(s);
        } else if (dayKnown) {
            t.append(u'?');
            t.append(s);
        }
    };
    auto weekdayPiece = [&] {
        if (dayKnown && monthKnown) {
            t.append(names.days[size_t(GenDateWeekday(date) - 1)]);
            t.append(s);
        }
    };
    auto year = [&] {
        t.appendNumber(parts->year, TextBuffer::Digits::AsNeeded);
    };
    // Short takes three letters of the month name; Long is large enough that left() returns the
    // whole name.
    constexpr int Short = 3, Long = 1000;

    // Case numbers follow the Patterns table below. Example: format 1 with a blank separator and
    // ABT gives "ABT 5 Mar 1900".
    switch (format) {
    case 0:
        dayPiece();
        monthPiece(0);
        year();
        break;
    case 1:
        dayPiece();
        monthPiece(Short);
        year();
        break;
    case 2:
        monthPiece(0);
        dayPiece();
        year();
        break;
    case 3:
        monthPiece(Short);
        dayPiece();
        year();
        break;
    // Year-first formats write the separator before each later piece instead: format 4 with '-'
    // and leading zeros gives "1900-03-05".
    case 4:
    case 5:
        year();
        if (monthKnown) {
            t.append(s);
            if (format == 4)
                t.appendNumber(parts->month, dayAndMonth);
            else
                t.append(monthName.left(Short));
        } else if (dayKnown) {
            t.append(s);
            t.append(u'?');
        }
        if (dayKnown) {
            t.append(s);
            t.appendNumber(parts->day, dayAndMonth);
        }
        break;
    case 6:
        dayPiece();
        monthPiece(Long);
        year();
        break;
    case 7:
        monthPiece(Long);
        dayPiece();
        year();
        break;
    case 8:
        weekdayPiece();
        dayPiece();
        monthPiece(Long);
        year();
        break;
    case 9:
        weekdayPiece();
        monthPiece(Long);
        dayPiece();
        year();
        break;
    case 10:
        if (monthKnown) {
            t.append(monthName.left(Short));
            t.append(s);
        }
        year();
        break;
    case 11:
        year();
        if (monthKnown) {
            t.append(s);
            t.append(monthName.left(Short));
        }
        break;
    default:
        year();
        break;
    }
    // The era is written as " BC" with a blank, never with the separator, and AD is never written.
    if (parts->bc)
        t.append(u" BC");
    // The output is clipped to the phrase capacity as well as to the buffer size.
    return t.toString(TGenDate::PhraseCapacity);
}

// ---- span, age, today -------------------------------------------------------

std::optional<DaySpan> GenDateSpan(const TGenDate& date, const CalendarSwitch& calendar)
{
    // Phrases and dates without a year have no span.
    if (date.isPhrase() || date.yearUnknown)
        return std::nullopt;
    if (!date.dayUnknown && !date.monthUnknown) {
        if (!GenDateToParts(date, calendar))
            return std::nullopt;
        // A full date spans its stored day number, qualifier shift included.
        return DaySpan{date.dayNumber, date.dayNumber};
    }
    const std::optional<DateParts> parts = GenDateToParts(date, calendar);
    if (!parts)
        return std::nullopt;
    // An unknown day spans the month; an unknown month spans 1 Jan to 31 Dec, even when the day
    // was known. Example, "Feb 1900" with all dates read Gregorian: 1 Feb to 28 Feb. These ends
    // come from the written parts, so no qualifier shift is in them.
    DateParts first = *parts, last = *parts;
    first.day = 1;
    if (date.monthUnknown) {
        first.month = 1;
        last.month = 12;
    }
    // The last day of the month in the calendar that applies to that month.
    const Counts firstOfMonth = countsOf({.day = 1, .month = last.month, .year = last.year, .bc = last.bc});
    last.day = monthLength(last, calendarOf(firstOfMonth, calendar.firstGregorian));
    // A day that falls in the switch gap counts on the Gregorian side.
    auto number = [&](const DateParts& p) {
        return dayNumberOf(p, calendar).value_or(countsOf(p).gregorian);
    };
    return DaySpan{number(first), number(last)};
}

namespace {

QString ageBetween(const DateParts& earlier, const DateParts& later)
{
    // Across eras there is no year 0: 5 BC to 5 AD gives 5 + 5 - 1 = 9 before the anniversary
    // check.
    int years = earlier.bc == later.bc ? std::abs(later.year - earlier.year) : earlier.year + later.year - 1;
    // One year less when the later date has not reached the anniversary: 10 Mar 1900 to 5 Mar 1901
    // gives 0 years.
    if (later.month < earlier.month || (later.month == earlier.month && later.day < earlier.day))
        --years;
    // Months are what remains after whole years, one less when the day is not reached; in the
    // example above 0 - 1 wraps to 11, giving "11mths".
    int months = later.month - earlier.month;
    if (later.month < earlier.month)
        months += 12;
    if (later.day < earlier.day)
        --months;
    if (months < 0)
        months += 12;
    // Two years and more print as whole years only; below one year the months are printed.
    if (years == 1)
        return QStringLiteral("1yr");
    if (years >= 2)
        return QString::number(years) + QStringLiteral("yrs");
    return QString::number(months) + (months == 1 ? QStringLiteral("mth") : QStringLiteral("mths"));
}

}  // namespace

AgeResult AgeText(const TGenDate& birth, const TGenDate& death, const TGenDate& when, const CalendarSwitch& calendar)
{
    // Birth and the calculation date must decode; a death without a year just means there is no
    // death.
    const std::optional<DateParts> born = GenDateToParts(birth, calendar);
    if (!born)
        return {false, QStringLiteral("Birth date invalid")};
    std::optional<DateParts> died;
    if (!death.yearUnknown) {
        died = GenDateToParts(death, calendar);
        if (!died)
            return {false, QStringLiteral("Death date invalid")};
    }
    const std::optional<DateParts> at = GenDateToParts(when, calendar);
    if (!at)
        return {false, QStringLiteral("Calculation date invalid")};
    // Comparisons use stored day numbers, so qualifier shifts count. A calculation date before
    // birth reports the gap up to birth, and one after a death reports the time since that death.
    if (when.dayNumber < birth.dayNumber)
        return {true, QStringLiteral("Born ") + ageBetween(*at, *born) + QStringLiteral(" later")};
    if (!died || death.dayNumber >= when.dayNumber)
        return {true, ageBetween(*born, *at)};
    return {true, QStringLiteral("Died ") + ageBetween(*died, *at) + QStringLiteral(" before")};
}

TGenDate TodayGenDate(QDate today, const DateRules& rules)
{
    // Today is written as day, three-letter month and year, then parsed with format 1 and a blank
    // separator; a failed parse leaves the default date in the result.
    const QString text = QString::number(today.day()) + u' ' + rules.names.months[size_t(today.month() - 1)].left(3) +
                         u' ' + QString::number(today.year());
    return StrToGenDate(text, DateSettings{1, u' ', false}, EmptyDate::Allowed, rules).date;
}

void ClearGenDate(TGenDate& date)
{
    date = TGenDate();
}

// ---- pattern texts -----------------------------------------------------------

namespace {
// Each index equals the output format number used by GenDateToStr and reported by
// MatchFormatPattern.
constexpr const char16_t* Patterns[OutputFormatCount] = {
    u"DD MM YYYY",  u"DD MMM YYYY",  u"MM DD YYYY",   u"MMM DD YYYY",       u"YYYY MM DD",
    u"YYYY MMM DD", u"DD MMMM YYYY", u"MMMM DD YYYY", u"WWWW DD MMMM YYYY", u"WWWW MMMM DD YYYY",
    u"MMM YYYY",    u"YYYY MMM",     u"YYYY"};
}  // namespace

QString FormatPatternText(int format, QChar separator)
{
    if (format < 0 || format >= OutputFormatCount)
        return {};
    QString text = QString::fromUtf16(Patterns[format]);
    // Every blank in the pattern becomes the separator: format 1 with '/' gives "DD/MMM/YYYY".
    text.replace(u' ', separator);
    return text;
}

std::optional<FormatPatternMatch> MatchFormatPattern(QStringView text)
{
    // This is the inverse of FormatPatternText: lengths must agree, letters must match exactly
    // (case-sensitive), and every separator position must hold the same character. The first
    // matching format wins, and "YYYY", which has no separator, reports '?'.
    for (int format = 0; format < OutputFormatCount; ++format) {
        const QStringView pattern(Patterns[format]);
        if (pattern.size() != text.size())
            continue;
        std::optional<QChar> separator;
        bool match = true;
        for (qsizetype i = 0; i < text.size() && match; ++i) {
            if (pattern[i] == u' ') {
                if (separator && *separator != text[i])
                    match = false;
                separator = text[i];
            } else if (pattern[i] != text[i]) {
                match = false;
            }
        }
        if (match)
            return FormatPatternMatch{format, separator.value_or(u'?')};
    }
    return std::nullopt;
}

// ---- calendar switch preferences --------------------------------------------

CalendarCheck checkCalendarSwitch(QStringView firstGregorianText, QStringView lastJulianText, const DateSettings& input,
                                  const DateRules& rules)
{
    // Both dates are parsed as if every day were Gregorian, so each stored bound is the Gregorian
    // count of its written text, the same kind of count that StrToGenDate and dayNumberOf compare
    // against them.
    const DateRules gregorian{rules.names, allGregorian()};
    CalendarCheck check;
    qint32 values[2] = {0, 0};
    const QStringView texts[2] = {firstGregorianText, lastJulianText};
    for (int field = 0; field < 2; ++field) {
        const DateParse parse = StrToGenDate(texts[field], input, EmptyDate::Refused, gregorian);
        // field is set before parsing so that any failure names the field it came from.
        check.field = field;
        if (!parse.ok) {
            check.message = parse.message;
            return check;
        }
        // Partial or qualified dates are refused; a qualifier would move the number by one day.
        if (!parse.date.isComplete() || parse.date.qualifier != DateQualifier::None) {
            check.message = QStringLiteral("This date must be exact");
            return check;
        }
        values[field] = parse.date.dayNumber;
    }
    // The span check runs first and blames the first Gregorian field; the order check then blames
    // the last Julian field. With 4 Oct and 15 Oct 1582 the difference is 11, so both checks pass.
    if (values[0] - values[1] > 20) {
        check.field = 0;
        check.message = QStringLiteral("First Gregorian date must not be more than 20 days after last Julian date");
        return check;
    }
    if (values[1] >= values[0]) {
        check.field = 1;
        check.message = QStringLiteral("Last Julian date must be less than first Gregorian date");
        return check;
    }
    check.ok = true;
    check.calendar = CalendarSwitch{values[0], values[1]};
    return check;
}

QString lastJulianDateText(const CalendarSwitch& calendar, const DateSettings& settings, const DateRules& rules)
{
    TGenDate date;
    date.dayNumber = calendar.lastJulian;
    // Marking every part known avoids the "**Error" text, and formatting with all-Gregorian rules
    // gives back the date as it was entered in checkCalendarSwitch.
    date.dayUnknown = date.monthUnknown = date.yearUnknown = false;
    return GenDateToStr(date, settings, DateRules{rules.names, allGregorian()}, DateTextFor::Display);
}

}  // namespace tw
