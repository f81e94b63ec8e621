#pragma once

#include "tree/TreeModel.h"

#include <QList>
#include <QSet>

namespace tw {

// The selected family rectangles, in the order they were chosen, with
// their bounding box. Every change marks what must be drawn again.
class TreeSelection {
public:
    explicit TreeSelection(TreeModel& model)
        : m_model(model)
    {}

    const QList<qint32>& codes() const { return m_codes; }
    bool isEmpty() const { return m_codes.isEmpty(); }
    bool contains(qint32 family) const { return m_set.contains(family); }
    // Empty when nothing is selected.
    LongRect box() const { return m_box; }

    void add(qint32 family);
    void remove(qint32 family);
    void clear();
    // The rectangles moved: the box follows.
    void refreshBox();

    LongRect takeDamage();

private:
    TreeModel& m_model;
    QList<qint32> m_codes;
    QSet<qint32> m_set;
    LongRect m_box;
    LongRect m_damage;
};

// Whether a family's rectangle is hit and selectable under the layer
// filter (0 all, -1 the background, else one layer).
bool FamRectIsOnLayer(const TFamRect& r, int layerFilter);
// The rectangle at a long point under the filter; 0 when none.
qint32 hitFamRect(const TreeModel& model, qint64 x, qint64 y, int layerFilter);

}  // namespace tw
