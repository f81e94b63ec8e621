#include "shell/ButtonBarLayout.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

TEST(ButtonBarLayout, DesignedLayoutSpacesAndSides)
{
    const QList<PlacedButton> designed = placedButtons(std::nullopt, ButtonBarDock::Top);
    ASSERT_EQ(designed.size(), 19);
    EXPECT_EQ(designed.first(), (PlacedButton{u"AddPersSB"_s, 20}));
    EXPECT_EQ(designed.last(), (PlacedButton{u"CloseBtn"_s, 644}));

    // Gaps become spaces in the window's list, and the list lays out again.
    const QStringList entries = layoutEntries(designed.mid(0, 5));
    EXPECT_EQ(entries.mid(0, 2), (QStringList{u"<space>"_s, u"AddPersSB"_s}));
    EXPECT_EQ(entries.count(u"<space>"_s), 2) << "one before the first button, one before Normal viewing";
    const QList<PlacedButton> again = layOut(entries);
    EXPECT_EQ(again[0].offset, ButtonBarStart + ButtonSpace);
    EXPECT_EQ(again[1].offset, again[0].offset + ButtonStep);

    // Kept for a side bar, the places run down it.
    const QList<ButtonPlacement> side = placementsOf(again, ButtonBarDock::Left);
    EXPECT_EQ(side[0].left, 1);
    EXPECT_EQ(side[0].top, again[0].offset);
    EXPECT_EQ(placedButtons(side, ButtonBarDock::Left), again);
    EXPECT_TRUE(placedButtons(QList<ButtonPlacement>{}, ButtonBarDock::Top).isEmpty()) << "all hidden";
}

}  // namespace
