/*
 * Places a group of family rectangles on the chart, stores their new places and returns the area
 * they then cover. By generation, relative places come from layOutByGeneration, the block's size
 * is taken from them, freePlaceForBlock picks a spot that covers no other rectangle, the top is
 * snapped to the grid and each rectangle is moved there; the other style hands the work to
 * PositionAddedFamRects. MoveBlockToFreePlace moves a block already on the chart off the others
 * the same way.
 */
#include "tree/ChartArrangement.h"

#include "tree/BlockPlacement.h"
#include "tree/FamilyArrangement.h"
#include "tree/FamilyPlacement.h"
#include "tree/GenerationLayout.h"

#include <algorithm>

namespace tw {

namespace {

// A generation's row: two grid steps, more when rectangles are tall, so
// that the lines between rows stay long enough to follow.
qint64 rowPitchFor(const GenerationLayoutInput& input, int grid)
{
    // With grid 60 and a tallest family of 100: (100 + 50 + 59) / 60 = 3 steps, a pitch of 180; a
    // tallest of 40 gives (40 + 50 + 59) / 60 = 2, and 2 is also the floor. A grid of 0 or less
    // uses steps of 60.
    const qint64 step = grid > 0 ? grid : 60;
    qint64 tallest = 0;
    for (const LayoutFamily& f : input.families)
        tallest = std::max(tallest, f.height);
    constexpr qint64 LineRoom = 50;
    return step * std::max<qint64>(2, (tallest + LineRoom + step - 1) / step);
}

qint64 snapped(qint64 top, int grid)
{
    // With grid 60, a top of 95 gives 95 / 60 = 1.58, rounded to 2, so 120; with no grid the top
    // is kept.
    return grid > 0 ? roundHalfAway(double(top) / grid) * grid : top;
}

LongRect areaOf(const TreeModel& model, const QList<qint32>& families)
{
    // Codes without a rectangle in the model are skipped.
    LongRect area;
    for (qint32 code : families)
        if (const TFamRect* r = model.famRect(code))
            area = area.united(bounds(*r));
    return area;
}

Status arrangeByGeneration(db::Database& db, TreeModel& model, const QList<qint32>& families,
                           TreeView::LongPoint wanted, int grid, Progress* progress)
{
    const GenerationLayoutInput input = layoutInputFrom(model, families);
    GenerationLayoutOptions options;
    options.rowPitch = rowPitchFor(input, grid);
    Result<std::vector<LayoutPlace>> places = layOutByGeneration(input, options, progress);
    if (!places)
        return places.error();
    qint64 width = 0, height = 0;
    // The block's size is the furthest right and bottom edge over all places; places[i] is read
    // with input.families[i], so both must come in the same order.
    for (size_t i = 0; i < places->size(); ++i) {
        width = std::max(width, (*places)[i].left + input.families[i].width);
        height = std::max(height, (*places)[i].top + input.families[i].height);
    }
    std::vector<qint32> codes;
    // binary_search needs a sorted list, which holds because the input families come in code
    // order.
    for (const LayoutFamily& f : input.families)
        codes.push_back(f.code);  // in code order
    const auto inBlock = [&](qint32 code) {
        return std::binary_search(codes.begin(), codes.end(), code);
    };
    // The place returned may lie below the chart and off the grid, so its top is snapped again
    // after the wanted top was snapped.
    TreeView::LongPoint at = freePlaceForBlock(model, inBlock, width, height, {wanted.x, snapped(wanted.y, grid)});
    at.y = snapped(at.y, grid);
    for (const LayoutPlace& p : *places) {
        const TFamRect* r = model.famRect(p.code);
        // Each rectangle is moved on its own with sorting left off; the model is sorted by right
        // edge once after the loop.
        model.moveFamRectsBy({p.code}, r->left - (at.x + p.left), r->top - (at.y + p.top), 0,
                             TreeModel::AfterMove::LeaveUnsorted);
    }
    model.sortByRight();
    return StoreFamRectPlaces(db, model, QList<qint32>(codes.begin(), codes.end()));
}

}  // namespace

Result<LongRect> ArrangeFamilies(db::Database& db, TreeModel& model, const QList<qint32>& families, ArrangeStyle style,
                                 TreeView::LongPoint wanted, int grid, Progress* progress)
{
    // Any failure from either style is returned before the area is read.
    Status s = style == ArrangeStyle::ByGeneration ? arrangeByGeneration(db, model, families, wanted, grid, progress)
                                                   : PositionAddedFamRects(db, model, families, wanted, grid, progress);
    if (!s)
        return s.error();
    return areaOf(model, families);
}

Result<LongRect> MoveBlockToFreePlace(db::Database& db, TreeModel& model, const QList<qint32>& families, int grid)
{
    const LongRect area = areaOf(model, families);
    // An empty list or an area with no width is returned as it is; nothing moves and nothing is
    // stored.
    if (families.isEmpty() || area.right <= area.left)
        return area;
    std::vector<qint32> codes(families.begin(), families.end());
    // Sorted so that inBlock can use binary_search.
    std::sort(codes.begin(), codes.end());
    const auto inBlock = [&](qint32 code) {
        return std::binary_search(codes.begin(), codes.end(), code);
    };
    TreeView::LongPoint at =
        freePlaceForBlock(model, inBlock, area.right - area.left, area.bottom - area.top, {area.left, area.top});
    at.y = snapped(at.y, grid);
    // When the snapped free place is where the block already is, nothing is moved or stored.
    if (at.x == area.left && at.y == area.top)
        return area;
    // Here the whole block moves by one offset, so the rectangles keep their places relative to
    // each other.
    model.moveFamRectsBy(families, area.left - at.x, area.top - at.y, 0);
    if (Status s = StoreFamRectPlaces(db, model, families); !s)
        return s.error();
    return areaOf(model, families);
}

}  // namespace tw
