#pragma once

#include "base/Result.h"
#include "core/db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tw {

// The name the catalog of table properties is reported under.
QString catalogCheckName();

struct TableCheck {
    QString table;
    QStringList problems;  // empty when healthy
};

// The integrity check of each of the thirteen tables (in the standard
// order), then of the catalog: its own pages, a row for every table, and
// AutoInc counters that neither lag behind the highest value stored (new
// records would reuse values) nor stand at the top of their range.
Result<QList<TableCheck>> checkDatabaseTables(db::Database& db);

// The highest value an AutoInc counter may reach.
inline constexpr qint64 AutoIncLimit = 2147483647;

struct AutoIncCounter {
    QString table;
    QString field;
    qint64 counter = 0;  // the catalog's last value given
    qint64 highest = 0;  // the highest value stored (0 for none)
};

// The AutoInc counters of the thirteen tables that have one.
Result<QList<AutoIncCounter>> autoIncCounters(db::Database& db);

}  // namespace tw
