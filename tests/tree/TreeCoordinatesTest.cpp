#include "TreeCoordinates.h"

#include "TestSupport.h"

using namespace tw;

namespace {

TEST(TreeCoordinates, RoundingIsHalfAwayFromZero)
{
    const struct {
        double in;
        qint64 out;
    } cases[] = {{0.5, 1}, {-0.5, -1}, {1.49, 1}, {-1.5, -2}, {2.5, 3}, {0.0, 0}, {-0.49, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfAway(c.in), c.out) << c.in;
}

TEST(TreeCoordinates, ConversionsAndTheEdgesOfThePlane)
{
    TreeView view;
    view.clientSize = QSize(800, 600);
    EXPECT_EQ(view.longToScreen(StartOrigin + 150, StartOrigin - 3), QPoint(150, -3));
    view.zoomFactor = 4.0f;
    EXPECT_EQ(view.longToScreen(StartOrigin + 10, StartOrigin), QPoint(3, 0)) << "2.5 rounds up";
    EXPECT_EQ(view.longToScreen(StartOrigin - 10, StartOrigin), QPoint(-3, 0)) << "and -2.5 down";
    EXPECT_EQ(view.screenToLong(3, -1), (TreeView::LongPoint{StartOrigin + 12, StartOrigin - 4}));
    EXPECT_EQ(view.visibleRight(), StartOrigin + 3200);

    view.originX = -50;
    view.originY = MaxLongCoord;
    view.calcWindowSize();
    EXPECT_EQ(view.originX, 0);
    EXPECT_EQ(view.originY, MaxLongCoord - 2400);
    EXPECT_EQ(view.visibleBottom(), MaxLongCoord);

    EXPECT_EQ(clampToPlane(-7, 200), 0);
    EXPECT_EQ(clampToPlane(MaxLongCoord, 200), MaxLongCoord - 200);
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
    for (const auto& c : cases)
        EXPECT_EQ(ExtractFamRectName(QString::fromUtf16(c.text)), c.parts) << QString::fromUtf16(c.text).toStdString();
}

}  // namespace
