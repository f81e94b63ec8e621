/*
 * Rebuilds one table to a new definition by copying its records into a fresh work table and then
 * swapping that table in under the old name. The checks come first: the old definition must load,
 * the new one must validate, no transaction may be open and no cursor may use the table. Only
 * after that is the optional backup of a main-schema file taken. The copy, the drop, the rename,
 * the indexes, the properties and the beforeCommit work run in one transaction and stop at the
 * first failure, and the commit happens only when all of them succeeded.
 */
#include "core/db/Restructure.h"

#include "base/Progress.h"
#include "core/db/Database.h"
#include "core/db/FolderFiles.h"
#include "core/db/Statement.h"
#include "core/db/TableSql.h"
#include "core/db/Transaction.h"

#include <QDir>

namespace tw::db {

namespace {

// The number of rows per INSERT…SELECT slice: 45,000 rows go over in slices of 20,000, 20,000 and
// 5,000, and a fourth slice that copies nothing ends the loop.
constexpr int CopyChunk = 20000;

// Keeps the column as it stands when its type and size are unchanged, or when a String only grows.
// Every other change goes through tw_convert with the new type name and size, so String(20) to
// String(10) gives tw_convert(<column>, 'String', 10); a Bytes field that grows is converted too.
QString sourceExpression(const FieldDef& oldField, const FieldDef& newField)
{
    const QString column = quoteIdentifier(oldField.name);
    const bool sameType = oldField.type == newField.type;
    if (sameType && (!hasSize(newField.type) || oldField.size == newField.size))
        return column;
    if (sameType && newField.type == FieldType::String && newField.size > oldField.size)
        return column;
    return QStringLiteral("tw_convert(%1, '%2', %3)").arg(column, fieldTypeName(newField.type)).arg(newField.size);
}

}  // namespace

Status restructureTable(Database& db, const TableDef& newDef, const RestructureOptions& options)
{
    Result<TableDef> oldDef = db.tableDef(newDef.name);
    if (!oldDef)
        return oldDef.error();
    if (Status s = validateDefinition(newDef); !s)
        return s;
    if (db.transactionDepth() > 0)
        return makeError(ErrorCode::WrongState,
                         QStringLiteral("The %1 table cannot be restructured inside a transaction.").arg(newDef.name),
                         newDef.name);
    if (db.isTableInUse(newDef.name))
        return makeError(ErrorCode::WrongState,
                         QStringLiteral("The %1 table is in use and cannot be restructured.").arg(newDef.name),
                         newDef.name);
    const QString schema = db.schemaOf(newDef.name);
    if (options.keepBackup && schema == u"main") {
        const QString backup = QDir(db.folder()).filePath(QString::fromUtf16(DatabaseBackupFileName));
        if (Status s = db.backupTo(backup); !s)
            return s;
    }

    // The record-number column leads both lists, so each record keeps its rowid in the new table.
    QStringList targets{quoteIdentifier(QString::fromUtf16(RecNoColumn))};
    QStringList sources = targets;
    for (const FieldDef& f : newDef.fields) {
        const QString from = options.renamedFrom.value(f.name, f.name);
        const FieldDef* old = oldDef->field(from);
        // A new field with no old source, either absent or renamed from an empty name, is left out
        // of the copy and starts empty.
        if (!old)
            continue;
        targets << quoteIdentifier(f.name);
        sources << sourceExpression(*old, f);
    }

    const QString table = oldDef->name;
    TableDef work = newDef;
    // The work table sits beside the old one under the name plus "~new" and takes the real name
    // only after the old table is dropped.
    work.name = table + QStringLiteral("~new");
    const QString qSchema = quoteIdentifier(schema);
    const QString qWork = qSchema + u'.' + quoteIdentifier(work.name);

    Transaction transaction(db);
    db.aboutToWrite(table);
    Status s = db.exec(createTableSql(schema, work));
    qint64 total = 0;
    if (s) {
        Result<qint64> count = db.rowCount(table);
        if (!count)
            s = count.error();
        else
            total = *count;
    }
    if (options.progress)
        options.progress->start(options.progressText, total, Progress::Abort::NotOffered);
    // Copied in slices of the insertion order, so progress can be shown
    // and the rowids (the order of equal keys) survive.
    const QByteArray copySql =
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5 > ?1 ORDER BY %5 LIMIT %6")
            .arg(qWork, targets.join(u", "), sources.join(u", "), db.qualifiedName(table), targets[0])
            .arg(CopyChunk)
            .toUtf8();
    const QByteArray lastSql = QStringLiteral("SELECT max(%1) FROM %2").arg(targets[0], qWork).toUtf8();
    // Starts below every rowid, so the first slice begins at the first record.
    qint64 lastRowId = std::numeric_limits<qint64>::min();
    qint64 copied = 0;
    while (s) {
        Stmt copy;
        s = copy.prepare(db, copySql);
        if (!s)
            break;
        copy.bind(1, lastRowId);
        if (copy.step() != SQLITE_DONE) {
            s = db.engineError(table);
            break;
        }
        const int n = sqlite3_changes(db.handle());
        copy.release();
        if (n == 0)
            break;
        copied += n;
        Stmt last;
        s = last.prepare(db, lastSql);
        // The next slice starts after the highest rowid already in the work table; because slices
        // are copied in rowid order, that is the last rowid copied.
        if (s && last.step() == SQLITE_ROW)
            lastRowId = last.int64(0);
        if (options.progress)
            options.progress->aborted(copied);
    }
    if (s)
        s = db.exec(QStringLiteral("DROP TABLE %1").arg(db.qualifiedName(table)));
    if (s)
        s = db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(qWork, quoteIdentifier(table)));
    // Indexes are built after the copy and the rename, on the table under its final name.
    for (const IndexDef& index : newDef.indexes)
        if (s)
            s = db.exec(createIndexSql(schema, table, index));
    if (s)
        s = db.setTableProperties(table, newDef.properties);
    db.schemaChanged();
    if (s && options.beforeCommit)
        s = options.beforeCommit();
    if (s)
        s = transaction.commit();
    db.schemaChanged();
    if (options.progress)
        options.progress->finish();
    if (!s)
        return makeError(s.error().code, s.message(), table);
    return {};
}

}  // namespace tw::db
