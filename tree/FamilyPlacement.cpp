/*
 * Chooses and stores places for family rectangles on the chart. NewFamilyPosition reads links
 * through small query helpers. It tries a parent's side, then a child's marriage, then the view's
 * centre, and then nudges and clamps the point against the model's rectangles. MoveFamilyTo and
 * StoreFamRectPlaces write FamRectX and FamRectY, the latter for many model rectangles at once.
 */
#include "tree/FamilyPlacement.h"

#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/RecordRules.h"

#include <optional>

namespace tw {

namespace {

QList<qint64> linked(db::Database& db, const QString& sql, qint64 code)
{
    db::Query q(db, sql);
    q.addBind(code);
    QList<qint64> codes;
    while (q.next())
        codes << q.integer(0);
    return codes;
}

// The families a person is a spouse in ('P' links), in link Order and then insertion order.
QList<qint64> marriagesOf(db::Database& db, qint64 person)
{
    return linked(db,
                  QStringLiteral("SELECT ChildMarr FROM Links WHERE RecType = 'P' AND PersFam = ? "
                                 "ORDER BY \"Order\", _RecNo"),
                  person);
}

// Next to a parent's other marriage, or below the parent's parents.
std::optional<TreeView::LongPoint> besideParent(db::Database& db, const TreeModel& model, qint64 family, qint64 parent,
                                                int grid)
{
    // A code of zero or below means there is no parent, or no parents' family.
    if (parent <= 0)
        return std::nullopt;
    const qint64 parents = ChildOfFamily(db, parent);
    if (parents <= 0)
        return std::nullopt;
    const TFamRect* furthest = nullptr;
    // The family itself is skipped, so its own old rectangle is never a reference. For example,
    // other marriages with right edges 300 and 480 give x = 485 at the second one's top.
    for (qint64 other : marriagesOf(db, parent))
        if (const TFamRect* r = other != family ? model.famRect(qint32(other)) : nullptr;
            r && (!furthest || r->right > furthest->right))
            furthest = r;
    if (furthest)
        return TreeView::LongPoint{furthest->right + 5, furthest->top};
    // With no other marriage on the chart, the family goes one grid step below the left edge of
    // the parents' rectangle.
    if (const TFamRect* r = model.famRect(qint32(parents)))
        return TreeView::LongPoint{r->left, r->top + grid};
    return std::nullopt;
}

}  // namespace

TreeView::LongPoint NewFamilyPosition(db::Database& db, const TreeModel& model, qint64 family, const TreeView& view,
                                      int grid)
{
    // The father is tried first, so his placement wins even when the mother's would also give one.
    std::optional<TreeView::LongPoint> at =
        besideParent(db, model, family, FindParent(db, family, ParentRole::Father).code, grid);
    if (!at)
        at = besideParent(db, model, family, FindParent(db, family, ParentRole::Mother).code, grid);
    if (!at) {
        const QList<qint64> children = linked(db,
                                              QStringLiteral("SELECT ChildMarr FROM Links WHERE RecType = 'F' AND "
                                                             "PersFam = ? ORDER BY \"Order\", _RecNo"),
                                              family);
        for (qint64 child : children) {
            for (qint64 marriage : marriagesOf(db, child))
                if (const TFamRect* r = model.famRect(qint32(marriage))) {
                    // The first child in child order with any marriage on the chart decides. The
                    // break leaves the inner loop, and the check below leaves the outer one.
                    at = TreeView::LongPoint{r->left, r->top - grid};
                    break;
                }
            if (at)
                break;
        }
    }
    if (!at)
        at =
            TreeView::LongPoint{roundHalfAway(view.clientSize.width() / 2.0 * double(view.zoomFactor)) + view.originX,
                                roundHalfAway(view.clientSize.height() / 2.0 * double(view.zoomFactor)) + view.originY};
    // Not exactly on top of another rectangle.
    const auto& rects = model.famRects();
    // Each rectangle found exactly at the current point moves it 10 right and 10 down. The scan
    // goes on with the moved point, checking only the rectangles after that one.
    for (int i = std::max(model.getFirstVisibleFamRect(at->x), 0); i < int(rects.size()); ++i)
        if (rects[size_t(i)].code != family && rects[size_t(i)].left == at->x && rects[size_t(i)].top == at->y) {
            at->x += 10;
            at->y += 10;
        }
    const TFamRect* self = model.famRect(qint32(family));
    // Clamped with the family's own width and height when it already has a rectangle, otherwise
    // zero.
    at->x = clampToPlane(at->x, self ? self->right - self->left : 0);
    at->y = clampToPlane(at->y, self ? self->bottom - self->top : 0);
    return *at;
}

Status MoveFamilyTo(db::Database& db, qint64 family, const TreeView::LongPoint& at)
{
    db::Query move(db, QStringLiteral("UPDATE Families SET FamRectX = ?, FamRectY = ? WHERE Code = ?"));
    move.addBind(at.x).addBind(at.y).addBind(family);
    return move.exec();
}

Status StoreFamRectPlaces(db::Database& db, const TreeModel& model, const QList<qint32>& families)
{
    db::Transaction transaction(db);
    db::Query move(db, QStringLiteral("UPDATE Families SET FamRectX = ?, FamRectY = ? WHERE Code = ?"));
    for (qint32 family : families) {
        const TFamRect* r = model.famRect(family);
        if (!r)
            continue;
        // Resetting lets the one prepared statement be rebound for each family.
        move.reset();
        move.bind(0, qint64(r->left)).bind(1, qint64(r->top)).bind(2, qint64(family));
        if (Status s = move.exec(); !s)
            return s;
    }
    return transaction.commit();
}

}  // namespace tw
