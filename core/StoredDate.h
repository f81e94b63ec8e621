#pragma once

#include "core/GenDate.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace tw {

inline constexpr int StoredDateSize = 70;

// The 70-byte stored form of a date (the ~B field), little-endian:
//   0  4  day number          65 1  qualifier
//   4  1  phrase length       66 1  day unknown
//   5  60 phrase characters   67 1  month unknown
//                             68 1  year unknown
//                             69 1  phrase encoding
// The phrase is Windows-1252, byte for byte as the earlier editions wrote it,
// whenever the set holds every character; otherwise it is UTF-8 (cut at a
// character boundary within 60 bytes) and byte 69 is 1. Byte 69 is 0 for
// every date the earlier editions could have written.
QByteArray encodeStoredDate(const TGenDate& date);
// Nothing for a value that is not 70 bytes long. Out-of-range qualifiers
// and phrase lengths are clamped; the day number is checked when the date
// is decoded (GenDateToParts), so a damaged value formats as "**Error".
std::optional<TGenDate> decodeStoredDate(QByteArrayView bytes);

}  // namespace tw
