/*
 * Checks how families are placed on the chart. ArrangeFamilies must put newly added families
 * beside the old ones, or at the asked point when that space is free. It must snap tops to the
 * grid and write the places back to the table, and must leave everything as it was when stopped.
 * makeRoomForWiderRects must spread a row apart once its rectangles grow.
 */
#include "tree/ChartArrangement.h"

#include "core/db/Query.h"
#include "CoupleDatabase.h"
#include "StopAtOnce.h"
#include "tree/ChartStatistics.h"
#include "tree/RowSpacing.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

class ChartArrangement : public test::CoupleDatabase {
protected:
    // Builds the rectangles and then the blob links between them from the fixture's database; a
    // failing step marks the test failed but the model is still returned.
    TreeModel chart(const FamRectStyle& s = style())
    {
        TreeModel model;
        EXPECT_TRUE(model.createAllFamRects(*db, s).ok());
        EXPECT_TRUE(model.createAllBlobLinks(*db).ok());
        return model;
    }
    // Old families F1 and F2 side by side; new ones F3 with its son's
    // family F4 below and a daughter's family F5.
    void oldAndNew()
    {
        family(1, 1000, 1000);
        family(2, 1200, 1000);
        for (qint64 f : {3, 4, 5})
            family(f, 0, 0);
        sql(QStringLiteral("INSERT INTO People (Code, Male) VALUES (300, 1), (301, 0)"));
        // Person 40 is F4's husband and 51 is F5's wife under the fixture's code scheme, so these
        // links hang F4 and F5 under F3.
        childOf(40, 3);
        childOf(51, 3);
    }
    // Uses open intervals on both axes, so rectangles that only touch at an edge do not count as
    // covering.
    static bool covers(const TFamRect& a, const TFamRect& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    std::pair<qint64, qint64> stored(qint64 family)
    {
        db::Query q(*db, QStringLiteral("SELECT FamRectX, FamRectY FROM Families WHERE Code = ?"));
        q.addBind(family);
        EXPECT_TRUE(q.next());
        return {q.integer(0), q.integer(1)};
    }
};

TEST_F(ChartArrangement, ANewBlockGoesBesideOldFamiliesInsteadOfOverThem)
{
    oldAndNew();
    // The asked point 1000,1000 lies on F1 itself, so both styles must move the new block off the
    // old families instead of taking that point.
    for (ArrangeStyle style : {ArrangeStyle::ByGeneration, ArrangeStyle::Classic}) {
        TreeModel model = chart();
        Result<LongRect> placed = ArrangeFamilies(*db, model, {3, 4, 5}, style, {1000, 1000}, 60);
        ASSERT_TRUE(placed.ok()) << placed.message().toStdString();
        for (qint32 old : {1, 2})
            for (qint32 added : {3, 4, 5})
                EXPECT_FALSE(covers(*model.famRect(old), *model.famRect(added))) << old << " " << added;
        EXPECT_GT(placed->left, model.famRect(2)->right);
        EXPECT_EQ(placed->top % 60, 0);
        for (qint32 added : {3, 4, 5})
            EXPECT_EQ(stored(added), std::pair(qint64(model.famRect(added)->left), qint64(model.famRect(added)->top)));
    }
}

TEST_F(ChartArrangement, ByGenerationAFreeAreaIsTakenAsAskedAndChildrenGoBelow)
{
    oldAndNew();
    TreeModel model = chart();
    // With grid 0 the test expects the block's corner exactly at the asked 5000,7000, F3 on that
    // top, and F4 and F5 together on a row below it.
    Result<LongRect> placed = ArrangeFamilies(*db, model, {3, 4, 5}, ArrangeStyle::ByGeneration, {5000, 7000}, 0);
    ASSERT_TRUE(placed.ok());
    EXPECT_EQ(placed->left, 5000);
    EXPECT_EQ(placed->top, 7000);
    EXPECT_EQ(model.famRect(3)->top, 7000);
    EXPECT_GT(model.famRect(4)->top, model.famRect(3)->bottom);
    EXPECT_EQ(model.famRect(4)->top, model.famRect(5)->top);
    const ChartStatistics stats = measureChart(model);
    EXPECT_EQ(stats.overlaps, 0);
    EXPECT_EQ(stats.upwardLines, 0);
    EXPECT_EQ(stats.crossings, 0);
}

TEST_F(ChartArrangement, AnAbortLeavesTheChartAsItWas)
{
    oldAndNew();
    TreeModel model = chart();
    // Given this stop object, the run must end as Aborted, with F3 to F5 still at 0,0 both in the
    // model and in the table.
    test::StopAtOnce stop;
    Result<LongRect> placed =
        ArrangeFamilies(*db, model, {3, 4, 5}, ArrangeStyle::ByGeneration, {5000, 7000}, 0, &stop);
    ASSERT_FALSE(placed.ok());
    EXPECT_EQ(placed.error().code, ErrorCode::Aborted);
    for (qint32 f : {3, 4, 5}) {
        EXPECT_EQ(model.famRect(f)->left, 0);
        EXPECT_EQ(stored(f), std::pair(qint64(0), qint64(0)));
    }
}

TEST_F(ChartArrangement, WiderRectanglesPushTheirRowApartInOrder)
{
    // A row of three families 10 apart and one in the row below, and a
    // family placed by hand far right that the row must not jump over.
    family(1, 0, 0);
    family(2, 70, 0);
    family(3, 140, 0);
    family(4, 70, 200);
    family(5, 1000, 20);
    // Widening every rectangle to 150 makes the row at 0, 70, 140 overlap. Keeping 10 between them
    // gives 0, 160 and 320 (150 + 10 per step). F4, alone on its row, stays at 70, and F5 stays at
    // 1000.
    FamRectStyle wide = style();
    wide.metrics.famRectMinWidth = 150;
    TreeModel model = chart(wide);
    const QList<qint32> moved = makeRoomForWiderRects(model);
    EXPECT_EQ(QSet<qint32>(moved.begin(), moved.end()), (QSet<qint32>{2, 3}));
    EXPECT_EQ(model.famRect(1)->left, 0);
    EXPECT_EQ(model.famRect(2)->left, 160);
    EXPECT_EQ(model.famRect(3)->left, 320);
    EXPECT_EQ(model.famRect(4)->left, 70);
    EXPECT_EQ(model.famRect(5)->left, 1000);
    EXPECT_EQ(measureChart(model).overlaps, 0);
    // A second call finds nothing left to move.
    EXPECT_TRUE(makeRoomForWiderRects(model).isEmpty());
}

}  // namespace
}  // namespace tw
