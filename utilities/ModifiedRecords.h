#pragma once

#include "base/Result.h"
#include "core/db/Database.h"

#include <QList>
#include <QString>

namespace tw {

// The two tables whose records carry a changed flag.
enum class ModifiedTable {
    People,
    Families
};

enum class ModifiedOrder {
    Code,        // the primary index
    ChangeDate,  // IdxChange: change date, then code
};

struct ModifiedRecord {
    qint64 code = 0;
    QString description;
    QString changeDate;  // the date as the output settings wrote it
    bool operator==(const ModifiedRecord&) const = default;
};

// The query that lists the flagged records; its ORDER BY follows an index
// of the table, so SQLite walks that index rather than sorting.
QString modifiedRecordsSql(ModifiedTable table, ModifiedOrder order);

// The flagged records of the table, in the order asked for.
Result<QList<ModifiedRecord>> modifiedRecords(db::Database& db, ModifiedTable table, ModifiedOrder order);

// Clears the flag of the records with these codes, all of them or none;
// returns how many records changed.
Result<int> unflagRecords(db::Database& db, ModifiedTable table, const QList<qint64>& codes);
// Clears every flag of the table in one statement.
Result<int> unflagAllRecords(db::Database& db, ModifiedTable table);

// The window's caption for a count: "No modified records", "1 modified
// record", "N modified records".
QString modifiedCaption(qint64 count);

}  // namespace tw
