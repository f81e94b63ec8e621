/*
 * Keeps the tree model and the area to repaint in step with record-change notifications. Each
 * handler adds the bounds of what it is about to delete to m_damage before the model deletes it,
 * because the coordinates are gone afterwards. A redraw adds the family's old rectangle and its
 * new one, each with its members' links. takeDamage hands the gathered area over and resets it,
 * and m_status holds only the first failed database read.
 */
#include "tree/TreeChangeTracker.h"

#include <utility>

namespace tw {

TreeChangeTracker::TreeChangeTracker(TreeModel& model, db::Database& db, const FamRectStyle& style)
    : m_model(model)
    , m_db(db)
    , m_style(style)
{}

void TreeChangeTracker::damageLinksOf(qint32 person)
{
    const auto& links = m_model.blobLinks();
    // Links are sorted by person code, so the person's links form one run starting at the first
    // match; a start of -1 skips the loop.
    for (int i = m_model.firstBlobLinkWithCode(person); i >= 0 && size_t(i) < links.size(); ++i) {
        if (links[size_t(i)].personCode != person)
            break;
        m_damage = m_damage.united(bounds(links[size_t(i)]));
    }
}

void TreeChangeTracker::damageMemberLinks(const TFamRect& r)
{
    // The children's links start here; the couple's own links end here.
    for (const TChildRec& child : r.children)
        damageLinksOf(child.code);
    for (qint32 spouse : {r.husbandCode, r.wifeCode})
        if (spouse > 0)
            damageLinksOf(spouse);
}

void TreeChangeTracker::personLinksDropped(qint64 person)
{
    // The damage must be taken before the delete, while the links still exist to be measured.
    damageLinksOf(qint32(person));
    m_model.deletePersonBlobLinks(qint32(person));
}

void TreeChangeTracker::familyRemoved(qint64 family)
{
    if (const TFamRect* r = m_model.famRect(qint32(family))) {
        m_damage = m_damage.united(bounds(*r));
        m_model.deleteFamRect(qint32(family));
    }
}

void TreeChangeTracker::familyNeedsRedraw(qint64 family)
{
    const qint32 code = qint32(family);
    if (const TFamRect* before = m_model.famRect(code)) {
        m_damage = m_damage.united(bounds(*before));
        damageMemberLinks(*before);
    }
    Status s = m_model.sketchFamRect(m_db, code, m_style);
    // The children's links are placed from the new rectangle, so they are rebuilt only when
    // sketching it succeeded.
    if (s)
        s = m_model.addChildBlobLinks(m_db, code);
    // Only the first failure is kept: once m_status holds a failure, later ones leave it
    // unchanged.
    if (!s && m_status)
        m_status = s;
    // When the family no longer exists, after is null and only its old area is repainted.
    if (const TFamRect* after = m_model.famRect(code)) {
        m_damage = m_damage.united(bounds(*after));
        damageMemberLinks(*after);
    }
}

LongRect TreeChangeTracker::takeDamage()
{
    // The caller gets the union and the tracker starts again from an empty area.
    return std::exchange(m_damage, LongRect());
}

}  // namespace tw
