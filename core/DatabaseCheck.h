#pragma once

#include "base/Result.h"
#include "core/db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tw {

struct TableCheck {
    QString table;
    QStringList problems;  // empty when healthy
    QStringList repairs;   // what a repair did
};

enum class TableRepair {
    CheckOnly,
    RepairDamaged
};

// The integrity check of each of the thirteen tables (in the standard
// order); with RepairDamaged each damaged table is mended.
Result<QList<TableCheck>> checkDatabaseTables(db::Database& db, TableRepair repair);

}  // namespace tw
