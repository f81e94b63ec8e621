/*
 * Checks and repairs tables of an open Database. verifyTable and verifyCatalog run SQLite's
 * integrity check and return its problem lines, where an empty list means none were found.
 * reindexTable rebuilds one table's indexes inside a transaction. salvageRows copies every
 * readable row of a damaged table into another database, stepping around unreadable pages, then
 * counts the record numbers the table's indexes list that were not copied.
 */
#include "core/db/Maintenance.h"

#include "core/db/Database.h"
#include "core/db/Statement.h"
#include "core/db/TableDef.h"
#include "core/db/TableSql.h"
#include "core/db/Transaction.h"

#include <QSet>

#include <limits>

namespace tw::db {

namespace {

Result<QStringList> integrityCheck(Database& db, const QString& schema, const QString& table)
{
    // PRAGMA arguments cannot be bound; the name is quoted as an identifier.
    const QString sql =
        QStringLiteral("PRAGMA %1.integrity_check(%2)").arg(quoteIdentifier(schema), quoteIdentifier(table));
    Stmt stmt;
    // A failed prepare becomes a problem line rather than an error, so callers still receive a
    // list.
    if (Status s = stmt.prepare(db, sql.toUtf8()); !s)
        return QStringList{s.message()};
    QStringList problems;
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        const QString line = stmt.text(0);
        // A healthy table yields the single row "ok", leaving the list empty.
        if (line != u"ok")
            problems << line;
    }
    // A step that ends in an error adds its message after the lines already read.
    if (rc != SQLITE_DONE)
        problems << db.engineError(rc, table).message;
    return problems;
}

// Every record number an index of the table still lists: what the table
// should hold. Damaged indexes are passed over.
std::optional<QSet<qint64>> recordNumbersFromIndexes(Database& db, const TableDef& def)
{
    std::optional<QSet<qint64>> numbers;
    const QString recNo = quoteIdentifier(QString::fromUtf16(RecNoColumn));
    for (const IndexDef& index : def.indexes) {
        Stmt stmt;
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2 INDEXED BY %3")
                .arg(recNo, db.qualifiedName(def.name), quoteIdentifier(sqliteIndexName(def.name, index.name)));
        if (!stmt.prepare(db, sql.toUtf8()))
            continue;
        QSet<qint64> found;
        int rc;
        while ((rc = stmt.step()) == SQLITE_ROW)
            found.insert(stmt.int64(0));
        // An index whose walk breaks partway contributes none of the numbers it had read.
        if (rc != SQLITE_DONE)
            continue;
        // The result stays empty only when no index was read completely, including when the table
        // has none.
        if (!numbers)
            numbers = QSet<qint64>();
        numbers->unite(found);
    }
    return numbers;
}

}  // namespace

Result<QStringList> verifyTable(Database& db, const QString& table)
{
    if (Status s = db.requireTable(table); !s)
        return s.error();
    return integrityCheck(db, db.schemaOf(table), table);
}

Result<QStringList> verifyCatalog(Database& db)
{
    return integrityCheck(db, QStringLiteral("main"), QString::fromUtf16(CatalogTable));
}

Status reindexTable(Database& db, const QString& table)
{
    if (Status s = db.requireTable(table); !s)
        return s;
    Transaction transaction(db);
    // Cursors on the table give up their statements before REINDEX changes the indexes they walk.
    db.aboutToWrite(table);
    if (Status s = db.exec(QStringLiteral("REINDEX %1").arg(db.qualifiedName(table))); !s)
        return s;
    return transaction.commit();
}

Result<SalvageCount> salvageRows(Database& from, Database& to, const TableDef& def)
{
    QStringList columns{quoteIdentifier(QString::fromUtf16(RecNoColumn))};
    for (const FieldDef& field : def.fields)
        columns << quoteIdentifier(field.name);
    const QString list = columns.join(u", ");
    // Walking in record-number order from a starting number: a damaged page
    // ends a walk, and the next walk starts beyond it.
    const QByteArray readSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ?1 ORDER BY %3")
                                   .arg(list, from.qualifiedName(def.name), columns.first())
                                   .toUtf8();
    const QByteArray writeSql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(to.qualifiedName(def.name), list, QStringLiteral("?,").repeated(int(columns.size())).chopped(1))
            .toUtf8();
    Stmt read;
    Stmt write;
    if (Status s = read.prepare(from, readSql); !s)
        return s.error();
    if (Status s = write.prepare(to, writeSql); !s)
        return s.error();
    to.aboutToWrite(def.name);

    // Whether a walk from `start` can read its first record (or finds none).
    enum class Probe {
        Readable,
        End,
        Damaged
    };
    auto probe = [&](qint64 start) {
        read.reset();
        read.bind(1, start);
        const int rc = read.step();
        return rc == SQLITE_ROW ? Probe::Readable : rc == SQLITE_DONE ? Probe::End : Probe::Damaged;
    };

    SalvageCount count;
    QSet<qint64> copied;
    constexpr qint64 Top = std::numeric_limits<qint64>::max() / 2;
    // The first walk starts at the smallest number, so negative record numbers are reached too.
    qint64 start = std::numeric_limits<qint64>::min();
    for (;;) {
        read.reset();
        read.bind(1, start);
        int rc;
        // `last` starts at `start`, so a walk that reads nothing leaves it there.
        qint64 last = start;
        bool any = false;
        while ((rc = read.step()) == SQLITE_ROW) {
            last = read.int64(0);
            any = true;
            write.reset();
            for (int c = 0; c < columns.size(); ++c)
                sqlite3_bind_value(write.get(), c + 1, sqlite3_column_value(read.get(), c));
            // A row the target rejects is neither counted nor marked copied, so it counts as lost
            // if an index lists it.
            if (write.step() == SQLITE_DONE) {
                ++count.kept;
                copied.insert(last);
            }
        }
        // SQLITE_DONE means the walk passed the last record, which ends the salvage.
        if (rc == SQLITE_DONE)
            break;
        // A damaged page: find the first number past it from which a walk
        // reads again, by doubling steps and then halving back.
        qint64 damaged = any ? last + 1 : (start == std::numeric_limits<qint64>::min() ? 0 : start);
        qint64 step = 1;
        qint64 readable = 0;
        Probe found = Probe::Damaged;
        // Doubling steps from 41: 42 fails, 44 fails, 48 reads, so `damaged` is 44 and `readable`
        // is 48. The search gives up at half the largest number.
        while (damaged + step < Top) {
            found = probe(damaged + step);
            if (found != Probe::Damaged) {
                readable = damaged + step;
                break;
            }
            damaged += step;
            step *= 2;
        }
        if (found == Probe::Damaged)
            break;  // nothing readable up to the top of the numbers
        while (readable - damaged > 1) {
            // Halving keeps `damaged` on a start that fails and `readable` on one that does not
            // until they are adjacent. From 44 and 48 it probes 46, then 45 or 47.
            const qint64 middle = damaged + (readable - damaged) / 2;
            (probe(middle) == Probe::Damaged ? damaged : readable) = middle;
        }
        // If the probe that ended the doubling found no records, and the narrowed start also finds
        // none, nothing lies past the damage.
        if (found == Probe::End && probe(readable) == Probe::End)
            break;
        start = readable;
    }
    read.release();
    write.release();

    // Lost counts the numbers some index lists that were not copied; rows no index lists cannot be
    // counted. -1 means no index could be read, so the loss is unknown.
    if (const std::optional<QSet<qint64>> expected = recordNumbersFromIndexes(from, def)) {
        for (qint64 number : *expected)
            if (!copied.contains(number))
                ++count.lost;
    } else {
        count.lost = -1;
    }
    return count;
}

}  // namespace tw::db
