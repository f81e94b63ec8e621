/*
 * Checks the navigation window that steers a TTreeArea. It covers the layout, the scale edit, the
 * repeating zoom and arrow buttons, and the ball that scrolls by how far it is pushed. The fixture
 * sizes both the widget and the view's clientSize to 400 × 300 and puts the origin at StartOrigin
 * in both axes. A scroll step therefore shows as a plain difference from StartOrigin. Tests find
 * the parts by object name and read the area's view, zoom text and auto-scroll state.
 */
#include "tree/ui/TNavControl.h"

#include "TestSupport.h"
#include "tree/ui/TTreeArea.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// The Control over an empty chart of 400 × 300 pixels in the middle of the plane.
class TNavControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The view's clientSize is set separately from the widget size, because the view keeps its
        // own figures.
        area.resize(400, 300);
        area.view().clientSize = QSize(400, 300);
        area.setOrigin(StartOrigin, StartOrigin);
        control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    }
    // EXPECT is used rather than ASSERT because gtest's ASSERT needs a void function. A missing
    // child still fails the test and comes back as null.
    template <typename T = QToolButton> T* child(const char* name)
    {
        T* widget = control.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The scale is applied by pressing Return in the edit, as a user would.
    void applyScale(const QString& text)
    {
        QLineEdit* edit = child<QLineEdit>("ZoomEdit");
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The ball's mouse, sent straight to it as the window system would.
    void ballMouse(QEvent::Type type, QPoint at)
    {
        QWidget* ball = child<QWidget>("Image1");
        // On a release the held buttons are NoButton while the changed button stays LeftButton, as
        // Qt reports a real release.
        QMouseEvent event(type, at, ball->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ball, &event);
    }

    TTreeArea area;
    TNavControl control{&area};
};

TEST_F(TNavControlTest, TheWindowAndItsParts)
{
    EXPECT_EQ(control.windowTitle(), u"Tree Area Control"_s);
    EXPECT_EQ(control.size(), QSize(121, 154));
    EXPECT_EQ(child<QWidget>("Image1")->geometry(), QRect(15, 16, 91, 91));
    const std::pair<const char*, const char*> hints[] = {
        {"UpBtn", "Scroll up"}, {"LeftBtn", "Scroll left"}, {"RightBtn", "Scroll right"},  {"DownBtn", "Scroll down"},
        {"OutBtn", "Zoom out"}, {"InBtn", "Zoom in"},       {"OneToOneBtn", "Normal view"}};
    for (const auto& [name, hint] : hints)
        EXPECT_EQ(child(name)->toolTip(), QString::fromLatin1(hint)) << name;
    QLineEdit* scale = child<QLineEdit>("ZoomEdit");
    EXPECT_EQ(scale->toolTip(), u"Scale"_s);
    EXPECT_EQ(scale->maxLength(), 5);
    EXPECT_EQ(scale->text(), u"100"_s);
    EXPECT_FALSE(child("InBtn")->isEnabled()) << "at 100 % there is no zooming in";
    EXPECT_FALSE(child("OneToOneBtn")->isEnabled());
    EXPECT_TRUE(child("OutBtn")->isEnabled());
}

TEST_F(TNavControlTest, TheScaleEditAppliesAPercentageAndPutsBackAWrongOne)
{
    applyScale(u"50"_s);
    // The view stores the inverse of the percentage: 50 % gives a zoomFactor of 100 / 50 = 2.
    EXPECT_FLOAT_EQ(area.view().zoomFactor, 2.0f);
    EXPECT_TRUE(child("InBtn")->isEnabled());
    EXPECT_TRUE(child("OneToOneBtn")->isEnabled());
    // A value too large, text that is not a number and zero are each refused. The edit goes back
    // to the last accepted 50 and the zoom stays as it was.
    for (const QString& wrong : {u"250"_s, u"abc"_s, u"0"_s}) {
        applyScale(wrong);
        EXPECT_EQ(child<QLineEdit>("ZoomEdit")->text(), u"50"_s) << wrong.toStdString();
        EXPECT_FLOAT_EQ(area.view().zoomFactor, 2.0f);
    }
    // Zooming elsewhere (the wheel, the menu) shows in the edit.
    area.zoom(ZoomDirection::Out);
    // One step out from 50 lands on 30, and the edit shows it without anything typed.
    EXPECT_EQ(child<QLineEdit>("ZoomEdit")->text(), u"30"_s);
    child("OneToOneBtn")->click();
    EXPECT_EQ(area.zoomText(), u"100"_s);
    EXPECT_EQ(child<QLineEdit>("ZoomEdit")->text(), u"100"_s);
}

TEST_F(TNavControlTest, HoldingZoomInStepsEvery200msAndStopsAt100)
{
    applyScale(u"50"_s);
    QToolButton* in = child("InBtn");
    // mousePress without a release keeps the button held, so the repeat timer runs.
    QTest::mousePress(in, Qt::LeftButton);
    EXPECT_EQ(area.zoomText(), u"70"_s) << "one step at once";
    QTimer* repeat = child<QTimer>("ZoomTimer");
    EXPECT_TRUE(repeat->isActive());
    EXPECT_EQ(repeat->interval(), 200);
    // About five 200 ms ticks fit in the wait, enough to climb from 70 to the 100 % limit.
    QTest::qWait(1000);
    EXPECT_EQ(area.zoomText(), u"100"_s);
    EXPECT_FALSE(in->isEnabled());
    EXPECT_FALSE(repeat->isActive()) << "the held button stops by itself";
    QTest::mouseRelease(in, Qt::LeftButton);
    EXPECT_EQ(area.zoomText(), u"100"_s);
}

TEST_F(TNavControlTest, AnArrowScrollsAtOnceThenWhileHeldAndStopsAtTheEdge)
{
    QToolButton* right = child("RightBtn");
    // One step right moves 10 pixels at this 100 % zoom.
    QTest::mousePress(right, Qt::LeftButton);
    EXPECT_EQ(area.view().originX, StartOrigin + 10) << "one step at once";
    EXPECT_TRUE(area.isAutoScrolling());
    QTest::mouseRelease(right, Qt::LeftButton);
    EXPECT_FALSE(area.isAutoScrolling());

    // originY 0 puts the view at the top edge of the plane, so an up step has nowhere to go.
    area.setOrigin(StartOrigin, 0);
    QToolButton* up = child("UpBtn");
    QTest::mousePress(up, Qt::LeftButton);
    EXPECT_EQ(area.view().originY, 0);
    EXPECT_FALSE(area.isAutoScrolling()) << "at the plane's edge the scrolling stops, held or not";
    QTest::mouseRelease(up, Qt::LeftButton);
}

TEST_F(TNavControlTest, TheBallScrollsAsFarAsItIsPushed)
{
    QWidget* ball = child<QWidget>("Image1");
    const QImage still = ball->grab().toImage();
    // The ball is round inside its 91 × 91 square, so (2, 2) in the corner lies outside it.
    ballMouse(QEvent::MouseButtonPress, QPoint(2, 2));
    EXPECT_FALSE(area.isAutoScrolling()) << "a press in the square's corner is no press on the ball";

    // (70, 45) lies on the ball, right of its middle; it starts the timer but scrolls nothing yet.
    ballMouse(QEvent::MouseButtonPress, QPoint(70, 45));
    EXPECT_TRUE(area.isAutoScrolling());
    EXPECT_EQ(area.view().originX, StartOrigin) << "the first step comes with the timer";
    EXPECT_NE(ball->grab().toImage(), still) << "the cursor figure shows where the ball is pushed";
    // Pulled far beyond the rim: full speed to the right, 2r pixels a tick.
    ballMouse(QEvent::MouseMove, QPoint(400, 45));
    const qint64 before = area.view().originX;
    QTest::qWait(150);
    // Each tick adds 90 pixels, so after 150 ms the distance is a whole number of ticks and at
    // least one.
    EXPECT_GE(area.view().originX - before, 90);
    EXPECT_EQ((area.view().originX - before) % 90, 0);
    // The pointer keeps y = 45, the middle row of the square, so no vertical speed is added.
    EXPECT_EQ(area.view().originY, StartOrigin);
    ballMouse(QEvent::MouseButtonRelease, QPoint(400, 45));
    EXPECT_FALSE(area.isAutoScrolling());
    EXPECT_EQ(ball->grab().toImage(), still) << "the figure goes with the release";
}

}  // namespace
