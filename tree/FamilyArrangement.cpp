#include "tree/FamilyArrangement.h"

#include "base/Progress.h"
#include "core/db/Query.h"
#include "tree/FamilyPlacement.h"

#include <QHash>

#include <optional>

namespace tw {

namespace {

// Rectangles that are not part of this arrangement.
constexpr qint32 NotArranging = -2;
// Spacing in long units where the layout has no grid.
constexpr qint64 Gap = 10;

class Arrangement {
public:
    Arrangement(db::Database& db, TreeModel& model, int grid, Progress* progress)
        : m_model(model)
        , m_grid(grid > 0 ? grid : 60)
        , m_snap(grid)
        , m_progress(progress)
        , m_children(db, QStringLiteral("SELECT ChildMarr FROM Links WHERE RecType = 'F' AND PersFam = ? "
                                        "ORDER BY \"Order\", _RecNo"))
        , m_marriages(db, QStringLiteral("SELECT ChildMarr FROM Links WHERE RecType = 'P' AND PersFam = ? "
                                         "ORDER BY \"Order\", _RecNo"))
        , m_spouses(db, QStringLiteral("SELECT l.PersFam, p.Male FROM Links l JOIN People p ON p.Code = l.PersFam "
                                       "WHERE l.RecType = 'P' AND l.ChildMarr = ? ORDER BY l._RecNo"))
        , m_childOf(db, QStringLiteral("SELECT PersFam FROM Links WHERE RecType = 'F' AND ChildMarr = ? "
                                       "ORDER BY _RecNo LIMIT 1"))
    {}

    bool aborted() const { return m_aborted; }
    std::optional<LongRect> arrange(qint32 family, qint32 excluded, qint32 level, TreeView::LongPoint at);
    void shift(qint32 family, qint32 excluded, qint32 level, qint64 dx);

private:
    QList<qint64> codes(db::Query& q, qint64 key)
    {
        q.reset();
        q.bind(0, key);
        QList<qint64> result;
        while (q.next())
            result << q.integer(0);
        return result;
    }
    // The families of the children as spouses, and of the couple as children.
    // Shifting walks the same subtrees again and again, so each family's
    // answers are read once.
    QList<qint32> childrenFamilies(qint32 family, qint32 excluded)
    {
        auto cached = m_childrenFamilies.constFind(family);
        if (cached == m_childrenFamilies.constEnd()) {
            QList<qint32> all;
            for (qint64 child : codes(m_children, family))
                for (qint64 m : codes(m_marriages, child))
                    if (m != family)
                        all << qint32(m);
            cached = m_childrenFamilies.insert(family, all);
        }
        QList<qint32> result;
        for (qint32 m : *cached)
            if (m != excluded)
                result << m;
        return result;
    }
    qint32 parentsFamily(qint32 family, bool husband)
    {
        const qint64 key = qint64(family) * 2 + (husband ? 1 : 0);
        if (const auto cached = m_parentsFamily.constFind(key); cached != m_parentsFamily.constEnd())
            return *cached;
        m_spouses.reset();
        m_spouses.bind(0, qint64(family));
        qint64 spouse = 0;
        while (m_spouses.next())
            if ((m_spouses.integer(1) != 0) == husband) {
                spouse = m_spouses.integer(0);
                break;
            }
        const QList<qint64> parents = spouse ? codes(m_childOf, spouse) : QList<qint64>();
        const qint32 result = parents.isEmpty() ? 0 : qint32(parents.first());
        m_parentsFamily.insert(key, result);
        return result;
    }
    void moveTo(qint32 family, qint64 x, qint64 y)
    {
        const TFamRect* r = m_model.famRect(family);
        m_model.moveFamRectsBy({family}, r->left - x, r->top - y, m_snap, TreeModel::AfterMove::LeaveUnsorted);
    }

    TreeModel& m_model;
    qint64 m_grid;
    int m_snap;
    Progress* m_progress;
    qint64 m_steps = 0;
    bool m_aborted = false;
    db::Query m_children, m_marriages, m_spouses, m_childOf;
    QHash<qint32, QList<qint32>> m_childrenFamilies;
    QHash<qint64, qint32> m_parentsFamily;
};

std::optional<LongRect> Arrangement::arrange(qint32 family, qint32 excluded, qint32 level, TreeView::LongPoint at)
{
    if (m_progress && !m_aborted)
        m_aborted = m_progress->aborted(++m_steps);
    const TFamRect* r = m_model.famRect(family);
    if (m_aborted || !r || r->arrangeLevel != Unarranged)
        return std::nullopt;
    m_model.setArrangeLevel(family, level);
    moveTo(family, at.x, at.y);
    LongRect box = bounds(*m_model.famRect(family));

    // The children's families side by side below, centred under it.
    struct Placed {
        qint32 family;
        LongRect box;
    };
    QList<Placed> below;
    const qint64 rowTop = m_model.famRect(family)->top + 2 * m_grid;
    for (qint32 m : childrenFamilies(family, excluded))
        if (const std::optional<LongRect> sub = arrange(m, family, level + 1, {at.x, rowTop}))
            below.append({m, *sub});
    if (!below.isEmpty()) {
        qint64 width = Gap * (below.size() - 1);
        for (const Placed& p : below)
            width += p.box.right - p.box.left;
        qint64 x = at.x - width / 2;
        for (Placed& p : below) {
            const qint64 dx = x - p.box.left;
            shift(p.family, family, level + 1, dx);
            p.box.left += dx;
            p.box.right += dx;
            x = p.box.right + Gap;
            box = box.united(p.box);
        }
        // A wide row of descendants lifts its parents.
        const TFamRect* self = m_model.famRect(family);
        moveTo(family, self->left, self->top - (width / 500) * m_grid);
        box.top = std::min(box.top, qint64(m_model.famRect(family)->top));
    }

    // The husband's parents above, ending left of what is placed; the
    // wife's above, starting right of it.
    const TFamRect* self = m_model.famRect(family);
    const qint64 centre = (self->left + self->right) / 2;
    const qint64 above = self->top - 2 * m_grid;
    for (bool husband : {true, false}) {
        const qint32 q = parentsFamily(family, husband);
        const TFamRect* parents = q && q != excluded ? m_model.famRect(q) : nullptr;
        if (!parents)
            continue;
        const qint64 x = husband ? centre + parents->left - parents->right : centre + Gap;
        std::optional<LongRect> sub = arrange(q, family, level + 1, {x, above});
        if (!sub)
            continue;
        const qint64 dx = husband ? (box.left < sub->right ? box.left - sub->right - Gap : 0)
                                  : (sub->left < box.right ? box.right - sub->left + Gap : 0);
        if (dx != 0) {
            shift(q, family, level + 1, dx);
            sub->left += dx;
            sub->right += dx;
        }
        box = box.united(*sub);
    }
    return box;
}

void Arrangement::shift(qint32 family, qint32 excluded, qint32 level, qint64 dx)
{
    const TFamRect* r = m_model.famRect(family);
    if (m_aborted || !r || r->arrangeLevel != level)
        return;
    m_model.moveFamRectsBy({family}, -dx, 0, 0, TreeModel::AfterMove::LeaveUnsorted);
    for (qint32 m : childrenFamilies(family, excluded))
        shift(m, family, level + 1, dx);
    for (bool husband : {true, false})
        if (const qint32 q = parentsFamily(family, husband); q && q != excluded)
            shift(q, family, level + 1, dx);
}

}  // namespace

Status PositionAddedFamRects(db::Database& db, TreeModel& model, const QList<qint32>& newFamilies,
                             TreeView::LongPoint topLeft, int grid, Progress* progress)
{
    if (progress)
        progress->start(QStringLiteral("Arranging new families"), newFamilies.size(), Progress::Abort::Offered);
    model.setAllArrangeLevels(NotArranging);
    for (qint32 f : newFamilies)
        model.setArrangeLevel(f, Unarranged);
    Arrangement arrangement(db, model, grid, progress);
    LongRect all{MaxLongCoord, MaxLongCoord, 0, -MaxLongCoord};
    for (qint32 f : newFamilies) {
        if (arrangement.aborted())
            break;
        const TFamRect* r = model.famRect(f);
        if (!r || r->arrangeLevel != Unarranged)
            continue;
        std::optional<LongRect> tree = arrangement.arrange(f, 0, 0, {all.right + 100, 0});
        if (!tree)
            continue;
        if (tree->left < all.right) {
            const qint64 dx = all.right + Gap - tree->left;
            arrangement.shift(f, 0, 0, dx);
            tree->left += dx;
            tree->right += dx;
        }
        all = {std::min(all.left, tree->left), std::min(all.top, tree->top), std::max(all.right, tree->right),
               std::max(all.bottom, tree->bottom)};
    }
    if (!arrangement.aborted() && !newFamilies.isEmpty() && all.left <= all.right) {
        qint64 top = topLeft.y;
        if (grid > 0)
            top = roundHalfAway(double(top) / grid) * grid;
        model.moveFamRectsBy(newFamilies, all.left - topLeft.x, all.top - top, 0, TreeModel::AfterMove::LeaveUnsorted);
    }
    model.setAllArrangeLevels(0);
    model.sortByRight();
    if (progress)
        progress->finish();
    return StoreFamRectPlaces(db, model, newFamilies);
}

}  // namespace tw
