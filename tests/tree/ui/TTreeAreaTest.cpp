#include "tree/ui/TTreeArea.h"

#include "core/DatabaseFolder.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

using namespace tw;
using tw::test::TempFolder;

namespace {

// A family with a husband, a wife and a son who married: painted into an
// image, the rectangle, an icon and the son's line show where they must.
TEST(TTreeArea, PaintsRectanglesIconsAndLines)
{
    TempFolder folder;
    ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
    auto db = openDatabaseFolder(folder.path());
    for (const char* sql :
         {"INSERT INTO People (Code, Surname, Male) VALUES (1, 'Smith', 1), (2, 'Jones', 0), (3, 'Smith', 1)",
          "INSERT INTO Families (Code, FamRectX, FamRectY, FamRectName) VALUES "
          "(1, 1070000100, 1070000100, '##Smith==##Jones!!'), (2, 1070000100, 1070000300, '##Smith==##!!')",
          "INSERT INTO Links (RecType, PersFam, ChildMarr, Definite) VALUES ('P', 1, 1, 1), ('P', 2, 1, 1), "
          "('F', 1, 3, 1), ('P', 3, 2, 1)"})
        ASSERT_TRUE((*db)->exec(QString::fromLatin1(sql)).ok());
    FamRectStyle style;
    style.metrics = CalcFamRectAttrs(12, 13, 60, FamRectNames::Surnames, FamRectYear::Hidden);
    style.textWidth = [](const QString& text) {
        return int(text.size()) * 6;
    };
    TreeModel model;
    ASSERT_TRUE(model.createAllFamRects(**db, style).ok());
    ASSERT_TRUE(model.createAllBlobLinks(**db).ok());

    TTreeArea area;
    TreeAreaColours colours;
    area.setColours(colours);
    area.setModel(&model, style);
    area.resize(400, 400);
    area.view().clientSize = QSize(400, 400);
    area.setOrigin(StartOrigin, StartOrigin);
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    area.render(painter, image.rect());
    painter.end();

    const TFamRect* parents = model.famRect(1);
    const TBlobLinkRec& line = model.blobLinks().front();
    EXPECT_EQ(image.pixelColor(10, 10), colours.background);
    // Inside the rectangle, away from its text and icons.
    EXPECT_EQ(image.pixelColor(int(parents->right - StartOrigin) - 4, int(parents->top - StartOrigin) + 24),
              colours.famRect);
    // The husband's icon: its head one pixel below the top edge.
    EXPECT_EQ(
        image.pixelColor(int(parents->left + parents->husbandX - StartOrigin) + 3, int(parents->top - StartOrigin) + 2),
        colours.male);
    // Half-way along the son's line, between the two rectangles.
    EXPECT_EQ(image.pixelColor(int(line.midX - StartOrigin), int(line.midY - StartOrigin)), colours.male);

    // The window shows the same picture through its off-screen buffer, also
    // when only a copy is needed.
    EXPECT_EQ(area.grab().toImage().convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(area.grab().toImage().convertToFormat(QImage::Format_RGB32), image);
}

}  // namespace

#include <QSignalSpy>
#include <QTest>

namespace {

// Three families side by side; the mouse selects, drags and bands them.
class TreeAreaMouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        for (int f = 1; f <= 3; ++f)
            ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Families (Code, FamRectX, FamRectY) VALUES (%1, %2, %3)")
                                     .arg(f)
                                     .arg(StartOrigin + 20 + 100 * (f - 1))
                                     .arg(StartOrigin + 20))
                            .ok());
        style.metrics = CalcFamRectAttrs(12, 13, 60, FamRectNames::Surnames, FamRectYear::Hidden);
        style.textWidth = [](const QString& text) {
            return int(text.size()) * 6;
        };
        ASSERT_TRUE(model.createAllFamRects(*db, style).ok());
        area.setModel(&model, style);
        area.resize(400, 300);
        area.view().clientSize = QSize(400, 300);
        area.setOrigin(StartOrigin, StartOrigin);
    }
    // A pixel inside family f's rectangle (100 % zoom, origin at StartOrigin).
    QPoint inside(int f) const { return QPoint(20 + 100 * (f - 1) + 10, 30); }
    QList<qint32> selected() { return area.selection()->codes(); }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
    FamRectStyle style;
    TreeModel model;
    TTreeArea area;
};

TEST_F(TreeAreaMouseTest, ClicksShiftClicksDragsAndTheRubberBand)
{
    QTest::mouseClick(&area, Qt::LeftButton, {}, inside(1));
    EXPECT_EQ(selected(), QList<qint32>{1});
    QTest::mouseClick(&area, Qt::LeftButton, Qt::ShiftModifier, inside(2));
    EXPECT_EQ(selected(), (QList<qint32>{1, 2}));
    QTest::mouseClick(&area, Qt::LeftButton, Qt::ShiftModifier, inside(1));
    EXPECT_EQ(selected(), QList<qint32>{2}) << "Shift+click on a selected rectangle takes it out";
    QTest::mouseClick(&area, Qt::LeftButton, Qt::ShiftModifier, inside(3));
    QTest::mouseClick(&area, Qt::LeftButton, {}, inside(3));
    EXPECT_EQ(selected(), QList<qint32>{3}) << "a click without moving on one of several keeps only it";

    // Dragging two selected rectangles down 50 and right 30 with a 60 grid.
    QTest::mouseClick(&area, Qt::LeftButton, Qt::ShiftModifier, inside(2));
    area.setSnapGrid(60);
    QSignalSpy moved(&area, &TTreeArea::familiesMoved);
    const qint32 left2 = model.famRect(2)->left, left3 = model.famRect(3)->left;
    QTest::mousePress(&area, Qt::LeftButton, {}, inside(2));
    QTest::mouseMove(&area, inside(2) + QPoint(10, 20));
    QTest::mouseMove(&area, inside(2) + QPoint(30, 50));
    QTest::mouseRelease(&area, Qt::LeftButton, {}, inside(2) + QPoint(30, 50));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(model.famRect(2)->left, left2 + 30);
    EXPECT_EQ(model.famRect(3)->left - model.famRect(2)->left, left3 - left2) << "relative places kept";
    EXPECT_EQ(model.famRect(2)->top % 60, 0) << "tops snapped";
    EXPECT_EQ(model.famRect(1)->left, StartOrigin + 20) << "unselected stays";

    // A band drawn from right to left selects what it touches.
    area.clearSelection();
    QTest::mousePress(&area, Qt::LeftButton, {}, QPoint(390, 290));
    QTest::mouseMove(&area, QPoint(200, 100));
    QTest::mouseMove(&area, QPoint(5, 5));
    QTest::mouseRelease(&area, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(selected().size(), 3);
}

}  // namespace
