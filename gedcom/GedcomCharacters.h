#pragma once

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

}  // namespace tw
