#pragma once
// Internal to the engine: ICU-backed text rules registered on each connection.

#include <QString>

#include <memory>

struct sqlite3;
struct UCollator;

namespace tw::db {

// The collation name used by case-insensitive indexes and ORDER BY terms.
inline constexpr char CaseInsensitiveCollation[] = "TW_NOCASE";

// A case-insensitive (accent-sensitive) collator for one locale. The
// connection keeps one; changing the locale swaps the ICU collator inside.
class UnicodeCollation {
public:
    UnicodeCollation();
    ~UnicodeCollation();

    // locale: a Windows locale identifier, 0 for the default ordering.
    bool setLocale(int locale, QString* error);
    int locale() const { return m_locale; }
    int compare(const void* a, int aLength, const void* b, int bLength) const;

private:
    UCollator* m_collator = nullptr;
    int m_locale = 0;
};

// Registers TW_NOCASE, and replaces upper() and like() with their Unicode
// forms. Returns the engine's result code.
int registerUnicodeFunctions(sqlite3* db, UnicodeCollation* collation);

// The ICU locale name for a Windows locale identifier ("" for 0 or unknown).
QByteArray icuLocaleName(int locale);

}  // namespace tw::db
