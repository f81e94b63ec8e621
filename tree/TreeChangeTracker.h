#pragma once

#include "core/RecordLinks.h"
#include "tree/TreeModel.h"

#include <utility>

namespace tw {

// Keeps the chart's model in step while records are deleted or rebuilt:
// links are dropped, rectangles taken off or sketched again with their
// children's links, and the area all this covers (old and new places) is
// gathered for the window to draw again.
class TreeChangeTracker : public RecordChangeObserver {
public:
    TreeChangeTracker(TreeModel& model, db::Database& db, const FamRectStyle& style);

    void personLinksDropped(qint64 person) override;
    void familyRemoved(qint64 family) override;
    void familyNeedsRedraw(qint64 family) override;

    // What must be drawn again since the last call; empty when nothing.
    LongRect takeDamage();
    // The first failure to read the database while sketching (the model is
    // then best rebuilt as a whole).
    const Status& status() const { return m_status; }
    // The failure, once: afterwards the tracker starts clean.
    Status takeStatus() { return std::exchange(m_status, Status()); }

private:
    void damageLinksOf(qint32 person);
    void damageMemberLinks(const TFamRect& r);

    TreeModel& m_model;
    db::Database& m_db;
    FamRectStyle m_style;
    LongRect m_damage;
    Status m_status;
};

}  // namespace tw
