#include "RecordEditing.h"

#include "Cursor.h"
#include "DateFields.h"
#include "Query.h"
#include "UserFields.h"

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

QList<UserFieldValue> readUserFields(db::Cursor& record, QChar kind, const DateConfig& dates)
{
    QList<UserFieldValue> values;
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
    for (const UserFieldValue& v : values) {
        Status s;
        if (v.isDate) {
            s = StoreDateField(v.text, v.name, record, dates);
        } else {
            record.field(v.name).setString(v.text);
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

Status execSql(db::Database& db, const QString& sql, const QList<db::DbValue>& values)
{
    db::Query q(db, sql);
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
    while (q.next())
        codes << q.integer(0);
    if (!q.status())
        return q.status().error();
    return codes;
}

}  // namespace tw
