#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

namespace tw::db {

class Database;

// The engine's integrity check of one table and its indexes: an empty list
// when the table is healthy, else one line per problem found.
Result<QStringList> verifyTable(Database& db, const QString& table);

// Rebuilds the table's indexes; when the table itself is still damaged,
// copies every record that can be read into a fresh table. Returns what
// was done, one line per step (nothing for a healthy table).
Result<QStringList> repairTable(Database& db, const QString& table);

}  // namespace tw::db
