#pragma once

#include "core/db/Database.h"
#include "records/RecordEditing.h"

namespace tw {

// One alias of a person as the alias window lists and edits it.
struct AliasRow {
    qint64 order = 0;   // 0 for a new alias
    QString dateShown;  // "Date of change~D"
    QString dateText;   // the date box's editing text
    QString surname, firstnames;
    bool operator==(const AliasRow&) const = default;
};

// A person's aliases in the order of the table's primary index: by the
// day number of the date of change (undated first), then by creation.
Result<QList<AliasRow>> LoadAliases(db::Database& db, qint64 person, const DateConfig& dates);

// Checks and writes one alias (a new one when its order is 0): the date
// through StoreDateField, at least a surname or first names, the person's
// code and the phonetic keys of the surname. Returns the alias's order;
// nothing is written when a check fails ("Date of change", "Surname").
Result<qint64> SaveAlias(db::Database& db, qint64 person, const AliasRow& alias, const DateConfig& dates,
                         SaveFailure* failure = nullptr);
Status DeleteAlias(db::Database& db, qint64 person, qint64 order);

}  // namespace tw
