/*
 * Converts a TGenDate to and from its fixed 70-byte stored form. Encoding writes the day number,
 * the phrase, the qualifier and the three unknown flags at fixed offsets. The phrase is
 * Windows-1252 when that set holds every character; otherwise it is UTF-8 cut at a character
 * boundary, and the encoding byte is set. Decoding rejects any other length, reads the same
 * offsets, chooses the phrase decoder from the encoding byte, and clamps the length and the
 * qualifier.
 */
#include "core/StoredDate.h"

#include "base/CodePages.h"

#include <QtEndian>

namespace tw {

namespace {
constexpr int PhraseOffset = 5;
constexpr int EncodingOffset = 69;
constexpr char Utf8Phrase = 1;

// UTF-8 cut to at most `limit` bytes without splitting a character.
QByteArray utf8Within(QStringView text, int limit)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= limit)
        return utf8;
    qsizetype n = limit;
    // Steps back over UTF-8 continuation bytes (top bits 10) so the cut lands at the start of a
    // character. For example, if limit 60 lands on the second byte of a two-byte character that
    // starts at 59, n becomes 59 and 59 bytes are kept.
    while (n > 0 && (uchar(utf8[n]) & 0xC0) == 0x80)
        --n;
    utf8.truncate(n);
    return utf8;
}
}  // namespace

QByteArray encodeStoredDate(const TGenDate& date)
{
    QByteArray bytes(StoredDateSize, '\0');
    qToLittleEndian<qint32>(date.dayNumber, bytes.data());
    if (date.isPhrase()) {
        bool lossless = false;
        QByteArray phrase = encodeWindows1252(date.phraseText(), &lossless);
        if (!lossless) {
            phrase = utf8Within(date.phraseText(), TGenDate::PhraseCapacity);
            bytes[EncodingOffset] = Utf8Phrase;
        }
        phrase.truncate(TGenDate::PhraseCapacity);
        // The truncate above keeps this byte within the capacity for either encoding. A date
        // without a phrase keeps length 0 and an all-zero phrase area.
        bytes[4] = char(phrase.size());
        std::copy(phrase.begin(), phrase.end(), bytes.begin() + PhraseOffset);
    }
    bytes[65] = char(date.qualifier);
    bytes[66] = char(date.dayUnknown);
    bytes[67] = char(date.monthUnknown);
    bytes[68] = char(date.yearUnknown);
    return bytes;
}

std::optional<TGenDate> decodeStoredDate(QByteArrayView bytes)
{
    if (bytes.size() != StoredDateSize)
        return std::nullopt;
    TGenDate date;
    date.dayNumber = qFromLittleEndian<qint32>(bytes.data());
    // Clamping the length keeps a damaged length byte from reading past the phrase area into the
    // flag bytes.
    const int length = std::min<int>(uchar(bytes[4]), TGenDate::PhraseCapacity);
    const QByteArrayView raw = bytes.sliced(PhraseOffset, length);
    date.setPhrase(bytes[EncodingOffset] == Utf8Phrase ? QString::fromUtf8(raw) : decodeWindows1252(raw));
    const int qualifier = uchar(bytes[65]);
    // Any byte above None's value decodes as None instead of an undefined enumerator.
    date.qualifier = qualifier <= int(DateQualifier::None) ? DateQualifier(qualifier) : DateQualifier::None;
    date.dayUnknown = bytes[66] != 0;
    date.monthUnknown = bytes[67] != 0;
    date.yearUnknown = bytes[68] != 0;
    return date;
}

}  // namespace tw
