/*
 * Turns a user's SELECT statement into the statement that is run, then runs it and reads its
 * result. prepareSearchQuery splits the text into clauses and looks up every table of the FROM
 * clause. It expands '*', renames date fields with a suffix (~D in the select list, ~J elsewhere)
 * and appends hidden key and row-number columns named with '~'. replaceJdates then finishes the
 * text. runSearchQuery runs that statement, records each column's name, source and whether it is
 * shown, and reads every row; keyColumn and rowIdColumn later find the hidden columns by the names
 * given here.
 */
#include "search/SearchRunner.h"

#include "core/db/Database.h"
#include "core/db/TableDef.h"
#include "core/db/TableSql.h"
#include "core/db/UserQuery.h"
#include "search/SqlText.h"

#include <QHash>

#include <algorithm>

namespace tw {

namespace {

struct KindInfo {
    QStringView table;
    SearchKind kind;
};
// Table names are matched regardless of case. A table not listed is SearchKind::Other, which gets
// no hidden keys.
constexpr KindInfo Kinds[] = {
    {u"People", SearchKind::People},       {u"Families", SearchKind::Families},
    {u"Documents", SearchKind::Documents}, {u"Repositories", SearchKind::Repositories},
    {u"Sources", SearchKind::Sources},     {u"Aliases", SearchKind::Aliases},
    {u"Pictures", SearchKind::Pictures},   {u"Objects", SearchKind::Objects},
    {u"Notes", SearchKind::Notes},
};

// The hidden columns through which a row opens its record.
QStringList hiddenKeys(SearchKind kind)
{
    // Keys are appended in this order, so key n is read from the column named hiddenName(n).
    switch (kind) {
    case SearchKind::People:
    case SearchKind::Families:
    case SearchKind::Documents:
    case SearchKind::Repositories:
        return {QStringLiteral("Code")};
    case SearchKind::Sources:
        return {QStringLiteral("RecordCode"), QStringLiteral("RecordType"), QStringLiteral("FieldName"),
                QStringLiteral("Order")};
    case SearchKind::Aliases:
        return {QStringLiteral("Order"), QStringLiteral("PersonCode")};
    case SearchKind::Pictures:
    case SearchKind::Objects:
    case SearchKind::Notes:
        return {QStringLiteral("Code"), QStringLiteral("RecordType"), QStringLiteral("RecordCode")};
    case SearchKind::Other:
        break;
    }
    return {};
}

// The record number of the row's own record, for editing it.
const QString RowIdName = QStringLiteral("EditRow~");

// Key 0 is DblClick~, key 1 DblClick1~, key 2 DblClick2~. The '~' keeps these columns out of the
// shown ones.
QString hiddenName(int n)
{
    return n == 0 ? QStringLiteral("DblClick~") : QStringLiteral("DblClick%1~").arg(n);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The base names of the date field groups of a table (their X field has
// the Date type).
QStringList dateFields(const db::TableDef& def)
{
    QStringList names;
    for (const db::FieldDef& field : def.fields)
        if (field.type == db::FieldType::Date)
            names << field.name;
    return names;
}

// Every reference to a date field, bracketed ([Birth date]) or bare
// (Dead), outside strings, followed by the suffix.
QString rewriteDateFields(const QString& text, const QStringList& fields, const QString& suffix)
{
    if (fields.isEmpty())
        return text;
    QString out;
    qsizetype i = 0;
    // A single pass that copies the text, leaving quoted strings as they are and renaming only
    // field references. With fields {Birth} and suffix ~J, Birth > 5 AND Name = 'Birth' becomes
    // [Birth~J] > 5 AND Name = 'Birth', and P.Birth becomes P.[Birth~J].
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            qsizetype end = i + 1;
            // A doubled quote inside a string is an escaped quote and is stepped over. An unclosed
            // string runs to the end of the text.
            while (end < text.size() && !(text[end] == c && (end + 1 >= text.size() || text[end + 1] != c)))
                end += text[end] == c ? 2 : 1;
            out += text.mid(i, end + 1 - i);
            i = end + 1;
            continue;
        }
        if (c == u'[') {
            // A bracketed name is matched whole, spaces included. An unclosed bracket takes the
            // rest of the text as the name and is closed in the output.
            const qsizetype end = text.indexOf(u']', i);
            const QString name = text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1);
            const bool date = fields.contains(name, Qt::CaseInsensitive);
            out += u'[' + name + (date ? suffix : QString()) + u']';
            i = end < 0 ? text.size() : end + 1;
            continue;
        }
        // Only the start of a word is tested, so a field name inside a longer word, such as Birth
        // inside Birthplace, is not renamed.
        if (isWordChar(c) && (i == 0 || !isWordChar(text[i - 1]))) {
            qsizetype end = i;
            while (end < text.size() && isWordChar(text[end]))
                ++end;
            const QString word = text.mid(i, end - i);
            out += fields.contains(word, Qt::CaseInsensitive) ? u'[' + word + suffix + u']' : word;
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// A select item that is only a reference to a field: the alias (or
// nothing) and the field's name.
bool plainReference(const QString& item, QString& alias, QString& field)
{
    // P.[Birth] gives alias P and field Birth, and [Birth date] gives no alias. UPPER(P.Name)
    // fails, because Name) is not a plain name.
    QString text = item.trimmed();
    const qsizetype dot = text.lastIndexOf(u'.');
    alias = dot >= 0 ? text.left(dot) : QString();
    QString name = dot >= 0 ? text.mid(dot + 1) : text;
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    else if (name.isEmpty() || !std::all_of(name.begin(), name.end(), isWordChar))
        return false;
    field = name;
    return !alias.contains(u' ') && !alias.contains(u'(');
}

}  // namespace

SearchKind searchKindOf(const QString& table)
{
    for (const KindInfo& k : Kinds)
        if (table.compare(k.table, Qt::CaseInsensitive) == 0)
            return k.kind;
    return SearchKind::Other;
}

int SearchResult::keyColumn(int n) const
{
    // Returns -1 when that key was not added, as for grouped queries or SearchKind::Other.
    return int(columns.indexOf(hiddenName(n)));
}

int SearchResult::rowIdColumn() const
{
    // Returns -1 when no row-number column was added.
    return int(columns.indexOf(RowIdName));
}

Result<PreparedSearch> prepareSearchQuery(db::Database& db, const QString& query, const DateConfig& dates)
{
    QList<SqlClause> clauses = splitClauses(query);
    // Only the first SELECT and FROM are used. Grouping or a set operator anywhere means the rows
    // do not stand for single records, so no hidden columns are added.
    qsizetype select = -1, from = -1;
    bool grouped = false;
    for (qsizetype i = 0; i < clauses.size(); ++i) {
        if (clauses[i].keyword == u"SELECT" && select < 0)
            select = i;
        else if (clauses[i].keyword == u"FROM" && from < 0)
            from = i;
        else if (clauses[i].keyword == u"GROUP" || clauses[i].keyword == u"UNION" || clauses[i].keyword == u"EXCEPT" ||
                 clauses[i].keyword == u"INTERSECT")
            grouped = true;
    }
    const auto invalid = [] {
        return makeError(ErrorCode::BadValue,
                         QStringLiteral("Not a vaild query.\nClick on a database table to reset the SQL query."));
    };
    if (select < 0 || clauses[select].text.isEmpty())
        return makeError(ErrorCode::BadValue, QStringLiteral("You must select a field from the table."));
    if (from < 0)
        return invalid();

    // Every table of the FROM clause, with the names of its fields.
    const QList<FromTable> tables = fromTables(clauses[from].text);
    if (tables.isEmpty())
        return invalid();
    // Definitions are keyed by the upper-cased alias, so alias lookups ignore case. The date
    // fields of all tables are pooled, so a date field name is renamed wherever it appears,
    // whatever alias it carries.
    QHash<QString, db::TableDef> defs;
    QStringList allDateFields;
    for (const FromTable& t : tables) {
        Result<db::TableDef> def = db.tableDef(t.table);
        if (!def)
            return invalid();
        allDateFields << dateFields(*def);
        defs.insert(t.alias.toUpper(), *def);
    }
    allDateFields.removeDuplicates();
    PreparedSearch prepared;
    prepared.kind = searchKindOf(tables.first().table);
    // When the first table appears more than once, as in a self-join, the row number could belong
    // to any of its copies, so it is left out below.
    const bool tableRepeated = std::count_if(tables.begin(), tables.end(), [&](const FromTable& t) {
                                   return t.table.compare(tables.first().table, Qt::CaseInsensitive) == 0;
                               }) > 1;

    // The select list: "*" expanded, date fields as their text.
    QString distinct;
    QString list = clauses[select].text;
    // The DISTINCT keyword and its space are kept as typed and put back in front of the rewritten
    // list.
    if (list.startsWith(QStringLiteral("DISTINCT "), Qt::CaseInsensitive)) {
        distinct = list.left(9);
        list = list.mid(9).trimmed();
    }
    QStringList items;
    // '*' stands for every field of every FROM table, each qualified with its alias. Fields with
    // '~' in their name stay out.
    for (const QString& item : splitTopLevel(list, u',')) {
        QString alias, field;
        if (item == u"*") {
            for (const FromTable& t : tables)
                for (const db::FieldDef& f : defs.value(t.alias.toUpper()).fields)
                    if (!f.name.contains(u'~'))
                        items << t.alias + QStringLiteral(".[") + f.name + u']';
            continue;
        }
        items << item;
    }
    for (QString& item : items) {
        QString alias, field;
        // A bare date reference selects the suffixed field under its original name, so P.[Birth]
        // becomes P.[Birth~D] [Birth] and the column keeps its heading. Date fields inside
        // expressions are only renamed.
        if (plainReference(item, alias, field) && allDateFields.contains(field, Qt::CaseInsensitive))
            item = (alias.isEmpty() ? QString() : alias + u'.') + u'[' + field + QStringLiteral("~D] [") + field + u']';
        else
            item = rewriteDateFields(item, allDateFields, QStringLiteral("~D"));
    }
    if (!grouped) {
        const QString alias = tables.first().alias;
        const QStringList keys = hiddenKeys(prepared.kind);
        for (int n = 0; n < keys.size(); ++n)
            items << alias + QStringLiteral(".[") + keys[n] + QStringLiteral("] [") + hiddenName(n) + u']';
        // The row number is added only for a kind with keys, without DISTINCT (a per-record column
        // would make every row distinct) and when the first table is not repeated. rowTable then
        // names the table it came from.
        if (!keys.isEmpty() && distinct.isEmpty() && !tableRepeated) {
            items << alias + QStringLiteral(".[") + QString::fromUtf16(db::RecNoColumn) + QStringLiteral("] [") +
                         RowIdName + u']';
            prepared.rowTable = defs.value(alias.toUpper()).name;
        }
    }
    clauses[select].text = distinct + items.join(QStringLiteral(", "));
    // Every clause but SELECT and FROM refers to date fields with the ~J suffix.
    for (qsizetype i = 0; i < clauses.size(); ++i)
        if (i != select && i != from)
            clauses[i].text = rewriteDateFields(clauses[i].text, allDateFields, QStringLiteral("~J"));
    // JDATE calls are resolved with the date settings only after the clauses are joined back into
    // one statement.
    Result<QString> statement = replaceJdates(joinClauses(clauses), dates);
    if (!statement)
        return statement.error();
    prepared.statement = *statement;
    return prepared;
}

Result<SearchResult> runSearchQuery(db::Database& db, const QString& query, const DateConfig& dates)
{
    Result<PreparedSearch> prepared = prepareSearchQuery(db, query, dates);
    if (!prepared)
        return prepared.error();
    SearchResult result;
    result.kind = prepared->kind;
    result.statement = prepared->statement;
    result.rowTable = prepared->rowTable;
    // The prepared statement is run as it is. An error here, or while reading rows, is returned
    // instead of a result.
    Result<std::unique_ptr<db::UserQuery>> run = db::UserQuery::prepare(db, result.statement);
    if (!run)
        return run.error();
    db::UserQuery& q = **run;
    const int count = q.columnCount();
    for (int c = 0; c < count; ++c) {
        const QString name = q.columnName(c);
        result.columns << name;
        // Columns with '~' in their name, the hidden keys and the row number, are kept but not
        // shown. A column whose source field is memo or graphic is hidden too, while one whose
        // table definition cannot be read stays shown.
        bool shown = !name.contains(u'~');
        // Memo and graphic columns are not shown in the grid.
        if (shown && !q.sourceTable(c).isEmpty()) {
            if (Result<db::TableDef> def = db.tableDef(q.sourceTable(c))) {
                const db::FieldDef* field = def->field(q.sourceColumn(c));
                shown = !field || (field->type != db::FieldType::Memo && field->type != db::FieldType::Graphic);
            }
        }
        result.shown << shown;
        result.sourceTables << q.sourceTable(c);
        result.sourceFields << q.sourceColumn(c);
    }
    while (q.next()) {
        QList<db::DbValue> row;
        row.reserve(count);
        for (int c = 0; c < count; ++c)
            row << q.value(c);
        result.rows << row;
    }
    // The status is checked after the loop, so a failure partway through reading discards the rows
    // read so far.
    if (!q.status())
        return q.status().error();
    return result;
}

}  // namespace tw
