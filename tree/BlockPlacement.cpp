/*
 * Finds where a block of family rectangles can go by testing the wanted area, margin included,
 * against every rectangle outside the block, falling back to a place right of them or below them.
 */
#include "tree/BlockPlacement.h"

#include <algorithm>

namespace tw {

TreeView::LongPoint freePlaceForBlock(const TreeModel& model, const std::function<bool(qint32)>& inBlock, qint64 width,
                                      qint64 height, TreeView::LongPoint wanted)
{
    const LongRect area{wanted.x - BlockMargin, wanted.y - BlockMargin, wanted.x + width + BlockMargin,
                        wanted.y + height + BlockMargin};
    LongRect others{MaxLongCoord, MaxLongCoord, -1, -1};
    bool covered = false;
    for (const TFamRect& r : model.famRects()) {
        // The block's own rectangles are left out of both the bounds and the overlap test, so a
        // block never collides with itself.
        if (inBlock(r.code))
            continue;
        others = others.united(bounds(r));
        // Strict comparisons make this an open overlap test: a rectangle that only touches the
        // margin's edge does not count as covering.
        covered = covered || (r.left < area.right && area.left < r.right && r.top < area.bottom && area.top < r.bottom);
    }
    // With no rectangle outside the block there is nothing to cover, so the wanted place is kept.
    if (!covered)
        return wanted;
    // Two margins right of the rightmost outside rectangle; when the block would pass MaxLongCoord
    // it goes two margins below the chart, at its left edge but not left of 0, with the top capped
    // so the bottom stays within MaxLongCoord.
    const qint64 right = others.right + 2 * BlockMargin;
    if (right + width <= MaxLongCoord)
        return {right, wanted.y};
    return {std::max<qint64>(others.left, 0), std::min(others.bottom + 2 * BlockMargin, MaxLongCoord - height)};
}

}  // namespace tw
