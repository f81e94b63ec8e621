/*
 * Keeps the Links table and the rows that hang on people and families consistent when links are
 * sorted, records deleted and derived data rebuilt. SortLinks gives each linked record a date key,
 * stable-sorts the links and rewrites their Order column in one transaction. DeleteRecord removes
 * a person or family with its links and dependent rows in one transaction, rebuilds the families
 * that lose a spouse and reports to an optional RecordChangeObserver, sending redraws only after
 * the commit. The three Rebuild functions share rebuildAll, which edits and posts each row of a
 * table through one setter from RecordRules.
 */
#include "core/RecordLinks.h"

#include "base/Progress.h"
#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/Phonetics.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

#include <QSet>

#include <algorithm>

namespace tw {

namespace {

// The spouses of a family, in the order they were linked. The order also
// keeps the planner on the family index: without statistics it would walk
// every spouse link through the covering primary index instead.
const QString kSpousesOfFamily =
    QStringLiteral("SELECT PersFam FROM Links WHERE RecType = 'P' AND ChildMarr = ?1 ORDER BY _RecNo");

// Key for an undated link, the largest 32-bit signed integer, so it sorts after any smaller day
// number and undated links keep their earlier order under the stable sort.
constexpr qint64 Undated = 2147483647;

// Binds the values in order, so the first fills ?1 and the next ?2; for statements that return no
// rows.
Status exec(db::Database& db, const QString& sql, const QList<db::DbValue>& values)
{
    db::Query q(db, sql);
    for (const db::DbValue& v : values)
        q.addBind(v);
    return q.exec();
}

// Collects column 0 of every row. *status is written only when the query fails, so a success never
// clears an error the caller already holds, and codes read before a failure are still returned.
QList<qint64> codes(db::Database& db, const QString& sql, const QList<db::DbValue>& values, Status* status)
{
    db::Query q(db, sql);
    for (const db::DbValue& v : values)
        q.addBind(v);
    QList<qint64> result;
    while (q.next())
        result << q.integer(0);
    if (!q.status())
        *status = q.status();
    return result;
}

}  // namespace

Result<QList<qint64>> SortLinks(db::Database& db, LinkKind kind, qint64 code, QStringList* orderList)
{
    const bool children = kind == LinkKind::Children;
    // The key of each linked record: its date's day number, else the
    // alternative date's; undated, missing and nonsense keys sort last.
    const QString keyOf = children ? QStringLiteral("(SELECT coalesce(p.\"Birth date~J\", p.\"Christening date~J\") "
                                                    "FROM People p WHERE p.Code = l.ChildMarr)")
                                   : QStringLiteral("(SELECT f.\"Marriage date~J\" FROM Families f WHERE f.Code = "
                                                    "l.ChildMarr)");
    const QString type = linkKindText(kind);
    struct Item {
        qint64 rowId, code, key;
        QString entry;  // the order list's own item, when sorting one
    };
    QList<Item> items;
    // A null key becomes Undated, and so does any key below 2, so a zero or negative day number
    // also sorts last.
    auto keyFrom = [](const db::Query& q, int column) {
        const qint64 key = q.isNull(column) ? Undated : q.integer(column);
        return key < 2 ? Undated : key;
    };
    // Each listed code gets one row even when no link exists yet: the one-row subquery l0 is
    // left-joined to Links, so an unsaved link comes back with a null _RecNo, and the key is read
    // through l0.ChildMarr, the listed code, rather than the missing link.
    if (orderList) {
        // The list the data form shows: "Y 12" / "N 12" (definite flag, code).
        db::Query q(db,
                    QStringLiteral("SELECT l._RecNo, %1 FROM (SELECT ?2 AS ChildMarr) l0 LEFT JOIN Links l ON "
                                   "l.RecType = ?1 AND l.PersFam = ?3 AND l.ChildMarr = l0.ChildMarr")
                        .arg(QString(keyOf).replace(QStringLiteral("l.ChildMarr"), QStringLiteral("l0.ChildMarr"))));
        for (const QString& entry : std::as_const(*orderList)) {
            // Skips the flag and the space: "Y 12" gives 12; text that is not a number gives 0.
            const qint64 item = entry.mid(2).trimmed().toLongLong();
            q.reset();
            // bind counts from 0, so index 0 fills ?1: the link letter, then the listed code as ?2
            // and the owner as ?3.
            q.bind(0, type).bind(1, item).bind(2, code);
            if (!q.next())
                return q.status() ? Error{ErrorCode::Engine, QStringLiteral("No key for %1").arg(entry), {}}
                                  : q.status().error();
            // A null _RecNo becomes row id 0, which marks an item that is sorted but never
            // written.
            items.append({q.isNull(0) ? 0 : q.integer(0), item, keyFrom(q, 1), entry});
        }
    } else {
        // Without a list the links come in their current Order, then by _RecNo, and that sequence
        // is what equal keys keep.
        db::Query q(db, QStringLiteral("SELECT l._RecNo, l.ChildMarr, %1 FROM Links l WHERE l.RecType = ?1 AND "
                                       "l.PersFam = ?2 ORDER BY l.\"Order\", l._RecNo")
                            .arg(keyOf));
        q.bind(0, type).bind(1, code);
        while (q.next())
            items.append({q.integer(0), q.integer(1), keyFrom(q, 2), {}});
        if (!q.status())
            return q.status().error();
    }
    QList<qint64> order;
    // With fewer than two links nothing is reordered and the Order column is left as it was.
    if (items.size() < 2) {
        for (const Item& item : items)
            order << item.code;
        return order;
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    const double smallest = double(items.front().key);
    const double n = double(items.size());
    db::Transaction transaction(db);
    db::Query update(db, QStringLiteral("UPDATE Links SET \"Order\" = ?1 WHERE _RecNo = ?2"));
    for (qsizetype i = 0; i < items.size(); ++i) {
        order << items[i].code;
        if (items[i].rowId == 0)
            continue;  // listed in the form but not saved yet
        // Position i+1 of n is spread over 0 to smallest-1. E.g. smallest 2400000 and n = 3 give
        // 799999.67, 1599999.33 and 2399999: increasing, and all below the earliest day number.
        update.bind(0, double(i + 1) * (smallest - 1) / n).bind(1, items[i].rowId);
        if (Status s = update.exec(); !s)
            return s.error();
    }
    if (orderList) {
        // The list is rebuilt from the stored entries, so each keeps its own definite flag.
        orderList->clear();
        for (const Item& item : std::as_const(items))
            *orderList << item.entry;
    }
    if (Status s = transaction.commit(); !s)
        return s.error();
    return order;
}

Status AddWifeAliases(db::Database& db, qint64 person)
{
    db::Cursor wife(db, table::People);
    if (Status s = wife.open(); !s)
        return s;
    // An unknown code or a man's record returns success with nothing written.
    if (!wife.findKey({person}) || wife.field(PeopleField::Male).asBool())
        return {};
    const QString firstnames = wife.field(PeopleField::Firstnames).asString();
    Status status;
    const QList<qint64> marriages =
        codes(db, QStringLiteral("SELECT ChildMarr FROM Links WHERE RecType = 'P' AND PersFam = ?1 ORDER BY ChildMarr"),
              {person}, &status);
    if (!status)
        return status;

    db::Transaction transaction(db);
    db::Cursor aliases(db, table::Aliases);
    if (Status s = aliases.open(); !s)
        return s;
    db::Cursor families(db, table::Families);
    if (Status s = families.open(); !s)
        return s;
    for (qint64 family : marriages) {
        // FindParent gives code 0 both when the family has no male spouse and when its lookup
        // fails; either way the family is skipped, as is a husband whose surname is empty.
        const ParentLink husband = FindParent(db, family, ParentRole::Father);
        if (husband.code == 0)
            continue;
        Result<db::DbValue> surnameValue =
            db::Query::scalar(db, QStringLiteral("SELECT Surname FROM People WHERE Code = ?1"), {husband.code});
        if (!surnameValue)
            return surnameValue.error();
        const QString surname = surnameValue->toString();
        if (surname.isEmpty())
            continue;
        // An alias with his surname already there only gets her first names.
        if (Status s = aliases.setIndex(QStringLiteral("SurnIdx")); !s)
            return s;
        // A match on her code and this surname means no second alias: a match with null first
        // names gets hers, any other is left as it is.
        if (aliases.findKey({person, surname})) {
            if (aliases.field(AliasesField::Firstnames).isNull()) {
                if (Status s = aliases.edit(); !s)
                    return s;
                aliases.field(AliasesField::Firstnames).setString(firstnames);
                if (Status s = aliases.post(); !s)
                    return s;
            }
            continue;
        }
        if (Status s = aliases.append(); !s)
            return s;
        aliases.field(AliasesField::PersonCode).setInt(person);
        aliases.field(AliasesField::Firstnames).setString(firstnames);
        aliases.field(AliasesField::Surname).setString(surname);
        aliases.field(AliasesField::Metaphone).setString(MetaphoneKey(surname).left(StoredMetaphoneLength));
        aliases.field(AliasesField::Soundex).setString(SoundexKey(surname));
        // The date of change copies the marriage date's ~D, ~J and ~B columns when the family row
        // is found; otherwise they stay as append left them.
        if (families.findKey({family}))
            for (const QString& suffix : {QStringLiteral("~D"), QStringLiteral("~J"), QStringLiteral("~B")})
                aliases.field(AliasesField::DateOfChange.toString() + suffix)
                    .setValue(families.field(FamiliesField::MarriageDate.toString() + suffix).value());
        if (Status s = aliases.post(); !s)
            return s;
    }
    return transaction.commit();
}

Status DeleteRecord(db::Database& db, qint64 code, RecordKind kind, const RecordRulesConfig& config,
                    RecordChangeObserver* observer)
{
    const bool person = kind == RecordKind::Person;
    // Any other kind fails before a transaction starts or the observer hears anything.
    if (!person && kind != RecordKind::Family)
        return makeError(ErrorCode::WrongState,
                         QStringLiteral("Only people and families are deleted with their links."));
    // Without an observer a local default one takes the calls, and its methods do nothing.
    RecordChangeObserver none;
    RecordChangeObserver& tell = observer ? *observer : none;
    const QString type = recordKindText(kind);
    QSet<qint64> redraw;
    // status chains the steps: each statement runs only while it is ok, and the first failure
    // skips the commit. The codes queries still run after a failure but cannot clear it.
    Status status;

    db::Transaction transaction(db);
    if (person) {
        tell.personLinksDropped(code);
        // The People row and then the marriage links go before the families are rebuilt, so
        // SetFamilyDerived below no longer finds this person as a spouse.
        status = exec(db, QStringLiteral("DELETE FROM People WHERE Code = ?1"), {code});
        // Marriages: each family is rebuilt without this spouse; it and the
        // family the other spouse is a child of are drawn again.
        const QList<qint64> marriages = codes(
            db, QStringLiteral("SELECT ChildMarr FROM Links WHERE RecType = 'P' AND PersFam = ?1"), {code}, &status);
        if (status)
            status = exec(db, QStringLiteral("DELETE FROM Links WHERE RecType = 'P' AND PersFam = ?1"), {code});
        db::Cursor families(db, table::Families);
        if (status && !marriages.isEmpty())
            status = families.open();
        for (qint64 family : marriages) {
            if (!status)
                break;
            redraw.insert(family);
            // The spouses still linked are the other partners, since this person's links are
            // already gone; each one's parent family is redrawn.
            for (qint64 other : codes(db, kSpousesOfFamily, {family}, &status))
                if (const qint64 parents = ChildOfFamily(db, other))
                    redraw.insert(parents);
            // A family whose row is missing is still redrawn but not rebuilt.
            if (status && families.findKey({family})) {
                status = families.edit();
                if (status)
                    status = SetFamilyDerived(db, families, config);
                if (status)
                    status = families.post();
            }
        }
        // As a child: the families it was a child of.
        for (qint64 family :
             codes(db, QStringLiteral("SELECT PersFam FROM Links WHERE RecType = 'F' AND ChildMarr = ?1"), {code},
                   &status))
            redraw.insert(family);
        if (status)
            status = exec(db, QStringLiteral("DELETE FROM Links WHERE RecType = 'F' AND ChildMarr = ?1"), {code});
    } else {
        tell.familyRemoved(code);
        status = exec(db, QStringLiteral("DELETE FROM Families WHERE Code = ?1"), {code});
        // The children hear of their dropped links before the child links are deleted, and the
        // parents are read before their spouse links go, since afterwards kSpousesOfFamily would
        // find none.
        for (qint64 child :
             codes(db, QStringLiteral("SELECT ChildMarr FROM Links WHERE RecType = 'F' AND PersFam = ?1"), {code},
                   &status))
            tell.personLinksDropped(child);
        if (status)
            status = exec(db, QStringLiteral("DELETE FROM Links WHERE RecType = 'F' AND PersFam = ?1"), {code});
        // The parents: the families they are children of are drawn again.
        for (qint64 parent : codes(db, kSpousesOfFamily, {code}, &status))
            if (const qint64 family = ChildOfFamily(db, parent))
                redraw.insert(family);
        if (status)
            status = exec(db, QStringLiteral("DELETE FROM Links WHERE RecType = 'P' AND ChildMarr = ?1"), {code});
    }
    // What hangs on the record: notes, citations and their pictures,
    // objects, pictures; for a person also aliases and person layers.
    const QStringList cleanups = {
        QStringLiteral("DELETE FROM Pictures WHERE RecordType = 'S' AND RecordCode IN "
                       "(SELECT \"Order\" FROM Sources WHERE RecordType = ?1 AND RecordCode = ?2)"),
        QStringLiteral("DELETE FROM Notes WHERE RecordType = ?1 AND RecordCode = ?2"),
        QStringLiteral("DELETE FROM Sources WHERE RecordType = ?1 AND RecordCode = ?2"),
        QStringLiteral("DELETE FROM Objects WHERE RecordType = ?1 AND RecordCode = ?2"),
        QStringLiteral("DELETE FROM Pictures WHERE RecordType = ?1 AND RecordCode = ?2"),
    };
    // Each statement binds ?1 to the record letter and ?2 to its code. Citation pictures go first
    // because their subquery reads the record's Sources rows, which the third statement deletes.
    for (const QString& sql : cleanups)
        if (status)
            status = exec(db, sql, {type, code});
    if (person && status)
        status = exec(db, QStringLiteral("DELETE FROM Aliases WHERE PersonCode = ?1"), {code});
    if (person && status)
        status = exec(db, QStringLiteral("DELETE FROM PLayers WHERE PersonCode = ?1"), {code});
    if (status)
        status = transaction.commit();
    if (!status)
        return status;
    if (!person)
        redraw.remove(code);  // gone from the chart, not drawn again
    // Redraw calls come only after a successful commit, once per family, in ascending code;
    // personLinksDropped and familyRemoved were sent earlier, before the deletes.
    QList<qint64> sorted(redraw.begin(), redraw.end());
    std::sort(sorted.begin(), sorted.end());
    for (qint64 family : sorted)
        tell.familyNeedsRedraw(family);
    return {};
}

Status RebuildPersonLayers(db::Database& db, qint64 person)
{
    db::Transaction transaction(db);
    if (Status s = exec(db, QStringLiteral("DELETE FROM PLayers WHERE PersonCode = ?1"), {person}); !s)
        return s;
    // Only the first child link by _RecNo counts, while every marriage does, and layers of 0 or
    // below are not written. OR IGNORE skips a row that would break a constraint instead of
    // failing the statement.
    const QString layers = QStringLiteral(
        "INSERT OR IGNORE INTO PLayers (PersonCode, LayerCode) SELECT ?1, f.Layer FROM Families f WHERE f.Layer > 0 "
        "AND (f.Code = (SELECT PersFam FROM Links WHERE RecType = 'F' AND ChildMarr = ?1 ORDER BY _RecNo LIMIT 1) "
        "OR f.Code IN (SELECT ChildMarr FROM Links WHERE RecType = 'P' AND PersFam = ?1))");
    if (Status s = exec(db, layers, {person}); !s)
        return s;
    return transaction.commit();
}

namespace {

// Edits, rebuilds and posts each row of a table in one transaction, ticking the progress once per
// row.
Status rebuildAll(db::Database& db, const QString& tableName, const QString& statusText, Progress* progress,
                  const std::function<Status(db::Cursor&)>& rebuild)
{
    db::Cursor records(db, tableName);
    if (Status s = records.open(); !s)
        return s;
    Result<qint64> total = records.recordCount();
    // If the count fails, the progress starts with a total of 0.
    if (progress)
        progress->start(statusText, total ? *total : 0, Progress::Abort::Offered);
    ProgressTicker ticker(progress);
    db::Transaction transaction(db);
    qint64 done = 0;
    Status status;
    for (bool more = records.first(); more && status; more = records.next()) {
        if (ticker.aborted(++done)) {
            // What was rebuilt stays; the rest is untouched.
            status = makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user."));
            break;
        }
        status = records.edit();
        if (status)
            status = rebuild(records);
        if (status)
            status = records.post();
    }
    // A user abort commits the rows already rebuilt and still returns the Aborted error; any other
    // failure skips the commit, and a failing commit replaces the status.
    if (status.ok() || status.error().code == ErrorCode::Aborted) {
        if (Status s = transaction.commit(); !s)
            status = s;
    }
    if (progress)
        progress->finish();
    return status;
}

}  // namespace

Status RebuildPersonDescriptions(db::Database& db, const RecordRulesConfig& config, Progress* progress)
{
    return rebuildAll(db, table::People, QStringLiteral("Updating person descriptions"), progress,
                      [&](db::Cursor& person) {
                          // SetPersonDerived returns nothing, so this step always reports success.
                          SetPersonDerived(person, config);
                          return Status();
                      });
}

Status RebuildFamilyDescriptions(db::Database& db, const RecordRulesConfig& config, Progress* progress)
{
    // Unlike the person setters, SetFamilyDerived queries the spouse links and can fail, which
    // ends the walk.
    return rebuildAll(db, table::Families, QStringLiteral("Updating family descriptions"), progress,
                      [&](db::Cursor& family) { return SetFamilyDerived(db, family, config); });
}

Status RebuildPersonSearchFields(db::Database& db, const RecordRulesConfig& config, Progress* progress)
{
    return rebuildAll(db, table::People, QStringLiteral("Updating person search fields"), progress,
                      [&](db::Cursor& person) {
                          SetSearchDate(person, config.phrases);
                          return Status();
                      });
}

}  // namespace tw
