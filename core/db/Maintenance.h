#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

namespace tw::db {

class Database;
struct TableDef;

// The engine's integrity check of one table and its indexes: an empty list
// when the table is healthy, else one line per problem found.
Result<QStringList> verifyTable(Database& db, const QString& table);

// The same check of the catalog that holds every table's properties.
Result<QStringList> verifyCatalog(Database& db);

// Rebuilds the table's indexes from its rows, in place.
Status reindexTable(Database& db, const QString& table);

struct SalvageCount {
    qint64 kept = 0;
    // Records an intact index still names but the table could not give;
    // -1 when no index of the table could be read either.
    qint64 lost = 0;
};

// Copies every record of the table that can still be read from `from` into
// the same, empty table of `to`, stepping over damaged pages. The caller
// holds the transaction on `to`.
Result<SalvageCount> salvageRows(Database& from, Database& to, const TableDef& def);

}  // namespace tw::db
