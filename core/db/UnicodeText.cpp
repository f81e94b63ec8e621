/*
 * Gives each SQLite connection ICU-based text rules: a locale collation under the case-insensitive
 * name, plus upper() and like() in place of the engine's own functions. The UnicodeCollation
 * object is handed to SQLite as the collation's user data, and setLocale swaps its collator in
 * place. Both functions first try an ASCII-only path and use ICU case mapping or folding only for
 * other text. like() folds its pattern once per statement through SQLite's auxiliary data.
 */
#include "core/db/UnicodeText.h"

#include <sqlite3.h>
#include <unicode/ucasemap.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <string>
#include <vector>

namespace tw::db {

QByteArray icuLocaleName(int locale)
{
    // For 0, negative values or an identifier ICU cannot map, the name is empty, and ucol_open
    // treats an empty name as the root ordering.
    if (locale <= 0)
        return {};
    char name[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLocaleForLCID(uint32_t(locale), name, int32_t(sizeof name), &status);
    return U_SUCCESS(status) ? QByteArray(name) : QByteArray();
}

UnicodeCollation::UnicodeCollation()
{
    QString ignored;
    setLocale(0, &ignored);
}

UnicodeCollation::~UnicodeCollation()
{
    if (m_collator)
        ucol_close(m_collator);
}

bool UnicodeCollation::setLocale(int locale, QString* error)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(icuLocaleName(locale).constData(), &status);
    // On failure the previous collator and locale stay in place.
    if (U_FAILURE(status)) {
        *error =
            QStringLiteral("No collation for locale %1: %2").arg(locale).arg(QString::fromLatin1(u_errorName(status)));
        return false;
    }
    // Secondary strength: "Ångström" equals "ångström" but not "Angstrom".
    ucol_setStrength(collator, UCOL_SECONDARY);
    // The old collator is closed only once the new one exists, so a failed switch never leaves the
    // object without one.
    if (m_collator)
        ucol_close(m_collator);
    m_collator = collator;
    m_locale = locale;
    return true;
}

int UnicodeCollation::compare(const void* a, int aLength, const void* b, int bLength) const
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(m_collator, static_cast<const char*>(a), aLength,
                                                static_cast<const char*>(b), bLength, &status);
    if (U_FAILURE(status)) {
        // Malformed UTF-8 cannot be collated; fall back to byte order so
        // the index still has a total order.
        const int n = std::min(aLength, bLength);
        const int c = memcmp(a, b, size_t(n));
        return c != 0 ? c : aLength - bLength;
    }
    return int(r);
}

namespace {

int collate(void* arg, int aLength, const void* a, int bLength, const void* b)
{
    return static_cast<UnicodeCollation*>(arg)->compare(a, aLength, b, bLength);
}

bool isAscii(const char* text, int length)
{
    // Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so a text with no such byte is
    // pure ASCII.
    for (int i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// One case map per thread, opened once: opening it for every row cost more
// than the upper-casing itself.
UCaseMap* upperCaseMap()
{
    // The holder is built on each thread's first call and closed when that thread exits.
    thread_local struct Map {
        UCaseMap* map = nullptr;
        Map()
        {
            UErrorCode status = U_ZERO_ERROR;
            map = ucasemap_open("", U_FOLD_CASE_DEFAULT, &status);
        }
        ~Map() { ucasemap_close(map); }
    } holder;
    return holder.map;
}

void upperFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!text) {
        sqlite3_result_null(ctx);
        return;
    }
    const int length = sqlite3_value_bytes(argv[0]);
    // Plain ASCII, the common case in searches, needs no tables.
    if (isAscii(text, length)) {
        // Written straight into a buffer SQLite takes over: no copy.
        auto* out = static_cast<char*>(sqlite3_malloc(length + 1));
        if (!out) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        for (int i = 0; i < length; ++i) {
            const char c = text[i];
            out[i] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        }
        out[length] = 0;
        sqlite3_result_text(ctx, out, length, sqlite3_free);
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap* map = upperCaseMap();
    // Upper-casing can lengthen text (a sharp s becomes SS). The first try gets 16 spare bytes,
    // and on overflow the length n that ICU reports sizes the second try.
    std::vector<char> out(size_t(length) + 16);
    int32_t n = ucasemap_utf8ToUpper(map, out.data(), int32_t(out.size()), text, length, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.resize(size_t(n) + 1);
        n = ucasemap_utf8ToUpper(map, out.data(), int32_t(out.size()), text, length, &status);
    }
    if (U_FAILURE(status)) {
        sqlite3_result_error(ctx, "upper(): invalid text", -1);
        return;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because the vector is freed on return.
    sqlite3_result_text(ctx, out.data(), n, SQLITE_TRANSIENT);
}

// Case-folded code points of a UTF-8 value.
std::vector<UChar32> foldedCodePoints(sqlite3_value* v)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int length = sqlite3_value_bytes(v);
    std::vector<UChar32> result;
    if (!text)
        return result;
    UErrorCode status = U_ZERO_ERROR;
    int32_t n16 = 0;
    // UTF-8 never gives more UTF-16 units than it has bytes, so length + 1 units always hold the
    // converted text.
    std::vector<UChar> utf16(size_t(length) + 1);
    u_strFromUTF8Lenient(utf16.data(), int32_t(utf16.size()), &n16, text, length, &status);
    // Full case folding can turn one unit into at most three (a sharp s folds to ss), hence the
    // factor 3.
    std::vector<UChar> folded(size_t(n16) * 3 + 1);
    status = U_ZERO_ERROR;
    const int32_t nf =
        u_strFoldCase(folded.data(), int32_t(folded.size()), utf16.data(), n16, U_FOLD_CASE_DEFAULT, &status);
    result.reserve(size_t(nf));
    // U16_NEXT joins surrogate pairs, so each entry is one whole code point.
    for (int32_t i = 0; i < nf;) {
        UChar32 c;
        U16_NEXT(folded.data(), i, nf, c);
        result.push_back(c);
    }
    return result;
}

// SQL LIKE over code points (or ASCII bytes): '%' any run, '_' one
// character, escape optional.
template <typename Text> bool likeMatch(const Text& pattern, const Text& text, UChar32 escape)
{
    // starP and starT remember the pattern position just after the last '%' and the text position
    // from which it was last tried. On a mismatch, t moves one past starT and matching resumes at
    // starP, so '%' takes one more character on each retry. Example: pattern a%c on abc: 'a'
    // matches, '%' sets starP=2 and starT=1, 'c' fails against 'b', so t becomes 2 and 'c'
    // matches.
    size_t p = 0, t = 0;
    size_t starP = SIZE_MAX, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            const UChar32 c = UChar32(pattern[p]);
            // An escape followed by a character matches that character literally. An escape that
            // ends the pattern is compared as an ordinary character.
            if (c == escape && p + 1 < pattern.size()) {
                if (UChar32(pattern[p + 1]) == UChar32(text[t])) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (c == U'%') {
                starP = ++p;
                starT = t;
                continue;
            } else if (c == U'_' || c == UChar32(text[t])) {
                ++p;
                ++t;
                continue;
            }
        }
        if (starP == SIZE_MAX)
            return false;
        p = starP;
        t = ++starT;
    }
    // Once the text is used up, a trailing run of '%' may match nothing, and anything else left in
    // the pattern means no match.
    while (p < pattern.size() && UChar32(pattern[p]) == U'%')
        ++p;
    return p == pattern.size();
}

// A LIKE pattern folded once per statement: the pattern and the escape
// are the same for every row.
struct FoldedPattern {
    std::vector<UChar32> points;
    bool needsNonAscii = false;  // holds a character no ASCII text has
};

const FoldedPattern& foldedPattern(sqlite3_context* ctx, sqlite3_value* pattern, UChar32 escape)
{
    // Slot 0 holds the folded pattern for as long as SQLite keeps the pattern argument.
    if (auto* cached = static_cast<FoldedPattern*>(sqlite3_get_auxdata(ctx, 0)))
        return *cached;
    auto* folded = new FoldedPattern{foldedCodePoints(pattern)};
    for (UChar32 c : folded->points)
        if (c >= 0x80 && c != escape)
            folded->needsNonAscii = true;
    sqlite3_set_auxdata(ctx, 0, folded, [](void* p) { delete static_cast<FoldedPattern*>(p); });
    // SQLite may drop the data at once (a pattern that is not a constant).
    if (auto* kept = static_cast<FoldedPattern*>(sqlite3_get_auxdata(ctx, 0)))
        return *kept;
    thread_local FoldedPattern uncached;
    uncached = FoldedPattern{foldedCodePoints(pattern)};
    return uncached;
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // -1 is no code point, so without an ESCAPE clause no pattern character acts as an escape.
    UChar32 escape = -1;
    if (argc == 3) {
        const std::vector<UChar32> e = foldedCodePoints(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    const FoldedPattern& pattern = foldedPattern(ctx, argv[0], escape);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int length = sqlite3_value_bytes(argv[1]);
    // ASCII text folds by itself, without tables or allocations.
    if (text && isAscii(text, length)) {
        // An ASCII text cannot contain a non-ASCII pattern character, so the answer is 0 without
        // scanning.
        if (pattern.needsNonAscii) {
            sqlite3_result_int(ctx, 0);
            return;
        }
        // The buffer is reused across rows on each thread. Folding ASCII is just lower-casing A to
        // Z.
        thread_local std::vector<UChar32> folded;
        folded.resize(size_t(length));
        for (int i = 0; i < length; ++i) {
            const char c = text[i];
            folded[size_t(i)] = UChar32(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        sqlite3_result_int(ctx, likeMatch(pattern.points, folded, escape) ? 1 : 0);
        return;
    }
    sqlite3_result_int(ctx, likeMatch(pattern.points, foldedCodePoints(argv[1]), escape) ? 1 : 0);
}

}  // namespace

int registerUnicodeFunctions(sqlite3* db, UnicodeCollation* collation)
{
    // Each step runs only after the previous one succeeded, so the first failing code is returned.
    // like is registered with two arguments and with three, the latter for an ESCAPE clause.
    int rc = sqlite3_create_collation(db, CaseInsensitiveCollation, SQLITE_UTF8, collation, collate);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "upper", 1, flags, nullptr, upperFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    return rc;
}

}  // namespace tw::db
