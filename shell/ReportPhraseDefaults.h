#pragma once

#include <QString>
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

}  // namespace tw
