#include "core/db/Query.h"
#include "CoupleDatabase.h"
#include "TestSupport.h"
#include "tree/FamilyGraph.h"
#include "tree/FamilyPlacement.h"
#include "tree/TreeSelection.h"

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

class FamilySelectionTest : public tw::test::CoupleDatabase {};

// Cousins who marry (the same ancestors reached twice), and a loop that
// bad data can make: every family once, and the walks end.
TEST_F(FamilySelectionTest, DescendantsAncestorsAndDirectLineWithCollapseAndLoops)
{
    for (qint64 f = 1; f <= 5; ++f)
        family(f, StartOrigin + 200 * f, StartOrigin);
    childOf(20, 1);  // family 1's son is the husband of family 2
    childOf(31, 1);  // and its daughter the wife of family 3
    childOf(40, 2);  // the cousins marry: family 4
    childOf(41, 3);
    childOf(50, 4);  // family 5 below them
    auto graph = FamilyGraph::load(*db);
    ASSERT_TRUE(graph.ok());
    EXPECT_EQ(graph->descendants(1), (QList<qint64>{1, 2, 4, 5, 3}));
    EXPECT_EQ(graph->ancestors(5), (QList<qint64>{5, 4, 2, 1, 3}));
    EXPECT_EQ(graph->directLine(1, 5), (QList<qint64>{5, 4, 2, 1}));
    EXPECT_EQ(graph->directLine(3, 2), (QList<qint64>{2, 1, 3}));
    EXPECT_TRUE(graph->directLine(99, 2).isEmpty());

    childOf(11, 5);  // a loop: family 1's wife is a child of family 5
    graph = FamilyGraph::load(*db);
    EXPECT_EQ(graph->descendants(1).size(), 5);
    EXPECT_EQ(graph->ancestors(1).size(), 5);
}

// Moving selected rectangles takes their line ends along, snaps each top
// to the grid, keeps the list sorted and is written in one go.
TEST_F(FamilySelectionTest, MovingSelectedRectanglesAndTheirLines)
{
    family(1, StartOrigin, StartOrigin);
    family(2, StartOrigin + 500, StartOrigin + 200);
    childOf(20, 1);
    TreeModel model;
    ASSERT_TRUE(model.createAllFamRects(*db, style()).ok());
    ASSERT_TRUE(model.createAllBlobLinks(*db).ok());
    ASSERT_EQ(model.blobLinks().size(), 1u);

    TreeSelection selection(model);
    EXPECT_EQ(hitFamRect(model, StartOrigin + 510, StartOrigin + 210, 0), 2);
    EXPECT_EQ(hitFamRect(model, StartOrigin + 510, StartOrigin + 210, 7), 0) << "not on the chosen layer";
    selection.add(2);
    selection.add(2);
    EXPECT_EQ(selection.codes().size(), 1);
    EXPECT_TRUE(model.famRect(2)->selected);
    EXPECT_EQ(selection.box(), bounds(*model.famRect(2)));

    const TBlobLinkRec before = model.blobLinks().front();
    model.moveFamRectsBy(selection.codes(), 700, -35, 60);  // left 700, down 35 then snapped
    const TFamRect* moved = model.famRect(2);
    EXPECT_EQ(moved->left, StartOrigin + 500 - 700);
    EXPECT_EQ(moved->top % 60, 0);
    const TBlobLinkRec& after = model.blobLinks().front();
    EXPECT_EQ(after.x2, before.x2 - 700);
    EXPECT_EQ(after.y2, moved->top);
    EXPECT_EQ(after.x1, before.x1) << "the child's end in the unmoved family stays";
    EXPECT_TRUE(std::is_sorted(model.famRects().begin(), model.famRects().end(),
                               [](const TFamRect& a, const TFamRect& b) { return a.right < b.right; }));
    selection.refreshBox();
    EXPECT_EQ(selection.box().left, moved->left);

    ASSERT_TRUE(StoreFamRectPlaces(*db, model, selection.codes()).ok());
    auto x = db::Query::scalar(*db, u"SELECT FamRectX || ',' || FamRectY FROM Families WHERE Code = 2"_s);
    EXPECT_EQ(x->toString(), u"%1,%2"_s.arg(moved->left).arg(moved->top));
    selection.clear();
    EXPECT_FALSE(model.famRect(2)->selected);
    EXPECT_TRUE(selection.box().isEmpty());
}

}  // namespace

#include "tree/FamilyArrangement.h"

namespace {

// One couple with two married children, all just added: the children's
// families side by side two grid steps below, centred on the couple's left
// edge, and the block moved to the point asked for.
TEST_F(FamilySelectionTest, ArrangingAddedFamilies)
{
    for (qint64 f = 1; f <= 3; ++f)
        family(f, 0, 0);
    childOf(20, 1);
    childOf(31, 1);
    family(9, StartOrigin, StartOrigin);  // on the chart before: never moved
    TreeModel model;
    ASSERT_TRUE(model.createAllFamRects(*db, style()).ok());
    const TFamRect before9 = *model.famRect(9);
    ASSERT_TRUE(PositionAddedFamRects(*db, model, {1, 2, 3}, {StartOrigin + 1000, StartOrigin + 1010}, 60).ok());
    const TFamRect &f1 = *model.famRect(1), &f2 = *model.famRect(2), &f3 = *model.famRect(3);
    EXPECT_EQ(f2.top - f1.top, 120);
    EXPECT_EQ(f3.top, f2.top);
    EXPECT_EQ(f3.left, f2.right + 10) << "side by side";
    EXPECT_LE(std::abs((f2.left + f3.right) / 2 - f1.left), 1) << "centred on the couple's left edge";
    EXPECT_EQ(std::min(f1.left, f2.left), StartOrigin + 1000);
    EXPECT_EQ(f1.top, StartOrigin + 1000) << "the block's top, snapped to the grid";
    EXPECT_EQ(model.famRect(9)->left, before9.left);
    auto stored = db::Query::scalar(*db, u"SELECT FamRectY FROM Families WHERE Code = 2"_s);
    EXPECT_EQ(stored->toInt(), f2.top) << "stored";
}

}  // namespace

namespace {

// A man linked as a child to two families (born to one, raised by the
// other): his own family sits under the first and moves only with that one
// when the row above is laid out, not once more with the second.
TEST_F(FamilySelectionTest, ArrangingMovesAFamilyReachedTwiceOnlyWithItsPlacer)
{
    for (qint64 f = 1; f <= 3; ++f)
        family(f, 0, 0);
    family(6, 0, 0);
    childOf(10, 6);  // families 1 and 2 below family 6
    childOf(20, 6);
    childOf(30, 1);  // family 3's husband, a child of 1 and then of 2
    childOf(30, 2);
    TreeModel model;
    ASSERT_TRUE(model.createAllFamRects(*db, style()).ok());
    ASSERT_TRUE(PositionAddedFamRects(*db, model, {6, 1, 2, 3}, {StartOrigin, StartOrigin}, 60).ok());
    const TFamRect &f1 = *model.famRect(1), &f2 = *model.famRect(2), &f3 = *model.famRect(3);
    EXPECT_EQ(f3.top, f1.top + 120);
    EXPECT_LE(std::abs((f3.left + f3.right) / 2 - f1.left), 1) << "centred under the family that placed it";
    EXPECT_GT(f2.left, std::max(f1.right, f3.right)) << "the second family right of the first's block";
}

// A line of descent far deeper than the program's stack could follow by
// recursion: every generation one row below the last.
TEST_F(FamilySelectionTest, ArrangingALineOfSixtyThousandGenerations)
{
    constexpr int Generations = 60000;
    sql(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO Families (Code, FamRectX, FamRectY) SELECT i, 0, 0 FROM n"_s.arg(Generations));
    sql(u"INSERT INTO People (Code, Male) SELECT Code * 10, 1 FROM Families UNION ALL "
        "SELECT Code * 10 + 1, 0 FROM Families"_s);
    sql(u"INSERT INTO Links (RecType, PersFam, ChildMarr) SELECT 'P', Code * 10, Code FROM Families UNION ALL "
        "SELECT 'P', Code * 10 + 1, Code FROM Families UNION ALL "
        "SELECT 'F', Code, Code * 10 + 10 FROM Families WHERE Code < %1"_s.arg(Generations));
    TreeModel model;
    ASSERT_TRUE(model.createAllFamRects(*db, style()).ok());
    QList<qint32> all;
    for (qint32 f = 1; f <= Generations; ++f)
        all << f;
    ASSERT_TRUE(PositionAddedFamRects(*db, model, all, {StartOrigin, StartOrigin}, 60).ok());
    EXPECT_EQ(model.famRect(Generations)->top - model.famRect(1)->top, 120 * (Generations - 1));
}

}  // namespace
