#include "tree/ChartStatistics.h"

#include "CoupleDatabase.h"

using namespace tw;

namespace {

class ChartStatisticsTest : public tw::test::CoupleDatabase {
protected:
    ChartStatistics measure()
    {
        TreeModel model;
        EXPECT_TRUE(model.createAllFamRects(*db, style()).ok());
        EXPECT_TRUE(model.createAllBlobLinks(*db).ok());
        return measureChart(model);
    }
};

TEST_F(ChartStatisticsTest, NothingToCountOnAnEmptyChart)
{
    const ChartStatistics s = measure();
    EXPECT_EQ(s.families, 0);
    EXPECT_EQ(s.width, 0);
}

// Two couples whose children married across: the two lines cross. Their
// sons' families share their parents' row in the second case (an upward
// line), and a family laid over another overlaps it.
TEST_F(ChartStatisticsTest, CrossingsUpwardLinesAndOverlaps)
{
    family(1, 0, 0);
    family(2, 1000, 0);
    family(3, 1000, 500);  // the son of 1 marries here, right below 2
    family(4, 0, 500);     // the son of 2 marries here, below 1
    childOf(30, 1);
    childOf(40, 2);
    ChartStatistics s = measure();
    EXPECT_EQ(s.families, 4);
    EXPECT_EQ(s.lines, 2);
    EXPECT_EQ(s.crossings, 1);
    EXPECT_EQ(s.upwardLines, 0);
    EXPECT_EQ(s.overlaps, 0);

    family(5, 2000, 0);  // a daughter of 2 married on her parents' row
    childOf(51, 2);
    family(6, 10, 10);  // laid over family 1
    s = measure();
    EXPECT_EQ(s.upwardLines, 1);
    EXPECT_EQ(s.overlaps, 1);
    EXPECT_EQ(s.crossings, 1) << "lines that only share an end do not cross";
}

}  // namespace
