#pragma once

#include <QString>
#include <QStringView>

namespace tw {

// The surname keys stored in the Soundex and Metaphone fields. Both are
// this program's own variants: stored keys depend on every rule, so they
// must not be "corrected" towards the textbook forms.
QString SoundexKey(QStringView name);    // 4 characters, "" for an empty name
QString MetaphoneKey(QStringView name);  // up to 12 characters; store the first 10

inline constexpr int StoredMetaphoneLength = 10;

}  // namespace tw
