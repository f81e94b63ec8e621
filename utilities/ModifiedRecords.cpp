/*
 * Lists and clears the changed flag of People or Families records. modifiedRecordsSql builds the
 * listing query for a table and an order, and modifiedRecords reads it into code, description and
 * change-date text. unflagRecords clears the flag for chosen codes and unflagAllRecords for the
 * whole table, each inside a transaction that commits only after every statement succeeded.
 * modifiedCaption words a count for the window.
 */
#include "utilities/ModifiedRecords.h"

#include "core/DateFields.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

namespace tw {

namespace {

QString tableName(ModifiedTable table)
{
    // Any value other than People maps to Families.
    return table == ModifiedTable::People ? table::People : table::Families;
}

QString column(QStringView name)
{
    return db::quoteIdentifier(name.toString());
}

}  // namespace

QString modifiedRecordsSql(ModifiedTable table, ModifiedOrder order)
{
    const QString code = column(RecordField::Code);
    // When ordering by change date, the code breaks ties, so records changed on the same day come
    // in code order.
    const QString orderBy = order == ModifiedOrder::Code
                                ? code
                                : column(dateDayField(RecordField::ChangeDate)) + QStringLiteral(", ") + code;
    return QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = 1 ORDER BY %6")
        .arg(code, column(RecordField::Description), column(dateTextField(RecordField::ChangeDate)),
             db::quoteIdentifier(tableName(table)), column(RecordField::Changed), orderBy);
}

Result<QList<ModifiedRecord>> modifiedRecords(db::Database& db, ModifiedTable table, ModifiedOrder order)
{
    QList<ModifiedRecord> records;
    db::Query q(db, modifiedRecordsSql(table, order));
    while (q.next())
        records.append({q.integer(0), q.string(1), q.string(2)});
    if (!q.status())
        return q.status().error();
    return records;
}

Result<int> unflagRecords(db::Database& db, ModifiedTable table, const QList<qint64>& codes)
{
    db::Transaction transaction(db);
    // Because of the Changed = 1 condition, a code that is already clear or does not exist changes
    // no row. The count therefore covers only records actually unflagged.
    db::Query q(
        db, QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %3 = ? AND %2 = 1")
                .arg(db::quoteIdentifier(tableName(table)), column(RecordField::Changed), column(RecordField::Code)));
    int changed = 0;
    for (qint64 code : codes) {
        q.bind(0, code);
        if (Status s = q.exec(); !s)
            return s.error();
        // Rows are added per code. A code listed twice counts once, because the second update
        // finds the flag already 0.
        changed += q.changes();
        q.reset();
    }
    if (Status s = transaction.commit(); !s)
        return s.error();
    return changed;
}

Result<int> unflagAllRecords(db::Database& db, ModifiedTable table)
{
    db::Transaction transaction(db);
    db::Query q(db, QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2 = 1")
                        .arg(db::quoteIdentifier(tableName(table)), column(RecordField::Changed)));
    if (Status s = q.exec(); !s)
        return s.error();
    const int changed = q.changes();
    if (Status s = transaction.commit(); !s)
        return s.error();
    return changed;
}

QString modifiedCaption(qint64 count)
{
    // Zero and one get their own wording; every other count, negatives included, takes the plural
    // form.
    if (count == 0)
        return QStringLiteral("No modified records");
    if (count == 1)
        return QStringLiteral("1 modified record");
    return QStringLiteral("%1 modified records").arg(count);
}

}  // namespace tw
