#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/db/TableDef.h"

#include <QHash>
#include <QString>

#include <optional>

namespace tw {

// The import's work tables, each a file of its own in the database folder
// while the import runs: Temp1 maps record identifiers to new codes, Temp2
// holds every pointer until all records exist, Temp3 every note text.
// They must be made before the import's transaction begins (a file cannot
// be attached inside one).
db::TableDef importIdentifierTable();
db::TableDef importPointerTable();
db::TableDef importNoteTable();
Status createImportTables(db::Database& db);
Status dropImportTables(db::Database& db);

// New codes for imported records, one counter per record type: people,
// families, documents and repositories continue after the highest code in
// use (so that they never meet an existing record); objects, notes,
// submissions and submitters count from 1. The count of a type is how many
// codes it gave out.
class ImportCodes {
public:
    static Result<ImportCodes> start(db::Database& db);

    // The code for the next record of a type ("INDI", "FAM", ...): the
    // counter's, or one kept from the file (an identifier's number, when
    // the file comes from this program and the database was empty); a kept
    // document code below the counter is raised to it. Either way the
    // record is counted.
    qint64 take(const QString& tag, std::optional<qint64> kept = std::nullopt);
    qint64 peek(const QString& tag) const { return m_next.value(tag, 1); }
    qint64 count(const QString& tag) const { return m_next.value(tag, 1) - m_start.value(tag, 1); }

private:
    QHash<QString, qint64> m_start, m_next;
};

}  // namespace tw
