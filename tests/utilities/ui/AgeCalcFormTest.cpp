/*
 * Tests the age calculator window against a database holding one person, code 5, marked dead, who
 * died 1 Jan 1940 and has a search date of 1 Jan 1900, which the form is expected to show in the
 * birth box. The host gives the form the database, default date settings, scripted prompts, a
 * chooser that always answers 5 and a fixed today of 1 Jan 1950, so every age comes out the same
 * on each run. The first test walks person choice, clicked events and the two toggles; the second
 * covers the warning path and a refresh with no person chosen.
 */
#include "ScriptedPrompts.h"
#include "utilities/ui/TAgeCalcForm.h"
#include "UtilitiesFixtures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

class AgeCalcForm : public test::ToolsDatabase {
protected:
    void SetUp() override
    {
        ToolsDatabase::SetUp();
        addPerson(5, u"[P5] Anne Roe"_s, true, {.death = u"1 Jan 1940"_s});
        db::Cursor people(*db, table::People);
        ASSERT_TRUE(people.open().ok());
        ASSERT_TRUE(people.findKey({5}));
        ASSERT_TRUE(people.edit().ok());
        // The search date is written through a separate edit because addPerson stores only birth,
        // christening, death and burial dates.
        ASSERT_TRUE(StoreDateField(u"1 Jan 1900", PeopleField::SearchDate, people, DateConfig()).ok());
        ASSERT_TRUE(people.post().ok());

        AgeCalcHost host;
        // The callbacks are read when the form needs them; form is declared after prompts and the
        // base's database, so it is destroyed before what these callbacks point to.
        host.database = [this] {
            return db.get();
        };
        host.dates = [] {
            return DateConfig();
        };
        host.prompts = &prompts;
        host.choosePerson = [] {
            return std::optional<qint64>(5);
        };
        host.today = [] {
            // A fixed today makes the results exact: 1950 less the 1940 death gives "Died 10yrs
            // before", and 1950 less the 1900 birth gives 50yrs.
            return QDate(1950, 1, 1);
        };
        form = std::make_unique<TAgeCalcForm>(std::move(host));
    }
    QLineEdit* edit(const QString& name) { return form->findChild<QLineEdit*>(name); }
    QToolButton* toggle(const QString& name) { return form->findChild<QToolButton*>(name); }

    test::ScriptedPrompts prompts;
    std::unique_ptr<TAgeCalcForm> form;
};

TEST_F(AgeCalcForm, APersonFromTheCodeAndAnEventFromAClick)
{
    form->show();
    EXPECT_EQ(form->windowTitle(), u"Age calculator"_s);
    // With no birth shown there is nothing to measure from, so the event toggle starts disabled.
    EXPECT_FALSE(toggle(u"ClickEventButton"_s)->isEnabled()) << "no birth yet";
    QTest::mouseClick(form->findChild<QPushButton*>(u"SelectPersonButton"_s), Qt::LeftButton);
    EXPECT_EQ(edit(u"CodeEdit"_s)->text(), u"5"_s);
    EXPECT_EQ(edit(u"PersonEdit"_s)->text(), u"[P5] Anne Roe"_s);
    EXPECT_EQ(edit(u"BirthEdit"_s)->text(), u"1 Jan 1900"_s);
    EXPECT_EQ(edit(u"DeathEdit"_s)->text(), u"1 Jan 1940"_s);
    EXPECT_TRUE(form->findChild<QLabel*>(u"DeceasedImage"_s)->isVisible());
    EXPECT_TRUE(toggle(u"ClickEventButton"_s)->isEnabled());

    // Clicked values count only while a toggle is down.
    form->TakeClickedValue(u"1 Jan 1930"_s);
    EXPECT_EQ(edit(u"CalcEdit"_s)->text(), QString());
    EXPECT_FALSE(form->clickEventDown());
    toggle(u"ClickEventButton"_s)->click();
    EXPECT_TRUE(form->clickEventDown()) << "other windows then hand over dates";
    form->TakeClickedValue(u"'in the war"_s);
    EXPECT_EQ(edit(u"CalcEdit"_s)->text(), QString()) << "a phrase is no event";
    // Lower-case "jan" is accepted and shown as "1 Jan 1930"; 1930 less the 1900 birth gives
    // 30yrs.
    form->TakeClickedValue(u"1 jan 1930"_s);
    EXPECT_EQ(edit(u"CalcEdit"_s)->text(), u"1 Jan 1930"_s);
    EXPECT_EQ(edit(u"AgeEdit"_s)->text(), u"30yrs"_s);
    // A click into the own death box offers its date.
    QTest::mouseClick(edit(u"DeathEdit"_s), Qt::LeftButton);
    EXPECT_EQ(edit(u"AgeEdit"_s)->text(), u"40yrs"_s);
    QTest::mouseClick(form->findChild<QPushButton*>(u"TodayButton"_s), Qt::LeftButton);
    EXPECT_EQ(edit(u"CalcEdit"_s)->text(), u"1 Jan 1950"_s);
    EXPECT_EQ(edit(u"AgeEdit"_s)->text(), u"Died 10yrs before"_s);

    // The two toggles: at most one down; a person code is taken only when it exists.
    toggle(u"ClickPersonButton"_s)->click();
    EXPECT_FALSE(toggle(u"ClickEventButton"_s)->isChecked());
    EXPECT_FALSE(form->clickEventDown());
    // Code 9 names nobody in the database, so the person boxes are cleared and the deceased mark
    // is hidden.
    edit(u"CodeEdit"_s)->setText(u"9"_s);
    EXPECT_EQ(edit(u"PersonEdit"_s)->text(), QString()) << "no such person: the person fields are cleared";
    EXPECT_FALSE(form->findChild<QLabel*>(u"DeceasedImage"_s)->isVisible());
    // With the person toggle down, 77 is no existing person and is refused, leaving 9; 5 exists
    // and is taken, and the age is worked out again from the kept 1950 event.
    form->TakeClickedValue(u"77"_s);
    EXPECT_EQ(edit(u"CodeEdit"_s)->text(), u"9"_s);
    form->TakeClickedValue(u"5"_s);
    EXPECT_EQ(edit(u"CodeEdit"_s)->text(), u"5"_s);
    EXPECT_EQ(edit(u"AgeEdit"_s)->text(), u"Died 10yrs before"_s) << "calculated again with the event kept";

    // Hiding releases the toggles and says so.
    QSignalSpy hidden(form.get(), &TAgeCalcForm::hidden);
    form->hide();
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_FALSE(toggle(u"ClickPersonButton"_s)->isChecked());
    // An empty prompt log shows that no message appeared anywhere in the walk.
    EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(AgeCalcForm, FailuresShowTheMessageAndFocusTheEntry)
{
    form->show();
    // The window is made active so that the focus moved by the warning can be read back from
    // QApplication.
    QApplication::setActiveWindow(form.get());
    edit(u"BirthEdit"_s)->setText(u"1 Jan 1900"_s);
    // A death in 1800 before the 1900 birth must be refused with a warning, focus on the death box
    // and an empty age.
    edit(u"DeathEdit"_s)->setText(u"1 Jan 1800"_s);
    edit(u"CalcEdit"_s)->setText(u"1 Jan 1950"_s);
    QTest::mouseClick(form->findChild<QPushButton*>(u"CalculateButton"_s), Qt::LeftButton);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, u"Death date is before birth date"_s);
    EXPECT_EQ(prompts.asked[0].kind, MessageKind::Warning);
    EXPECT_EQ(QApplication::focusWidget(), edit(u"DeathEdit"_s));
    EXPECT_EQ(edit(u"AgeEdit"_s)->text(), QString());

    // Typed dates survive a refresh while no person is chosen.
    edit(u"DeathEdit"_s)->clear();
    // With the death box cleared and no person chosen, the refresh keeps the typed birth and
    // measures 1900 to 1950, giving 50yrs.
    form->RefreshAgeCalc();
    EXPECT_EQ(edit(u"BirthEdit"_s)->text(), u"1 Jan 1900"_s);
    EXPECT_EQ(edit(u"AgeEdit"_s)->text(), u"50yrs"_s);
}

}  // namespace
