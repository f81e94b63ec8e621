// Feeds arbitrary text to the date parser under every input format and
// separator, and arbitrary 70-byte values to the stored-date decoder, then
// runs every operation on what comes out. Nothing may crash, hang, leak or
// read out of bounds.
//
// Input layout: byte 0 = mode and format, byte 1 = separator, byte 2 =
// flags, the rest = the date text as UTF-8 (or the stored bytes).

#include "core/GenDate.h"
#include "core/StoredDate.h"

#include <cstddef>
#include <cstdint>

using namespace tw;

namespace {

void exercise(const TGenDate& date, const DateRules& rules, QChar separator)
{
    for (int format = -1; format <= OutputFormatCount; ++format) {
        const QString text = GenDateToStr(date, DateSettings{format, separator, (format & 1) != 0}, rules,
                                          (format & 2) ? DateTextFor::Editing : DateTextFor::Display);
        if (text.size() > TGenDate::PhraseCapacity + 1)
            __builtin_trap();
    }
    (void)GenDateToParts(date, rules.calendar);
    (void)GenDateWeekday(date);
    (void)GenDateSpan(date, rules.calendar);
    (void)AgeText(date, date, date, rules.calendar);
    // The stored form keeps every date exactly, and a phrase at least in part.
    const std::optional<TGenDate> back = decodeStoredDate(encodeStoredDate(date));
    if (!back)
        __builtin_trap();
    if (!date.isPhrase() && !(*back == date))
        __builtin_trap();
    if (date.isPhrase() && back->phraseText().isEmpty())
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static const DateRules defaults;
    static const DateRules gregorianFrom1582{DateNames(), CalendarSwitch{2299161 + 2661577, 2299150 + 2661577}};
    const uint8_t mode = data[0];
    static constexpr char16_t separators[] = {u' ', u'/', u'-', u'.', u',', u'?', u'\'', u'B'};
    const QChar separator = (data[1] & 0x80) ? QChar(char16_t(data[1] & 0x7f)) : QChar(separators[data[1] % 8]);
    const DateRules& rules = (data[2] & 1) ? gregorianFrom1582 : defaults;
    const uint8_t* rest = data + 3;
    const size_t restSize = size - 3;

    if (mode & 0x80) {
        const std::optional<TGenDate> date =
            decodeStoredDate(QByteArrayView(reinterpret_cast<const char*>(rest), qsizetype(restSize)));
        if (date)
            exercise(*date, rules, separator);
        return 0;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(rest), qsizetype(restSize));
    const DateSettings input{int(mode % 8) - 1, separator, (data[2] & 2) != 0};  // -1 .. 6: invalid ones too
    const DateParse parse = StrToGenDate(text, input, (data[2] & 4) ? EmptyDate::Refused : EmptyDate::Allowed, rules);
    if (parse.ok == parse.message.isEmpty())
        exercise(parse.date, rules, separator);
    else
        __builtin_trap();  // a failure always has a message, a success none
    return 0;
}
