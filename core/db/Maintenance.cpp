#include "core/db/Maintenance.h"

#include "core/db/Database.h"
#include "core/db/Statement.h"
#include "core/db/TableSql.h"
#include "core/db/Transaction.h"

namespace tw::db {

Result<QStringList> verifyTable(Database& db, const QString& table)
{
    if (Status s = db.requireTable(table); !s)
        return s.error();
    // PRAGMA arguments cannot be bound; the name is quoted as an identifier.
    const QString sql = QStringLiteral("PRAGMA %1.integrity_check(%2)")
                            .arg(quoteIdentifier(db.schemaOf(table)), quoteIdentifier(table));
    Stmt stmt;
    if (Status s = stmt.prepare(db, sql.toUtf8()); !s)
        return s.error();
    QStringList problems;
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        const QString line = stmt.text(0);
        if (line != u"ok")
            problems << line;
    }
    if (rc != SQLITE_DONE)
        problems << db.engineError(rc, table).message;
    return problems;
}

namespace {

// Copies the records that can still be read into a new table of the same
// definition, one at a time so that a damaged page costs only its records.
Result<QStringList> rebuildFromReadableRows(Database& db, const TableDef& def)
{
    QStringList report;
    const QString schema = db.schemaOf(def.name);
    const QString recNo = quoteIdentifier(QString::fromUtf16(RecNoColumn));
    QList<qint64> rowIds;
    {
        Stmt ids;
        if (Status s = ids.prepare(db, QStringLiteral("SELECT %1 FROM %2 NOT INDEXED ORDER BY %1")
                                           .arg(recNo, db.qualifiedName(def.name))
                                           .toUtf8());
            !s)
            return s.error();
        int rc;
        while ((rc = ids.step()) == SQLITE_ROW)
            rowIds << ids.int64(0);
        if (rc != SQLITE_DONE)
            report << QStringLiteral("Some records of the %1 table could not be read.").arg(def.name);
    }
    TableDef work = def;
    work.name = def.name + QStringLiteral("~repair");
    work.indexes.clear();
    Transaction transaction(db);
    db.aboutToWrite(def.name);
    Status s = db.exec(createTableSql(schema, work));
    if (!s)
        return s.error();
    Stmt copy;
    const QString qWork = quoteIdentifier(schema) + u'.' + quoteIdentifier(work.name);
    if (s = copy.prepare(db, QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE %3 = ?1")
                                 .arg(qWork, db.qualifiedName(def.name), recNo)
                                 .toUtf8());
        !s)
        return s.error();
    int lost = 0;
    for (qint64 id : std::as_const(rowIds)) {
        copy.reset();
        copy.bind(1, id);
        if (copy.step() != SQLITE_DONE)
            ++lost;
    }
    copy.release();
    s = db.exec(QStringLiteral("DROP TABLE %1").arg(db.qualifiedName(def.name)));
    if (s)
        s = db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(qWork, quoteIdentifier(def.name)));
    for (const IndexDef& index : def.indexes)
        if (s)
            s = db.exec(createIndexSql(schema, def.name, index));
    if (s)
        s = transaction.commit();
    db.schemaChanged();
    if (!s)
        return s.error();
    report << QStringLiteral("%1 records of the %2 table were recovered.").arg(rowIds.size() - lost).arg(def.name);
    if (lost > 0)
        report << QStringLiteral("%1 records of the %2 table could not be recovered.").arg(lost).arg(def.name);
    return report;
}

}  // namespace

Result<QStringList> repairTable(Database& db, const QString& table)
{
    Result<QStringList> problems = verifyTable(db, table);
    if (!problems)
        return problems.error();
    if (problems->isEmpty())
        return QStringList();
    Result<TableDef> def = db.tableDef(table);
    if (!def)
        return def.error();
    QStringList report{QStringLiteral("The %1 table was damaged:").arg(def->name)};
    report << *problems;
    Status s = db.exec(QStringLiteral("REINDEX %1").arg(db.qualifiedName(def->name)));
    if (!s)
        report << s.message();
    else
        report << QStringLiteral("The indexes of the %1 table were rebuilt.").arg(def->name);
    Result<QStringList> after = verifyTable(db, def->name);
    if (!after)
        return after.error();
    if (after->isEmpty())
        return report;
    Result<QStringList> rebuilt = rebuildFromReadableRows(db, *def);
    if (!rebuilt)
        return rebuilt.error();
    report << *rebuilt;
    return report;
}

}  // namespace tw::db
