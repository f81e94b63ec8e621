/*
 * Drives TDupForm for duplicate people through its buttons, on a database of five people. A
 * scripted chooser hands out person codes in order to the Select and Add clicks. ScriptedPrompts
 * records messages instead of showing them, and HeardChanges records what the form reports to the
 * chart observer. The test walks through the idle texts, a search that runs until isSearching
 * turns false, two refused additions and one accepted, and a merge of two selected entries. It
 * checks the list, the labels, the People table and the notifications after each step.
 */
#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "core/RecordLinks.h"
#include "maintenance/ui/TDupForm.h"
#include "ScriptedPrompts.h"
#include "settings/Preferences.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace tw;
using tw::test::ScriptedPrompts;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

// Records each notification as a short string, in the order it arrives, so the test can compare
// the whole sequence at once.
class HeardChanges : public RecordChangeObserver {
public:
    void personLinksDropped(qint64 person) override { heard << u"drop P%1"_s.arg(person); }
    void familyNeedsRedraw(qint64 family) override { heard << u"redraw F%1"_s.arg(family); }
    QStringList heard;
};

// The window end to end on a small database: choosing the kept person,
// the search run in slices, adding by hand with its refusals, and the
// merge of the selected entries.
TEST(DupForm, SearchesAddsByHandAndMergesTheSelectedEntries)
{
    TempFolder folder;
    ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
    auto db = std::move(openDatabaseFolder(folder.path()).value());
    // P1 and P2 differ only in the case of the surname, P3 has no first names, P4 is female and P5
    // has other first names. The Description texts are what the list shows.
    ASSERT_TRUE(db->exec(u"INSERT INTO People (Code, Firstnames, Surname, Male, Description) VALUES "
                         "(1, 'John', 'Smith', 1, '[P1] John Smith '), (2, 'John', 'SMITH', 1, '[P2] John SMITH '), "
                         "(3, NULL, 'Smith', 1, '[P3]  Smith '), (4, 'Jane', 'Smith', 0, '[P4] Jane Smith '), "
                         "(5, 'Jim', 'Smith', 1, '[P5] Jim Smith ')"_s)
                    .ok());
    Preferences prefs;
    ScriptedPrompts prompts;
    HeardChanges chart;
    DataFormContext context;
    context.db = db.get();
    context.prefs = &prefs;
    context.prompts = &prompts;
    context.options = [] {
        return EditingOptions();
    };
    context.chartObserver = [&chart]() -> RecordChangeObserver* {
        return &chart;
    };

    TDupForm form(DuplicateKind::People, context);
    form.show();
    // The first pick, 1, answers the Select click. The next three answer the three Add clicks: 1
    // is the selected person, 4 is of the other sex, and 5 is accepted.
    QList<qint64> picks{1, 1, 4, 5};
    // Returns nullopt once the picks run out.
    form.setChooser([&picks]() -> std::optional<qint64> {
        return picks.isEmpty() ? std::nullopt : std::optional(picks.takeFirst());
    });
    auto button = [&form](const char16_t* name) {
        return form.findChild<QPushButton*>(QString::fromUtf16(name));
    };
    auto* info = form.findChild<QLabel*>(u"InfoLabel"_s);
    auto* label = form.findChild<QLabel*>(u"CandidatesLabel"_s);
    QListWidget* list = form.candidateList();
    auto entries = [list] {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    };
    EXPECT_EQ(form.windowTitle(), u"Identify and remove duplicate people"_s);
    EXPECT_EQ(info->text(), u"Click on the search button to find possible duplicates"_s);
    EXPECT_FALSE(button(u"SearchButton")->isEnabled()) << "nothing to search for yet";

    QTest::mouseClick(button(u"SelectButton"), Qt::LeftButton);
    EXPECT_EQ(form.findChild<QLineEdit*>(u"SelectedEdit"_s)->text(), u"[P1] John Smith "_s);
    QTest::mouseClick(button(u"SearchButton"), Qt::LeftButton);
    EXPECT_TRUE(form.isSearching());
    EXPECT_EQ(button(u"SearchButton")->text(), u"&Stop"_s);
    EXPECT_EQ(button(u"SearchButton")->toolTip(), u"Stop searching"_s);
    EXPECT_FALSE(button(u"AddButton")->isEnabled());
    // Waits up to 100 rounds of 10 ms for the search to finish; the ASSERT below fails if it is
    // still running.
    for (int i = 0; i < 100 && form.isSearching(); ++i)
        QTest::qWait(10);
    ASSERT_FALSE(form.isSearching());
    EXPECT_EQ(button(u"SearchButton")->text(), u"&Search"_s);
    // The search lists P3 and P2, but not P4 or P5.
    EXPECT_EQ(entries(), (QStringList{u"[P3]  Smith "_s, u"[P2] John SMITH "_s}));
    EXPECT_EQ(label->text(), u"These people may be the same:"_s);
    EXPECT_TRUE(info->text().startsWith(u"Click on the delete button to merge"_s));

    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(button(u"AddButton"), Qt::LeftButton);
    // Only the first two Add clicks produce messages; the third adds P5 to the end of the list.
    ASSERT_EQ(prompts.asked.size(), 2);
    EXPECT_EQ(prompts.asked[0].text, u"You can't add the same person that's selected in the top list."_s);
    EXPECT_EQ(prompts.asked[1].text, u"Person must be of the same sex."_s);
    EXPECT_EQ(entries(), (QStringList{u"[P3]  Smith "_s, u"[P2] John SMITH "_s, u"[P5] Jim Smith "_s}));

    list->clearSelection();
    // Selects P2 and P5 and leaves P3 unselected.
    list->item(1)->setSelected(true);
    list->item(2)->setSelected(true);
    QTest::mouseClick(button(u"DeleteButton"), Qt::LeftButton);
    EXPECT_EQ(entries(), QStringList{u"[P3]  Smith "_s});
    EXPECT_EQ(label->text(), u"This person may be the same:"_s);
    // People 2 and 5 are gone and the kept person 1 remains.
    EXPECT_EQ(db::Query::scalar(*db, u"SELECT group_concat(Code) FROM People"_s)->toString(), u"1,3,4"_s);
    // One "links dropped" notice for each merged person, in list order, and no family redraws.
    EXPECT_EQ(chart.heard, (QStringList{u"drop P2"_s, u"drop P5"_s}));
    EXPECT_EQ(prompts.asked.size(), 2) << "no error";

    QTest::keyClick(&form, Qt::Key_Escape);
    // Escape closes the window with the Rejected result.
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace
