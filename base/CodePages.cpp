/*
 * Converts text between Unicode and 8-bit code pages through ICU converters, each opened per call
 * and closed by a unique_ptr deleter when it goes out of scope. Decoding Windows-1252 falls back
 * to Latin-1 when the converter cannot be opened or conversion fails. The code-page table keeps
 * bytes below 0x80 as themselves and marks bytes without a single-character mapping as U+FFFD.
 * Encoding substitutes '?' and learns whether anything was lost by decoding its own output and
 * comparing it with the input.
 */
#include "base/CodePages.h"

#include <unicode/ucnv.h>

#include <memory>
#include <vector>

namespace tw {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter windows1252()
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open("windows-1252", &status));
    // A failed open yields an empty converter, which each caller checks and answers with its own
    // fallback instead of an error.
    return U_SUCCESS(status) ? std::move(converter) : Converter();
}

}  // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    Converter converter = windows1252();
    if (!converter || bytes.isEmpty())
        return QString::fromLatin1(bytes);
    // An 8-bit set gives at most one UTF-16 unit per byte, so the byte count is enough; the extra
    // slot leaves room for a terminator.
    std::vector<UChar> out(size_t(bytes.size()) + 1);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n =
        ucnv_toUChars(converter.get(), out.data(), int32_t(out.size()), bytes.data(), int32_t(bytes.size()), &status);
    return U_SUCCESS(status) ? QString(reinterpret_cast<const QChar*>(out.data()), n) : QString::fromLatin1(bytes);
}

std::array<char16_t, 256> codePageTable(const char* icuName)
{
    std::array<char16_t, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = i < 0x80 ? char16_t(i) : char16_t(0xFFFD);
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(icuName, &status));
    if (!converter || U_FAILURE(status))
        return table;
    for (int i = 0x80; i < 256; ++i) {
        const char byte = char(i);
        UChar out[4] = {};
        status = U_ZERO_ERROR;
        // Resetting drops any state left by the previous byte, so each byte is converted on its
        // own.
        ucnv_resetToUnicode(converter.get());
        const int32_t n = ucnv_toUChars(converter.get(), out, 4, &byte, 1, &status);
        // Anything other than exactly one unit, or a U+001A result, leaves the U+FFFD placeholder
        // in place.
        if (U_SUCCESS(status) && n == 1 && out[0] != 0x1A)
            table[size_t(i)] = char16_t(out[0]);
    }
    return table;
}

QByteArray encodeWindows1252(QStringView text, bool* lossless)
{
    QByteArray out;
    bool allKept = true;
    Converter converter = windows1252();
    if (converter) {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setSubstChars(converter.get(), "?", 1, &status);
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
        // Windows-1252 writes one byte per character, so twice the UTF-16 length plus one is
        // always enough.
        out.resize(text.size() * 2 + 1);
        status = U_ZERO_ERROR;
        const int32_t n = ucnv_fromUChars(converter.get(), out.data(), int32_t(out.size()),
                                          reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
        // On failure the output is emptied, and allKept below then turns false.
        out.resize(U_SUCCESS(status) ? n : 0);
        // Substitutions are told apart by decoding again.
        allKept = U_SUCCESS(status) && decodeWindows1252(out) == text;
    }
    if (lossless)
        *lossless = allKept;
    return out;
}

}  // namespace tw
