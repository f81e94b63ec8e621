/*
 * Loads the family links into memory once and walks them. load fills four adjacency maps from one
 * read of Links, plus each person's sex. A Children link ties a family to a child; any other link
 * ties a person to a family as a spouse. below and above step one generation, walk repeats either
 * step depth first, and directLine searches both ways for a line between two families.
 */
#include "tree/FamilyGraph.h"

#include "core/db/Query.h"
#include "core/RecordKind.h"

#include <QSet>

namespace tw {

Result<FamilyGraph> FamilyGraph::load(db::Database& db)
{
    FamilyGraph g;
    // In the orders the indexes keep: children and marriages by code
    // (primary key), spouses and parents' families by insertion (CFMIdx).
    db::Query links(db, QStringLiteral("SELECT RecType, PersFam, ChildMarr FROM Links ORDER BY _RecNo"));
    // Column 1 is PersFam and column 2 is ChildMarr: a family and its child for Children links,
    // otherwise a person and the family they married into.
    while (links.next()) {
        const qint64 a = links.integer(1), b = links.integer(2);
        if (linkKindFromText(links.string(0)) == LinkKind::Children) {
            g.m_children[a] << b;
            g.m_childOf[b] << a;
        } else {
            g.m_marriages[a] << b;
            g.m_spouses[b] << a;
        }
    }
    if (!links.status())
        return links.status().error();
    // Only children and marriages are sorted, so below lists each child's marriages by family
    // code.
    for (auto* lists : {&g.m_children, &g.m_marriages})
        for (QList<qint64>& list : *lists)
            std::sort(list.begin(), list.end());
    db::Query people(db, QStringLiteral("SELECT Code, Male FROM People"));
    while (people.next())
        g.m_male.insert(people.integer(0), people.integer(1) != 0);
    if (!people.status())
        return people.status().error();
    return g;
}

// A family reached through two children appears twice; the seen set in walk drops the repeat.
QList<qint64> FamilyGraph::below(qint64 family) const
{
    QList<qint64> next;
    for (qint64 child : m_children.value(family))
        next << m_marriages.value(child);
    return next;
}

QList<qint64> FamilyGraph::above(qint64 family) const
{
    QList<qint64> next;
    for (qint64 spouse : m_spouses.value(family))
        next << m_childOf.value(spouse);
    return next;
}

QList<qint64> FamilyGraph::walk(qint64 family, Direction direction) const
{
    // Depth first with a stack of our own: a deep tree cannot overflow the
    // program's stack, and the visited set stops loops and re-walks.
    QList<qint64> order;
    QSet<qint64> seen{family};
    QList<qint64> stack{family};
    while (!stack.isEmpty()) {
        const qint64 f = stack.takeLast();
        order << f;
        const QList<qint64> next = direction == Direction::Down ? below(f) : above(f);
        // Pushing in reverse makes the first neighbour pop next. For example, below(A) = [B, C]
        // pushes C and then B, so B's line is walked before C.
        for (auto it = next.crbegin(); it != next.crend(); ++it)
            if (!seen.contains(*it)) {
                seen.insert(*it);
                stack << *it;
            }
    }
    return order;
}

QList<qint64> FamilyGraph::descendants(qint64 family) const
{
    return walk(family, Direction::Down);
}

QList<qint64> FamilyGraph::ancestors(qint64 family) const
{
    return walk(family, Direction::Up);
}

// Keeps the current path as a stack of frames, each with its neighbours and the next one to try. A
// dead end pops its frame, so the path ends as the line from `to` to `from`, or empty.
QList<qint64> FamilyGraph::directLine(qint64 from, qint64 to) const
{
    // The husband's parents' family, the wife's, then the children's families.
    auto neighbours = [this](qint64 f) {
        QList<qint64> next;
        qint64 husband = 0, wife = 0;
        for (qint64 spouse : m_spouses.value(f)) {
            // The first male and the first other spouse in link order; a spouse with no sex entry
            // counts as the wife.
            if (m_male.value(spouse) && !husband)
                husband = spouse;
            else if (!m_male.value(spouse) && !wife)
                wife = spouse;
        }
        for (qint64 spouse : {husband, wife})
            if (spouse && !m_childOf.value(spouse).isEmpty())
                next << m_childOf.value(spouse).first();
        next << below(f);
        return next;
    };
    struct Frame {
        qint64 family;
        QList<qint64> next;
        qsizetype at = 0;
    };
    QSet<qint64> seen{to};
    QList<Frame> path{{to, to == from ? QList<qint64>() : neighbours(to)}};
    while (!path.isEmpty() && path.last().family != from) {
        Frame& top = path.last();
        if (top.at >= top.next.size()) {
            path.removeLast();
            continue;
        }
        const qint64 f = top.next[top.at++];
        // Seen is never cleared on backtracking, so each family is tried once and the first line
        // found is kept, not the shortest.
        if (seen.contains(f))
            continue;
        seen.insert(f);
        path.append({f, f == from ? QList<qint64>() : neighbours(f)});
    }
    QList<qint64> line;
    for (const Frame& frame : path)
        line << frame.family;
    return line;
}

}  // namespace tw
