/*
 * Tests the modified-records window on three people, of whom 1 and 3 carry the Changed flag, and
 * one flagged family. The grid lists only the flagged records of the table picked by the radio
 * buttons, the title counts them, the select buttons update the selected count, and Unflag clears
 * Changed only for the selected rows of the table shown.
 */
#include "ScriptedPrompts.h"
#include "utilities/ui/TModsForm.h"
#include "UtilitiesFixtures.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

class ModsForm : public test::ToolsDatabase {};

TEST_F(ModsForm, ListsSwitchesTablesAndUnflagsTheSelection)
{
    addPerson(1, u"[P1] Al"_s, false);
    addPerson(2, u"[P2] Bo"_s, false);
    addPerson(3, u"[P3] Cy"_s, false);
    // Raw SQL sets the flags because addPerson never sets Changed; family 8 is flagged so that
    // switching tables and leaving families untouched can both be checked.
    ASSERT_TRUE(db->exec(u"UPDATE People SET Changed = 1 WHERE Code IN (1, 3);"
                         "INSERT INTO Families (Code, Description, Changed) VALUES (8, '[F8]', 1)"_s)
                    .ok());
    test::ScriptedPrompts prompts;
    TModsForm form(*db, &prompts);
    form.show();
    QTableView* grid = form.grid();
    auto button = [&form](const QString& name) {
        return form.findChild<QPushButton*>(name);
    };
    auto* selected = form.findChild<QLabel*>(u"SelectedLabel"_s);
    EXPECT_EQ(form.windowTitle(), u"2 modified records"_s);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), u"Date changed"_s);
    // Person 2 is not flagged, so the second row holds person 3.
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), u"[P3] Cy"_s);
    EXPECT_FALSE(button(u"UnflagButton"_s)->isEnabled()) << "nothing selected";

    form.findChild<QRadioButton*>(u"FamiliesRadio"_s)->click();
    EXPECT_EQ(form.windowTitle(), u"1 modified record"_s);
    form.findChild<QRadioButton*>(u"PeopleRadio"_s)->click();

    QTest::mouseClick(button(u"SelectAllButton"_s), Qt::LeftButton);
    EXPECT_EQ(selected->text(), u"2 selected"_s);
    QTest::mouseClick(button(u"SelectNoneButton"_s), Qt::LeftButton);
    EXPECT_EQ(selected->text(), u"0 selected"_s);
    // Row 1 is person 3; after unflagging it, group_concat returns the text "1", which scalar
    // reads as the number 1.
    grid->selectRow(1);
    ASSERT_TRUE(button(u"UnflagButton"_s)->isEnabled());
    QTest::mouseClick(button(u"UnflagButton"_s), Qt::LeftButton);
    EXPECT_EQ(form.windowTitle(), u"1 modified record"_s);
    EXPECT_EQ(scalar(u"SELECT group_concat(Code) FROM People WHERE Changed = 1"_s), 1);
    grid->selectRow(0);
    QTest::mouseClick(button(u"UnflagButton"_s), Qt::LeftButton);
    EXPECT_EQ(form.windowTitle(), u"No modified records"_s);
    EXPECT_FALSE(button(u"UnflagButton"_s)->isEnabled());
    // Family 8 keeps its flag because both unflags ran while the people table was shown.
    EXPECT_EQ(scalar(u"SELECT Changed FROM Families WHERE Code = 8"_s), 1);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

}  // namespace
