/*
 * Copies rows from a table of one database into the same-named table of another, matching fields
 * by name, and rebuilds the date texts of rows being written. planTableCopy builds the SELECT and
 * the matching list of target field indexes. appendCopiedRow reads the query's columns in that
 * same order, so column i always feeds targetFields[i]. DateTextRebuilder pairs each date group's
 * text and bytes fields once, and on each rebuild rewrites the texts from the stored bytes.
 */
#include "maintenance/TableCopy.h"

#include "core/DateFields.h"
#include "core/StoredDate.h"

namespace tw {

int TableCopyPlan::column(QStringView sourceField) const
{
    // A linear, case-insensitive search: "name" finds a planned "NAME" column.
    for (qsizetype i = 0; i < sourceFields.size(); ++i)
        if (sourceFields[i].compare(sourceField, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Result<TableCopyPlan> planTableCopy(const db::TableDef& source, const db::TableDef& target)
{
    TableCopyPlan plan;
    plan.table = target.name;
    QStringList columns;
    for (const db::FieldDef& field : source.fields) {
        const int t = target.fieldIndex(field.name);
        // The lookup uses the source field's name; fields the target lacks and target AutoInc
        // fields are not read at all.
        if (t < 0 || target.fields[t].type == db::FieldType::AutoInc)
            continue;
        plan.sourceFields << field.name;
        plan.targetFields.push_back(t);
        columns << db::quoteIdentifier(field.name);
    }
    // A plan with no columns is an error rather than an empty copy.
    if (columns.isEmpty())
        return makeError(ErrorCode::NoSuchField,
                         QStringLiteral("The %1 tables of the two databases have no field in common.").arg(target.name),
                         target.name);
    // The source's primary order; insertion order breaks ties.
    QStringList order;
    // A COLLATE clause is added only for text fields of a case-insensitive primary index; an index
    // field the source does not define gets none.
    if (const db::IndexDef* primary = source.primaryIndex())
        for (const QString& field : primary->fields)
            order << db::quoteIdentifier(field) + (primary->isCaseInsensitive() && source.field(field) &&
                                                           db::isTextType(source.field(field)->type)
                                                       ? QStringLiteral(" COLLATE TW_NOCASE")
                                                       : QString());
    // _RecNo comes last, breaking ties, and is the whole order when the source has no primary
    // index.
    order << QStringLiteral("_RecNo");
    plan.selectSql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                         .arg(columns.join(u", "), db::quoteIdentifier(source.name), order.join(u", "));
    return plan;
}

Status appendCopiedRow(db::Cursor& to, const db::Query& from, const TableCopyPlan& plan)
{
    // If the append fails, the call returns before reading any value.
    if (Status s = to.append(); !s)
        return s;
    for (size_t i = 0; i < plan.targetFields.size(); ++i) {
        const db::DbValue value = from.value(int(i));
        // Null source values are skipped, so the field keeps whatever the newly appended row
        // starts with.
        if (value.isNull())
            continue;
        // A value the field refuses leaves it empty; the rest of the row goes on.
        (void)to.field(plan.targetFields[i]).assign(value);
    }
    return {};
}

DateTextRebuilder::DateTextRebuilder(db::Cursor& cursor, const DateConfig& config)
    : m_cursor(cursor)
    , m_config(config)
{
    // Only groups that have both a text and a bytes field in this cursor are kept, so both vectors
    // stay the same length and paired by index.
    for (const QString& group : dateGroups(cursor.def())) {
        const int text = cursor.fieldIndex(dateTextField(group));
        const int bytes = cursor.fieldIndex(dateBytesField(group));
        if (text >= 0 && bytes >= 0) {
            m_texts.push_back(text);
            m_bytes.push_back(bytes);
        }
    }
}

void DateTextRebuilder::rebuild()
{
    for (size_t i = 0; i < m_texts.size(); ++i) {
        db::Field bytes = m_cursor.field(m_bytes[i]);
        if (bytes.isNull())
            continue;  // no stored date: the text stays as it came
        // Bytes that cannot be decoded give an empty text.
        const std::optional<TGenDate> date = decodeStoredDate(bytes.asBytes());
        m_cursor.field(m_texts[i])
            .setString(date ? GenDateToStr(*date, m_config.output, m_config.rules, DateTextFor::Display) : QString());
    }
}

}  // namespace tw
