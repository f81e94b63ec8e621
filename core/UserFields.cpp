/*
 * Manages user-defined columns on the People or Families table and keeps the UFields catalogue and
 * the Sources citations in step with them. Add, Change and Delete each read the live table
 * definition, edit its field list, and pass it to db::restructureTable with a beforeCommit
 * callback that updates the catalogue rows inside the rebuild. A Date field is its named column
 * followed by the companion columns of dateFieldGroup, the text one being X~D. Listings skip any
 * column whose name contains '~'. RepairUFields makes the catalogue for one record kind list
 * exactly the table's user columns.
 */
#include "core/UserFields.h"

#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/db/Restructure.h"
#include "core/db/Transaction.h"
#include "core/Schema.h"

namespace tw {

using db::FieldDef;
using db::FieldType;

namespace {

// One row per user field type, giving its display name and column type. Lookups by column type
// take the first row that matches.
struct TypeInfo {
    UserFieldType type;
    const char16_t* name;
    FieldType column;
};
constexpr TypeInfo kTypes[] = {
    {UserFieldType::String, u"String", FieldType::String},
    {UserFieldType::SmallInteger, u"Small integer", FieldType::Smallint},
    {UserFieldType::Integer, u"Integer", FieldType::Integer},
    {UserFieldType::Logical, u"Logical", FieldType::Boolean},
    {UserFieldType::Decimal, u"Decimal", FieldType::Float},
    {UserFieldType::Currency, u"Currency", FieldType::Currency},
    {UserFieldType::Date, u"Date", FieldType::Date},
};

// A type missing from the table falls back to a String column.
FieldType columnType(UserFieldType type)
{
    for (const TypeInfo& t : kTypes)
        if (t.type == type)
            return t.column;
    return FieldType::String;
}

// The first N columns of the live table are taken as the standard ones; user columns come after
// them.
int standardFieldCount(RecordKind kind)
{
    return int(standardTable(userFieldTable(kind)).fields.size());
}

// The first character must have a code above 64, which rules out digits, spaces and most ASCII
// punctuation. '~' is refused anywhere, since userFields skips columns whose names contain it.
bool nameStartsWell(const QString& name)
{
    return !name.isEmpty() && name.at(0).unicode() > 64 && !name.contains(u'~');
}

// Matches ignore case, so a new field 'notes' clashes with an existing 'Notes'.
const FieldDef* fieldNamed(const db::TableDef& def, const QString& name)
{
    for (const FieldDef& f : def.fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Only String fields check the size, which must parse, with spaces allowed around it, as 1 to 255.
// For example, ' 40 ' passes, while '0' and '256' fail.
bool typeAndSizeValid(std::optional<UserFieldType> type, const QString& sizeText)
{
    if (!type)
        return false;
    if (*type != UserFieldType::String)
        return true;
    bool ok = false;
    const int size = sizeText.trimmed().toInt(&ok);
    return ok && size >= 1 && size <= 255;
}

// ChangeUserField pairs these by index with dateFieldGroup(...).mid(1), so the two orders must
// agree.
QStringList dateCompanions(const QString& x)
{
    return {dateTextField(x), dateDayField(x), dateBytesField(x)};
}

void insertAfter(QList<FieldDef>& fields, qsizetype position, const QList<FieldDef>& more)
{
    for (qsizetype i = 0; i < more.size(); ++i)
        fields.insert(position + 1 + i, more[i]);
}

// Only String columns keep a size; every other type gets 0.
FieldDef columnOf(const UserFieldProperties& field)
{
    const FieldType type = columnType(field.type);
    return {field.name, type, type == FieldType::String ? field.size : 0};
}

QString progressText(RecordKind kind)
{
    return QStringLiteral("Rebuilding the %1 table").arg(userFieldTable(kind));
}

// The UFields row of a field gets its privacy level and tags.
Status writeUFieldRow(db::Database& db, RecordKind kind, const QString& name, const UserFieldProperties& field)
{
    const QStringList tags = field.tags.mid(0, 3);
    db::Query write(db, QStringLiteral("UPDATE UFields SET PrivacyLevel = ?, GEDTag1 = ?, GEDTag2 = ?, GEDTag3 = ? "
                                       "WHERE RecType = ? AND FieldName = ?"));
    write.addBind(qint64(field.privacy));
    for (int i = 0; i < 3; ++i)
        write.addBind(tags.value(i).isEmpty() ? db::DbValue() : db::DbValue(tags.value(i)));
    write.addBind(recordKindText(kind)).addBind(name);
    return write.exec();
}

// Reads the texts now in X~D as dates into the group X.
Status readTextsAsDates(db::Database& db, const QString& table, const QString& x, const DateConfig& dates)
{
    db::Query texts(db, QStringLiteral("SELECT _RecNo, %1 FROM %2 WHERE %1 IS NOT NULL")
                            .arg(db::quoteIdentifier(dateTextField(x)), db::quoteIdentifier(table)));
    QList<std::pair<qint64, QString>> rows;
    while (texts.next())
        rows.append({texts.integer(0), texts.string(1)});
    if (!texts.status())
        return texts.status();
    db::Cursor records(db, table);
    if (Status s = records.open(); !s)
        return s;
    for (const auto& [rowId, text] : rows) {
        if (!records.gotoRowId(rowId))
            continue;
        if (Status s = records.edit(); !s)
            return s;
        // Text that does not parse as a date is stored as a phrase date, so the old value is kept.
        if (!StoreDateField(text, x, records, dates)) {
            TGenDate phrase;
            phrase.setPhrase(text);
            writeDateGroup(phrase, x, records, dates);
        }
        if (Status s = records.post(); !s)
            return s;
    }
    return {};
}

}  // namespace

Message userFieldQuestion(UserFieldAction action, const QString& name)
{
    const QString common = u'\n' + QString::fromUtf16(ProgramTitle) +
                           QStringLiteral(" will now rebuild part of the database.\n\nContinue?");
    Message m;
    m.buttons = YesNoButtons;
    m.kind = MessageKind::Warning;
    // Add becomes a confirmation; change and delete keep the Warning kind set above.
    switch (action) {
    case UserFieldAction::Add:
        m.kind = MessageKind::Confirm;
        m.text = QStringLiteral("You are about to add field '%1'.").arg(name) + common;
        break;
    case UserFieldAction::Change:
        m.text = QStringLiteral("WARNING!\n\nYou are about to change the properties of field '%1'. This may result "
                                "in some data truncation if you have changed the field type or string size.")
                     .arg(name) +
                 common;
        break;
    case UserFieldAction::Delete:
        m.text = QStringLiteral("WARNING!\n\nYou are about to delete field '%1'. Any data in this field will be lost.")
                     .arg(name) +
                 common;
        break;
    }
    return m;
}

QString userFieldTypeName(UserFieldType type)
{
    for (const TypeInfo& t : kTypes)
        if (t.type == type)
            return QString::fromUtf16(t.name);
    return {};
}

QList<UserFieldType> userFieldTypes()
{
    QList<UserFieldType> types;
    for (const TypeInfo& t : kTypes)
        types << t.type;
    return types;
}

std::optional<UserFieldType> userFieldTypeOf(FieldType type)
{
    for (const TypeInfo& t : kTypes)
        if (t.column == type)
            return t.type;
    return std::nullopt;
}

QString userFieldTable(RecordKind kind)
{
    return kind == RecordKind::Family ? table::Families : table::People;
}

QList<UserField> userFields(const db::TableDef& def, RecordKind kind)
{
    QList<UserField> fields;
    for (int i = standardFieldCount(kind); i < int(def.fields.size()); ++i) {
        const FieldDef& f = def.fields[i];
        if (f.name.contains(u'~'))
            continue;
        // A column whose type has no entry in the table is reported as String.
        fields.append({f.name, userFieldTypeOf(f.type).value_or(UserFieldType::String), f.size});
    }
    return fields;
}

bool canAddUserField(const db::TableDef& def, const QString& name, std::optional<UserFieldType> type,
                     const QString& sizeText)
{
    return nameStartsWell(name) && name.size() <= MaxUserFieldNameLength && !fieldNamed(def, name) &&
           typeAndSizeValid(type, sizeText);
}

bool canChangeUserField(const db::TableDef& def, const QString& chosen, const QString& name,
                        std::optional<UserFieldType> type, const QString& sizeText)
{
    // An empty chosen name means no field is selected, so the change is refused.
    if (chosen.isEmpty() || !nameStartsWell(name) || name.size() > MaxUserFieldNameLength)
        return false;
    // A name that matches another field, ignoring case, is refused. Keeping the field's own name,
    // or changing only its case, passes because the match found is the chosen field itself.
    if (const FieldDef* existing = fieldNamed(def, name); existing && existing->name != chosen)
        return false;
    return typeAndSizeValid(type, sizeText);
}

// A missing row is an empty optional rather than an error. The privacy value is only meaningful
// when hasPrivacy shows that PrivacyLevel was not NULL.
Result<std::optional<UFieldRow>> readUFieldRow(db::Database& db, RecordKind kind, const QString& name)
{
    db::Query row(db, QStringLiteral("SELECT PrivacyLevel, GEDTag1, GEDTag2, GEDTag3 FROM UFields "
                                     "WHERE RecType = ? AND FieldName = ?"));
    row.addBind(recordKindText(kind)).addBind(name);
    if (!row.next()) {
        if (!row.status())
            return row.status().error();
        return std::optional<UFieldRow>();
    }
    UFieldRow found;
    found.hasPrivacy = !row.isNull(0);
    found.privacy = int(row.integer(0));
    found.tags = {row.string(1), row.string(2), row.string(3)};
    return std::optional<UFieldRow>(found);
}

Status RepairUFields(db::Database& db, RecordKind kind)
{
    Result<db::TableDef> def = db.tableDef(userFieldTable(kind));
    if (!def)
        return def.error();
    QStringList columns;
    for (const UserField& f : userFields(*def, kind))
        columns << f.name;
    db::Transaction transaction(db);
    // The NOT EXISTS guard lets a repair run any number of times without duplicating rows.
    for (const QString& name : columns) {
        db::Query add(db, QStringLiteral("INSERT INTO UFields (RecType, FieldName) SELECT ?1, ?2 WHERE NOT EXISTS "
                                         "(SELECT 1 FROM UFields WHERE RecType = ?1 AND FieldName = ?2)"));
        add.addBind(recordKindText(kind)).addBind(name);
        if (Status s = add.exec(); !s)
            return s;
    }
    db::Query rows(db, QStringLiteral("SELECT FieldName FROM UFields WHERE RecType = ?"));
    rows.addBind(recordKindText(kind));
    QStringList stale;
    // Names are compared with exact case, so a row that differs from its column only in case is
    // treated as stale and removed.
    while (rows.next())
        if (!columns.contains(rows.string(0)))
            stale << rows.string(0);
    if (!rows.status())
        return rows.status();
    for (const QString& name : stale) {
        db::Query drop(db, QStringLiteral("DELETE FROM UFields WHERE RecType = ? AND FieldName = ?"));
        drop.addBind(recordKindText(kind)).addBind(name);
        if (Status s = drop.exec(); !s)
            return s;
    }
    return transaction.commit();
}

Status AddUserField(db::Database& db, RecordKind kind, const UserFieldProperties& field, Progress* progress)
{
    const QString tableName = userFieldTable(kind);
    Result<db::TableDef> def = db.tableDef(tableName);
    if (!def)
        return def.error();
    // The named column is appended after the existing ones. For a Date field, mid(1) drops the
    // group's first entry, since columnOf has just added it.
    def->fields << columnOf(field);
    if (field.type == UserFieldType::Date)
        def->fields << dateFieldGroup(field.name).mid(1);
    db::RestructureOptions options;
    options.progress = progress;
    options.progressText = progressText(kind);
    // Inserts the bare catalogue row first, because writeUFieldRow only updates.
    options.beforeCommit = [&]() -> Status {
        db::Query add(db, QStringLiteral("INSERT INTO UFields (RecType, FieldName) VALUES (?, ?)"));
        add.addBind(recordKindText(kind)).addBind(field.name);
        if (Status s = add.exec(); !s)
            return s;
        return writeUFieldRow(db, kind, field.name, field);
    };
    return db::restructureTable(db, *def, options);
}

Status ChangeUserField(db::Database& db, RecordKind kind, const QString& oldName, const UserFieldProperties& field,
                       const DateConfig& dates, Progress* progress)
{
    const QString tableName = userFieldTable(kind);
    Result<db::TableDef> def = db.tableDef(tableName);
    if (!def)
        return def.error();
    // Unlike the validation helpers, this search matches the old name with exact case.
    const auto at =
        std::find_if(def->fields.begin(), def->fields.end(), [&](const FieldDef& f) { return f.name == oldName; });
    if (at == def->fields.end())
        return makeError(ErrorCode::NoSuchField, QStringLiteral("Field '%1' does not exist.").arg(oldName), tableName);
    // A field counts as a date by whether its X~D companion exists, not by its column type.
    const bool wasDate = def->field(dateTextField(oldName)) != nullptr;
    const bool toDate = field.type == UserFieldType::Date;
    const qsizetype position = at - def->fields.begin();
    db::RestructureOptions options;
    options.progress = progress;
    options.progressText = progressText(kind);
    // The edited column keeps its position; renamedFrom maps each new column to the old column its
    // values come from.
    def->fields[position] = columnOf(field);
    if (field.name != oldName)
        options.renamedFrom.insert(field.name, oldName);
    if (wasDate) {
        const QStringList companions = dateCompanions(oldName);
        def->fields.removeIf([&](const FieldDef& f) { return companions.contains(f.name); });
        // For a date-to-date change, each old companion feeds the new companion at the same index.
        if (toDate) {
            const QList<FieldDef> group = dateFieldGroup(field.name).mid(1);
            insertAfter(def->fields, position, group);
            for (int i = 0; i < 3; ++i)
                options.renamedFrom.insert(group[i].name, companions[i]);
        } else {
            // The dates become what they read as, not empty values.
            options.renamedFrom.insert(field.name, dateTextField(oldName));
        }
    } else if (toDate) {
        insertAfter(def->fields, position, dateFieldGroup(field.name).mid(1));
        // The old values wait in X~D to be read as dates; X itself starts empty.
        options.renamedFrom.insert(dateTextField(field.name), oldName);
        options.renamedFrom.insert(field.name, QString());
    }
    // The old texts are parsed before the catalogue row is renamed. Citations are then moved to
    // the new name, so they follow the field.
    options.beforeCommit = [&]() -> Status {
        if (toDate && !wasDate)
            if (Status s = readTextsAsDates(db, tableName, field.name, dates); !s)
                return s;
        db::Query rename(db, QStringLiteral("UPDATE UFields SET FieldName = ? WHERE RecType = ? AND FieldName = ?"));
        rename.addBind(field.name).addBind(recordKindText(kind)).addBind(oldName);
        if (Status s = rename.exec(); !s)
            return s;
        if (Status s = writeUFieldRow(db, kind, field.name, field); !s)
            return s;
        db::Query citations(db,
                            QStringLiteral("UPDATE Sources SET FieldName = ? WHERE RecordType = ? AND FieldName = ?"));
        citations.addBind(field.name).addBind(recordKindText(kind)).addBind(oldName);
        return citations.exec();
    };
    return db::restructureTable(db, *def, options);
}

Status DeleteUserField(db::Database& db, RecordKind kind, const QString& name, Progress* progress)
{
    const QString tableName = userFieldTable(kind);
    Result<db::TableDef> def = db.tableDef(tableName);
    if (!def)
        return def.error();
    // The three companion names are removed as well. For a field that is not a date, they simply
    // match no column.
    QStringList gone = dateCompanions(name);
    gone << name;
    def->fields.removeIf([&](const FieldDef& f) { return gone.contains(f.name); });
    db::RestructureOptions options;
    options.progress = progress;
    options.progressText = progressText(kind);
    options.beforeCommit = [&]() -> Status {
        // The Pictures delete must come before the Sources delete, because it selects the Sources
        // rows that are about to go.
        const QList<QString> cleanups = {
            // The citations' pictures go with them.
            QStringLiteral("DELETE FROM Pictures WHERE RecordType = 'S' AND RecordCode IN "
                           "(SELECT \"Order\" FROM Sources WHERE RecordType = ?1 AND FieldName = ?2)"),
            QStringLiteral("DELETE FROM Sources WHERE RecordType = ?1 AND FieldName = ?2"),
            QStringLiteral("DELETE FROM UFields WHERE RecType = ?1 AND FieldName = ?2"),
        };
        for (const QString& sql : cleanups) {
            db::Query q(db, sql);
            q.addBind(recordKindText(kind)).addBind(name);
            if (Status s = q.exec(); !s)
                return s;
        }
        return {};
    };
    return db::restructureTable(db, *def, options);
}

}  // namespace tw
