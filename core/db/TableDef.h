#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tw::db {

// The field types of the original engine, kept as types: each maps to one
// SQLite declared type (see TableSql.cpp) from which it is read back.
enum class FieldType {
    Date,
    String,
    Integer,
    Smallint,
    Boolean,
    Float,
    Currency,  // a money amount, kept as a floating-point number
    AutoInc,
    Memo,
    Bytes,
    Graphic,
    Blob
};

QString fieldTypeName(FieldType type);
std::optional<FieldType> fieldTypeFromName(QStringView name);  // case-insensitive

inline bool isTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::Memo;
}
inline bool isBinaryType(FieldType t)
{
    return t == FieldType::Bytes || t == FieldType::Graphic || t == FieldType::Blob;
}
inline bool isFloatType(FieldType t)
{
    return t == FieldType::Float || t == FieldType::Currency;
}
inline bool isIntegerType(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::Smallint || t == FieldType::AutoInc || t == FieldType::Boolean;
}
// Types whose size is part of the definition.
inline bool hasSize(FieldType t)
{
    return t == FieldType::String || t == FieldType::Bytes;
}

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;  // characters for String, bytes for Bytes, otherwise 0

    bool operator==(const FieldDef&) const = default;
};

enum class IndexOption {
    None = 0,
    Primary = 0x1,  // primary and unique
    Unique = 0x2,
    CaseInsensitive = 0x4,  // text keys compare with the locale's case-insensitive collation
};
Q_DECLARE_FLAGS(IndexOptions, IndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(IndexOptions)

struct IndexDef {
    QString name;
    QStringList fields;
    IndexOptions options;

    bool isUnique() const { return options & (IndexOption::Primary | IndexOption::Unique); }
    bool isCaseInsensitive() const { return options.testFlag(IndexOption::CaseInsensitive); }
    bool operator==(const IndexDef&) const = default;
};

// The per-table properties the original engine kept in each table's header.
struct TableProperties {
    QString description;
    int majorVersion = 3;
    int minorVersion = 30;
    int locale = 0;  // 0 = the default ("ANSI Standard") collation
    int indexPageSize = 4096;
    int blobBlockSize = 512;
    qint64 lastAutoInc = -1;

    int version() const { return majorVersion * 100 + minorVersion; }
    bool operator==(const TableProperties&) const = default;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    TableProperties properties;

    int fieldIndex(QStringView fieldName) const;  // -1 when absent; case-insensitive
    const FieldDef* field(QStringView fieldName) const;
    const IndexDef* index(QStringView indexName) const;
    const IndexDef* primaryIndex() const;

    bool operator==(const TableDef&) const = default;
};

}  // namespace tw::db
