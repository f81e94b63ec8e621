/*
 * Translates table definitions to and from SQL: declared types for fields, CREATE TABLE and CREATE
 * INDEX text, and the names under which indexes are stored. declaredType and fieldFromDeclaredType
 * are inverses, so a field's type and size are recovered from the declared type stored with its
 * column. sqliteIndexName and indexNameFromSqlite do the same for index names. validateDefinition
 * rejects bad definitions before any of this SQL is built from them.
 */
#include "core/db/TableSql.h"

#include "core/db/Database.h"
#include "core/db/UnicodeText.h"

#include <QRegularExpression>
#include <QSet>

namespace tw::db {

QString declaredType(const FieldDef& field)
{
    // Each type gets a declared type whose SQLite affinity suits it: String
    // and Memo must be TEXT so that "1850" typed as a surname stays text.
    switch (field.type) {
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::String:
        // The size lives only in this text: VARCHAR(40) is read back as a String of size 40.
        return QStringLiteral("VARCHAR(%1)").arg(field.size);
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::Smallint:
        return QStringLiteral("SMALLINT");
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::Float:
        return QStringLiteral("FLOAT");
    case FieldType::Currency:
        // The leading word tells Currency apart from Float when the type is read back, while the
        // trailing FLOAT gives both the same numeric affinity.
        return QStringLiteral("CURRENCY FLOAT");
    case FieldType::AutoInc:
        return QStringLiteral("AUTOINC INTEGER");
    case FieldType::Memo:
        return QStringLiteral("MEMO TEXT");
    case FieldType::Bytes:
        return QStringLiteral("BYTES BLOB(%1)").arg(field.size);
    case FieldType::Graphic:
        return QStringLiteral("GRAPHIC BLOB");
    case FieldType::Blob:
        return QStringLiteral("BLOB");
    }
    return {};
}

std::optional<FieldDef> fieldFromDeclaredType(const QString& name, const QString& declared)
{
    static const QRegularExpression sized(QStringLiteral("^(VARCHAR|BYTES BLOB)\\((\\d+)\\)$"));
    const QString d = declared.trimmed().toUpper();
    // Sized types are matched first, after trimming and upper-casing: "varchar(30)" gives a String
    // of size 30 and "BYTES BLOB(16)" gives Bytes of size 16. Other text must equal a plain entry
    // exactly, so "BLOB(16)" matches neither and gives nullopt.
    if (const auto m = sized.match(d); m.hasMatch()) {
        const FieldType type = m.captured(1) == u"VARCHAR" ? FieldType::String : FieldType::Bytes;
        return FieldDef{name, type, m.captured(2).toInt()};
    }
    static const QHash<QString, FieldType> plain = {
        {QStringLiteral("DATE"), FieldType::Date},
        {QStringLiteral("INTEGER"), FieldType::Integer},
        {QStringLiteral("SMALLINT"), FieldType::Smallint},
        {QStringLiteral("BOOLEAN"), FieldType::Boolean},
        {QStringLiteral("FLOAT"), FieldType::Float},
        {QStringLiteral("CURRENCY FLOAT"), FieldType::Currency},
        {QStringLiteral("AUTOINC INTEGER"), FieldType::AutoInc},
        {QStringLiteral("MEMO TEXT"), FieldType::Memo},
        {QStringLiteral("GRAPHIC BLOB"), FieldType::Graphic},
        {QStringLiteral("BLOB"), FieldType::Blob},
    };
    const auto it = plain.find(d);
    if (it == plain.end())
        return std::nullopt;
    return FieldDef{name, *it, 0};
}

QString sqliteIndexName(const QString& table, const QString& index)
{
    // The Surname index of People is stored as People$Surname; validateDefinition bars '$' from
    // table names, so the part before the '$' belongs to the table alone.
    return table + u'$' + index;
}

QString indexNameFromSqlite(const QString& table, const QString& sqliteName)
{
    const QString prefix = table + u'$';
    // A name that does not start with the table's prefix, compared ignoring case, gives an empty
    // name.
    if (!sqliteName.startsWith(prefix, Qt::CaseInsensitive))
        return {};
    return sqliteName.mid(prefix.size());
}

QString keyTerm(const QString& field, bool caseInsensitive)
{
    QString term = quoteIdentifier(field);
    if (caseInsensitive)
        term += QStringLiteral(" COLLATE ") + QLatin1StringView(CaseInsensitiveCollation);
    return term;
}

QString createTableSql(const QString& schema, const TableDef& def)
{
    // The record-number column is declared INTEGER PRIMARY KEY, which in SQLite makes it the rowid
    // itself.
    QString sql =
        QStringLiteral("CREATE TABLE %1.%2 (%3 INTEGER PRIMARY KEY")
            .arg(quoteIdentifier(schema), quoteIdentifier(def.name), quoteIdentifier(QString::fromUtf16(RecNoColumn)));
    for (const FieldDef& f : def.fields)
        sql += QStringLiteral(", ") + quoteIdentifier(f.name) + u' ' + declaredType(f);
    sql += u')';
    return sql;
}

QString createIndexSql(const QString& schema, const QString& table, const IndexDef& index)
{
    QStringList terms;
    for (const QString& f : index.fields)
        terms << keyTerm(f, index.isCaseInsensitive());
    // Primary and Unique both give UNIQUE. Only the index name takes the schema, because SQLite's
    // CREATE INDEX names its table unqualified, in the index's own schema.
    return QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
        .arg(index.isUnique() ? QStringLiteral("UNIQUE ") : QString(), quoteIdentifier(schema),
             quoteIdentifier(sqliteIndexName(table, index.name)), quoteIdentifier(table), terms.join(u", "));
}

Status validateDefinition(const TableDef& def)
{
    auto invalid = [&](const QString& why) {
        return makeError(ErrorCode::Engine, QStringLiteral("Invalid definition of table %1: %2").arg(def.name, why),
                         def.name);
    };
    if (def.name.trimmed().isEmpty() || def.name.contains(u'$'))
        return invalid(QStringLiteral("the table name is not valid"));
    QSet<QString> names;
    for (const FieldDef& f : def.fields) {
        // Field names are compared lower-cased, so "Name" and "NAME" count as one field, and the
        // record-number column's name is reserved.
        const QString key = f.name.toLower();
        if (f.name.trimmed().isEmpty() || key == QStringView(RecNoColumn).toString().toLower())
            return invalid(QStringLiteral("field name \"%1\" is not allowed").arg(f.name));
        if (names.contains(key))
            return invalid(QStringLiteral("field \"%1\" appears twice").arg(f.name));
        // String and Bytes need a positive size; other types ignore the size.
        if (hasSize(f.type) && f.size <= 0)
            return invalid(QStringLiteral("field \"%1\" needs a size").arg(f.name));
        names.insert(key);
    }
    QSet<QString> indexNames;
    int primaries = 0;
    for (const IndexDef& index : def.indexes) {
        if (index.name.isEmpty() || indexNames.contains(index.name.toLower()))
            return invalid(QStringLiteral("index name \"%1\" is empty or used twice").arg(index.name));
        indexNames.insert(index.name.toLower());
        if (index.options.testFlag(IndexOption::Primary)) {
            ++primaries;
            // The name marks the primary index when the definition is read back.
            if (index.name.compare(u"Primary", Qt::CaseInsensitive) != 0)
                return invalid(QStringLiteral("the primary index must be named Primary"));
        } else if (index.name.compare(u"Primary", Qt::CaseInsensitive) == 0)
            return invalid(QStringLiteral("an index named Primary must be the primary index"));
        if (index.fields.isEmpty())
            return invalid(QStringLiteral("index \"%1\" has no fields").arg(index.name));
        // Index fields are checked against the names of all fields gathered above, ignoring case.
        for (const QString& f : index.fields)
            if (!names.contains(f.toLower()))
                return invalid(QStringLiteral("index \"%1\" names the unknown field \"%2\"").arg(index.name, f));
    }
    if (primaries > 1)
        return invalid(QStringLiteral("more than one primary index"));
    return {};
}

}  // namespace tw::db
