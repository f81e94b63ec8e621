#include "tree/NavigatorRules.h"

#include "TestSupport.h"
#include "tree/TreeZoom.h"

using namespace tw;

namespace {

constexpr int kRadius = ballRadius(91);

TEST(NavigatorRules, TheBallIsTheCircleInItsSquare)
{
    EXPECT_EQ(kRadius, 45);
    EXPECT_EQ(ballPressOffset(QPoint(45, 45), kRadius), QPoint(0, 0));
    EXPECT_EQ(ballPressOffset(QPoint(90, 45), kRadius), QPoint(45, 0)) << "the rim is on the ball";
    EXPECT_EQ(ballPressOffset(QPoint(45, 0), kRadius), QPoint(0, -45));
    EXPECT_EQ(ballPressOffset(QPoint(60, 20), kRadius), QPoint(15, -25));
    // The square's corners are outside the circle: a press there is ignored.
    for (const QPoint corner : {QPoint(0, 0), QPoint(2, 2), QPoint(90, 0), QPoint(0, 90), QPoint(88, 88)})
        EXPECT_EQ(ballPressOffset(corner, kRadius), std::nullopt) << corner.x() << "," << corner.y();
}

TEST(NavigatorRules, ADragBeyondTheRimStaysOnItInThePointersDirection)
{
    const struct {
        QPoint drag, kept;
    } cases[] = {
        {{10, -20}, {10, -20}},      // inside: as it is
        {{45, 0}, {45, 0}},          // on the rim
        {{100, 0}, {45, 0}},         // straight out to each side
        {{-100, 0}, {-45, 0}},       //
        {{0, 100}, {0, 45}},         //
        {{0, -100}, {0, -45}},       //
        {{100, 100}, {32, 32}},      // the diagonals, in all four quarters
        {{-100, -100}, {-32, -32}},  //
        {{100, -100}, {32, -32}},    //
        {{-100, 100}, {-32, 32}},    //
        {{30, 40}, {27, 36}},        // just outside
        {{10, -100}, {4, -45}},      // nearly straight up
    };
    for (const auto& c : cases)
        EXPECT_EQ(ballDragOffset(c.drag, kRadius), c.kept) << c.drag.x() << "," << c.drag.y();
}

TEST(NavigatorRules, TheScrollStepFollowsTheBallAndTheZoom)
{
    const struct {
        ScrollDirection direction;
        QPoint ball;
        float zoomFactor;
        ScrollStep step;
    } cases[] = {
        {ScrollDirection::Ball, {45, 0}, 1.0f, {90, 0}},       // full speed: twice the radius a tick
        {ScrollDirection::Ball, {45, 0}, 2.0f, {180, 0}},      // at 50 % the same pixels cover more plane
        {ScrollDirection::Ball, {-3, 7}, 1.0f, {-6, 14}},      // slow near the centre
        {ScrollDirection::Ball, {1, -1}, 1.25f, {3, -3}},      // 2.5 rounds away from zero
        {ScrollDirection::Ball, {0, 0}, 1.0f, {0, 0}},         // at the centre the view stands
        {ScrollDirection::Up, {45, 45}, 1.0f, {0, -10}},       // the ball plays no part
        {ScrollDirection::Left, {}, 2.0f, {-20, 0}},           // the step scaled by the zoom
        {ScrollDirection::Right, {}, 1.25f, {13, 0}},          // and rounded as the chart rounds
        {ScrollDirection::Down, {}, 100000.0f, {0, 1000000}},  // at 0.001 %
    };
    for (const auto& c : cases)
        EXPECT_EQ(autoScrollStep(c.direction, c.ball, kScrollStepPixels, c.zoomFactor), c.step)
            << int(c.direction) << " " << c.ball.x() << "," << c.ball.y() << " " << c.zoomFactor;
}

TEST(NavigatorRules, TheWindowMayStandPartlyOffTheWorkAreaButNotBeyondFivePixels)
{
    const QRect area(100, 50, 800, 600);  // right edge 900, bottom edge 650
    const QSize window(130, 180);
    const struct {
        QPoint stored, kept;
    } cases[] = {
        {{300, 200}, {300, 200}},    // on the area
        {{-25, 200}, {-25, 200}},    // 5 pixels still on it
        {{-26, 200}, {100, 200}},    // further left: back to the area's left edge
        {{895, 200}, {895, 200}},    // 5 pixels on it at the right
        {{896, 200}, {770, 200}},    // beyond: ending at its right edge
        {{300, -125}, {300, -125}},  // the same above
        {{300, -126}, {300, 50}},    // back to the top edge
        {{300, 645}, {300, 645}},    // and below
        {{300, 646}, {300, 470}},    // back to end at the bottom edge
        {{5000, -5000}, {770, 50}},  // far off: in the corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(navigatorKeptOnWorkArea(c.stored, window, area), c.kept) << c.stored.x() << "," << c.stored.y();
}

TEST(NavigatorRules, ZoomButtonsByTheZoom)
{
    EXPECT_EQ(zoomCommandStates(1.0f), (ZoomCommands{false, true, false})) << "at 100 % only zooming out";
    EXPECT_EQ(zoomCommandStates(2.0f), (ZoomCommands{true, true, true}));
    EXPECT_EQ(zoomCommandStates(99998.0f), (ZoomCommands{true, true, true}));
    EXPECT_EQ(zoomCommandStates(100000.0f), (ZoomCommands{true, false, true})) << "0.001 % is the end";
}

}  // namespace
