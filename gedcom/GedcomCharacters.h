#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tw {

// The 8-bit character sets a GEDCOM header can name.
enum class CharacterSet {
    Ansi,  // Windows-1252, also for files that name none
    Ansel,
    Macintosh,
    Ibm437,
    Ibm850,
    Ibm860,
    Ibm863,
    Ibm865,
    Utf8,  // a file that names UTF-8 without starting with its byte-order mark
};

// Bytes of an 8-bit GEDCOM file as text. Every character the set has is
// kept (ANSEL's combining marks, which come before their letter, end up
// after it and are composed where Unicode has a single letter); bytes the
// set leaves undefined become U+FFFD.
QString decodeGedcomBytes(QByteArrayView bytes, CharacterSet set);

// Text in the character set of a file being written: Windows ANSI, ANSEL
// (a letter with marks as the marks before the letter) or UTF-8. A
// character the set cannot carry is written as a blank and counted in
// `unwritable` (never for UTF-8).
QByteArray encodeGedcomText(QStringView text, CharacterSet set, qint64* unwritable = nullptr);
// The same, added to the end of `out`.
void appendGedcomText(QByteArray& out, QStringView text, CharacterSet set, qint64* unwritable = nullptr);

}  // namespace tw
