/*
 * Checks the person and family pickers, the pick list window and the user defined fields window,
 * using real widgets and a fresh database seeded with four people. Pickers show records sorted by
 * a chosen column and move the current record from the quick-search box or the code box. The
 * chosen sort column carries over to a later picker built with the same Preferences. Scripted
 * prompts stand in for message boxes and record each question asked.
 */
#include "core/DatabaseFolder.h"
#include "records/ui/TRecordPickers.h"
#include "ScriptedPrompts.h"
#include "settings/Preferences.h"
#include "TestSupport.h"
#include "tree/Layers.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace tw;
using tw::test::ScriptedPrompts;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

class RecordPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        // Sorted by surname, then firstnames, the rows are Brown Tom (2), Clark Sue (4), Smith
        // Adam (3) and Smith Anna (1).
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO People (Code, Surname, Firstnames) VALUES "
                                            "(1, 'Smith', 'Anna'), (2, 'Brown', 'Tom'), (3, 'Smith', 'Adam'), "
                                            "(4, 'Clark', 'Sue')"))
                        .ok());
    }
    TempFolder folder;
    std::unique_ptr<db::Database> db;
    Preferences prefs;
    ScriptedPrompts prompts;
};

TEST_F(RecordPickerTest, CodeBoxQuickSearchAndWhatIsRemembered)
{
    {
        // Layer 0 is passed here; the second picker below uses layer 7 and shows its name in the
        // title.
        TPersonSelForm picker(*db, prefs, &prompts, 0);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select person"));
        EXPECT_EQ(picker.sortColumn(), 1) << "by surname at first";
        EXPECT_TRUE(picker.list()->model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        EXPECT_EQ(picker.currentCode(), 2) << "the first row";

        // Quick search moves to the first row whose sort key starts with the typed text.
        QTest::keyClicks(picker.quickSearchBox(), QStringLiteral("sm"));
        EXPECT_EQ(picker.currentCode(), 3) << "Smith Adam comes before Smith Anna";
        EXPECT_EQ(picker.codeBox()->text(), QStringLiteral("3"));
        QTest::keyClicks(picker.quickSearchBox(), QStringLiteral("x"));
        EXPECT_EQ(picker.currentCode(), 3) << "no match: stays";

        picker.codeBox()->clear();
        // Each keystroke looks up the partial code: 1 exists, 12 does not, and 12x is not a
        // number, so the current record stays on 1.
        QTest::keyClicks(picker.codeBox(), QStringLiteral("12x"));
        EXPECT_EQ(picker.currentCode(), 1) << "moved on \"1\", not on \"12\" (nobody) nor \"12x\"";
        // Accepting with 12x in the code box gives a warning and leaves the dialog unaccepted.
        picker.accept();
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Invalid code number"));
        EXPECT_EQ(prompts.asked[0].kind, MessageKind::Warning);
        EXPECT_NE(picker.result(), QDialog::Accepted);

        picker.codeBox()->clear();
        QTest::keyClicks(picker.codeBox(), QStringLiteral("4"));
        EXPECT_EQ(picker.currentCode(), 4);
        // Column 2 is chosen, and the current record stays on 4 across the re-sort.
        picker.setSortColumn(2);
        EXPECT_EQ(picker.currentCode(), 4) << "a new order keeps the record";
        picker.accept();
        EXPECT_EQ(picker.result(), QDialog::Accepted);
    }
    // Layer 7 is named Smiths but holds nobody, so the new picker's list is empty.
    ASSERT_TRUE(storeLayer(*db, 7, QStringLiteral("Smiths")).ok());
    TPersonSelForm again(*db, prefs, &prompts, 7);
    EXPECT_EQ(again.windowTitle(), QStringLiteral("Select person (Layer: Smiths)"));
    EXPECT_EQ(again.sortColumn(), 2) << "the order last chosen";
    EXPECT_EQ(again.list()->model()->rowCount({}), 0) << "nobody is in layer 7";
}

TEST_F(RecordPickerTest, FamilyQuickSearchGoesToTheNearestKey)
{
    // Sorted by father's name, the families are Adams Bob (3), Brown Tom (1) and Smith John (2).
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Families (Code, \"Fathers name\") VALUES (1, 'Brown Tom'), "
                                        "(2, 'Smith John'), (3, 'Adams Bob')"))
                    .ok());
    TFamilySelForm picker(*db, prefs, &prompts, 0);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select family"));
    // No name starts with c, so the picker goes to the next key after it, Smith John, which is
    // code 2.
    QTest::keyClicks(picker.quickSearchBox(), QStringLiteral("c"));
    EXPECT_EQ(picker.currentCode(), 2);
    picker.setSortColumn(0);
    EXPECT_FALSE(picker.quickSearchBox()->isEnabled()) << "no quick search by code";
}

}  // namespace

#include "records/ui/TPickListForm.h"

#include <QListWidget>

namespace {

// Heights rise with the entry count up to 9 entries, 25 entries give the same 103 as 9, and 0
// entries give the same 30 as one.
TEST(PickListForm, HeightOrderChoosingAndDeleting)
{
    // entries, expected height in entries of 10 pixels (+3)
    for (const auto& [entries, expected] : {std::pair{1, 30}, {2, 33}, {9, 103}, {25, 103}, {0, 30}})
        EXPECT_EQ(TPickListForm::listHeight(entries, 10, 800, 20), expected) << entries;
    // With 100-pixel entries the height stops at 580, which is the screen height 600 less the last
    // argument, 20.
    EXPECT_EQ(TPickListForm::listHeight(25, 100, 600, 20), 580) << "never taller than the screen";

    Preferences prefs;
    // Entries are stored as york, Leeds and Bath; the list shows them alphabetically, without
    // regard to case.
    prefs.setPickList(int(PickListKind::Places),
                      {{QStringLiteral("york"), 1}, {QStringLiteral("Leeds"), 2}, {QStringLiteral("Bath"), 3}});
    QLineEdit place;
    QString used;
    TPickListForm form(prefs);
    // The callback receives the chosen text.
    form.popup(PickListKind::Places, &place, QPoint(10, 10), [&](const QString& text) { used = text; });
    QStringList shown;
    for (int i = 0; i < form.list()->count(); ++i)
        shown << form.list()->item(i)->text();
    EXPECT_EQ(shown, (QStringList{u"Bath"_s, u"Leeds"_s, u"york"_s}));

    form.list()->setCurrentRow(1);
    // Deleting removes Leeds from the stored pick list as well as from the list widget.
    form.deleteCurrent();
    EXPECT_EQ(prefs.pickList(int(PickListKind::Places)).size(), 2);
    QTest::keyClick(form.list(), Qt::Key_Down);
    // Down then Return chooses york, passes it to the callback and hides the form.
    QTest::keyClick(form.list(), Qt::Key_Return);
    EXPECT_EQ(used, QStringLiteral("york"));
    EXPECT_FALSE(form.isVisible());
}

}  // namespace

#include "records/ui/TUDFForm.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The window's own rules: buttons follow the boxes, the tag path line
// follows the tree, and a field is added, shown and deleted after Yes.
TEST(UDFForm, AddChooseAndDeleteAField)
{
    TempFolder folder;
    ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
    auto db = std::move(openDatabaseFolder(folder.path()).value());
    // Two Yes answers: one confirms adding the field, the other confirms deleting it.
    ScriptedPrompts prompts({MessageResult::Yes, MessageResult::Yes});
    TUDFForm form(*db, RecordKind::Person, DateConfig(), &prompts, nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("User defined Person fields"));
    EXPECT_FALSE(form.addButton()->isEnabled());

    QTest::keyClicks(form.nameBox(), QStringLiteral("Hobby"));
    form.typeBox()->setCurrentIndex(form.typeBox()->findText(QStringLiteral("String")));
    EXPECT_TRUE(form.sizeBox()->isEnabled());
    // A String field needs a size before it can be added.
    EXPECT_FALSE(form.addButton()->isEnabled()) << "a string needs its size";
    QTest::keyClicks(form.sizeBox(), QStringLiteral("40"));
    EXPECT_TRUE(form.addButton()->isEnabled());
    form.privacyBox()->setText(QStringLiteral("2"));
    // Choosing the OCCU PLAC node for a person fills the tag path with INDI OCCU PLAC and a
    // trailing space.
    form.selectTagPath(findTagNode(RecordKind::Person, {QStringLiteral("OCCU"), QStringLiteral("PLAC")}));
    EXPECT_EQ(form.tagPath()->text(), QStringLiteral("INDI OCCU PLAC "));
    form.addField();
    EXPECT_TRUE(prompts.asked.value(0).text.startsWith(QStringLiteral("You are about to add field 'Hobby'.")));
    ASSERT_EQ(form.fieldList()->count(), 1);

    // Selecting the field fills every box back in from what was stored.
    form.fieldList()->setCurrentRow(0);
    EXPECT_EQ(form.nameBox()->text(), QStringLiteral("Hobby"));
    EXPECT_EQ(form.sizeBox()->text(), QStringLiteral("40"));
    EXPECT_EQ(form.privacyBox()->text(), QStringLiteral("2"));
    EXPECT_EQ(form.tagPath()->text(), QStringLiteral("INDI OCCU PLAC "));
    EXPECT_TRUE(form.deleteButton()->isEnabled());
    form.deleteField();
    EXPECT_EQ(form.fieldList()->count(), 0);
    // allAnswered shows that deleteField used the second Yes.
    EXPECT_TRUE(prompts.allAnswered());
}

}  // namespace
