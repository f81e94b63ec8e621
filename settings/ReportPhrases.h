#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tw {

// The numbered words and sentences that descriptions, reports, web pages
// and timelines put into their output, so that a user can translate them.
constexpr int kReportPhraseCount = 76;
// The phrase that stands for "nothing here"; it is never left empty.
constexpr int kNonePhrase = 69;

// The built-in English text of phrase `index` (0 .. 75).
QStringView reportPhraseDefault(int index);

// The text as stored for phrase `index`: phrase 69 is trimmed and becomes
// "(none)" when empty; every other phrase is kept as given.
QString storedReportPhrase(int index, const QString& text);

// The current texts of the phrases (the defaults until set), as the
// regional settings hold them.
class ReportPhrases {
public:
    ReportPhrases();
    explicit ReportPhrases(const QStringList& texts);  // missing ones keep their default

    const QString& phrase(int index) const;  // "" outside 0 .. 75
    void setPhrase(int index, const QString& text);
    bool operator==(const ReportPhrases&) const = default;

private:
    QStringList m_texts;
};

// The phrase numbers the record descriptions use.
namespace phrase {
inline constexpr int Born = 6;         // "b."
inline constexpr int Christened = 7;   // "c."
inline constexpr int Married = 10;     // "m."
inline constexpr int SpouseJoin = 12;  // "="
inline constexpr int Family = 37;      // "Family"
inline constexpr int Probable = 70;    // "(probable)"
}  // namespace phrase

}  // namespace tw
