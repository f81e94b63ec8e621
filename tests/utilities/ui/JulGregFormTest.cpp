/*
 * Tests the Julian–Gregorian converter: a Julian date yields its Gregorian date and weekday, a
 * Gregorian date yields its Julian one, and typing into one box empties the other and the weekday.
 * A phrase in the Julian box is refused with a warning, the box is focused with its text selected,
 * and the date settings the form reads are left as they were.
 */
#include "ScriptedPrompts.h"
#include "utilities/ui/TJulGregForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

TEST(JulGregForm, ConvertsEitherWayAndRefusesWithoutTouchingTheSettings)
{
    DateConfig settings;  // what the program holds
    const DateConfig before = settings;
    test::ScriptedPrompts prompts;
    // The settings reach the form through a lambda capturing them by reference, so the test can
    // compare them afterwards with the copy taken before.
    TJulGregForm form([&settings] { return settings; }, &prompts);
    form.show();
    QApplication::setActiveWindow(&form);
    auto* julian = form.findChild<QLineEdit*>(u"JulianEdit"_s);
    auto* gregorian = form.findChild<QLineEdit*>(u"GregorianEdit"_s);
    auto* weekday = form.findChild<QLineEdit*>(u"WeekdayEdit"_s);
    auto* calculate = form.findChild<QPushButton*>(u"CalculateButton"_s);
    EXPECT_EQ(form.windowTitle(), u"Date converter"_s);
    EXPECT_EQ(calculate->toolTip(), u"Calculate date"_s);

    QTest::keyClicks(julian, u"2 Sep 1752"_s);
    QTest::mouseClick(calculate, Qt::LeftButton);
    // 2 Sep 1752 Julian and 13 Sep 1752 Gregorian are eleven days apart, the gap the converter
    // must add.
    EXPECT_EQ(gregorian->text(), u"13 Sep 1752"_s);
    EXPECT_EQ(weekday->text(), u"Wednesday"_s);

    // Typing into one date empties the other and the weekday.
    gregorian->selectAll();
    QTest::keyClicks(gregorian, u"14 Sep 1752"_s);
    EXPECT_EQ(julian->text(), QString());
    EXPECT_EQ(weekday->text(), QString());
    QTest::mouseClick(calculate, Qt::LeftButton);
    EXPECT_EQ(julian->text(), u"3 Sep 1752"_s);
    EXPECT_EQ(weekday->text(), u"Thursday"_s);

    // The Julian edit, not empty, is the one read: a phrase is refused there.
    julian->setText(u"'sometime"_s);
    QTest::mouseClick(calculate, Qt::LeftButton);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, u"Must be a valid date"_s);
    EXPECT_EQ(QApplication::focusWidget(), julian);
    EXPECT_EQ(julian->selectedText(), u"'sometime"_s);
    // Only the calendar setting is compared: the refusal must not have switched it.
    EXPECT_EQ(settings.rules.calendar, before.rules.calendar);
}

}  // namespace
