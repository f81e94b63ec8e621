#include "TTreeArea.h"

#include "DatabaseFolder.h"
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
    style.metrics = CalcFamRectAttrs(12, 13, 60, false, false);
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
