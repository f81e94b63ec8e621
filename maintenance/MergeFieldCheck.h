#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/db/TableDef.h"

#include <QList>
#include <QString>

#include <optional>

namespace tw {

// One row of a grid of the window "Merge database - Different fields".
struct MergeFieldInfo {
    QString table;            // "People" or "Families"
    QString field;            // the field name
    QString typeName;         // "String", "Integer", ... (mergeFieldTypeName)
    std::optional<int> size;  // for the sized types (String, Bytes) only
    bool operator==(const MergeFieldInfo&) const = default;
};

// A field of the incoming database that may cause problems, and the field of
// the same name in the current database when there is one (none: the field
// is missing there and its values will be ignored).
struct MergeFieldDifference {
    MergeFieldInfo incoming;
    std::optional<MergeFieldInfo> current;
};

// The database type names the window shows, in the original engine's order:
// "String", "Small integer", "Integer", "Word", "Logical", "Decimal",
// "Currency", "Binary-coded", "Date", "Time", "Date and time", "Fixed bytes",
// "Variable bytes", "Auto-inc integer", "Binary object", "Text memo",
// "Bitmap", "Formatted text", "Unknown". The types this engine has map to
// String, Small integer, Integer, Logical, Decimal (Float), Currency, Date,
// Fixed bytes (Bytes), Auto-inc integer, Binary object (Blob), Text memo
// (Memo) and Bitmap (Graphic).
QString mergeFieldTypeName(db::FieldType type);

// Merge step 2: for People and Families, every field of `other` whose name
// has no "~" and which the current table lacks, or has with another type or
// size. Empty when the databases agree. The window "Merge database -
// Different fields" shows `incoming` in its upper grid and the `current`
// ones in its lower grid.
Result<QList<MergeFieldDifference>> mergeFieldDifferences(db::Database& current, db::Database& other);
// The same for a database folder, opened read-only for the check. Errors as
// mergeDatabase's when the folder holds no database.
Result<QList<MergeFieldDifference>> mergeFieldDifferences(db::Database& current, const QString& otherFolder);

}  // namespace tw
