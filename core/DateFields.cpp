/*
 * Keeps each date group's companion fields (~D display text, ~J day number, ~B stored bytes) in
 * step with one date, and reads them back. StoreDateField parses user text and hands the result to
 * writeDateGroup. readDateGroup and dateEditText decode ~B. RebuildDateTexts walks whole tables
 * and regenerates ~D from ~B with the given output settings, running an optional per-table extra
 * step on each record. ~B is the field the other two are derived from during a rebuild.
 */
#include "core/DateFields.h"

#include "base/Progress.h"
#include "core/db/Transaction.h"
#include "core/Schema.h"
#include "core/StoredDate.h"

namespace tw {

// A Date field counts as a group only when its ~B and ~D companions both exist; ~J is not required
// here, so a table lacking ~J still lists the group.
QStringList dateGroups(const db::TableDef& def)
{
    QStringList groups;
    for (const db::FieldDef& f : def.fields)
        if (f.type == db::FieldType::Date && def.fieldIndex(dateBytesField(f.name)) >= 0 &&
            def.fieldIndex(dateTextField(f.name)) >= 0)
            groups << f.name;
    return groups;
}

void writeDateGroup(const TGenDate& date, QStringView x, db::Cursor& record, const DateConfig& config)
{
    // An empty date clears all three companions instead of writing an empty text.
    if (date.isEmpty()) {
        record.field(dateTextField(x)).clear();
        record.field(dateDayField(x)).clear();
        record.field(dateBytesField(x)).clear();
        return;
    }
    record.field(dateTextField(x)).setString(GenDateToStr(date, config.output, config.rules, DateTextFor::Display));
    // A phrase has no real day number, so ~J is cleared rather than given the phrase's marker
    // value.
    if (date.isPhrase())
        record.field(dateDayField(x)).clear();
    else
        record.field(dateDayField(x)).setInt(date.dayNumber);
    record.field(dateBytesField(x)).setBytes(encodeStoredDate(date));
}

Status StoreDateField(QStringView text, QStringView x, db::Cursor& record, const DateConfig& config)
{
    const DateParse parse = StrToGenDate(text, config.input, EmptyDate::Allowed, config.rules);
    // On a parse failure the record is not touched and the error carries the table name.
    if (!parse.ok)
        return makeError(ErrorCode::WrongState, parse.message, record.tableName());
    writeDateGroup(parse.date, x, record, config);
    // writeDateGroup returns nothing, so errors from its field writes are read back from the
    // cursor's pending error.
    if (record.pendingError())
        return *record.pendingError();
    return {};
}

TGenDate readDateGroup(QStringView x, db::Cursor& record)
{
    const db::Field bytes = record.field(dateBytesField(x));
    // A group without a ~B field, a NULL field and bytes that fail to decode all give the default
    // (empty) date.
    if (!bytes.isValid() || bytes.isNull())
        return {};
    return decodeStoredDate(bytes.asBytes()).value_or(TGenDate());
}

Status RebuildDateTexts(db::Database& db, const DateConfig& config, Progress* progress, const DateTextRebuild& what)
{
    const QStringList tables =
        what.tables.isEmpty() ? QStringList{table::People, table::Aliases, table::Families} : what.tables;
    qint64 total = 0;
    // Rows are counted over every table first so the progress total spans all of them; a counting
    // failure returns before progress is started.
    for (const QString& t : tables) {
        Result<qint64> n = db.rowCount(t);
        if (!n)
            return n.error();
        total += *n;
    }
    if (progress)
        progress->start(QStringLiteral("Updating date descriptions"), total, Progress::Abort::Offered);
    ProgressTicker ticker(progress);
    qint64 done = 0;
    Status result;
    for (const QString& t : tables) {
        db::Cursor cursor(db, t);
        if (result = cursor.open(); !result)
            break;
        const QStringList groups = dateGroups(cursor.def());
        const RecordRebuild also = what.alsoPerTable.value(t);
        // Field handles are looked up once per table and read on each record the cursor visits.
        std::vector<db::Field> texts, bytes;
        for (const QString& x : groups) {
            texts.push_back(cursor.field(dateTextField(x)));
            bytes.push_back(cursor.field(dateBytesField(x)));
        }
        // One transaction per table: a failure or abort breaks out before commit(), so that
        // table's changes are not committed here.
        db::Transaction transaction(db);
        for (bool more = cursor.first(); more && result; more = cursor.next()) {
            // done counts across all tables, matching the total given to start().
            if (ticker.aborted(++done)) {
                result = makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user."), t);
                break;
            }
            bool editing = false;
            for (qsizetype i = 0; i < groups.size(); ++i) {
                // A NULL ~B means no date, and its ~D is left as it is.
                if (bytes[size_t(i)].isNull())
                    continue;
                const std::optional<TGenDate> date = decodeStoredDate(bytes[size_t(i)].asBytes());
                // Bytes that no longer decode give an empty text, so their ~D is blanked.
                const QString text =
                    date ? GenDateToStr(*date, config.output, config.rules, DateTextFor::Display) : QString();
                if (text == texts[size_t(i)].asString())
                    continue;
                // edit() is called at most once per record, on the first change.
                if (!editing && !(result = cursor.edit()))
                    break;
                editing = true;
                texts[size_t(i)].setString(text);
            }
            if (!result)
                break;
            if (also) {
                if (!editing && !(result = cursor.edit()))
                    break;
                // The extra step runs on every record, even when no date changed, and is evaluated
                // before the || so it is never skipped; if neither it nor a date changed anything,
                // the edit is cancelled instead of posted.
                editing = also(cursor) || editing;
                if (!editing)
                    cursor.cancel();
            }
            if (editing)
                result = cursor.post();
        }
        // An error the cursor recorded while moving is reported here when the loop itself ended
        // without one.
        if (result && cursor.lastError())
            result = *cursor.lastError();
        if (result)
            result = transaction.commit();
        if (!result)
            break;
    }
    // finish() runs whether or not the rebuild succeeded, but not after a row-count failure, which
    // returns before start().
    if (progress)
        progress->finish();
    return result;
}

QString dateEditText(QByteArrayView stored, const DateConfig& config)
{
    // Empty bytes, undecodable bytes and an empty date all give an empty text; otherwise the input
    // settings are used so the text can be parsed back.
    if (stored.isEmpty())
        return {};
    const std::optional<TGenDate> date = decodeStoredDate(stored);
    if (!date || date->isEmpty())
        return {};
    return GenDateToStr(*date, config.input, config.rules, DateTextFor::Editing);
}

}  // namespace tw
