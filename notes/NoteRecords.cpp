/*
 * Reads and writes the Notes rows of one person or family, keyed by record kind text, owner code
 * and note code. Loading and deleting use SQL queries. Saving and reordering open a cursor on the
 * primary index, locate rows with findNote, and edit, append or remove them inside a
 * db::Transaction. That transaction is committed only after every write succeeded. Privacy levels
 * are checked against MaxPrivacyLevel before any write starts.
 */
#include "notes/NoteRecords.h"

#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

namespace tw {

namespace {

// A level typed as text: a whole number from 0 to 255, blanks around it
// allowed.
std::optional<int> privacyLevelOf(const QString& text)
{
    // Examples: " 12 " gives 12; "", "1.5", "-1" and "256" give nothing, because toInt fails or
    // the range check refuses them.
    bool ok = false;
    const int level = text.trimmed().toInt(&ok);
    if (!ok || level < 0 || level > MaxPrivacyLevel)
        return std::nullopt;
    return level;
}

Error invalidLevel(qint64 code)
{
    // A code of 0 or less means the note was never written, so the message names "the new note"
    // instead of a number.
    const QString which = code > 0 ? QStringLiteral("note %1").arg(code) : QStringLiteral("the new note");
    return makeError(ErrorCode::BadValue, QStringLiteral("The privacy level for %1 is invalid.").arg(which),
                     table::Notes);
}

Error noteGone(qint64 code)
{
    return makeError(ErrorCode::NoCurrentRecord, QStringLiteral("Note %1 no longer exists.").arg(code), table::Notes);
}

// Opens the cursor on the primary index (kind, owner, code).
Status openNotes(db::Cursor& notes)
{
    if (Status s = notes.open(); !s)
        return s;
    return notes.setIndex(QString());
}

bool findNote(db::Cursor& notes, RecordKind kind, qint64 owner, qint64 code)
{
    return notes.findKey({recordKindText(kind), owner, code});
}

}  // namespace

Result<QList<NoteRow>> loadNotes(db::Database& db, RecordKind kind, qint64 owner)
{
    db::Query q(db, QStringLiteral("SELECT Code, Description, PrivacyLevel, Notes FROM Notes "
                                   "WHERE RecordType = ? AND RecordCode = ? ORDER BY Code"));
    q.addBind(recordKindText(kind)).addBind(owner);
    QList<NoteRow> rows;
    // The level column is read as an integer and narrowed to int; rows arrive in Code order from
    // the query.
    while (q.next())
        rows.append({q.integer(0), q.string(1), int(q.integer(2)), q.string(3)});
    // A failure after some rows were read returns only the error, never the partial list.
    if (!q.status())
        return q.status().error();
    return rows;
}

Status saveNote(db::Database& db, RecordKind kind, qint64 owner, NoteRow& note)
{
    // Checked before the transaction and cursor exist, so a bad level touches nothing.
    if (note.privacyLevel < 0 || note.privacyLevel > MaxPrivacyLevel)
        return invalidLevel(note.code);
    db::Transaction transaction(db);
    db::Cursor notes(db, table::Notes);
    if (Status s = openNotes(notes); !s)
        return s;
    if (note.code > 0) {
        if (!findNote(notes, kind, owner, note.code))
            return noteGone(note.code);
        if (Status s = notes.edit(); !s)
            return s;
    } else {
        if (Status s = notes.append(); !s)
            return s;
        notes.field(NotesField::RecordType).setString(recordKindText(kind));
        notes.field(NotesField::RecordCode).setInt(owner);
    }
    notes.field(NotesField::Description).setString(note.description);
    notes.field(NotesField::PrivacyLevel).setInt(note.privacyLevel);
    notes.field(NotesField::Notes).setString(note.text);
    if (Status s = notes.post(); !s)
        return s;
    // The code is read after post but copied into note only once the commit succeeded, so a failed
    // commit leaves a new note's code at 0.
    const qint64 code = notes.field(NotesField::Code).asInt();
    if (Status s = transaction.commit(); !s)
        return s;
    note.code = code;
    return {};
}

Status deleteNote(db::Database& db, RecordKind kind, qint64 owner, qint64 code)
{
    // All three keys must match, so a code belonging to another record is left alone.
    db::Query q(db, QStringLiteral("DELETE FROM Notes WHERE RecordType = ? AND RecordCode = ? AND Code = ?"));
    q.addBind(recordKindText(kind)).addBind(owner).addBind(code);
    return q.exec();
}

std::optional<QString> checkNoteOrder(const QList<NoteOrderRow>& rows)
{
    for (const NoteOrderRow& row : rows)
        if (!privacyLevelOf(row.privacyLevel))
            return invalidLevel(row.code).message;
    return std::nullopt;
}

Status organiseNotes(db::Database& db, RecordKind kind, qint64 owner, const QList<NoteOrderRow>& rows)
{
    // Every row's level is checked before the first write, so one bad row stops the whole reorder.
    if (std::optional<QString> invalid = checkNoteOrder(rows))
        return makeError(ErrorCode::BadValue, *invalid, table::Notes);
    // Deleting and appending note by note would lose a note when a write
    // fails between the two; the whole new order is written or none of it.
    db::Transaction transaction(db);
    {
        db::Cursor notes(db, table::Notes);
        if (Status s = openNotes(notes); !s)
            return s;
        for (const NoteOrderRow& row : rows) {
            if (!findNote(notes, kind, owner, row.code))
                return noteGone(row.code);
            // The text is taken from the old row because NoteOrderRow carries none.
            const QString text = notes.field(NotesField::Notes).asString();
            if (Status s = notes.remove(); !s)
                return s;
            // Removing and appending gives the note a new code. With rows for codes 7 then 3, note
            // 7 is written first and gets the lower of the two new codes, so loadNotes lists it
            // first.
            if (Status s = notes.append(); !s)
                return s;
            notes.field(NotesField::RecordType).setString(recordKindText(kind));
            notes.field(NotesField::RecordCode).setInt(owner);
            notes.field(NotesField::Description).setString(row.description);
            // Cannot be empty here, since checkNoteOrder refused every row whose level does not
            // parse.
            notes.field(NotesField::PrivacyLevel).setInt(*privacyLevelOf(row.privacyLevel));
            notes.field(NotesField::Notes).setString(text);
            if (Status s = notes.post(); !s)
                return s;
        }
    }
    // The cursor is closed, by leaving its scope, before the commit runs.
    return transaction.commit();
}

}  // namespace tw
