#pragma once

#include "core/db/TableDef.h"

#include <QList>
#include <QString>

namespace tw {

// The thirteen tables of a database, defined once: creation, upgrades,
// copying, GEDCOM and the search window all derive their field lists here.
namespace table {
inline const QString People = QStringLiteral("People");
inline const QString Aliases = QStringLiteral("Aliases");
inline const QString Families = QStringLiteral("Families");
inline const QString Links = QStringLiteral("Links");
inline const QString Sources = QStringLiteral("Sources");
inline const QString Documents = QStringLiteral("Documents");
inline const QString Repositories = QStringLiteral("Repositories");
inline const QString Pictures = QStringLiteral("Pictures");
inline const QString Objects = QStringLiteral("Objects");
inline const QString Notes = QStringLiteral("Notes");
inline const QString UFields = QStringLiteral("UFields");
inline const QString Layers = QStringLiteral("Layers");
inline const QString PLayers = QStringLiteral("PLayers");
}  // namespace table

// The schema version every table is created with: 3.30.
inline constexpr int SchemaMajorVersion = 3;
inline constexpr int SchemaMinorVersion = 30;
inline constexpr int SchemaVersion = SchemaMajorVersion * 100 + SchemaMinorVersion;

// The companion fields of a date field X: X (Date, never written), X~D (the
// text), X~J (the day number) and X~B (the stored date value).
QList<db::FieldDef> dateFieldGroup(QStringView name);

// The thirteen standard tables, in the order they are created.
const QList<db::TableDef>& standardTables();
const db::TableDef& standardTable(const QString& name);  // asserts the name is known
QStringList standardTableNames();

}  // namespace tw
