#pragma once

#include "DbResult.h"
#include "TableDef.h"

#include <QHash>
#include <QString>

namespace tw {
class Progress;
}

namespace tw::db {

class Database;

struct RestructureOptions {
    // New field name -> the old field it takes its values from, for renamed
    // fields. Any other new field takes the values of the old field of the
    // same name, or starts empty when there is none.
    QHash<QString, QString> renamedFrom;
    // Leave a copy of the whole database file (Tarwell.dbk) before the change.
    bool keepBackup = true;
    Progress* progress = nullptr;
    QString progressText;
};

// Gives the table the fields, indexes and catalog properties of newDef
// (same table name), keeping every record: fields are added, dropped,
// renamed, resized or retyped (values convert as a write would convert
// them). Runs in one transaction; no cursor may have the table open, and no
// transaction may be running (the backup copy needs the file at rest).
Status restructureTable(Database& db, const TableDef& newDef, const RestructureOptions& options = {});

}  // namespace tw::db
