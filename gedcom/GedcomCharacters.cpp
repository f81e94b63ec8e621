/*
 * Converts between the bytes of 8-bit GEDCOM files and text. Decoding maps each byte through a
 * code-page table, reads UTF-8 through Qt, or reads ANSEL by moving each combining mark from
 * before its letter to after it and then composing to NFC. Encoding builds sorted
 * character-to-bytes tables once, on first use: for ANSI from the upper half of the windows-1252
 * table, and for ANSEL from its spacing characters, its marks and every character below U+2000
 * that decomposes into marks it has. Encoding handles only ANSEL and UTF-8 on their own terms;
 * every other set is written with the ANSI table, and a character with no entry becomes one blank
 * and is counted.
 */
#include "gedcom/GedcomCharacters.h"

#include "base/CodePages.h"

#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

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

// Marks collect until the next non-mark byte, then follow that character: a mark byte and then "e"
// give "e" plus the combining mark, which NFC turns into one letter where Unicode has one.
QString decodeAnsel(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    QString marks;  // waiting for their letter
    for (const char c : bytes) {
        const uchar b = uchar(c);
        if (b >= 0xE0) {
            // A mark byte without a mark in the table still holds its place as U+FFFD.
            marks += QChar(kAnselMarks[b - 0xE0] ? kAnselMarks[b - 0xE0] : 0xFFFD);
            continue;
        }
        char16_t ch = b;
        // Bytes 0x80 to 0xA0, and spacing bytes without an entry, become U+FFFD; bytes below 0x80
        // pass through unchanged.
        if (b >= 0x80)
            ch = b > 0xA0 && kAnselSpacing[b - 0xA0] ? kAnselSpacing[b - 0xA0] : char16_t(0xFFFD);
        out += QChar(ch);
        out += marks;
        marks.clear();
    }
    // Marks at the very end have no letter and are added on their own.
    out += marks;
    return out.normalized(QString::NormalizationForm_C);
}

const std::array<char16_t, 256>& table(CharacterSet set)
{
    // Each table is built once, on the first call; every set without a case, ANSI included, uses
    // the windows-1252 table.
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

// What a character becomes in one 8-bit set: sorted (character, bytes)
// pairs, bytes one or two long (a mark before its letter).
using EncodeTable = std::vector<std::pair<char16_t, QByteArray>>;

const QByteArray* lookUp(const EncodeTable& t, char16_t c)
{
    // Binary search, so the table must be sorted by character; returns null when the character has
    // no entry.
    auto it = std::lower_bound(t.begin(), t.end(), c, [](const auto& e, char16_t v) { return e.first < v; });
    return it != t.end() && it->first == c ? &it->second : nullptr;
}

const EncodeTable& ansiEncoding()
{
    static const EncodeTable t = [] {
        EncodeTable e;
        const std::array<char16_t, 256>& ansi = table(CharacterSet::Ansi);
        // Bytes below 0x80 are skipped because encoding writes ASCII directly, and bytes with no
        // character (0 or U+FFFD) are left out.
        for (int b = 0x80; b < 0x100; ++b)
            if (ansi[size_t(b)] != 0xFFFD && ansi[size_t(b)] != 0)
                e.emplace_back(ansi[size_t(b)], QByteArray(1, char(b)));
        std::sort(e.begin(), e.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return e;
    }();
    return t;
}

// ANSEL: its spacing characters and marks, then every letter that
// decomposes into ASCII (or an ANSEL letter) and ANSEL marks, and the
// stand-ins the Windows quotes and accent have always had.
const EncodeTable& anselEncoding()
{
    static const EncodeTable t = [] {
        EncodeTable e;
        EncodeTable base;
        for (int b = 0xA1; b < 0xE0; ++b)
            if (const char16_t c = kAnselSpacing[b - 0xA0])
                base.emplace_back(c, QByteArray(1, char(b)));
        std::sort(base.begin(), base.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        EncodeTable marks;
        for (int b = 0xE0; b < 0x100; ++b)
            if (const char16_t c = kAnselMarks[b - 0xE0])
                marks.emplace_back(c, QByteArray(1, char(b)));
        std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        e = base;
        e.insert(e.end(), marks.begin(), marks.end());
        // Characters that are ANSEL spacing characters are already in the table. For any other
        // character, its NFD form must be a letter followed by at least one mark.
        for (char16_t c = 0xA0; c < 0x2000; ++c) {
            if (lookUp(base, c))
                continue;
            const QString parts = QString(QChar(c)).normalized(QString::NormalizationForm_D);
            if (parts.size() < 2)
                continue;
            QByteArray bytes;
            bool ok = true;
            // Every mark must be an ANSEL mark, and the marks are written before the letter; é
            // becomes the byte of the combining acute, then "e".
            for (qsizetype i = 1; i < parts.size() && ok; ++i)
                if (const QByteArray* m = lookUp(marks, parts[i].unicode()))
                    bytes += *m;
                else
                    ok = false;
            const char16_t letter = parts[0].unicode();
            if (letter < 0x80)
                bytes += char(letter);
            else if (const QByteArray* b = lookUp(base, letter))
                bytes += *b;
            else
                ok = false;
            if (ok)
                e.emplace_back(c, bytes);
        }
        for (const auto& [c, bytes] :
             {std::pair<char16_t, const char*>{0x2018, "\xB0"}, {0x2019, "\xAE"}, {0x00B4, "\xA7"}})
            e.emplace_back(c, QByteArray(bytes));
        std::sort(e.begin(), e.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return e;
    }();
    return t;
}

}  // namespace

QByteArray encodeGedcomText(QStringView text, CharacterSet set, qint64* unwritable)
{
    QByteArray out;
    appendGedcomText(out, text, set, unwritable);
    return out;
}

void appendGedcomText(QByteArray& out, QStringView text, CharacterSet set, qint64* unwritable)
{
    if (set == CharacterSet::Utf8) {
        // At most three bytes a UTF-16 unit, written in place.
        const qsizetype at = out.size();
        // Reserves three bytes per UTF-16 unit, enough for any character, and lets the encoder
        // write in place before trimming to what it wrote; nothing is ever counted as unwritable
        // here.
        out.resize(at + 3 * text.size());
        QStringEncoder encoder(QStringEncoder::Utf8);
        char* end = encoder.appendToBuffer(out.data() + at, text);
        out.resize(end - out.constData());
        return;
    }
    const EncodeTable& t = set == CharacterSet::Ansel ? anselEncoding() : ansiEncoding();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        if (const QByteArray* bytes = lookUp(t, c)) {
            out += *bytes;
            continue;
        }
        // One blank for a character, also for one outside the 16-bit plane.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        out += ' ';
        if (unwritable)
            ++*unwritable;
    }
}

QString decodeGedcomBytes(QByteArrayView bytes, CharacterSet set)
{
    if (set == CharacterSet::Ansel)
        return decodeAnsel(bytes);
    if (set == CharacterSet::Utf8)
        return QString::fromUtf8(bytes);
    const std::array<char16_t, 256>& t = table(set);
    // One character per byte, so the text is as long as the input and every slot of the
    // uninitialised string is filled.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (const char c : bytes)
        *d++ = QChar(t[uchar(c)]);
    return out;
}

}  // namespace tw
