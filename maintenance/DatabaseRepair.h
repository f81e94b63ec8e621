#pragma once

#include "base/Progress.h"
#include "base/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tw {

struct TableRepairReport {
    QString table;
    QStringList problems;  // what the check found
    QStringList actions;   // what was done about it
};

struct DatabaseRepairReport {
    QList<TableRepairReport> tables;  // only those with problems
    QStringList notMended;            // what could not be mended
    QString damagedCopy;              // the damaged file kept when the database was rebuilt

    bool problemsFound() const { return !tables.isEmpty() || !notMended.isEmpty(); }
    // The names of the tables with problems, each followed by a blank.
    QString tableList() const;
    // Every problem and action, a line each, for a report.
    QStringList lines() const;
};

// Checks a closed database and mends what it finds. Indexes out of order
// are rebuilt in place; a table or catalog that stays damaged makes the
// whole database rebuilt into a fresh file from every record that can be
// read, which replaces the database only when it passes the check (the
// damaged file is kept as Tarwell.damaged). A healthy database gets its
// indexes rebuilt and an empty report.
Result<DatabaseRepairReport> repairDatabase(const QString& folder, Progress* progress = nullptr);

}  // namespace tw
