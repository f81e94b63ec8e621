/*
 * Decides which cells of a search result grid may be edited and writes an edited cell back to the
 * record its row came from. cellField maps a column to a field of the result's row table, and
 * keptByTheProgram excludes keys, derived fields and large or binary types. writeResultCell routes
 * the edit by table. People and Families load the whole record edit, change one member and save it
 * through the record rules. Aliases are changed through LoadAliases and SaveAlias, and any other
 * table through a cursor that edits and posts one field. Afterwards the stored value is read back
 * so the grid can show it.
 */
#include "search/ResultEditing.h"

#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/db/TableSql.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "records/AliasEditing.h"
#include "records/FamilyEditing.h"
#include "records/PersonEditing.h"

#include <QLocale>

namespace tw {

namespace {

// The fields the record rules or the chart keep, which a person's or
// family's data form never lets the user type.
constexpr QStringView PeopleKept[] = {PeopleField::Code,       PeopleField::Description, PeopleField::Tag,
                                      PeopleField::SearchDate, PeopleField::SearchPlace, PeopleField::ChangeDate,
                                      PeopleField::Changed,    PeopleField::Soundex,     PeopleField::Metaphone};
// Matched case-insensitively by among; the comparison against the table name happens in
// keptByTheProgram.
constexpr QStringView FamiliesKept[] = {
    FamiliesField::Code,       FamiliesField::Description, FamiliesField::FamRect,     FamiliesField::FamRectX,
    FamiliesField::FamRectY,   FamiliesField::FamRectName, FamiliesField::FathersName, FamiliesField::MothersName,
    FamiliesField::ChangeDate, FamiliesField::Changed,     FamiliesField::Layer};
// Beyond this list, the alias's name and date fields are the only ones writeAlias can change.
constexpr QStringView AliasesKept[] = {AliasesField::PersonCode, AliasesField::Order, AliasesField::Soundex,
                                       AliasesField::Metaphone};

// Returns true on the first case-insensitive match; an empty list never matches.
template <size_t N> bool among(const QStringView (&names)[N], const QString& field)
{
    for (QStringView name : names)
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The field a column reads, by its name in the schema: a date group by
// its base name when the column shows the group's text.
struct CellField {
    // The row table's schema definition, which later code also uses for its name and indexes.
    db::TableDef def;
    // The schema's own spelling of the field, not the column's. The case-sensitive == comparisons
    // in writePerson and writeFamily depend on that spelling.
    QString name;
    // True when the column showed the date group's "~D" text rather than a plain field.
    bool isDate = false;
    db::FieldType type = db::FieldType::String;
};

// Returns nullopt when there is no row table, the column is out of range, there is no row id
// column, the column comes from another table, the definition can't be read, or the field is
// unknown. For example, the source "BirthDate~D" becomes name "BirthDate" and must be of type
// Date. A plain column of a Date field fails the dateText check, and names that still contain '~'
// after the chop are refused.
std::optional<CellField> cellField(db::Database& db, const SearchResult& result, int column)
{
    if (result.rowTable.isEmpty() || column < 0 || column >= result.columns.size() || result.rowIdColumn() < 0 ||
        result.sourceTables.value(column).compare(result.rowTable, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    Result<db::TableDef> def = db.tableDef(result.rowTable);
    if (!def)
        return std::nullopt;
    QString name = result.sourceFields.value(column);
    const bool dateText = name.endsWith(QStringLiteral("~D"), Qt::CaseInsensitive);
    if (dateText)
        name.chop(2);
    const db::FieldDef* field = def->field(name);
    if (!field || field->name.contains(u'~') || (dateText != (field->type == db::FieldType::Date)))
        return std::nullopt;
    return CellField{*def, field->name, dateText, field->type};
}

// Memo, binary, picture and auto-increment types are kept in every table. Otherwise the three
// named tables use their own lists, and the remaining tables keep only the fields of a primary
// index.
bool keptByTheProgram(const CellField& f)
{
    switch (f.type) {
    case db::FieldType::AutoInc:
    case db::FieldType::Memo:
    case db::FieldType::Bytes:
    case db::FieldType::Graphic:
    case db::FieldType::Blob:
        return true;
    default:
        break;
    }
    if (f.def.name == table::People)
        return among(PeopleKept, f.name);
    if (f.def.name == table::Families)
        return among(FamiliesKept, f.name);
    if (f.def.name == table::Aliases)
        return among(AliasesKept, f.name);
    // Elsewhere the key says which record it is and what links to it.
    for (const db::IndexDef& index : f.def.indexes)
        if (index.options.testFlag(db::IndexOption::Primary) && index.fields.contains(f.name, Qt::CaseInsensitive))
            return true;
    return false;
}

// Always a BadValue error naming the rejected text and the field.
Error refused(const QString& text, const QString& field)
{
    return makeError(ErrorCode::BadValue, QStringLiteral("'%1' is not a valid value for %2.").arg(text, field));
}

// The text as a value of the field's type; empty text for no value.
Result<db::DbValue> valueFromText(const QString& text, const CellField& f)
{
    // Blank or whitespace-only text becomes a null value, which clears the field. Integers must
    // parse whole, so "12.5" is refused. Floats try the current locale first ("3,5" in a comma
    // locale) and then the C form ("3.5"). Booleans accept 1/true/yes and 0/false/no in any case.
    // Every other type keeps the untrimmed text as typed.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return db::DbValue();
    bool ok = false;
    switch (f.type) {
    case db::FieldType::Integer:
    case db::FieldType::Smallint: {
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return db::DbValue(n);
        break;
    }
    case db::FieldType::Float:
    case db::FieldType::Currency: {
        double x = QLocale().toDouble(t, &ok);
        if (!ok)
            x = t.toDouble(&ok);
        if (ok)
            return db::DbValue(x);
        break;
    }
    case db::FieldType::Boolean: {
        static const QStringList yes = {QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("yes")};
        static const QStringList no = {QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("no")};
        if (yes.contains(t, Qt::CaseInsensitive))
            return db::DbValue(true);
        if (no.contains(t, Qt::CaseInsensitive))
            return db::DbValue(false);
        break;
    }
    default:
        return db::DbValue(text);
    }
    return refused(text, f.name);
}

// Produces a one-value SELECT keyed on the record number. The suffix picks a sibling column of a
// date group, such as "~D" or "~B", and all identifiers are quoted.
QString fieldSelect(const CellField& f, QStringView suffix)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
        .arg(db::quoteIdentifier(f.name + suffix.toString()), db::quoteIdentifier(f.def.name),
             db::quoteIdentifier(QString::fromUtf16(db::RecNoColumn)));
}

// Rejects an out-of-range row and otherwise returns the value of the row's row id column.
Result<qint64> rowIdOf(const SearchResult& result, int row)
{
    if (row < 0 || row >= result.rows.size())
        return makeError(ErrorCode::BadValue, QStringLiteral("There is no such row."));
    return result.rows[row][result.rowIdColumn()].toInt();
}

// The record's field as it is stored now.
Result<db::DbValue> storedCell(db::Database& db, const CellField& f, qint64 rowId)
{
    // For a date, this reads the "~D" text column, so the grid shows the date as text rather than
    // the raw field.
    Result<db::DbValue> value = db::Query::scalar(db, fieldSelect(f, f.isDate ? u"~D" : u""), {rowId});
    if (!value)
        return value.error();
    return *value;
}

// Builds a throwaway CellField holding only the table and field name, so that fieldSelect can be
// reused. A null result is taken to mean the record is gone.
Result<qint64> storedInt(db::Database& db, const CellField& f, QStringView field, qint64 rowId)
{
    Result<db::DbValue> value = db::Query::scalar(db, fieldSelect({f.def, field.toString()}, u""), {rowId});
    if (!value)
        return value.error();
    if (value->isNull())
        return makeError(ErrorCode::NoCurrentRecord, QStringLiteral("The record no longer exists."), f.def.name);
    return value->toInt();
}

// Sets the value of a user-defined field of a person or family being edited.
bool setUserField(QList<UserFieldValue>& fields, const QString& name, const QString& text)
{
    // Names are compared case-insensitively; returns false when no user field has that name.
    for (UserFieldValue& u : fields)
        if (u.name.compare(name, Qt::CaseInsensitive) == 0) {
            u.text = text;
            return true;
        }
    return false;
}

// The failure's message names the field that stopped a save.
Error failed(const SaveFailure& failure, const Error& error)
{
    // The save's own failure detail wins when it has a message; otherwise the returned error is
    // passed on.
    return failure.error.message.isEmpty() ? error : failure.error;
}

Result<ChartChanges> writePerson(db::Database& db, qint64 code, const CellField& f, const QString& text,
                                 const EditingOptions& options)
{
    // A copy of the loaded edit is changed. The unchanged before is also handed to SavePerson,
    // together with the changed copy.
    Result<PersonEdit> before = LoadPerson(db, code, options.rules.dates);
    if (!before)
        return before.error();
    PersonEdit edit = *before;
    bool known = false;
    // Each event's date and place fields are checked, and known records a match. The chain below
    // still runs afterwards, but its last branch only refuses when nothing matched.
    for (PersonEvent event : AllPersonEvents) {
        if (f.name == personEventDateField(event)) {
            edit.dates[event] = text;
            known = true;
        } else if (f.name == personEventPlaceField(event)) {
            edit.places[event] = text;
            known = true;
        }
    }
    if (f.name == PeopleField::Surname)
        edit.surname = text;
    else if (f.name == PeopleField::Firstnames)
        edit.firstnames = text;
    else if (f.name == PeopleField::Male || f.name == PeopleField::Dead) {
        // Male and Dead go through the Boolean parsing, so "yes" or "0" work here, but an empty
        // text gives a null value.
        Result<db::DbValue> value = valueFromText(text, f);
        if (!value)
            return value.error();
        (f.name == PeopleField::Male ? edit.male : edit.dead) = value->toBool();
    } else if (!known && !setUserField(edit.userFields, f.name, text))
        return refused(text, f.name);
    // Dead is forced true whenever deceasedByEvents holds for the edited record; this step never
    // clears it.
    if (deceasedByEvents(edit, options))
        edit.dead = true;
    SaveFailure failure;
    Result<PersonSaved> saved =
        SavePerson(db, edit, *before, SaveOf::ExistingRecord, LinkSorting::AsListed, options, &failure);
    if (!saved)
        return failed(failure, saved.error());
    return saved->chart;
}

Result<ChartChanges> writeFamily(db::Database& db, qint64 code, const CellField& f, const QString& text,
                                 const EditingOptions& options)
{
    // Only the marriage and divorce date and place fields and the user fields can be set; any
    // other field is refused before anything is saved.
    Result<FamilyEdit> before = LoadFamily(db, code, options.rules.dates);
    if (!before)
        return before.error();
    FamilyEdit edit = *before;
    if (f.name == FamiliesField::MarriageDate)
        edit.marriageDate = text;
    else if (f.name == FamiliesField::MarriagePlace)
        edit.marriagePlace = text;
    else if (f.name == FamiliesField::DivorceDate)
        edit.divorceDate = text;
    else if (f.name == FamiliesField::DivorcePlace)
        edit.divorcePlace = text;
    else if (!setUserField(edit.userFields, f.name, text))
        return refused(text, f.name);
    SaveFailure failure;
    Result<FamilySaved> saved =
        SaveFamily(db, edit, *before, SaveOf::ExistingRecord, LinkSorting::AsListed, options, {}, &failure);
    if (!saved)
        return failed(failure, saved.error());
    return saved->chart;
}

Status writeAlias(db::Database& db, qint64 rowId, const CellField& f, const QString& text,
                  const EditingOptions& options)
{
    // The alias row is identified by its person code and order, because the aliases are reloaded
    // and saved by person.
    Result<qint64> person = storedInt(db, f, AliasesField::PersonCode, rowId);
    // When the person read fails, order takes on that error, so the single check below covers both
    // reads.
    Result<qint64> order = person ? storedInt(db, f, AliasesField::Order, rowId) : person;
    if (!order)
        return order.error();
    Result<QList<AliasRow>> aliases = LoadAliases(db, *person, options.rules.dates);
    if (!aliases)
        return aliases.error();
    // The loop variable is a copy, so only the matching alias is changed and then saved. If no
    // alias has that order, the loop ends and NoCurrentRecord is returned.
    for (AliasRow alias : *aliases) {
        if (alias.order != *order)
            continue;
        if (f.name == AliasesField::DateOfChange)
            alias.dateText = text;
        else if (f.name == AliasesField::Surname)
            alias.surname = text;
        else if (f.name == AliasesField::Firstnames)
            alias.firstnames = text;
        else
            return refused(text, f.name);
        SaveFailure failure;
        if (Result<qint64> saved = SaveAlias(db, *person, alias, options.rules.dates, &failure); !saved)
            return failed(failure, saved.error());
        return {};
    }
    return makeError(ErrorCode::NoCurrentRecord, QStringLiteral("The alias no longer exists."), f.def.name);
}

// This path edits a single field through a cursor. Dates are stored through StoreDateField and the
// input settings, and other types through valueFromText. Any failure after edit() calls cancel(),
// so the record is left unposted.
Status writeRecord(db::Database& db, qint64 rowId, const CellField& f, const QString& text,
                   const EditingOptions& options)
{
    db::Cursor record(db, f.def.name);
    if (Status s = record.open(); !s)
        return s;
    if (!record.gotoRowId(rowId))
        return makeError(ErrorCode::NoCurrentRecord, QStringLiteral("The record no longer exists."), f.def.name);
    if (Status s = record.edit(); !s)
        return s;
    if (f.isDate) {
        if (Status s = StoreDateField(text, f.name, record, options.rules.dates); !s) {
            record.cancel();
            return s;
        }
    } else {
        Result<db::DbValue> value = valueFromText(text, f);
        // A conversion error is wrapped as a Status so that it shares the one cancel path with
        // assignment errors.
        Status assigned = value ? record.field(f.name).assign(*value) : Status(value.error());
        if (!assigned) {
            record.cancel();
            return assigned;
        }
    }
    return record.post();
}

}  // namespace

// A column is editable only when it maps to a field of the row table and that field is not kept by
// the program.
bool isEditableColumn(db::Database& db, const SearchResult& result, int column)
{
    const std::optional<CellField> f = cellField(db, result, column);
    return f && !keptByTheProgram(*f);
}

// Both lookups must succeed. A non-date cell starts from the grid's value. A date cell is rebuilt
// from its "~B" column's bytes through dateEditText, using the given date settings.
Result<QString> resultCellEditText(db::Database& db, const SearchResult& result, int row, int column,
                                   const DateConfig& dates)
{
    const std::optional<CellField> f = cellField(db, result, column);
    Result<qint64> rowId = rowIdOf(result, row);
    if (!f || !rowId)
        return makeError(ErrorCode::BadValue, QStringLiteral("This cell cannot be edited."));
    if (!f->isDate)
        return result.rows[row][column].toString();
    Result<db::DbValue> stored = db::Query::scalar(db, fieldSelect(*f, u"~B"), {*rowId});
    if (!stored)
        return stored.error();
    return dateEditText(stored->toBytes(), dates);
}

// The editability check is repeated here, so a call for a non-editable column fails with BadValue
// before anything is written.
Result<CellWritten> writeResultCell(db::Database& db, const SearchResult& result, int row, int column,
                                    const QString& text, const EditingOptions& options)
{
    const std::optional<CellField> f = cellField(db, result, column);
    if (!f || keptByTheProgram(*f))
        return makeError(ErrorCode::BadValue,
                         QStringLiteral("The field %1 is kept by the program and cannot be edited here.")
                             .arg(result.columns.value(column)));
    Result<qint64> rowId = rowIdOf(result, row);
    if (!rowId)
        return rowId.error();
    CellWritten written;
    // People and Families are loaded by their Code, so the row id is first turned into that code.
    if (f->def.name == table::People || f->def.name == table::Families) {
        Result<qint64> code = storedInt(db, *f, RecordField::Code, *rowId);
        if (!code)
            return code.error();
        Result<ChartChanges> chart = f->def.name == table::People ? writePerson(db, *code, *f, text, options)
                                                                  : writeFamily(db, *code, *f, text, options);
        if (!chart)
            return chart.error();
        written.chart = *chart;
    } else if (f->def.name == table::Aliases) {
        if (Status s = writeAlias(db, *rowId, *f, text, options); !s)
            return s.error();
    } else if (Status s = writeRecord(db, *rowId, *f, text, options); !s) {
        return s.error();
    }
    // The value is read back after the save, so the grid shows what was stored, such as a date's
    // "~D" text, rather than the typed text. The chart stays default for tables other than People
    // and Families.
    Result<db::DbValue> shown = storedCell(db, *f, *rowId);
    if (!shown)
        return shown.error();
    written.shown = *shown;
    return written;
}

}  // namespace tw
