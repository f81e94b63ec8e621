/*
 * Compares the People and Families field definitions of an incoming database with those of the
 * current one, for the merge window. mergeFieldTypeName names each engine type as the window shows
 * it, and infoOf packs a field into a grid row. mergeFieldDifferences lists each incoming field
 * that the current table lacks, or that differs in type or, for sized types, in size. The folder
 * overload opens the other database and hands it to the first.
 */
#include "maintenance/MergeFieldCheck.h"

#include "core/Schema.h"
#include "maintenance/DatabaseMerge.h"

namespace tw {

QString mergeFieldTypeName(db::FieldType type)
{
    using db::FieldType;
    switch (type) {
    case FieldType::String:
        return QStringLiteral("String");
    case FieldType::Smallint:
        return QStringLiteral("Small integer");
    case FieldType::Integer:
        return QStringLiteral("Integer");
    case FieldType::Boolean:
        return QStringLiteral("Logical");
    case FieldType::Float:
        return QStringLiteral("Decimal");
    case FieldType::Currency:
        return QStringLiteral("Currency");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::Bytes:
        return QStringLiteral("Fixed bytes");
    case FieldType::AutoInc:
        return QStringLiteral("Auto-inc integer");
    case FieldType::Blob:
        return QStringLiteral("Binary object");
    case FieldType::Memo:
        return QStringLiteral("Text memo");
    case FieldType::Graphic:
        return QStringLiteral("Bitmap");
    }
    // This is reached only for a value outside the listed enumerators.
    return QStringLiteral("Unknown");
}

namespace {

MergeFieldInfo infoOf(const QString& table, const db::FieldDef& field)
{
    MergeFieldInfo info{table, field.name, mergeFieldTypeName(field.type), std::nullopt};
    // A size is kept only for sized types, so an Integer row shows no size.
    if (db::hasSize(field.type))
        info.size = field.size;
    return info;
}

}  // namespace

Result<QList<MergeFieldDifference>> mergeFieldDifferences(db::Database& current, db::Database& other)
{
    QList<MergeFieldDifference> differences;
    for (const QString& name : {table::People, table::Families}) {
        Result<db::TableDef> incoming = other.tableDef(name);
        if (!incoming)
            return incoming.error();
        Result<db::TableDef> ours = current.tableDef(name);
        if (!ours)
            return ours.error();
        for (const db::FieldDef& field : incoming->fields) {
            // Fields whose names contain "~" are skipped and never compared.
            if (field.name.contains(u'~'))
                continue;
            const db::FieldDef* same = ours->field(field.name);
            // For example, an incoming String of 30 against a current String of 40 is listed,
            // while Integer against Integer is skipped whatever sizes are stored.
            if (same && same->type == field.type && (!db::hasSize(field.type) || same->size == field.size))
                continue;
            MergeFieldDifference difference{infoOf(name, field), std::nullopt};
            // current stays empty when the field is missing, which the window reads as values that
            // will be ignored.
            if (same)
                difference.current = infoOf(name, *same);
            differences << difference;
        }
    }
    return differences;
}

Result<QList<MergeFieldDifference>> mergeFieldDifferences(db::Database& current, const QString& otherFolder)
{
    Result<std::unique_ptr<db::Database>> other = openMergeSource(otherFolder);
    if (!other)
        return other.error();
    // The opened database lives in `other` until this returns.
    return mergeFieldDifferences(current, **other);
}

}  // namespace tw
