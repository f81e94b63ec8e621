#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tw {

// Windows-1252, the 8-bit character set of the earlier editions' files.
QString decodeWindows1252(QByteArrayView bytes);
// Characters the set cannot hold become '?'; `lossless` tells whether any did.
QByteArray encodeWindows1252(QStringView text, bool* lossless = nullptr);

}  // namespace tw
