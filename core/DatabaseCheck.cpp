/*
 * Checks a database table by table and then its catalog of table properties, reported as one more
 * entry under catalogCheckName. The catalog check stops at the first stage that finds something:
 * the catalog's own verification, then reading the properties of each present table, then
 * comparing every AutoInc counter with the highest value stored in its column. autoIncCounters
 * gathers those pairs with one max() query per AutoInc field.
 */
#include "core/DatabaseCheck.h"

#include "core/db/Maintenance.h"
#include "core/db/Query.h"
#include "core/Schema.h"

#include <algorithm>

namespace tw {

QString catalogCheckName()
{
    return QStringLiteral("Catalog");
}

Result<QList<AutoIncCounter>> autoIncCounters(db::Database& db)
{
    QList<AutoIncCounter> counters;
    for (const QString& table : standardTableNames()) {
        Result<db::TableDef> def = db.tableDef(table);
        if (!def)
            return def.error();
        for (const db::FieldDef& field : def->fields) {
            if (field.type != db::FieldType::AutoInc)
                continue;
            // max() over an empty table is NULL and is stored as 0.
            Result<db::DbValue> highest =
                db::Query::scalar(db, QStringLiteral("SELECT max(%1) FROM %2")
                                          .arg(db::quoteIdentifier(field.name), db::quoteIdentifier(def->name)));
            if (!highest)
                return highest.error();
            counters << AutoIncCounter{def->name, field.name, def->properties.lastAutoInc,
                                       highest->isNull() ? 0 : highest->toInt()};
        }
    }
    return counters;
}

namespace {

QStringList catalogProblems(db::Database& db)
{
    Result<QStringList> problems = db::verifyCatalog(db);
    // A failure of the verification itself becomes the only problem listed instead of an error of
    // the whole check.
    if (!problems)
        return {problems.message()};
    if (!problems->isEmpty())
        return *problems;
    QStringList found;
    // Absent tables are skipped here; checkDatabaseTables reports them in their own entry.
    for (const QString& table : standardTableNames())
        if (db.hasTable(table))
            if (Result<db::TableProperties> p = db.tableProperties(table); !p)
                found << p.message();
    if (!found.isEmpty())
        return found;
    Result<QList<AutoIncCounter>> counters = autoIncCounters(db);
    if (!counters)
        return {counters.message()};
    // For example, counter 40 with highest 42 is reported, while a counter of 0 or -1 with nothing
    // stored passes.
    for (const AutoIncCounter& c : *counters) {
        // A counter below 1 has given no value yet.
        if (std::max<qint64>(c.counter, 0) < c.highest)
            found << QStringLiteral("The AutoInc counter of %1.%2 (%3) is below the highest value stored (%4): "
                                    "new records would reuse values.")
                         .arg(c.table, c.field)
                         .arg(c.counter)
                         .arg(c.highest);
        else if (c.counter >= AutoIncLimit)
            found << QStringLiteral("The AutoInc counter of %1.%2 is at the top of its range: new records would get "
                                    "negative values.")
                         .arg(c.table, c.field);
    }
    return found;
}

}  // namespace

Result<QList<TableCheck>> checkDatabaseTables(db::Database& db)
{
    QList<TableCheck> checks;
    for (const QString& table : standardTableNames()) {
        TableCheck check{table, {}};
        if (!db.hasTable(table)) {
            check.problems << QStringLiteral("The %1 table does not exist.").arg(table);
        } else {
            Result<QStringList> problems = db::verifyTable(db, table);
            // An error from verifyTable ends the whole check, while problems it finds are kept and
            // the loop goes on.
            if (!problems)
                return problems.error();
            check.problems = *problems;
        }
        checks << check;
    }
    checks << TableCheck{catalogCheckName(), catalogProblems(db)};
    return checks;
}

}  // namespace tw
