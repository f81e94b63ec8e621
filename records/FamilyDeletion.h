#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/RecordRules.h"

#include <QList>

namespace tw {

class DatabaseSettings;
class RecordChangeObserver;

// Deletes families with everything hanging on them, and with "parents"
// and "children" also each family's spouses and children (collected
// before the family goes). Every family in the list is dealt with, also
// one whose record is already missing, so a caller's loop always ends.
struct AlsoDelete {
    bool parents = false;
    bool children = false;
};
// A deleted start family is cleared from the database's settings (the
// caller writes them): a family that later gets its code must not become
// the start by chance. Without settings there is none to clear.
Status DeleteFamilies(db::Database& db, const QList<qint64>& families, AlsoDelete also, const RecordRulesConfig& config,
                      RecordChangeObserver* observer, DatabaseSettings* settings);

}  // namespace tw
