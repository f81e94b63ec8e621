#include "tree/ChartStatistics.h"

#include "core/DatabaseFolder.h"
#include "TestSupport.h"

using namespace tw;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

class ChartStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
    }
    void sql(const QString& text) { ASSERT_TRUE(db->exec(text).ok()) << text.toStdString(); }
    // A couple at a place; the man is family * 10, the woman family * 10 + 1.
    void family(qint64 code, qint64 x, qint64 y)
    {
        sql(u"INSERT INTO Families (Code, FamRectX, FamRectY) VALUES (%1, %2, %3)"_s.arg(code).arg(x).arg(y));
        sql(u"INSERT INTO People (Code, Male) VALUES (%1, 1), (%2, 0)"_s.arg(code * 10).arg(code * 10 + 1));
        sql(u"INSERT INTO Links (RecType, PersFam, ChildMarr) VALUES ('P', %1, %3), ('P', %2, %3)"_s.arg(code * 10)
                .arg(code * 10 + 1)
                .arg(code));
    }
    void childOf(qint64 person, qint64 family)
    {
        sql(u"INSERT INTO Links (RecType, PersFam, ChildMarr) VALUES ('F', %1, %2)"_s.arg(family).arg(person));
    }
    ChartStatistics measure()
    {
        FamRectStyle style;
        style.textWidth = [](const QString& t) {
            return int(t.size()) * 6;
        };
        TreeModel model;
        EXPECT_TRUE(model.createAllFamRects(*db, style).ok());
        EXPECT_TRUE(model.createAllBlobLinks(*db).ok());
        return measureChart(model);
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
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
