/*
 * Reads, writes and deletes one person's aliases in the Aliases table, keyed by PersonCode and
 * Order. LoadAliases turns each row into an AliasRow, with the stored date converted to the date
 * box's text. SaveAlias checks the names, then inside a transaction either edits the row found by
 * person and order or appends a new one. It stores the date, names and surname keys, posts the row
 * and commits, and returns the row's Order. When a save fails, the error and the field to blame
 * also go into the optional SaveFailure.
 */
#include "records/AliasEditing.h"

#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/Phonetics.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

namespace tw {

Result<QList<AliasRow>> LoadAliases(db::Database& db, qint64 person, const DateConfig& dates)
{
    // Column 1 is shown as is; column 2 is passed through dateEditText to give the date box's
    // text.
    db::Query q(db, QStringLiteral("SELECT \"Order\", \"Date of change~D\", \"Date of change~B\", Surname, Firstnames "
                                   "FROM Aliases WHERE PersonCode = ? ORDER BY \"Date of change~J\", \"Order\""));
    q.addBind(person);
    QList<AliasRow> rows;
    while (q.next())
        rows.append({q.integer(0), q.string(1), dateEditText(q.bytes(2), dates), q.string(3), q.string(4)});
    // The status is checked after the loop, so a read that fails partway returns the error and no
    // rows.
    if (!q.status())
        return q.status().error();
    return rows;
}

Result<qint64> SaveAlias(db::Database& db, qint64 person, const AliasRow& alias, const DateConfig& dates,
                         SaveFailure* failure)
{
    // Fills the caller's SaveFailure when one was given, and returns the same error.
    auto fail = [&](const Error& e, const QString& field) -> Result<qint64> {
        if (failure)
            *failure = {e, field};
        return e;
    };
    // Both names blank is refused before any table is opened, and the failure names Surname.
    if (alias.surname.trimmed().isEmpty() && alias.firstnames.trimmed().isEmpty())
        return fail(makeError(ErrorCode::WrongState, QStringLiteral("Must have a surname or firstnames")),
                    QStringLiteral("Surname"));
    db::Transaction transaction(db);
    db::Cursor aliases(db, table::Aliases);
    if (Status s = aliases.open(); !s)
        return fail(s.error(), {});
    // A positive order means an existing alias, found by its row number for this person and order.
    if (alias.order > 0) {
        Result<db::DbValue> rowId =
            db::Query::scalar(db, QStringLiteral("SELECT _RecNo FROM Aliases WHERE PersonCode = ? AND \"Order\" = ?"),
                              {person, alias.order});
        if (!rowId)
            return fail(rowId.error(), {});
        // A missing row, or one the cursor cannot reach, is reported as the alias no longer
        // existing.
        if (rowId->isNull() || !aliases.gotoRowId(rowId->toInt()))
            return fail(
                makeError(ErrorCode::NoCurrentRecord, QStringLiteral("The alias no longer exists."), table::Aliases),
                {});
        if (Status s = aliases.edit(); !s)
            return fail(s.error(), {});
    } else if (Status s = aliases.append(); !s) {
        return fail(s.error(), {});
    }
    // The date is stored first, and a failure there names the Date of change field.
    if (Status s = StoreDateField(alias.dateText, AliasesField::DateOfChange, aliases, dates); !s)
        return fail(s.error(), AliasesField::DateOfChange.toString());
    aliases.field(AliasesField::PersonCode).setInt(person);
    aliases.field(AliasesField::Surname).setString(alias.surname);
    aliases.field(AliasesField::Firstnames).setString(alias.firstnames);
    // The Metaphone key is cut to StoredMetaphoneLength; the Soundex key is stored whole.
    aliases.field(AliasesField::Metaphone).setString(MetaphoneKey(alias.surname).left(StoredMetaphoneLength));
    aliases.field(AliasesField::Soundex).setString(SoundexKey(alias.surname));
    if (Status s = aliases.post(); !s)
        return fail(s.error(), {});
    // Order is never set here, so for a new alias this is the value the cursor holds after post.
    const qint64 order = aliases.field(AliasesField::Order).asInt();
    if (Status s = transaction.commit(); !s)
        return fail(s.error(), {});
    return order;
}

Status DeleteAlias(db::Database& db, qint64 person, qint64 order)
{
    // Matches on both the person and the order.
    return execSql(db, QStringLiteral("DELETE FROM Aliases WHERE PersonCode = ? AND \"Order\" = ?"), {person, order});
}

}  // namespace tw
