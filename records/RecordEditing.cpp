/*
 * Shared helpers for the person and family editors: turning link entries into texts and back,
 * reading and storing user-defined fields, the record-field save that SaveFamily and SavePerson
 * run first, display lines and names for records and layers, small SQL runners, new link orders,
 * and a footprint of a record with everything hanging on it. saveRecordFields fixes the order
 * fill, user fields, dates, change stamp, derive, post on one cursor. DiscardNewRecord compares a
 * footprint taken when the record was created with one taken now, and deletes the record only when
 * they match.
 */
#include "records/RecordEditing.h"

#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/RecordLinks.h"
#include "core/Schema.h"
#include "core/UserFields.h"
#include "tree/Layers.h"

namespace tw {

QStringList entryTexts(const QList<LinkEntry>& entries)
{
    QStringList texts;
    for (const LinkEntry& e : entries)
        texts << e.text();
    return texts;
}

QList<LinkEntry> entriesFrom(const QStringList& texts)
{
    QList<LinkEntry> entries;
    for (const QString& t : texts)
        entries << LinkEntry::parse(t);
    return entries;
}

QList<UserFieldValue> readUserFields(db::Cursor& record, RecordKind kind, const DateConfig& dates)
{
    QList<UserFieldValue> values;
    // One value per user field the table definition has for this kind; date fields are read from
    // their bytes field and turned into editing text.
    for (const UserField& f : userFields(record.def(), kind)) {
        UserFieldValue v{f.name, f.type == UserFieldType::Date, {}};
        v.text = v.isDate ? dateEditText(record.field(dateBytesField(f.name)).asBytes(), dates)
                          : record.field(f.name).asString();
        values << v;
    }
    return values;
}

Status storeUserFields(db::Cursor& record, const QList<UserFieldValue>& values, const DateConfig& dates,
                       SaveFailure* failure)
{
    // Stops at the first value that fails to store, with the values before it already set on the
    // cursor; failure names that field.
    for (const UserFieldValue& v : values) {
        Status s;
        if (v.isDate) {
            s = StoreDateField(v.text, v.name, record, dates);
        } else {
            record.field(v.name).setString(v.text);
            // setString reports trouble through lastError, so it is checked right after each set.
            if (record.lastError())
                s = *record.lastError();
        }
        if (!s) {
            if (failure)
                *failure = {s.error(), v.name};
            return s;
        }
    }
    return {};
}

QString layerName(db::Database& db, qint64 layer)
{
    // A layer of 0 or less is the background; a failed lookup or an unnamed layer shows the
    // number, such as "4".
    if (layer <= 0)
        return QStringLiteral("Background");
    const Result<std::optional<QString>> name = findLayerName(db, layer);
    return name && *name ? **name : QString::number(layer);
}

Status saveRecordFields(db::Database& db, const RecordFieldsSave& save, const EditingOptions& options,
                        SaveFailure& failure)
{
    auto fail = [&](const Error& e, const QString& field = {}) -> Status {
        failure = {e, field};
        return e;
    };
    const DateConfig& dates = options.rules.dates;
    db::Cursor record(db, save.table);
    if (Status s = record.open(); !s)
        return fail(s.error());
    if (!record.findKey({save.code}))
        return fail(makeError(ErrorCode::NoCurrentRecord, save.missingMessage.arg(save.code), save.table));
    if (Status s = record.edit(); !s)
        return fail(s.error());
    // fill runs before the user fields and dates, and derive after the change stamp, so derived
    // values are computed from the edited row.
    save.fill(record);
    // storeUserFields already wrote the failure with the field name, so only its status is passed
    // on.
    if (Status s = storeUserFields(record, save.userFields, dates, &failure); !s)
        return s;
    for (const auto& [group, text] : save.dates)
        if (Status s = StoreDateField(text, group, record, dates); !s)
            return fail(s.error(), group.toString());
    // The change stamp is set on every save, with the day taken from the options.
    StampChange(record, options.today, ChangedFlag::Set, dates);
    if (save.derive)
        if (Status s = save.derive(record); !s)
            return fail(s.error());
    if (Status s = record.post(); !s)
        return fail(s.error());
    return {};
}

bool hasAliases(db::Database& db, qint64 person)
{
    const Result<db::DbValue> found =
        db::Query::scalar(db, QStringLiteral("SELECT 1 FROM Aliases WHERE PersonCode = ? LIMIT 1"), {person});
    return found && !found->isNull();
}

QString personSurname(db::Database& db, qint64 person)
{
    const Result<db::DbValue> surname =
        db::Query::scalar(db, QStringLiteral("SELECT Surname FROM People WHERE Code = ?"), {person});
    return surname && !surname->isNull() ? surname->toString() : QString();
}

Result<qint64> newLinkOrder(db::Database& db, LinkKind kind, qint64 owner, int beforeRow)
{
    db::Query orders(db, QStringLiteral("SELECT \"Order\" FROM Links WHERE RecType = ? AND PersFam = ? "
                                        "ORDER BY \"Order\", _RecNo"));
    orders.addBind(linkKindText(kind));
    orders.addBind(owner);
    QList<qint64> existing;
    while (orders.next())
        existing << orders.integer(0);
    if (!orders.status())
        return orders.status().error();
    // A row inside the list gets the midpoint with the row above: with Orders 10, 20, 30, row 1
    // gives 15 and row 0 gives 5; a negative or too large row gives the last plus 10, here 40, and
    // an empty list gives 10.
    if (beforeRow >= 0 && beforeRow < existing.size())
        return (existing[beforeRow] + (beforeRow > 0 ? existing[beforeRow - 1] : 0)) / 2;
    return (existing.isEmpty() ? 0 : existing.last()) + 10;
}

RecordLine familyLine(db::Database& db, qint64 family, int layerFilter)
{
    RecordLine line;
    db::Query q(db, QStringLiteral("SELECT Description, Layer FROM Families WHERE Code = ?"));
    q.addBind(family);
    if (!q.next()) {
        line.found = false;
        line.text = QStringLiteral("[F%1] *Not found*").arg(family);
        return line;
    }
    line.layer = q.isNull(1) ? 0 : q.integer(1);
    // A positive filter marks every other layer; a negative filter marks any layer above the
    // background; 0 marks none. Example: filter 2 and layer 3 marks the family.
    line.otherLayer = (layerFilter > 0 && line.layer != layerFilter) || (layerFilter < 0 && line.layer > 0);
    line.text = line.otherLayer
                    ? QStringLiteral("[F%1] Family is on layer: %2").arg(family).arg(layerName(db, line.layer))
                    : q.string(0);
    return line;
}

RecordLine personLine(db::Database& db, qint64 person)
{
    RecordLine line;
    Result<db::DbValue> description =
        db::Query::scalar(db, QStringLiteral("SELECT Description FROM People WHERE Code = ?"), {person});
    // A NULL description or a failed query leads to a count, so person 7 reads "[P7]" when present
    // and "[P7] *Not found*" when missing.
    if (!description || description->isNull()) {
        Result<db::DbValue> exists =
            db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM People WHERE Code = ?"), {person});
        line.found = exists && exists->toInt() > 0;
        line.text = line.found ? QStringLiteral("[P%1]").arg(person) : QStringLiteral("[P%1] *Not found*").arg(person);
        return line;
    }
    line.text = description->toString();
    return line;
}

Status execSql(db::Database& db, const QString& sql, const QList<db::DbValue>& values)
{
    db::Query q(db, sql);
    // Values are bound in list order, one per placeholder.
    for (const db::DbValue& v : values)
        q.addBind(v);
    return q.exec();
}

Result<QList<qint64>> codesOf(db::Database& db, const QString& sql, const QList<db::DbValue>& values)
{
    db::Query q(db, sql);
    for (const db::DbValue& v : values)
        q.addBind(v);
    QList<qint64> codes;
    // The first column of each row, as an integer.
    while (q.next())
        codes << q.integer(0);
    if (!q.status())
        return q.status().error();
    return codes;
}

Result<QStringList> recordFootprint(db::Database& db, RecordKind kind, qint64 code)
{
    const bool person = kind == RecordKind::Person;
    const db::DbValue type{recordKindText(kind)};
    struct Part {
        QString sql;
        QList<db::DbValue> values;
    };
    // The record itself; its links from either side (a person is a spouse
    // in 'P' rows and a child in 'F' rows, a family the other way round);
    // how many rows of each kind hang on it.
    QList<Part> parts = {
        {QStringLiteral("SELECT 'record ' || count(*) FROM %1 WHERE Code = ?")
             .arg(person ? table::People : table::Families),
         {code}},
        {QStringLiteral("SELECT RecType || ' ' || PersFam || ' ' || ChildMarr FROM Links WHERE "
                        "(RecType = ?1 AND PersFam = ?2) OR (RecType <> ?1 AND ChildMarr = ?2) ORDER BY _RecNo"),
         {type, code}},
    };
    if (person)
        parts.append({QStringLiteral("SELECT 'aliases ' || count(*) FROM Aliases WHERE PersonCode = ?"), {code}});
    for (const QString& hanging : {table::Notes, table::Sources, table::Objects, table::Pictures})
        parts.append(
            {QStringLiteral("SELECT '%1 ' || count(*) FROM %1 WHERE RecordType = ? AND RecordCode = ?").arg(hanging),
             {type, code}});
    QStringList footprint;
    // Every count query gives exactly one line; the links query gives one line per link in _RecNo
    // order.
    for (const Part& part : parts) {
        db::Query q(db, part.sql);
        for (const db::DbValue& v : part.values)
            q.addBind(v);
        while (q.next())
            footprint << q.string(0);
        if (!q.status())
            return q.status().error();
    }
    return footprint;
}

Result<bool> DiscardNewRecord(db::Database& db, RecordKind kind, qint64 code, const QStringList& createdFootprint,
                              const RecordRulesConfig& config, RecordChangeObserver* observer)
{
    Result<QStringList> now = recordFootprint(db, kind, code);
    if (!now)
        return now.error();
    // Any difference in lines, such as a new link, an alias or a note count, keeps the record and
    // returns false.
    if (*now != createdFootprint)
        return false;
    if (Status s = DeleteRecord(db, code, kind, config, observer); !s)
        return s.error();
    return true;
}

}  // namespace tw
