#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>

namespace tw {

// Windows-1252, the 8-bit character set of the earlier editions' files.
QString decodeWindows1252(QByteArrayView bytes);
// The 256 characters of an 8-bit code page by its ICU name ("ibm-437",
// "macintosh", "windows-1252"); U+FFFD where the page has none.
std::array<char16_t, 256> codePageTable(const char* icuName);
// Characters the set cannot hold become '?'; `lossless` tells whether any did.
QByteArray encodeWindows1252(QStringView text, bool* lossless = nullptr);

}  // namespace tw
