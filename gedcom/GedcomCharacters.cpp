#include "gedcom/GedcomCharacters.h"

#include "base/CodePages.h"

#include <array>

namespace tw {

namespace {

// ANSEL (ANSI Z39.47 with the GEDCOM additions) by byte from 0xA1: the
// spacing characters, 0 where undefined.
constexpr char16_t kAnselSpacing[0xE0 - 0xA0] = {
    0,      0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0,
    0x01AF, 0x02BC, 0,      0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA, 0x0131, 0x00A3,
    0x00F0, 0,      0x01A1, 0x01B0, 0,      0,      0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1,
    0,      0,      0,      0,      0,      0,      0,      0,      0x00DF, 0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
};
// The combining marks from 0xE0, 0 where undefined.
constexpr char16_t kAnselMarks[0x20] = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, 0x0308, 0x030C, 0x030A,
    0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310, 0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333,
    0x0332, 0x0326, 0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0,      0x0313, 0,
};

QString decodeAnsel(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    QString marks;  // waiting for their letter
    for (const char c : bytes) {
        const uchar b = uchar(c);
        if (b >= 0xE0) {
            marks += QChar(kAnselMarks[b - 0xE0] ? kAnselMarks[b - 0xE0] : 0xFFFD);
            continue;
        }
        char16_t ch = b;
        if (b >= 0x80)
            ch = b > 0xA0 && kAnselSpacing[b - 0xA0] ? kAnselSpacing[b - 0xA0] : char16_t(0xFFFD);
        out += QChar(ch);
        out += marks;
        marks.clear();
    }
    out += marks;
    return out.normalized(QString::NormalizationForm_C);
}

const std::array<char16_t, 256>& table(CharacterSet set)
{
    static const auto ansi = codePageTable("windows-1252");
    static const auto mac = codePageTable("macintosh");
    static const auto ibm437 = codePageTable("ibm-437");
    static const auto ibm850 = codePageTable("ibm-850");
    static const auto ibm860 = codePageTable("ibm-860");
    static const auto ibm863 = codePageTable("ibm-863");
    static const auto ibm865 = codePageTable("ibm-865");
    switch (set) {
    case CharacterSet::Macintosh:
        return mac;
    case CharacterSet::Ibm437:
        return ibm437;
    case CharacterSet::Ibm850:
        return ibm850;
    case CharacterSet::Ibm860:
        return ibm860;
    case CharacterSet::Ibm863:
        return ibm863;
    case CharacterSet::Ibm865:
        return ibm865;
    default:
        return ansi;
    }
}

}  // namespace

QString decodeGedcomBytes(QByteArrayView bytes, CharacterSet set)
{
    if (set == CharacterSet::Ansel)
        return decodeAnsel(bytes);
    if (set == CharacterSet::Utf8)
        return QString::fromUtf8(bytes);
    const std::array<char16_t, 256>& t = table(set);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (const char c : bytes)
        *d++ = QChar(t[uchar(c)]);
    return out;
}

}  // namespace tw
