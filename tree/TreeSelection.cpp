/*
 * Keeps a TreeModel's chosen family rectangles as an ordered list plus a set for lookup, and sets
 * each one's selected flag in the model. It tracks two rectangles: the bounding box of the
 * selection and a damage area to be redrawn. add, remove and clear grow the damage, and takeDamage
 * hands it over and resets it. refreshBox rebuilds the box after rectangles move.
 */
#include "tree/TreeSelection.h"

namespace tw {

void TreeSelection::add(qint32 family)
{
    const TFamRect* r = m_model.famRect(family);
    // Families without a rectangle and ones already chosen are ignored, so the list never holds
    // duplicates.
    if (!r || m_set.contains(family))
        return;
    m_codes << family;
    m_set.insert(family);
    m_model.setSelected(family, true);
    // Adding can only grow the box, so uniting is enough here; shrinking needs refreshBox.
    m_box = m_box.united(bounds(*r));
    m_damage = m_damage.united(bounds(*r));
}

void TreeSelection::remove(qint32 family)
{
    // QSet::remove reports whether the family was there, so removing an unselected family changes
    // nothing.
    if (!m_set.remove(family))
        return;
    m_codes.removeOne(family);
    m_model.setSelected(family, false);
    if (const TFamRect* r = m_model.famRect(family))
        m_damage = m_damage.united(bounds(*r));
    // The box can only shrink by rebuilding it from the rectangles that remain.
    refreshBox();
}

void TreeSelection::clear()
{
    for (qint32 family : std::as_const(m_codes)) {
        m_model.setSelected(family, false);
        if (const TFamRect* r = m_model.famRect(family))
            m_damage = m_damage.united(bounds(*r));
    }
    m_codes.clear();
    m_set.clear();
    // The damage is kept, so the rectangles just deselected are still redrawn.
    m_box = {};
}

void TreeSelection::refreshBox()
{
    m_box = {};
    // Rectangles that went away (deleted families) leave the selection.
    QList<qint32> kept;
    for (qint32 family : std::as_const(m_codes))
        if (const TFamRect* r = m_model.famRect(family)) {
            m_box = m_box.united(bounds(*r));
            kept << family;
        } else {
            m_set.remove(family);
        }
    // Survivors keep their original choosing order.
    m_codes = kept;
}

LongRect TreeSelection::takeDamage()
{
    // Each damaged area is handed out once; the next call returns an empty rectangle until more
    // changes happen.
    return std::exchange(m_damage, LongRect());
}

bool FamRectIsOnLayer(const TFamRect& r, int layerFilter)
{
    // For example, filter -1 with r.layer 0 is true, filter 3 with r.layer 2 is false, and filter
    // 0 takes anything.
    return layerFilter == 0 || (layerFilter < 0 && r.layer == 0) || r.layer == layerFilter;
}

qint32 hitFamRect(const TreeModel& model, qint64 x, qint64 y, int layerFilter)
{
    const auto& rects = model.famRects();
    // Starts at the index the model gives for x, clamped to 0 when negative; the first rectangle
    // after it that holds the point wins.
    for (int i = std::max(model.getFirstVisibleFamRect(x), 0); i < int(rects.size()); ++i) {
        const TFamRect& r = rects[size_t(i)];
        if (r.left <= x && r.top <= y && y < r.bottom && FamRectIsOnLayer(r, layerFilter))
            return r.code;
    }
    // 0 stands for no hit.
    return 0;
}

}  // namespace tw
