#pragma once
// Internal to the engine: the one rule for what a field of a given type
// stores, used when a record is written and when a table is restructured.

#include "core/db/DbValue.h"
#include "core/db/TableDef.h"

#include <QString>

struct sqlite3;

namespace tw::db {

// Converts a value to what the field stores: String text cut to the size
// in characters, empty text as NULL, Bytes cut or zero-padded to the size,
// numbers as numbers. Text that is not a number for a numeric field gives
// false and an error text.
bool normalizeFieldValue(const FieldDef& field, DbValue& value, QString* error);

// Text cut to at most `size` characters, never splitting a surrogate pair.
QString cutToCharacters(const QString& text, int size);

// Registers tw_convert(value, type name, size), the same rule in SQL, which
// restructuring uses to retype columns.
int registerFieldValueFunctions(sqlite3* db);

}  // namespace tw::db
