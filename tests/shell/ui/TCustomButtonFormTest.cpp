/*
 * Tests the button-bar customising form as its items move between the available list and the bar
 * list, the layout it stores in the preferences, and the numbering of Window menu entries. Both
 * helpers work on the button name held in each item's Qt::UserRole data, not on the text the list
 * shows.
 */
#include "shell/ui/TCustomButtonForm.h"

#include "shell/ButtonBarLayout.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

QStringList names(QListWidget* list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->data(Qt::UserRole).toString();
    return result;
}

void select(QListWidget* list, const QString& name)
{
    list->clearSelection();
    // Clearing first makes sure moveSelected moves just this one item; only the first match is
    // selected, which matters for the repeated <space> entries.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == name) {
            list->item(i)->setSelected(true);
            return;
        }
}

// Spaces are an endless supply on one side and simply vanish from the
// bar; buttons change lists; the result lands in the preferences.
TEST(CustomButtonForm, DragRulesAndTheStoredLayout)
{
    Preferences prefs;
    TCustomButtonForm form(prefs, {});
    ButtonEntryList* available = form.availableList();
    ButtonEntryList* bar = form.barList();
    EXPECT_EQ(names(available).first(), u"<space>"_s);
    EXPECT_FALSE(names(available).contains(u"AddPersSB"_s));

    select(available, u"<space>"_s);
    // Moving the available space to row 0 of the bar adds a second leading space, while the
    // available list keeps its single endless space.
    form.moveSelected(available, bar, 0);
    EXPECT_EQ(names(available).first(), u"<space>"_s) << "the space stays available";
    EXPECT_EQ(names(bar).mid(0, 2), (QStringList{u"<space>"_s, u"<space>"_s}));

    const int spacesBefore = int(names(bar).count(u"<space>"_s));
    select(bar, u"<space>"_s);
    // A space dropped back on the available list is removed from the bar without a second copy
    // appearing there.
    form.moveSelected(bar, available, 1);
    EXPECT_EQ(names(bar).count(u"<space>"_s), spacesBefore - 1);
    EXPECT_EQ(names(available).count(u"<space>"_s), 1) << "a space off the bar just goes";

    select(bar, u"AddPersSB"_s);
    // The target is row 1 because row 0 of the available list is always the space.
    form.moveSelected(bar, available, 1);
    EXPECT_EQ(names(available).value(1), u"AddPersSB"_s);
    select(available, u"NewSB"_s);
    form.moveSelected(available, bar, bar->count());
    EXPECT_EQ(names(bar).last(), u"NewSB"_s);
    select(bar, u"NewSB"_s);
    // Source and target are the same list here, so the move only reorders the bar.
    form.moveSelected(bar, bar, 0);
    EXPECT_EQ(names(bar).first(), u"NewSB"_s) << "moved inside the bar";

    form.store();
    // store() writes explicit placements, so the preferences no longer hold std::nullopt for the
    // designed layout.
    ASSERT_TRUE(prefs.buttonPlacements().has_value());
    const QList<PlacedButton> placed = placedButtons(prefs.buttonPlacements(), prefs.buttonBarDock());
    EXPECT_EQ(placed.first().name, u"NewSB"_s);
    // NewSB now leads the bar with no space in front of it, so it sits at ButtonBarStart, and
    // AddPersSB, which was taken off the bar, gets no placement at all.
    EXPECT_EQ(placed.first().offset, ButtonBarStart);
    for (const PlacedButton& b : placed)
        EXPECT_NE(b.name, u"AddPersSB"_s);
}

}  // namespace

#include "shell/ui/TMainForm.h"

namespace {

TEST(WindowMenu, EntriesNumberedWhileOneDigit)
{
    QStringList captions;
    for (int i = 0; i < 12; ++i)
        captions << u"[P%1] Someone"_s.arg(i);
    // Only the first ten captions get a one-digit &0 to &9 accelerator; from the eleventh on the
    // caption is used as it stands.
    const QStringList entries = windowMenuEntries(captions);
    EXPECT_EQ(entries.first(), u"&0 [P0] Someone"_s);
    EXPECT_EQ(entries[9], u"&9 [P9] Someone"_s);
    EXPECT_EQ(entries[10], u"[P10] Someone"_s) << "the eleventh and later carry no number";
}

}  // namespace
