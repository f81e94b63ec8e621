// Any bytes as a GEDCOM file: the reader must end, stay within bounds and
// never crash, whatever the encoding marks, line ends or character sets.

#include "gedcom/GedcomReader.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the 8-bit character set; the rest is the file.
    const auto set = tw::CharacterSet(data[0] % 8);
    tw::GedcomReader reader({}, {}, [](const QString&, const QString&) {});
    reader.openBytes(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    reader.setCharacterSet(set);
    tw::GedcomLine line;
    qint64 lines = 0;
    while (reader.readLine(line))
        if (++lines > qint64(size))
            __builtin_trap();  // more lines than bytes: it would never end
    return 0;
}
