/*
 * Converts the view's zoom factor (long units per pixel) to the percentages the Scale box shows
 * and back. It also steps along a fixed ladder of percentages and reports which zoom commands
 * apply. It decides whether an item is drawn active, greyed or not at all under a layer filter.
 * The functions keep no shared state.
 */
#include "tree/TreeZoom.h"

#include "tree/TreeCoordinates.h"

namespace tw {

namespace {
QString percentText(double percent)
{
    return QString::number(percent, 'f', 3);
}
}  // namespace

std::optional<QString> GetNextZoomPercent(ZoomDirection direction, float zoomFactor)
{
    const bool zoomIn = direction == ZoomDirection::In;
    // For example, factor 4 gives exactly 25 %.
    const double exact = 100.0 / double(zoomFactor);
    const qint64 p = roundHalfAway(exact);
    // Below the ladder's bottom the step halves or doubles the exact value, floored at 0.001 %;
    // factor 25 gives 4 %, so in returns "8.000" and out "2.000".
    if (p < 6 || (p == 6 && !zoomIn))
        return zoomIn ? percentText(exact * 2) : percentText(std::max(exact / 2, 0.001));
    struct Step {
        int upTo;  // for percentages up to this one
        int in, out;
    };
    // p exactly on a rung steps to its neighbours; between rungs to the
    // rungs around it.
    static constexpr Step steps[] = {{6, 8, 0},    {7, 8, 6},     {8, 10, 6},    {9, 10, 8},   {10, 15, 8},
                                     {14, 15, 10}, {15, 20, 10},  {19, 20, 15},  {20, 30, 15}, {29, 30, 20},
                                     {30, 50, 20}, {49, 50, 30},  {50, 70, 30},  {69, 70, 50}, {70, 85, 50},
                                     {84, 85, 70}, {85, 100, 70}, {99, 100, 85}, {100, 0, 85}};
    // The first rung whose upTo is not below p decides: p 25 passes {20,…} and stops at
    // {29,30,20}, giving 30 in and 20 out.
    for (const Step& s : steps) {
        if (p > s.upTo)
            continue;
        const int next = zoomIn ? s.in : s.out;
        // 0 marks no further step, as when zooming in from 100 %.
        if (next == 0)
            return std::nullopt;
        return QString::number(next);
    }
    // Only p above 100 gets here: zooming in is refused and zooming out returns to 85.
    return zoomIn ? std::nullopt : std::optional<QString>(QStringLiteral("85"));
}

std::optional<float> zoomFactorFromPercent(const QString& text)
{
    bool ok = false;
    const double percent = text.trimmed().toDouble(&ok);
    // The whole trimmed text must parse as a number; "50" gives factor 2.
    if (!ok || percent < 0.0001 || percent > 100)
        return std::nullopt;
    return float(100.0 / percent);
}

ZoomCommands zoomCommandStates(float zoomFactor)
{
    // For example, factor 1 (100 %) allows only zooming out; factor 2 allows all three.
    return {zoomFactor > 1.0f, zoomFactor < 99999.0f, zoomFactor != 1.0f};
}

DrawPass familyPass(int filter, int layer)
{
    // Only filter -1 picks the background layer 0 here.
    if (filter == 0 || (filter == -1 && layer == 0) || layer == filter)
        return DrawPass::Active;
    return DrawPass::Greyed;
}

DrawPass linkPass(int filter, int parentLayer, int marriageLayer)
{
    // Background filter: for example, parent 0 with marriage 0 is active. Layer filter: both ends
    // must be on that layer.
    if (filter == 0 || (filter == -1 && marriageLayer == -parentLayer) ||
        (parentLayer == filter && marriageLayer == filter))
        return DrawPass::Active;
    // For example, filter -1 with parent 2 and marriage 0 sums to 2 and is greyed, and filter 3
    // with parent 3 and marriage 2 is greyed. Only a background filter with a negative sum is left
    // undrawn.
    if ((filter == -1 && parentLayer + marriageLayer > 0) ||
        (filter > 0 && (parentLayer != filter || marriageLayer != filter)))
        return DrawPass::Greyed;
    return DrawPass::None;
}

}  // namespace tw
