/*
 * Finds records that may duplicate a given one, and groups of likely duplicates across a whole
 * table. DuplicateSearch is lazy: its first next() builds the statement in start(), and each later
 * call yields one candidate until the rows run out or an error is kept in its status.
 * findDuplicates drains it into a list. listDuplicateGroups reads a table once in index order,
 * buckets the row numbers by the matching rule and passes each group of two or more rows to a
 * callback. People match by case-insensitive surname and sex, with first names equal or one of
 * them missing; families by parents' names, where a missing parent matches any; documents and
 * repositories by their upper-cased key.
 */
#include "maintenance/DuplicateSearch.h"

#include "core/db/Query.h"
#include "core/Schema.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tw {

namespace {

// ORDER BY terms of the kind's index, as the case-insensitive index
// compares them (another collation would make SQLite sort instead).
QString indexOrder(const DuplicateKindInfo& info)
{
    // The kind's index must exist; the assert checks this only in debug builds.
    const db::IndexDef* index = standardTable(info.table).index(info.index);
    Q_ASSERT(index);
    QStringList terms;
    for (const QString& field : index->fields)
        terms << db::quoteIdentifier(field) + QStringLiteral(" COLLATE TW_NOCASE");
    return terms.join(QStringLiteral(", "));
}

// The columns an entry is made of, after the code.
QString entryColumns(DuplicateKind kind)
{
    // Must stay in step with entryColumnCount and candidateFrom, which read these columns by
    // position.
    switch (kind) {
    case DuplicateKind::People:
    case DuplicateKind::Families:
        return QStringLiteral("Description");
    case DuplicateKind::Documents:
        return QStringLiteral("Title, Author");
    case DuplicateKind::Repositories:
        return QStringLiteral("Name");
    }
    return {};
}

int entryColumnCount(DuplicateKind kind)
{
    // keyGroups uses this count to find the key column placed after the entry columns.
    return kind == DuplicateKind::Documents ? 2 : 1;
}

// Column 0 the code, then the entry columns.
DuplicateCandidate candidateFrom(DuplicateKind kind, const db::Query& q)
{
    // People and families take the description as it stands; documents and repositories build
    // their entry text from the columns.
    const qint64 code = q.integer(0);
    switch (kind) {
    case DuplicateKind::Documents:
        return {code, documentEntry(code, q.string(1), q.string(2))};
    case DuplicateKind::Repositories:
        return {code, repositoryEntry(code, q.string(1))};
    default:
        return {code, q.string(1)};
    }
}

// A parent's full name in upper case, the first man (woman) linked being
// the father (mother) as everywhere else; NULL when there is none.
QString parentNameSql(const char* family, bool male)
{
    // `family` is pasted in as an SQL expression naming the family's code. Example: Firstnames Ann
    // with no surname gives ANN followed by a space.
    return QStringLiteral("(SELECT upper(coalesce(p.Firstnames, '') || ' ' || coalesce(p.Surname, '')) FROM Links l "
                          "JOIN People p ON p.Code = l.PersFam WHERE l.RecType = 'P' AND l.ChildMarr = %1 AND "
                          "coalesce(p.Male, 0) = %2 ORDER BY l._RecNo LIMIT 1)")
        .arg(QLatin1StringView(family))
        .arg(male ? 1 : 0);
}

QString familiesWithParentsSql()
{
    // Columns: 0 code, 1 description, 2 father's name, 3 mother's name. The trailing space lets
    // callers append WHERE or ORDER BY directly.
    return QStringLiteral("SELECT f.Code, f.Description, %1, %2 FROM Families f ")
        .arg(parentNameSql("f.Code", true), parentNameSql("f.Code", false));
}

// Either name missing, or both the same.
bool namesMatch(const db::DbValue& a, const db::DbValue& b)
{
    // NULL on either side matches anything; two names must otherwise be equal, and both are
    // already upper case.
    return a.isNull() || b.isNull() || a == b;
}

}  // namespace

// Owns the query so it lives between calls to next(). `father` and `mother` are used only for
// families.
struct DuplicateSearch::Walk {
    explicit Walk(db::Database& db, const QString& sql)
        : query(db, sql)
    {}
    db::Query query;
    db::DbValue father, mother;  // the kept family's parents
};

DuplicateSearch::DuplicateSearch(db::Database& db, DuplicateKind kind, qint64 kept)
    : m_db(db)
    , m_kind(kind)
    , m_kept(kept)
{}

DuplicateSearch::~DuplicateSearch() = default;

Status DuplicateSearch::start()
{
    const DuplicateKindInfo& info = duplicateKindInfo(m_kind);
    // The kept family's parents are read first; all families are then walked in code order and
    // filtered in next().
    if (m_kind == DuplicateKind::Families) {
        db::Query kept(m_db, familiesWithParentsSql() + QStringLiteral("WHERE f.Code = ?1"));
        kept.bind(0, m_kept);
        // No row with a good status means the kept record does not exist; a failed status is
        // returned as it is.
        if (!kept.next())
            return kept.status() ? Status(missingRecordError(m_kind, m_kept)) : kept.status();
        m_walk = std::make_unique<Walk>(m_db, familiesWithParentsSql() + QStringLiteral("ORDER BY f.Code"));
        m_walk->father = kept.value(2);
        m_walk->mother = kept.value(3);
        return m_walk->query.status();
    }

    const bool people = m_kind == DuplicateKind::People;
    const QString key = db::quoteIdentifier(info.keyField);
    db::Query kept(m_db, QStringLiteral("SELECT %1%2 FROM %3 WHERE Code = ?1")
                             .arg(key, people ? QStringLiteral(", Firstnames, coalesce(Male, 0)") : QString(),
                                  db::quoteIdentifier(info.table)));
    kept.bind(0, m_kept);
    if (!kept.next())
        return kept.status() ? Status(missingRecordError(m_kind, m_kept)) : kept.status();
    const db::DbValue keyValue = kept.value(0);

    // The range of the index whose key is the kept one's, then the exact
    // rule: the index compares without case, the rule in upper case.
    QString where = keyValue.isNull()
                        ? QStringLiteral("%1 IS NULL AND Code <> ?1").arg(key)
                        : QStringLiteral("%1 = ?2 COLLATE TW_NOCASE AND upper(%1) = upper(?2) AND Code <> ?1").arg(key);
    // ?3 is the kept person's sex (NULL counted as 0) and ?4 the kept person's first names; a
    // missing first name on either side matches.
    if (people)
        where +=
            QStringLiteral(" AND coalesce(Male, 0) = ?3 AND (?4 IS NULL OR Firstnames IS NULL OR Firstnames = ?4)");
    m_walk = std::make_unique<Walk>(
        m_db, QStringLiteral("SELECT Code, %1 FROM %2 WHERE %3 ORDER BY %4")
                  .arg(entryColumns(m_kind), db::quoteIdentifier(info.table), where, indexOrder(info)));
    db::Query& q = m_walk->query;
    q.bind(0, m_kept);
    // The IS NULL form has no ?2, so nothing is bound there.
    if (!keyValue.isNull())
        q.bind(1, keyValue);
    if (people)
        q.bind(2, kept.value(2)).bind(3, kept.value(1));
    return q.status();
}

std::optional<DuplicateCandidate> DuplicateSearch::next()
{
    // Once done, next() returns nothing on every later call; status() keeps the reason.
    if (m_done)
        return std::nullopt;
    if (!m_walk) {
        m_status = start();
        if (!m_status) {
            m_done = true;
            return std::nullopt;
        }
    }
    db::Query& q = m_walk->query;
    while (q.next()) {
        // The family rule is applied here, and the kept family is skipped here as well, because
        // the SQL has no code test.
        if (m_kind == DuplicateKind::Families && !(namesMatch(q.value(2), m_walk->father) &&
                                                   namesMatch(q.value(3), m_walk->mother) && q.integer(0) != m_kept))
            continue;
        return candidateFrom(m_kind, q);
    }
    m_status = q.status();
    m_done = true;
    m_walk.reset();  // the statement goes back for others
    return std::nullopt;
}

// An error met partway through returns only the error, not the candidates already read.
Result<QList<DuplicateCandidate>> findDuplicates(db::Database& db, DuplicateKind kind, qint64 kept)
{
    DuplicateSearch search(db, kind, kept);
    QList<DuplicateCandidate> found;
    while (std::optional<DuplicateCandidate> c = search.next())
        found << *c;
    if (!search.status())
        return search.status().error();
    return found;
}

namespace {

using Rows = QList<DuplicateCandidate>;
using Emit = std::function<void(const Rows&)>;

// Members given as row numbers of `rows`, each at most once, in row order.
void emitGroup(const Rows& rows, QList<int> members, const Emit& found)
{
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    if (members.size() < 2)
        return;
    Rows group;
    group.reserve(members.size());
    for (int i : members)
        group << rows[i];
    found(group);
}

// Keys that keep their first-seen order.
template <typename T> struct OrderedGroups {
    QHash<QString, int> at;
    QList<QString> keys;
    QList<T> groups;
    T& operator[](const QString& key)
    {
        auto it = at.constFind(key);
        if (it == at.constEnd()) {
            it = at.insert(key, int(groups.size()));
            keys << key;
            groups.append(T());
        }
        return groups[*it];
    }
    const T* find(const QString& key) const
    {
        const auto it = at.constFind(key);
        return it == at.constEnd() ? nullptr : &groups[*it];
    }
};

// NULL and the empty text are different keys.
QString keyText(const db::DbValue& value)
{
    // The two prefixes keep NULL apart from every text, the empty one included.
    return value.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + value.toString();
}

Status peopleGroups(db::Database& db, const Emit& found)
{
    const DuplicateKindInfo& info = duplicateKindInfo(DuplicateKind::People);
    // Columns: 0 code, 1 description, 2 upper surname, 3 first names, 4 sex. Row numbers follow
    // index order, so groups list their members in that order.
    db::Query q(db,
                QStringLiteral("SELECT Code, Description, upper(Surname), Firstnames, coalesce(Male, 0) FROM People "
                               "ORDER BY %1")
                    .arg(indexOrder(info)));
    // Per surname and sex: people by their first names, and those without.
    struct SurnameGroup {
        OrderedGroups<QList<int>> named;
        QList<int> unnamed;
    };
    OrderedGroups<SurnameGroup> surnames;
    Rows rows;
    while (q.next()) {
        rows.append({q.integer(0), q.string(1)});
        // The key is the sex digit followed by the surname key, so men and women of one surname
        // fall apart.
        SurnameGroup& g = surnames[QString::number(q.integer(4)) + keyText(q.value(2))];
        if (q.isNull(3))
            g.unnamed << int(rows.size() - 1);
        else
            g.named[q.string(3)] << int(rows.size() - 1);
    }
    if (!q.status())
        return q.status();
    // Everyone without first names matches everyone of the surname.
    for (const SurnameGroup& g : std::as_const(surnames.groups)) {
        // With no named people, the unnamed form a group of their own. Otherwise each first-name
        // group gets all unnamed people added. Example: two Johns, one Ann and one unnamed Smith
        // give {John, John, unnamed} and {Ann, unnamed}.
        if (g.named.groups.isEmpty())
            emitGroup(rows, g.unnamed, found);
        for (const QList<int>& same : g.named.groups)
            emitGroup(rows, same + g.unnamed, found);
    }
    return {};
}

Status familyGroups(db::Database& db, const Emit& found)
{
    db::Query q(db, familiesWithParentsSql() + QStringLiteral("ORDER BY f.Code"));
    // Families with both parents by the couple's names; with one parent by
    // that parent's name; without parents.
    OrderedGroups<QList<int>> couples, fatherOnly, motherOnly;
    QSet<QString> withFather, withMother;  // names of parents in couples
    QList<int> none;
    Rows rows;
    // Joins father and mother into one couple key; the section() calls below split it again.
    const QChar separator(u'\x1f');
    while (q.next()) {
        rows.append({q.integer(0), q.string(1)});
        const int row = int(rows.size() - 1);
        const bool father = !q.isNull(2), mother = !q.isNull(3);
        if (father && mother) {
            couples[q.string(2) + separator + q.string(3)] << row;
            withFather.insert(q.string(2));
            withMother.insert(q.string(3));
        } else if (father) {
            fatherOnly[q.string(2)] << row;
        } else if (mother) {
            motherOnly[q.string(3)] << row;
        } else {
            none << row;
        }
    }
    if (!q.status())
        return q.status();
    static const QList<int> noRows;
    // A name with no lone-parent group yields an empty list.
    auto orNone = [](const QList<int>* rows) -> const QList<int>& {
        return rows ? *rows : noRows;
    };
    // Records whether any group of two or more was emitted; families without parents form a group
    // alone only when none was.
    bool anyGroup = false;
    QSet<QString> fathersShown, mothersShown;
    auto group = [&](const QList<int>& members) {
        if (members.size() < 2)
            return;
        anyGroup = true;
        emitGroup(rows, members, found);
    };
    // A couple with the lone fathers and mothers of its names and the
    // families without parents, who match everyone.
    for (int i = 0; i < int(couples.keys.size()); ++i) {
        const QString& key = couples.keys[i];
        const QString father = key.section(separator, 0, 0), mother = key.section(separator, 1);
        group(couples.groups[i] + orNone(fatherOnly.find(father)) + orNone(motherOnly.find(mother)) + none);
        fathersShown.insert(father);
        mothersShown.insert(mother);
    }
    // A lone father matches every lone mother; the pairs no couple holds.
    for (int f = 0; f < int(fatherOnly.keys.size()); ++f)
        for (int m = 0; m < int(motherOnly.keys.size()); ++m) {
            if (couples.find(fatherOnly.keys[f] + separator + motherOnly.keys[m]))
                continue;
            group(fatherOnly.groups[f] + motherOnly.groups[m] + none);
            fathersShown.insert(fatherOnly.keys[f]);
            mothersShown.insert(motherOnly.keys[m]);
        }
    // Lone parents that appeared in no group so far are grouped with the families without parents.
    for (int f = 0; f < int(fatherOnly.keys.size()); ++f)
        if (!fathersShown.contains(fatherOnly.keys[f]))
            group(fatherOnly.groups[f] + none);
    for (int m = 0; m < int(motherOnly.keys.size()); ++m)
        if (!mothersShown.contains(motherOnly.keys[m]))
            group(motherOnly.groups[m] + none);
    if (!anyGroup)
        group(none);
    return {};
}

Status keyGroups(db::Database& db, DuplicateKind kind, const Emit& found)
{
    const DuplicateKindInfo& info = duplicateKindInfo(kind);
    // Column order is code, entry columns, then the upper-cased key. Example: documents have Code,
    // Title, Author and the key, so keyColumn is 3.
    db::Query q(db, QStringLiteral("SELECT Code, %1, upper(%2) FROM %3 ORDER BY %4")
                        .arg(entryColumns(kind), db::quoteIdentifier(info.keyField), db::quoteIdentifier(info.table),
                             indexOrder(info)));
    OrderedGroups<QList<int>> keys;
    Rows rows;
    const int keyColumn = 1 + entryColumnCount(kind);
    while (q.next()) {
        rows.append(candidateFrom(kind, q));
        keys[keyText(q.value(keyColumn))] << int(rows.size() - 1);
    }
    if (!q.status())
        return q.status();
    for (const QList<int>& same : std::as_const(keys.groups))
        emitGroup(rows, same, found);
    return {};
}

}  // namespace

// Each kind emits its groups through `found` as they are formed; only a failed read returns an
// error.
Status listDuplicateGroups(db::Database& db, DuplicateKind kind, const Emit& found)
{
    switch (kind) {
    case DuplicateKind::People:
        return peopleGroups(db, found);
    case DuplicateKind::Families:
        return familyGroups(db, found);
    case DuplicateKind::Documents:
    case DuplicateKind::Repositories:
        return keyGroups(db, kind, found);
    }
    return {};
}

}  // namespace tw
