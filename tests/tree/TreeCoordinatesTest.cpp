/*
 * Checks the arithmetic that links the chart's plane to the screen: rounding half away from zero,
 * conversion both ways at a given zoom, and keeping the window origin, scroll moves and values
 * within the plane from 0 to MaxLongCoord. It also checks how a family rectangle's text is split
 * at its marks and how segments are clipped to a window. TreeView is used as plain data: a test
 * sets its size, zoom and origin and then reads the derived values.
 */
#include "tree/TreeCoordinates.h"

#include "TestSupport.h"

using namespace tw;

namespace {

TEST(TreeCoordinates, RoundingIsHalfAwayFromZero)
{
    const struct {
        double in;
        qint64 out;
    } cases[] = {{0.5, 1}, {-0.5, -1}, {1.49, 1}, {-1.5, -2}, {2.5, 3}, {0.0, 0}, {-0.49, 0}};
    // The cases include both signs at exactly .5 and values just under .5, so both the half-away
    // rule and the truncation side are covered.
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfAway(c.in), c.out) << c.in;
}

TEST(TreeCoordinates, ConversionsAndTheEdgesOfThePlane)
{
    TreeView view;
    view.clientSize = QSize(800, 600);
    // A fresh view has its origin at StartOrigin and zoom 1, so a plane point maps to its offset
    // from StartOrigin.
    EXPECT_EQ(view.longToScreen(StartOrigin + 150, StartOrigin - 3), QPoint(150, -3));
    view.zoomFactor = 4.0f;
    // The zoom factor is plane units per pixel: 10 / 4 = 2.5, which rounds to 3 and, on the
    // negative side, to -3.
    EXPECT_EQ(view.longToScreen(StartOrigin + 10, StartOrigin), QPoint(3, 0)) << "2.5 rounds up";
    EXPECT_EQ(view.longToScreen(StartOrigin - 10, StartOrigin), QPoint(-3, 0)) << "and -2.5 down";
    // Going back multiplies by the factor: 3 × 4 = 12 and -1 × 4 = -4 from the origin.
    EXPECT_EQ(view.screenToLong(3, -1), (TreeView::LongPoint{StartOrigin + 12, StartOrigin - 4}));
    // 800 pixels × 4 = 3200 plane units wide.
    EXPECT_EQ(view.visibleRight(), StartOrigin + 3200);

    view.originX = -50;
    view.originY = MaxLongCoord;
    // calcWindowSize pulls the origin back onto the plane. X goes up to 0, and Y goes to
    // MaxLongCoord − 600 × 4 so that the window's bottom lands on the plane's end.
    view.calcWindowSize();
    EXPECT_EQ(view.originX, 0);
    EXPECT_EQ(view.originY, MaxLongCoord - 2400);
    EXPECT_EQ(view.visibleBottom(), MaxLongCoord);

    EXPECT_EQ(clampToPlane(-7, 200), 0);
    EXPECT_EQ(clampToPlane(MaxLongCoord, 200), MaxLongCoord - 200);
    // clampToPlane keeps a value within [0, MaxLongCoord − extent].
    EXPECT_EQ(clampToPlane(StartOrigin, 200), StartOrigin);
}

TEST(TreeCoordinates, FamilyRectangleTextSplitsAtItsMarks)
{
    const struct {
        const char16_t* text;
        FamRectNameParts parts;
    } cases[] = {
        {u"John##Smith==Mary##Jones!!1870", {u"John"_qs, u"Smith"_qs, u"Mary"_qs, u"Jones"_qs, u"1870"_qs}},
        {u"##==##!!", {}},
        {u"P12##==Ann##Bell!!50BC", {u"P12"_qs, {}, u"Ann"_qs, u"Bell"_qs, u"50BC"_qs}},
        {u"John##Smith==Mary", {u"John"_qs, u"Smith"_qs, {}, {}, {}}},
        {u"John Smith", {}},
        {u"A##B==C##D", {u"A"_qs, u"B"_qs, u"C"_qs, {}, {}}},
    };
    // "##" separates first name from surname, "==" separates husband from wife, and "!!" goes
    // before the year. Text without marks gives all parts empty, and a wife's surname is kept only
    // when "!!" closes it: "A##B==C##D" drops D.
    for (const auto& c : cases)
        EXPECT_EQ(ExtractFamRectName(QString::fromUtf16(c.text)), c.parts) << QString::fromUtf16(c.text).toStdString();
}

}  // namespace

namespace {

TEST(TreeCoordinates, ScrollingStopsAtTheEdgesOfThePlane)
{
    qint64 x = 30;
    // The move of -40 from 30 stops at 0 and reports true. The next move cannot go further left,
    // so it reports false.
    EXPECT_TRUE(ChangeWindowOrigin(-40, x, 800, 1.0f));
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(ChangeWindowOrigin(-10, x, 800, 1.0f));
    x = MaxLongCoord - 1700;
    // The window spans 800 × 2 = 1600 plane units, so the origin stops at MaxLongCoord − 1600.
    EXPECT_TRUE(ChangeWindowOrigin(500, x, 800, 2.0f));
    EXPECT_EQ(x, MaxLongCoord - 1600);
    EXPECT_FALSE(ChangeWindowOrigin(500, x, 800, 2.0f));
}

TEST(TreeCoordinates, LinesAreClippedToTheWindow)
{
    const struct {
        LongSegment in;
        std::optional<LongSegment> out;
    } cases[] = {
        {{10, 10, 20, 20}, LongSegment{10, 10, 20, 20}},             // inside
        {{-100, 50, 200, 50}, LongSegment{0, 50, 100, 50}},          // across, horizontal
        {{50, -50, 50, MaxLongCoord}, LongSegment{50, 0, 50, 100}},  // from far below the plane's end
        {{-10, -10, -5, 200}, std::nullopt},                         // wholly left
        {{-50, 50, 50, -50}, LongSegment{0, 0, 0, 0}},               // touches a corner
        {{110, 50, 150, 50}, std::nullopt},                          // wholly right
    };
    // The window here runs from 0 to 100 on both axes. A segment wholly outside gives nullopt, and
    // one that only touches a corner shrinks to that point.
    for (const auto& c : cases)
        EXPECT_EQ(clipToWindow(c.in, 0, 0, 100, 100), c.out) << c.in.x1 << "," << c.in.y1;
}

}  // namespace
