/*
 * Builds the SQL of the Family, Source and SQL search pages, each as a list of clause lines. The
 * criteria become conditions through the SearchConditions helpers: grids through gridSearch and
 * names through nameCondition. Spouse names and notes go through sub-searches that run at once and
 * yield code lists, which then enter the main query as IN lists. The Family and Source pages
 * return emptyQuery when nothing was entered. Conditions are joined by AND or OR according to the
 * options' match-all choice.
 */
#include "core/db/Database.h"
#include "core/db/TableDef.h"
#include "core/RecordKind.h"
#include "core/Schema.h"
#include "core/UserFields.h"
#include "search/SearchConditions.h"
#include "search/SqlText.h"

namespace tw {

namespace {

// The result of a page with no criteria: it selects people whose code is -1, the same value the
// code lists hold when nothing was found.
QStringList emptyQuery()
{
    return {QStringLiteral("SELECT P.[Code]"), QStringLiteral("FROM People P"), QStringLiteral("WHERE P.[Code] = -1")};
}

// "(c1) AND (c2) ..." of the non-empty parts, each in parentheses.
QString joinedParts(const QStringList& parts, const SearchOptions& options)
{
    // With match-all on, {"a", "", "b"} gives "(a) AND (b)". When every part is empty the result
    // is empty, and callers test for that to leave the condition out.
    QStringList wrapped;
    for (const QString& part : parts)
        if (!part.isEmpty())
            wrapped << u'(' + part + u')';
    return wrapped.join(u' ' + options.joiner() + u' ');
}

// The families in which a man (or woman) of that name is a spouse.
Result<QString> spouseFamilies(db::Database& db, const NameCriteria& name, bool male, const SearchOptions& options,
                               const DateConfig& dates)
{
    const QString sex = male ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    QStringList codes;
    // The first pass matches the name on the person's own record (alias P). A second pass runs
    // only when aliases are wanted and matches the name on that person's Aliases rows (alias A),
    // so a spouse known by another name is found too.
    for (const bool viaAlias : {false, true}) {
        if (viaAlias && !name.aliases)
            break;
        const QString alias = viaAlias ? QStringLiteral("A") : QStringLiteral("P");
        // Links rows of type 'P' tie a person (PersFam) to a family (ChildMarr). Requiring the
        // person's sex keeps a father's name from matching a woman, and a mother's name from
        // matching a man.
        const QStringList lines = {QStringLiteral("SELECT DISTINCT L.[ChildMarr]"),
                                   QStringLiteral("FROM Links L, People P, Families F") +
                                       (viaAlias ? QStringLiteral(", Aliases A") : QString()),
                                   QStringLiteral("WHERE ((L.[PersFam] = P.[Code]) AND (L.[ChildMarr] = F.[Code]) ") +
                                       (viaAlias ? QStringLiteral("AND (A.[PersonCode] = L.[PersFam]) ") : QString()) +
                                       QStringLiteral("AND (L.[RecType] = 'P') AND (P.[Male] = ") + sex +
                                       QStringLiteral("))"),
                                   QStringLiteral("AND (") + nameCondition(alias, name, options) + u')'};
        Result<QString> found = subSearchCodes(db, lines, dates);
        if (!found)
            return found.error();
        // "-1" means that pass found nothing, so it is dropped and the joined list holds only
        // found codes. The function returns "-1" only when every pass came up empty.
        if (*found != u"-1")
            codes << *found;
    }
    return codes.isEmpty() ? QStringLiteral("-1") : codes.join(QStringLiteral(", "));
}

}  // namespace

std::optional<CriterionType> criterionTypeOf(int fieldType)
{
    // Any stored type not listed, as well as the bytes, graphic and blob types, ends at the
    // nullopt below.
    switch (db::FieldType(fieldType)) {
    case db::FieldType::String:
        return CriterionType::String;
    case db::FieldType::Memo:
        return CriterionType::Memo;
    case db::FieldType::Integer:
    case db::FieldType::Smallint:
    case db::FieldType::AutoInc:
        return CriterionType::Integer;
    case db::FieldType::Boolean:
        return CriterionType::Boolean;
    case db::FieldType::Float:
        return CriterionType::Float;
    case db::FieldType::Currency:
        return CriterionType::Currency;
    case db::FieldType::Date:
        return CriterionType::Date;
    case db::FieldType::Bytes:
    case db::FieldType::Graphic:
    case db::FieldType::Blob:
        break;
    }
    return std::nullopt;
}

Result<QList<SearchField>> searchFields(db::Database& db, const QString& table)
{
    Result<db::TableDef> def = db.tableDef(table);
    if (!def)
        return def.error();
    QList<SearchField> fields;
    for (const db::FieldDef& f : def->fields) {
        // Fields with '~' in their name are never offered, nor are fields whose type
        // criterionTypeOf rejects.
        if (f.name.contains(u'~'))
            continue;
        if (const std::optional<CriterionType> type = criterionTypeOf(int(f.type)))
            fields << SearchField{f.name, *type};
    }
    return fields;
}

Result<QStringList> familyQuery(db::Database& db, const FamilyCriteria& criteria, const SearchOptions& options,
                                const DateConfig& dates)
{
    // The key field Description is left out of the grid's extra columns because the SELECT below
    // already starts with it.
    Result<GridSearch> grid =
        gridSearch(QStringLiteral("F"), criteria.fields, QStringLiteral("Description"), options, dates);
    if (!grid)
        return grid.error();
    QStringList codeConditions;
    // Each parent with a name entered adds one IN list of family codes. The flag is the sex the
    // spouse search requires: true for the father, false for the mother.
    const std::pair<const NameCriteria*, bool> parents[] = {{&criteria.father, true}, {&criteria.mother, false}};
    for (const auto& [name, male] : parents) {
        if (name->surname.isEmpty() && name->firstnames.isEmpty())
            continue;
        Result<QString> codes = spouseFamilies(db, *name, male, options, dates);
        if (!codes)
            return codes.error();
        codeConditions << QStringLiteral("F.[Code] IN (") + *codes + u')';
    }
    // A memo typed in the grid takes the place of the page's notes text, so only one of the two is
    // searched.
    const QString notes = grid->notes.isEmpty() ? criteria.notes : grid->notes;
    if (!notes.trimmed().isEmpty()) {
        Result<QString> codes = notesCodes(db, QStringLiteral("F"), notes, options);
        if (!codes)
            return codes.error();
        codeConditions << QStringLiteral("F.[Code] IN (") + *codes + u')';
    }
    if (grid->conditions.isEmpty() && codeConditions.isEmpty())
        return emptyQuery();
    // With a father's name and a grid condition under match-all, the lines are WHERE, then (grid
    // conditions), then AND ((F.[Code] IN (...))). Without grid conditions, the code line has no
    // leading joiner.
    QStringList lines{QStringLiteral("SELECT F.[Description]") + grid->columns, QStringLiteral("FROM Families F"),
                      QStringLiteral("WHERE")};
    const QString codes = joinedParts(codeConditions, options);
    if (!grid->conditions.isEmpty())
        lines << u'(' + grid->conditions + u')';
    if (!codes.isEmpty())
        lines << (grid->conditions.isEmpty() ? QString() : u' ' + options.joiner() + u' ') + u'(' + codes + u')';
    return lines;
}

// If the People definition cannot be read, only the fixed names are returned; otherwise the user
// fields follow in the order userFields gives them, and ~General comes last.
QStringList citedPersonFields(db::Database& db)
{
    QStringList fields{QStringLiteral("~Name"), QStringLiteral("Birth"), QStringLiteral("Christening"),
                       QStringLiteral("Death"), QStringLiteral("Burial")};
    if (Result<db::TableDef> def = db.tableDef(table::People))
        for (const UserField& f : userFields(*def, RecordKind::Person))
            fields << f.name;
    return fields << QStringLiteral("~General");
}

QStringList citedFamilyFields(db::Database& db)
{
    // Same layout as the person list: the fixed family events, then the Families user fields when
    // the definition can be read, then ~General.
    QStringList fields{QStringLiteral("Marriage"), QStringLiteral("Divorce")};
    if (Result<db::TableDef> def = db.tableDef(table::Families))
        for (const UserField& f : userFields(*def, RecordKind::Family))
            fields << f.name;
    return fields << QStringLiteral("~General");
}

Result<QStringList> sourceQuery(db::Database& db, const SourceCriteria& criteria, const SearchOptions& options,
                                const DateConfig& dates)
{
    Q_UNUSED(db);
    Conditions citation(options);
    QString extra;
    // Each citation criterion also adds its column through extra, so the matched page or notes
    // text shows beside the record.
    if (!criteria.page.isEmpty()) {
        citation.add(textCondition(QStringLiteral("S.[Page]"), criteria.page, CriterionType::String, options));
        extra += QStringLiteral(", S.[Page]");
    }
    if (!criteria.notes.isEmpty()) {
        citation.add(textCondition(QStringLiteral("S.[Notes]"), criteria.notes, CriterionType::Memo, options));
        extra += QStringLiteral(", S.[Notes]");
    }
    if (criteria.quality)
        citation.add(QStringLiteral("(S.[Quay] = %1) ").arg(*criteria.quality));

    // The fields cited: exact names, case and all, any of them.
    QString fieldCondition;
    // Field names narrow the search only when citations are searched in people or families and
    // some field is unticked. With no field ticked at all, (1 = 0) makes this part match nothing.
    if ((criteria.inPeople || criteria.inFamilies) && !criteria.allFields) {
        SearchOptions anyExact;
        anyExact.partial = false;
        anyExact.caseSensitive = true;
        anyExact.matchAll = false;
        Conditions fields(anyExact);
        for (const QString& field : criteria.fields)
            fields.add(textCondition(QStringLiteral("S.[FieldName]"), field, CriterionType::String, anyExact));
        fieldCondition = fields.isEmpty() ? QStringLiteral("(1 = 0) ") : fields.text();
        extra += QStringLiteral(", S.[FieldName]");
    }

    Result<GridSearch> documents =
        gridSearch(QStringLiteral("D"), criteria.document, QStringLiteral("Title"), options, dates);
    if (!documents)
        return documents.error();
    Result<GridSearch> repositories =
        gridSearch(QStringLiteral("R"), criteria.repository, QStringLiteral("Name"), options, dates);
    if (!repositories)
        return repositories.error();
    extra += documents->columns + repositories->columns;

    // Citations are searched when they are limited to people or families or have a condition of
    // their own. Documents and repositories can be searched without them.
    const bool sources = criteria.inPeople || criteria.inFamilies || !citation.isEmpty() || !fieldCondition.isEmpty();
    const bool byDocument = !documents->conditions.isEmpty();
    const bool byRepository = !repositories->conditions.isEmpty();
    if (!sources && !byDocument && !byRepository)
        return emptyQuery();

    QStringList columns, tables, joins;
    // People win over families when both are ticked, so only one record table is joined, through
    // the citation's RecordCode and RecordType.
    if (criteria.inPeople) {
        columns << QStringLiteral("P.[Description]");
        tables << QStringLiteral("People P");
        joins << QStringLiteral("(S.[RecordCode] = P.[Code]) AND (S.[RecordType] = 'P')");
    } else if (criteria.inFamilies) {
        columns << QStringLiteral("F.[Description]");
        tables << QStringLiteral("Families F");
        joins << QStringLiteral("(S.[RecordCode] = F.[Code]) AND (S.[RecordType] = 'F')");
    }
    if (sources || byDocument)
        columns << QStringLiteral("D.[Title] Document");
    // The LEFT OUTER JOIN keeps citations that have no document. Without citations, Documents is
    // listed on its own.
    if (sources)
        tables << QStringLiteral("Sources S LEFT OUTER JOIN Documents D ON (S.[Document] = D.[Code])");
    else if (byDocument)
        tables << QStringLiteral("Documents D");
    if (byRepository) {
        columns << QStringLiteral("R.[Name] Repository");
        tables << QStringLiteral("Repositories R");
        // Repositories are tied to documents only when Documents is in the FROM list. Searching
        // repositories alone lists them with no join.
        if (sources || byDocument)
            joins << QStringLiteral("(D.[Repository] = R.[Code])");
    }
    const QString conditions =
        joinedParts({citation.text(), fieldCondition, documents->conditions, repositories->conditions}, options);
    QStringList lines{QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + extra,
                      QStringLiteral("FROM ") + tables.join(QStringLiteral(", "))};
    // The joins come first, linked by AND, and the search conditions follow in parentheses, so an
    // OR between conditions cannot loosen the joins. For example, people with a page condition
    // give WHERE (S.[RecordCode] = P.[Code]) AND (S.[RecordType] = 'P') AND ( (page condition) ).
    if (!joins.isEmpty() || !conditions.isEmpty()) {
        QString where = QStringLiteral("WHERE ") + joins.join(QStringLiteral(" AND "));
        if (!conditions.isEmpty())
            where += joins.isEmpty() ? conditions : QStringLiteral(" AND ( ") + conditions + QStringLiteral(" )");
        lines << where;
    }
    return lines;
}

QStringList sqlPageQuery(const QString& table, const QStringList& fields, bool allFields,
                         const QList<SqlCriterion>& criteria, const SearchOptions& options)
{
    // Any other operator text falls back to "=".
    static const QStringList operators = {QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                          QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                          QStringLiteral("#"),  QStringLiteral("##")};
    QStringList columns;
    for (const QString& f : fields)
        columns << u'[' + f + u']';
    // Field names are bracketed as given. When no field is marked, the query selects all of them.
    QStringList lines{QStringLiteral("SELECT ") +
                          (allFields || columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", "))),
                      QStringLiteral("FROM ") + table};
    QString where;
    for (const SqlCriterion& c : criteria) {
        const QString field = u'[' + c.field + u']';
        const QString op = operators.contains(c.op) ? c.op : QStringLiteral("=");
        QString condition;
        // Empty and not-empty test only for NULL and ignore the value. Dates compare against JDATE
        // of the value as a literal. Other non-text types take textCondition's equality and swap
        // its " = " for the chosen operator, keeping its handling of the value. Text compared with
        // "=" keeps the partial and case options, while other operators compare against the quoted
        // value as it stands.
        if (op == u"#")
            condition = field + QStringLiteral(" IS NULL");
        else if (op == u"##")
            condition = field + QStringLiteral(" IS NOT NULL");
        else if (c.type == CriterionType::Date)
            condition = field + u' ' + op + QStringLiteral(" JDATE(") + sqlLiteral(c.value) + u')';
        else if (c.type != CriterionType::String && c.type != CriterionType::Memo)
            condition = textCondition(field, c.value, c.type, options)
                            .trimmed()
                            .replace(QStringLiteral(" = "), u' ' + op + u' ');
        else if (op == u"=")
            condition = textCondition(field, c.value, c.type, options).trimmed();
        else
            condition = field + u' ' + op + u' ' + sqlLiteral(c.value);
        // An excluded row is one whose field is NULL or fails the condition. The whole is wrapped
        // in parentheses below, so this OR stays inside it.
        if (c.exclude)
            condition = field + QStringLiteral(" IS NULL OR (NOT ") + condition + u')';
        // The joiner goes before each condition after the first, and each condition starts with a
        // space, so the line reads WHERE ( a ) AND ( b ).
        if (!where.isEmpty())
            where += u' ' + options.joiner();
        where += QStringLiteral(" ( ") + condition + QStringLiteral(" )");
    }
    if (!where.isEmpty())
        lines << QStringLiteral("WHERE") + where;
    return lines;
}

}  // namespace tw
