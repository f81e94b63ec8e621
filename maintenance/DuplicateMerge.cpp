/*
 * Merges one duplicate record into a kept one inside a single transaction. MergeDuplicate checks
 * the pair, then a Merge value moves the duplicate's dependent rows to the kept code according to
 * the kind, deletes what is left, and rebuilds the derived fields of the families and people it
 * noted along the way. Chart notifications raised by the deletion are caught in ChartEvents during
 * the transaction. They are passed to the caller's observer only after the commit succeeds,
 * together with the families to redraw. Counts of moved rows accumulate in Merge::result.
 */
#include "maintenance/DuplicateMerge.h"

#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/RecordKind.h"
#include "core/RecordLinks.h"
#include "core/Schema.h"
#include "settings/DatabaseSettings.h"

#include <QSet>

#include <algorithm>

namespace tw {

namespace {

// What the deletions tell the chart, kept until the merge is committed.
class ChartEvents : public RecordChangeObserver {
public:
    // A person can be reported both by mergeFamilies and by the deletion; each is kept once, in
    // first-seen order.
    void personLinksDropped(qint64 person) override
    {
        if (!dropped.contains(person))
            dropped << person;
    }
    void familyRemoved(qint64 family) override { removed << family; }
    void familyNeedsRedraw(qint64 family) override { redraw.insert(family); }

    // `removed` keeps arrival order; `redraw` is a set because the same family can be asked for
    // repeatedly.
    QList<qint64> dropped, removed;
    QSet<qint64> redraw;
};

// State shared by the merge steps. It holds references to the database and the config, so it must
// not outlive them. `remembered` and `relinked` are filled by the steps and used up by
// rebuildRemembered.
struct Merge {
    db::Database& db;
    const RecordRulesConfig& config;
    qint64 kept, duplicate;
    ChartEvents events;
    QSet<qint64> remembered;  // families whose descriptions are rebuilt
    QList<qint64> relinked;   // people whose layers are made again
    DuplicateMerge result;

    // Values are bound in list order, so the first is ?1, the second ?2 and so on. `changed` grows
    // only when the statement succeeds.
    Status exec(const QString& sql, const QList<db::DbValue>& values, int* changed = nullptr)
    {
        db::Query q(db, sql);
        for (const db::DbValue& v : values)
            q.addBind(v);
        Status s = q.exec();
        if (s && changed)
            *changed += q.changes();
        return s;
    }

    Result<qint64> count(const QString& sql, const QList<db::DbValue>& values)
    {
        Result<db::DbValue> n = db::Query::scalar(db, sql, values);
        if (!n)
            return n.error();
        return n->toInt();
    }

    struct Row {
        qint64 rowId, code;
    };
    // Columns 0 and 1 are read as integers. An error met while stepping returns that error, not
    // the partial list.
    Result<QList<Row>> rows(const QString& sql, const QList<db::DbValue>& values)
    {
        db::Query q(db, sql);
        for (const db::DbValue& v : values)
            q.addBind(v);
        QList<Row> found;
        while (q.next())
            found.append({q.integer(0), q.integer(1)});
        if (!q.status())
            return q.status().error();
        return found;
    }

    // The highest Order among an owner's rows, or `none`.
    Result<double> highestOrder(const QString& sql, const QList<db::DbValue>& values, double none)
    {
        Result<db::DbValue> top = db::Query::scalar(db, sql, values);
        if (!top)
            return top.error();
        // With no rows for the owner, `none` is returned: 90 for pictures and objects, so the
        // first moved row gets 100; 0 for links, so the first gets 10.
        return top->isNull() ? none : top->toFloat();
    }

    // A record's pictures (objects) go after the kept record's, 10 apart
    // (100 for the first, as a new one would get): their OrderIdx is unique
    // per record, so the duplicate's own Orders would collide.
    Status moveOrdered(const QString& table, const QString& type, int* moved)
    {
        const QString name = db::quoteIdentifier(table);
        // Example: the kept record's pictures have Order 100 and 110, and the duplicate has three.
        // Those three get 120, 130 and 140, in their own former Order.
        Result<double> order = highestOrder(
            QStringLiteral("SELECT max(\"Order\") FROM %1 WHERE RecordType = ?1 AND RecordCode = ?2").arg(name),
            {type, kept}, 90);
        if (!order)
            return order.error();
        Result<QList<Row>> owned = rows(QStringLiteral("SELECT _RecNo, 0 FROM %1 WHERE RecordType = ?1 AND "
                                                       "RecordCode = ?2 ORDER BY \"Order\"")
                                            .arg(name),
                                        {type, duplicate});
        if (!owned)
            return owned.error();
        for (const Row& row : *owned) {
            *order += 10;
            if (Status s =
                    exec(QStringLiteral("UPDATE %1 SET RecordCode = ?1, \"Order\" = ?2 WHERE _RecNo = ?3").arg(name),
                         {kept, *order, row.rowId});
                !s)
                return s;
            ++*moved;
        }
        return {};
    }

    // Notes, citations, objects and pictures of a person or family.
    Status moveAttachments(RecordKind kind)
    {
        const QString type = recordKindText(kind);
        // Bound as ?1 kept, ?2 duplicate, ?3 record type. Notes and citations keep their own
        // Order; only objects and pictures are renumbered.
        const QList<db::DbValue> values{kept, duplicate, type};
        Status s = exec(QStringLiteral("UPDATE Notes SET RecordCode = ?1 WHERE RecordType = ?3 AND RecordCode = ?2"),
                        values, &result.notes);
        if (s)
            s = exec(QStringLiteral("UPDATE Sources SET RecordCode = ?1 WHERE RecordType = ?3 AND RecordCode = ?2"),
                     values, &result.citations);
        if (s)
            s = moveOrdered(table::Objects, type, &result.objects);
        if (s)
            s = moveOrdered(table::Pictures, type, &result.pictures);
        return s;
    }

    // The duplicate's own links of a kind (its marriages, or its children)
    // follow the kept record's in steps of 10; a link the kept record
    // already has stays behind and goes with the duplicate.
    Result<QList<qint64>> moveOwnLinks(LinkKind kind, int* moved)
    {
        // Returns the ChildMarr code of every link of the duplicate, the ones left behind
        // included, so callers can redraw or relink all of them.
        const QString type = linkKindText(kind);
        Result<double> order = highestOrder(
            QStringLiteral("SELECT max(\"Order\") FROM Links WHERE RecType = ?1 AND PersFam = ?2"), {type, kept}, 0);
        if (!order)
            return order.error();
        Result<QList<Row>> links = rows(QStringLiteral("SELECT _RecNo, ChildMarr FROM Links WHERE RecType = ?1 AND "
                                                       "PersFam = ?2 ORDER BY \"Order\", _RecNo"),
                                        {type, duplicate});
        if (!links)
            return links.error();
        QList<qint64> others;
        for (const Row& link : *links) {
            others << link.code;
            // A link the kept record already has to the same code stays on the duplicate and only
            // counts as dropped; it takes no Order step.
            Result<qint64> had = count(
                QStringLiteral("SELECT count(*) FROM Links WHERE RecType = ?1 AND PersFam = ?2 AND ChildMarr = ?3"),
                {type, kept, link.code});
            if (!had)
                return had.error();
            if (*had > 0) {
                ++result.droppedLinks;
                continue;
            }
            *order += 10;
            if (Status s = exec(QStringLiteral("UPDATE Links SET PersFam = ?1, \"Order\" = ?2 WHERE _RecNo = ?3"),
                                {kept, *order, link.rowId});
                !s)
                return s.error();
            ++*moved;
        }
        return others;
    }

    // Only the person's first family of origin by _RecNo is noted; a person who is nobody's child
    // adds nothing.
    Status rememberFamilyOf(qint64 person)
    {
        Result<QList<Row>> origin = rows(QStringLiteral("SELECT _RecNo, PersFam FROM Links WHERE RecType = 'F' AND "
                                                        "ChildMarr = ?1 ORDER BY _RecNo LIMIT 1"),
                                         {person});
        if (!origin)
            return origin.error();
        for (const Row& row : *origin)
            remembered.insert(row.code);
        return {};
    }

    Status mergePeople()
    {
        if (Status s = exec(QStringLiteral("UPDATE Aliases SET PersonCode = ?1 WHERE PersonCode = ?2"),
                            {kept, duplicate}, &result.aliases);
            !s)
            return s;
        if (Status s = moveAttachments(RecordKind::Person); !s)
            return s;
        Result<QList<qint64>> marriages = moveOwnLinks(LinkKind::Marriages, &result.marriages);
        if (!marriages)
            return marriages.error();
        // Whom the duplicate is a child of becomes the kept person's
        // parentage when that has none; otherwise it goes with the duplicate.
        Result<qint64> parentage =
            count(QStringLiteral("SELECT count(*) FROM Links WHERE RecType = 'F' AND ChildMarr = ?1"), {kept});
        if (!parentage)
            return parentage.error();
        // The kept person's existing parentage wins; when it exists, the duplicate's child links
        // stay where they are.
        if (*parentage == 0)
            if (Status s =
                    exec(QStringLiteral("UPDATE Links SET ChildMarr = ?1 WHERE RecType = 'F' AND ChildMarr = ?2"),
                         {kept, duplicate}, &result.parentage);
                !s)
                return s;
        // The deletion runs after the moves, so it finds only what stayed behind. The chart events
        // it raises are held in `events`.
        if (Status s = DeleteRecord(db, duplicate, RecordKind::Person, config, &events); !s)
            return s;
        // Drawn again: the kept person's family of origin, each marriage
        // and the family of origin of the spouse in it.
        if (Status s = rememberFamilyOf(kept); !s)
            return s;
        for (qint64 family : *marriages) {
            remembered.insert(family);
            // The other people linked as partners in each marriage; their families of origin are
            // redrawn too.
            Result<QList<Row>> spouses = rows(QStringLiteral("SELECT _RecNo, PersFam FROM Links WHERE RecType = 'P' "
                                                             "AND ChildMarr = ?1 AND PersFam <> ?2"),
                                              {family, kept});
            if (!spouses)
                return spouses.error();
            for (const Row& spouse : *spouses)
                if (Status s = rememberFamilyOf(spouse.code); !s)
                    return s;
        }
        relinked << kept;
        return {};
    }

    Status mergeFamilies()
    {
        if (Status s = moveAttachments(RecordKind::Family); !s)
            return s;
        // The chart drops the children's links first; the kept family draws
        // them again.
        Result<QList<Row>> children =
            rows(QStringLiteral(
                     "SELECT _RecNo, ChildMarr FROM Links WHERE RecType = 'F' AND PersFam = ?1 ORDER BY \"Order\", "
                     "_RecNo"),
                 {duplicate});
        if (!children)
            return children.error();
        // Every child of the duplicate is reported, including those already in the kept family.
        for (const Row& child : *children)
            events.personLinksDropped(child.code);
        Result<QList<qint64>> moved = moveOwnLinks(LinkKind::Children, &result.children);
        if (!moved)
            return moved.error();
        // Every child of the duplicate gets its layers remade, moved or not, because moveOwnLinks
        // returns all codes.
        relinked << *moved;
        // A parent whose place in the kept family is empty moves into it;
        // one the kept family has already, or whose place is taken, goes
        // with the duplicate.
        db::Query parents(db, QStringLiteral("SELECT l._RecNo, l.PersFam, coalesce(p.Male, 0) FROM Links l JOIN People "
                                             "p ON p.Code = l.PersFam WHERE l.RecType = 'P' AND l.ChildMarr = ?1 "
                                             "ORDER BY l._RecNo"));
        parents.bind(0, duplicate);
        struct Parent {
            qint64 rowId, code, male;
        };
        QList<Parent> found;
        while (parents.next())
            found.append({parents.integer(0), parents.integer(1), parents.integer(2)});
        if (!parents.status())
            return parents.status();
        for (const Parent& parent : found) {
            // A parent already linked to the kept family is left on the duplicate and counted as
            // dropped.
            Result<qint64> already = count(QStringLiteral("SELECT count(*) FROM Links WHERE RecType = 'P' AND PersFam "
                                                          "= ?1 AND ChildMarr = ?2"),
                                           {parent.code, kept});
            if (!already)
                return already.error();
            if (*already > 0) {
                ++result.droppedLinks;
                continue;
            }
            // When the kept family has a parent of the same sex, this one stays on the duplicate;
            // it is not counted as dropped.
            Result<qint64> sameSex = count(QStringLiteral("SELECT count(*) FROM Links l JOIN People p ON p.Code = "
                                                          "l.PersFam WHERE l.RecType = 'P' AND l.ChildMarr = ?1 AND "
                                                          "coalesce(p.Male, 0) = ?2"),
                                           {kept, parent.male});
            if (!sameSex)
                return sameSex.error();
            if (*sameSex > 0)
                continue;
            if (Status s = exec(QStringLiteral("UPDATE Links SET ChildMarr = ?1 WHERE _RecNo = ?2"),
                                {kept, parent.rowId}, &result.parents);
                !s)
                return s;
            relinked << parent.code;
            if (Status s = rememberFamilyOf(parent.code); !s)
                return s;
        }
        if (Status s = DeleteRecord(db, duplicate, RecordKind::Family, config, &events); !s)
            return s;
        // The kept family's description is rebuilt after the duplicate is gone.
        remembered.insert(kept);
        return {};
    }

    // Citations that point at the duplicate document are repointed, and its pictures (type D) are
    // renumbered after the kept one's. The row itself is then deleted directly, not through
    // DeleteRecord.
    Status mergeDocuments()
    {
        Status s = exec(QStringLiteral("UPDATE Sources SET Document = ?1 WHERE Document = ?2"), {kept, duplicate},
                        &result.citations);
        // The deletion of a document takes its pictures; a merge keeps them.
        if (s)
            s = moveOrdered(table::Pictures, QStringLiteral("D"), &result.pictures);
        if (s)
            s = exec(QStringLiteral("DELETE FROM Documents WHERE Code = ?1"), {duplicate});
        return s;
    }

    // Documents held by the duplicate repository move to the kept one before the repository row is
    // deleted.
    Status mergeRepositories()
    {
        Status s = exec(QStringLiteral("UPDATE Documents SET Repository = ?1 WHERE Repository = ?2"), {kept, duplicate},
                        &result.documents);
        if (s)
            s = exec(QStringLiteral("DELETE FROM Repositories WHERE Code = ?1"), {duplicate});
        return s;
    }

    // Families are visited in ascending code order through one cursor. A code no longer found,
    // such as a deleted family, is skipped. Each family found is edited, has its derived fields
    // set and is posted. Then every relinked person's layers are rebuilt, in the order collected.
    Status rebuildRemembered()
    {
        QList<qint64> families(remembered.begin(), remembered.end());
        std::sort(families.begin(), families.end());
        db::Cursor cursor(db, table::Families);
        if (Status s = cursor.open(); !s)
            return s;
        for (qint64 family : families) {
            if (!cursor.findKey({family}))
                continue;
            Status s = cursor.edit();
            if (s)
                s = SetFamilyDerived(db, cursor, config);
            if (s)
                s = cursor.post();
            if (!s)
                return s;
        }
        for (qint64 person : std::as_const(relinked))
            if (Status s = RebuildPersonLayers(db, person); !s)
                return s;
        return {};
    }
};

// Refuses a record merged into itself. People are checked by checkAddByHand, whose refusal text
// becomes the error. Other kinds require both codes to exist in their table, kept first, so a
// missing kept record is reported before a missing duplicate.
Status checkPair(db::Database& db, DuplicateKind kind, qint64 kept, qint64 duplicate)
{
    if (kept == duplicate)
        return makeError(ErrorCode::WrongState, QStringLiteral("A record cannot be merged into itself."));
    if (kind == DuplicateKind::People) {
        Result<AddRefusal> refusal = checkAddByHand(db, kind, kept, duplicate);
        if (!refusal)
            return refusal.error();
        if (*refusal != AddRefusal::None)
            return makeError(ErrorCode::WrongState, addRefusalText(kind, *refusal));
        return {};
    }
    for (qint64 code : {kept, duplicate}) {
        Result<db::DbValue> found = db::Query::scalar(db,
                                                      QStringLiteral("SELECT count(*) FROM %1 WHERE Code = ?1")
                                                          .arg(db::quoteIdentifier(duplicateKindInfo(kind).table)),
                                                      {code});
        if (!found)
            return found.error();
        if (found->toInt() == 0)
            return missingRecordError(kind, code);
    }
    return {};
}

}  // namespace

Result<DuplicateMerge> MergeDuplicate(db::Database& db, DuplicateKind kind, qint64 kept, qint64 duplicate,
                                      const RecordRulesConfig& config, RecordChangeObserver* observer,
                                      DatabaseSettings* settings)
{
    // The pair is checked before the transaction opens.
    if (Status s = checkPair(db, kind, kept, duplicate); !s)
        return s.error();
    // Aggregate order: db, config, kept, duplicate, then empty events, remembered, relinked and
    // result.
    Merge merge{db, config, kept, duplicate, {}, {}, {}, {}};
    db::Transaction transaction(db);
    Status s;
    switch (kind) {
    case DuplicateKind::People:
        s = merge.mergePeople();
        break;
    case DuplicateKind::Families:
        s = merge.mergeFamilies();
        break;
    case DuplicateKind::Documents:
        s = merge.mergeDocuments();
        break;
    case DuplicateKind::Repositories:
        s = merge.mergeRepositories();
        break;
    }
    // The rebuild runs inside the same transaction, so its failure also prevents the commit.
    if (s)
        s = merge.rebuildRemembered();
    if (s)
        s = transaction.commit();
    // On failure nothing below runs: the settings are not touched and the observer hears nothing.
    if (!s)
        return s.error();
    if (kind == DuplicateKind::Families && settings) {
        bool isSet = false;
        // The stored start family is replaced only when it parses as a number equal to the
        // duplicate's code.
        if (settings->text(SettingKey::StartFamily).toLongLong(&isSet) == duplicate && isSet)
            settings->setText(SettingKey::StartFamily, QString::number(kept));
    }

    // Now that it is done, the chart follows: links dropped, the duplicate
    // family taken off, the families concerned drawn again.
    QSet<qint64> redraw = merge.events.redraw + merge.remembered;
    for (qint64 family : std::as_const(merge.events.removed))
        redraw.remove(family);
    QList<qint64> families(redraw.begin(), redraw.end());
    std::sort(families.begin(), families.end());
    // Sorted ascending, for the result and for the observer alike.
    merge.result.familiesRedrawn = families;
    // The observer hears of dropped people first, then removed families, then the families to
    // redraw.
    if (observer) {
        for (qint64 person : std::as_const(merge.events.dropped))
            observer->personLinksDropped(person);
        for (qint64 family : std::as_const(merge.events.removed))
            observer->familyRemoved(family);
        for (qint64 family : families)
            observer->familyNeedsRedraw(family);
    }
    return merge.result;
}

}  // namespace tw
