#pragma once

#include "base/Result.h"
#include "core/db/TableDef.h"

#include <QHash>
#include <QString>

#include <functional>

namespace tw {
class Progress;
}

namespace tw::db {

class Database;

struct RestructureOptions {
    // New field name -> the old field it takes its values from, for renamed
    // fields (an empty name: the field starts empty). Any other new field
    // takes the values of the old field of the same name, or starts empty
    // when there is none.
    QHash<QString, QString> renamedFrom;
    // Leave a copy of the whole database file (Tarwell.dbk) before the change.
    bool keepBackup = true;
    Progress* progress = nullptr;
    QString progressText;
    // Work that belongs with the change (other tables, values to fill in),
    // run inside the same transaction once the table has its new shape; a
    // failure undoes everything.
    std::function<Status()> beforeCommit;
};

// Gives the table the fields, indexes and catalog properties of newDef
// (same table name), keeping every record: fields are added, dropped,
// renamed, resized or retyped (values convert as a write would convert
// them). Runs in one transaction; no cursor may have the table open, and no
// transaction may be running (the backup copy needs the file at rest).
Status restructureTable(Database& db, const TableDef& newDef, const RestructureOptions& options = {});

}  // namespace tw::db
