/*
 * Checks the family summary popup against a small database holding a husband, a possible wife and
 * their son. The host callbacks only record what the summary asks for. Each test calls showFor,
 * through show() or directly, then drives the members list with real mouse events. It reads back
 * the recorded codes, the row texts and the window's visibility. The rows the tests rely on are 0
 * the family, 1 the husband, 2 the marriage, 3 the wife, 4 a separator and 5 the son.
 */
#include "tree/ui/TFamSummary.h"

#include "core/DatabaseFolder.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// A couple (the wife only possibly so) with a son, and a summary whose
// host notes what it was asked to open or hand over.
class TFamSummaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables must exist before the folder is opened, and value() is only taken after this
        // assertion passes.
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        // Links with RecType 'P' put people 1 and 2 into family 1, with Definite 0 for Mary. The
        // 'F' link makes person 3 a child of that family.
        for (const char* sql :
             {"INSERT INTO People (Code, Firstnames, Surname, Male) VALUES (1, 'John', 'Smith', 1), "
              "(2, 'Mary', 'Brown', 0), (3, 'Tom', 'Smith', 1)",
              "INSERT INTO Families (Code) VALUES (1)",
              "INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\", Definite) VALUES ('P', 1, 1, 10, 1), "
              "('P', 2, 1, 10, 0), ('F', 1, 3, 10, 1)"})
            ASSERT_TRUE(db->exec(QString::fromLatin1(sql)).ok());
        // host is moved into the summary below, so every callback captures this and writes into
        // the fixture's lists, which the tests read afterwards.
        FamSummaryHost host;
        host.database = [this] {
            return db.get();
        };
        host.showError = [this](const QString& message) {
            errors << message;
        };
        // Opened forms are recorded as "P<code>" or "F<code>", so one list shows both kinds in
        // call order.
        host.openPerson = [this](qint64 code) {
            opened << u"P%1"_s.arg(code);
        };
        host.openFamily = [this](qint64 code) {
            opened << u"F%1"_s.arg(code);
        };
        host.ageCalcVisible = [this] {
            return ageCalcVisible;
        };
        host.ageCalcClickEvent = [] {
            return false;
        };
        host.ageCalcTake = [this](const QString& text) {
            taken << text;
        };
        summary = std::make_unique<TFamSummary>(std::move(host));
        // The tests reach the list by object name, and this assertion stops every test early if
        // the name is missing.
        list = summary->findChild<QListWidget*>(u"MembersList"_s);
        ASSERT_NE(list, nullptr);
    }
    // Clicks aim at the centre of a row's rectangle, so they land on that row whatever the row
    // height.
    QPoint rowCentre(int row) { return list->visualItemRect(list->item(row)).center(); }
    // As the window system sends it: a click, then the second press as a double-click.
    void doubleClick(int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(row));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(row));
    }
    void show(QPoint at = QPoint(20, 20))
    {
        summary->showFor(1, at);
        // Waiting for exposure makes sure the geometry and item rectangles are valid before any
        // click or grab.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(summary.get()));
    }

    test::TempFolder folder;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<TFamSummary> summary;
    QListWidget* list = nullptr;
    QStringList opened, taken, errors;
    bool ageCalcVisible = false;
};

TEST_F(TFamSummaryTest, ShowsTheFamilyAtThePointerWithLineZeroSelected)
{
    show(QPoint(30, 40));
    EXPECT_TRUE(summary->isVisible());
    EXPECT_EQ(summary->pos(), QPoint(30, 40));
    // The heading, the husband, the marriage, the wife, the separator and the son make six lines
    // for this family.
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->item(0)->text(), u"Family [F1]"_s);
    EXPECT_EQ(list->item(4)->text().left(4), u"----"_s);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->toolTip(), u"Double-click for data form"_s);
    // The popup is sized to fit its rows exactly plus 4 pixels; with 16-pixel rows it would be 6 ×
    // 16 + 4 = 100 high.
    EXPECT_EQ(summary->height(), 6 * list->visualItemRect(list->item(0)).height() + 4);
    // The background is the settings' colour, away from the text.
    const QImage image = list->grab().toImage();
    const QRect line = list->visualItemRect(list->item(2));
    // Row 2 is sampled one pixel in from its right edge, so no glyph of its text is hit.
    EXPECT_EQ(image.pixelColor(line.right() - 1, line.center().y()), summary->look().background);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TFamSummaryTest, KeptOnTheScreenNearItsEdges)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Placed three pixels from the bottom-right corner, the popup would overflow unless it were
    // moved back.
    show(screen.bottomRight() - QPoint(3, 3));
    EXPECT_TRUE(screen.contains(summary->frameGeometry())) << "moved back to end at the screen's edges";
}

TEST_F(TFamSummaryTest, ADoubleClickOpensTheLinesFormAndCloses)
{
    show();
    doubleClick(1);
    EXPECT_EQ(opened, QStringList{u"P1"_s}) << "the husband's data form";
    EXPECT_FALSE(summary->isVisible());

    show();
    // Each double-click closes the popup, so show() is called again before the next one.
    doubleClick(2);
    show();
    doubleClick(5);
    EXPECT_EQ(opened, (QStringList{u"P1"_s, u"F1"_s, u"P3"_s})) << "the marriage line opens the family";

    show();
    // The separator is no member, so nothing opens and the popup stays up.
    doubleClick(4);
    EXPECT_EQ(opened.size(), 3) << "the separator opens nothing";
    EXPECT_TRUE(summary->isVisible());
}

TEST_F(TFamSummaryTest, AClickFeedsTheAgeCalculatorOnlyWhileItIsVisible)
{
    show();
    // With ageCalcVisible still false, the click on the son passes nothing on.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(5));
    EXPECT_TRUE(taken.isEmpty());
    ageCalcVisible = true;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(2));
    EXPECT_EQ(taken, QStringList{u"2"_s}) << "the wife's code; the marriage line gives nothing without a date";
}

TEST_F(TFamSummaryTest, APressInAnotherWindowClosesItAndStillActsThere)
{
    QPushButton elsewhere(u"Click event"_s);
    elsewhere.setCheckable(true);
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    show();
    // The button only toggles if the press reaches it after the popup has closed.
    QTest::mouseClick(&elsewhere, Qt::LeftButton);
    EXPECT_FALSE(summary->isVisible());
    EXPECT_TRUE(elsewhere.isChecked()) << "the press that closes the summary is not swallowed";
}

TEST_F(TFamSummaryTest, AFamilyThatIsGoneShowsUnknown)
{
    // Code 5 has no Families row, so only a heading and the unknown line appear.
    summary->showFor(5, QPoint(20, 20));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), u"*Unknown*"_s);
    // Row 0 is the heading of the missing family.
    doubleClick(0);
    EXPECT_TRUE(opened.isEmpty()) << "no form for a family that is not there";
}

}  // namespace
