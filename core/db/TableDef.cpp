/*
 * Maps field types to their names and back, and finds fields and indexes of a table definition by
 * name. Every look-up ignores case and returns the first match, or -1, a null pointer or nothing
 * when no name matches.
 */
#include "core/db/TableDef.h"

namespace tw::db {

namespace {
struct TypeName {
    FieldType type;
    const char16_t* name;
};
constexpr TypeName TypeNames[] = {
    {FieldType::Date, u"Date"},         {FieldType::String, u"String"},   {FieldType::Integer, u"Integer"},
    {FieldType::Smallint, u"Smallint"}, {FieldType::Boolean, u"Boolean"}, {FieldType::Float, u"Float"},
    {FieldType::Currency, u"Currency"}, {FieldType::AutoInc, u"AutoInc"}, {FieldType::Memo, u"Memo"},
    {FieldType::Bytes, u"Bytes"},       {FieldType::Graphic, u"Graphic"}, {FieldType::Blob, u"Blob"},
};
}  // namespace

QString fieldTypeName(FieldType type)
{
    for (const TypeName& t : TypeNames)
        if (t.type == type)
            return QString::fromUtf16(t.name);
    return {};
}

// "string" and "STRING" both give FieldType::String; an unknown name gives nullopt.
std::optional<FieldType> fieldTypeFromName(QStringView name)
{
    for (const TypeName& t : TypeNames)
        if (name.compare(QStringView(t.name), Qt::CaseInsensitive) == 0)
            return t.type;
    return std::nullopt;
}

int TableDef::fieldIndex(QStringView fieldName) const
{
    // Names are looked up per field access: the length test spares most
    // of the case-insensitive comparisons.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.size() == fieldName.size() && fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FieldDef* TableDef::field(QStringView fieldName) const
{
    const int i = fieldIndex(fieldName);
    // The pointer points into fields and stays valid only while that list is not changed.
    return i < 0 ? nullptr : &fields[i];
}

const IndexDef* TableDef::index(QStringView indexName) const
{
    for (const IndexDef& index : indexes)
        if (index.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &index;
    return nullptr;
}

const IndexDef* TableDef::primaryIndex() const
{
    // The first index flagged Primary wins; validateDefinition allows at most one.
    for (const IndexDef& index : indexes)
        if (index.options.testFlag(IndexOption::Primary))
            return &index;
    return nullptr;
}

}  // namespace tw::db
