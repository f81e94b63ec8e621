#pragma once

#include "base/Result.h"
#include "core/RecordKind.h"

#include <QList>
#include <QString>

#include <optional>

namespace tw {

namespace db {
class Database;
}

// One row of the Notes table as the windows show it.
struct NoteRow {
    qint64 code = 0;  // the AutoInc Code; 0 for a note not yet written
    QString description;
    int privacyLevel = 0;
    QString text;
    bool operator==(const NoteRow&) const = default;
};

// The highest privacy level a note can have (the column is a small
// integer; reports compare it with a run's level of 0 to 255).
inline constexpr int MaxPrivacyLevel = 255;

// The notes of a person or a family, in the order of their codes.
Result<QList<NoteRow>> loadNotes(db::Database& db, RecordKind kind, qint64 owner);

// Writes a note: a new row when its code is 0 (its code is then filled
// in), else the row with that code. A privacy level outside 0 to 255 is
// refused with "The privacy level for note ... is invalid.".
Status saveNote(db::Database& db, RecordKind kind, qint64 owner, NoteRow& note);
Status deleteNote(db::Database& db, RecordKind kind, qint64 owner, qint64 code);

// A row of the "Organise notes" grid: the note's code and the description
// and privacy level as typed.
struct NoteOrderRow {
    qint64 code = 0;
    QString description;
    QString privacyLevel;
};

// The first row whose privacy level is not a whole number from 0 to 255:
// "The privacy level for note " + its code + " is invalid.".
std::optional<QString> checkNoteOrder(const QList<NoteOrderRow>& rows);

// Rewrites the record's notes in the rows' order, each with a new, higher
// code and the row's description and level, keeping its text. One
// transaction: on any failure every note stays as it was.
Status organiseNotes(db::Database& db, RecordKind kind, qint64 owner, const QList<NoteOrderRow>& rows);

}  // namespace tw
