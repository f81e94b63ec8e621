/*
 * Tests the death-flag update dialog against a fixed today of 1 Jun 2025. It opens with the
 * choices kept in Preferences, OK runs the update over the database and keeps the new choices, and
 * Cancel updates nobody but still keeps choices changed in the dialog.
 */
#include "ScriptedPrompts.h"
#include "settings/Preferences.h"
#include "utilities/ui/TUpdDeathForm.h"
#include "UtilitiesFixtures.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

class UpdDeathForm : public test::ToolsDatabase {};

TEST_F(UpdDeathForm, ShowsTheKeptChoicesRunsOnOkAndKeepsChoicesOnCancel)
{
    addPerson(1, u"nothing known"_s, false);
    addPerson(2, u"born 1990"_s, true, {.birth = u"1 Jan 1990"_s});
    Preferences prefs;
    // Who = 1 is expected to show as OnlyAliveRadio and a false Dead flag as AliveRadio; the
    // marriage years are never set, so the spin box shows 80.
    prefs.setInteger(SettingKey::DeathUpdateWho, 1);
    prefs.setFlag(SettingKey::DeathDead, false);
    prefs.setInteger(SettingKey::DeathAge, 90);
    test::ScriptedPrompts prompts;
    // The day number is handed to each dialog through a lambda, so the run does not depend on the
    // clock.
    const qint32 today = day(u"1 Jun 2025"_s);
    {
        TUpdDeathForm form(*db, prefs, &prompts, nullptr, [today] { return today; });
        EXPECT_EQ(form.windowTitle(), u"Update death flags"_s);
        EXPECT_TRUE(form.findChild<QRadioButton*>(u"OnlyAliveRadio"_s)->isChecked());
        EXPECT_TRUE(form.findChild<QRadioButton*>(u"AliveRadio"_s)->isChecked());
        EXPECT_EQ(form.findChild<QSpinBox*>(u"AgeSpin"_s)->value(), 90);
        EXPECT_EQ(form.findChild<QSpinBox*>(u"MarriageSpin"_s)->value(), 80);
        // With everybody included and death assumed: person 1, with nothing known, is marked dead;
        // person 2, born 1990, is 35 on 1 Jun 2025, under the 90-year limit, so is marked alive;
        // both flags change, hence 2.
        form.findChild<QRadioButton*>(u"EverybodyRadio"_s)->click();
        form.findChild<QRadioButton*>(u"DeadRadio"_s)->click();
        form.show();
        QTest::mouseClick(form.findChild<QPushButton*>(u"OkButton"_s), Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        ASSERT_TRUE(form.lastRun());
        EXPECT_EQ(form.lastRun()->changed, 2);
    }
    // group_concat joins the Dead flags in code order into "10", read as the integer 10.
    EXPECT_EQ(scalar(u"SELECT group_concat(Dead, '') FROM (SELECT Dead FROM People ORDER BY Code)"_s), 10)
        << "1 dead by default, 2 alive (35 years)";
    EXPECT_EQ(deathFlagRules(prefs), (DeathFlagRules{DeathScope::Everybody, AssumedState::Dead, 90, 80}));

    // The second dialog reads the choices the first one stored.
    TUpdDeathForm again(*db, prefs, &prompts, nullptr, [today] { return today; });
    again.findChild<QRadioButton*>(u"OnlyDeadRadio"_s)->click();
    again.findChild<QSpinBox*>(u"MarriageSpin"_s)->setValue(70);
    again.show();
    QTest::mouseClick(again.findChild<QPushButton*>(u"CancelButton"_s), Qt::LeftButton);
    EXPECT_FALSE(again.lastRun()) << "Cancel updates nobody";
    EXPECT_EQ(deathFlagRules(prefs), (DeathFlagRules{DeathScope::OnlyIfDead, AssumedState::Dead, 90, 70}))
        << "but the choices are kept";
    EXPECT_TRUE(prompts.asked.isEmpty());
}

}  // namespace
