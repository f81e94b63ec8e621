#pragma once

#include "base/Result.h"
#include "core/db/Database.h"

#include <QHash>
#include <QList>

namespace tw {

// Who is linked to whom, read from the Links table in one pass, for walks
// over many families (descendants, ancestors, the line between two).
class FamilyGraph {
public:
    static Result<FamilyGraph> load(db::Database& db);

    // Every family below (or above) one, the family itself first; each
    // family once, however the lines loop or meet again.
    QList<qint64> descendants(qint64 family) const;
    QList<qint64> ancestors(qint64 family) const;
    // The families on a line from `to` up or down to `from`, found depth
    // first (parents' families before children's); empty when none.
    QList<qint64> directLine(qint64 from, qint64 to) const;

private:
    // The families next to one when walking down, up, or both ways.
    QList<qint64> below(qint64 family) const;
    QList<qint64> above(qint64 family) const;
    enum class Direction {
        Down,
        Up
    };
    QList<qint64> walk(qint64 family, Direction direction) const;

    QHash<qint64, QList<qint64>> m_children;   // family -> children, by code
    QHash<qint64, QList<qint64>> m_marriages;  // person -> families as spouse, by family code
    QHash<qint64, QList<qint64>> m_spouses;    // family -> spouses, in link order
    QHash<qint64, QList<qint64>> m_childOf;    // person -> families as child, in link order
    QHash<qint64, bool> m_male;
};

}  // namespace tw
