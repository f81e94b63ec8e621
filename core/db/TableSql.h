#pragma once
// Internal to the engine: how table definitions become SQL and back.

#include "base/Result.h"
#include "core/db/TableDef.h"

#include <optional>

namespace tw::db {

// The hidden rowid column that keeps insertion order stable (VACUUM may
// renumber plain rowids) and orders equal index keys.
inline constexpr char16_t RecNoColumn[] = u"_RecNo";
inline constexpr char16_t CatalogTable[] = u"_Catalog";

QString declaredType(const FieldDef& field);
std::optional<FieldDef> fieldFromDeclaredType(const QString& name, const QString& declared);

// "People$IdxSurname": SQLite index names are per file, ours per table.
QString sqliteIndexName(const QString& table, const QString& index);
// The index's own name inside an SQLite index name of this table, or empty.
QString indexNameFromSqlite(const QString& table, const QString& sqliteName);

QString createTableSql(const QString& schema, const TableDef& def);
QString createIndexSql(const QString& schema, const QString& table, const IndexDef& index);
Status validateDefinition(const TableDef& def);

// "Surname" COLLATE TW_NOCASE — the key term as the index compares it.
QString keyTerm(const QString& field, bool caseInsensitive);

}  // namespace tw::db
