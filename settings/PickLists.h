#pragma once

#include <QList>
#include <QString>

namespace tw {

// The pick lists, by the number of the edit boxes that offer them.
enum class PickListKind : int {
    Surnames = 300,
    Firstnames = 301,
    Places = 302,
    UserFieldValues = 303,
};

// An entry of a pick list with its last use, a date-time counted in days
// since 30 December 1899 (the settings files' own date-time numbers).
struct PickListEntry {
    QString text;
    double lastUsed = 0;
    friend bool operator==(const PickListEntry&, const PickListEntry&) = default;
};

inline constexpr int kPickListCapacity = 20;

// Offers a text used in a saved record: empty texts and texts already
// listed (in any case) change nothing, not even the stamp; a full list
// gives its least recently used entry (of those not stamped a day or more
// in the future) the new text.
void AddToPickList(QList<PickListEntry>& list, const QString& text, double stamp, double now);

}  // namespace tw
