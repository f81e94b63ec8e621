/*
 * Opens the real person, family, alias and notes windows against a fresh database and types into
 * their boxes with simulated key and mouse events. Each test then checks both the widgets and the
 * rows written. Every window shares one DataFormContext bundling the database, preferences,
 * scripted prompts and the editing options. The scripted prompts record each question and give the
 * answers in the order supplied, so a test replaces them just before a step that asks. DataForms
 * keeps one window per record and closes windows whose record has gone. After closing, tests flush
 * deferred deletions before counting windows or rows.
 */
#include "records/ui/DataForms.h"

#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "notes/ui/TMemoEdit.h"
#include "notes/ui/TNotesPanel.h"
#include "records/ui/TAliasForm.h"
#include "records/ui/TFamilyForm.h"
#include "records/ui/TPersonForm.h"
#include "ScriptedPrompts.h"
#include "settings/Preferences.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace tw;
using tw::test::ScriptedPrompts;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

class DataFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        // Deletions are not confirmed, so deleting a record does not use up a scripted answer.
        prefs.setFlag(SettingKey::ConfirmDeletions, false);
        context.db = db.get();
        context.prefs = &prefs;
        context.prompts = &prompts;
        // Each call makes fresh options with today fixed to 13 December 2026, keeping
        // date-dependent results stable.
        context.options = [] {
            EditingOptions o;
            o.today = TodayGenDate(QDate(2026, 12, 13), o.rules.dates.rules);
            return o;
        };
        // Requests to open other records do nothing, so a form under test never opens extra
        // windows.
        context.openPerson = [](qint64, const PersonPresets&) {
        };
        context.openFamily = [](qint64, const FamilyPresets&) {
        };
    }
    QString value(const QString& sql)
    {
        auto v = db::Query::scalar(*db, sql);
        return v ? v->toString() : u"<error>"_s;
    }
    void type(QLineEdit* box, const QString& text)
    {
        // Clearing first makes the box hold exactly the typed text; keyClicks sends key events one
        // by one, as a user would type them.
        box->clear();
        QTest::keyClicks(box, text);
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
    Preferences prefs;
    ScriptedPrompts prompts;
    DataFormContext context;
};

// A new person exists as soon as the window opens; typed values are saved
// with Update; a date that does not parse stops the save and changes nothing.
TEST_F(DataFormsTest, PersonFormCreatesSavesAndRefusesBadDates)
{
    PersonPresets presets;
    presets.surname = u"Smith"_s;
    // Constructing the form for code 7 writes the new person at once, with the preset surname.
    auto* form = new TPersonForm(context, 7, presets);
    EXPECT_EQ(value(u"SELECT Surname FROM People WHERE Code = 7"_s), u"Smith"_s);
    // Update stays disabled until something is changed.
    EXPECT_FALSE(form->updateButton()->isEnabled());

    type(form->firstnamesBox(), u"Tom"_s);
    EXPECT_TRUE(form->isEditing());
    EXPECT_TRUE(form->updateButton()->isEnabled());
    // Delete is disabled while an edit is pending.
    EXPECT_FALSE(form->deleteButton()->isEnabled());
    type(form->dateBox(PersonEvent::Birth), u"3 Apr 1850"_s);
    type(form->placeBox(PersonEvent::Birth), u"York"_s);
    QTest::mouseClick(form->updateButton(), Qt::LeftButton);
    EXPECT_FALSE(form->isEditing());
    // The date column with the ~D suffix holds 3 April 1850 for the typed 3 Apr 1850.
    EXPECT_EQ(value(u"SELECT Firstnames || '|' || \"Birth place\" || '|' || \"Birth date~D\" FROM People "
                    "WHERE Code = 7"_s),
              u"Tom|York|3 April 1850"_s);
    EXPECT_EQ(form->windowTitle(), value(u"SELECT Description FROM People WHERE Code = 7"_s));

    type(form->firstnamesBox(), u"Thomas"_s);
    type(form->dateBox(PersonEvent::Death), u"31 Foo 1900"_s);
    // save() returns false, asks exactly one question, stays in editing and selects the bad date
    // box.
    EXPECT_FALSE(form->save());
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(form->isEditing());
    EXPECT_EQ(form->dateBox(PersonEvent::Death)->selectedText(), u"31 Foo 1900"_s)
        << "the box is selected for correcting";
    EXPECT_EQ(value(u"SELECT Firstnames FROM People WHERE Code = 7"_s), u"Tom"_s) << "nothing written";
    // undo brings back the last saved firstnames.
    form->undo();
    EXPECT_EQ(form->firstnamesBox()->text(), u"Tom"_s);
    delete form;
}

// Children identified out of birth order are sorted on saving; deleting a
// child from its window removes its link and rebuilds the family.
TEST_F(DataFormsTest, FamilyFormSortsChildrenAndADeleteFollows)
{
    // Births 1890, 1880 and 1885 for codes 10, 11 and 12; saved by date, the children come out 11,
    // 12, 10.
    const char* births[] = {"1890", "1880", "1885"};
    for (int c = 0; c < 3; ++c) {
        PersonPresets presets;
        presets.surname = u"Smith"_s;
        // Each child window saves its person and is destroyed at the end of the loop body.
        TPersonForm child(context, 10 + c, presets);
        type(child.dateBox(PersonEvent::Birth), QString::fromLatin1(births[c]));
        ASSERT_TRUE(child.save());
    }
    auto* family = new TFamilyForm(context, 1);
    EXPECT_TRUE(family->autoSortButton()->isChecked()) << "the preference's default";
    for (int c = 0; c < 3; ++c)
        family->identifyPerson(TFamilyForm::Member::Child, 10 + c);
    EXPECT_EQ(family->childList()->count(), 3);
    ASSERT_TRUE(family->save());
    EXPECT_EQ(family->childList()->item(0)->text(), value(u"SELECT Description FROM People WHERE Code = 11"_s));
    EXPECT_EQ(family->childList()->item(2)->text(), value(u"SELECT Description FROM People WHERE Code = 10"_s));

    PersonPresets woman;
    woman.male = false;
    TPersonForm mother(context, 20, woman);
    // Person 20 is female, so making her father is refused with a prompt; she is then accepted as
    // mother.
    family->identifyPerson(TFamilyForm::Member::Father, 20);
    EXPECT_EQ(prompts.asked.value(0).text, u"You cannot make a female the father of a family."_s);
    family->identifyPerson(TFamilyForm::Member::Mother, 20);
    ASSERT_TRUE(family->save());
    // The family description names the mother by her code, as [P20].
    EXPECT_TRUE(value(u"SELECT Description FROM Families WHERE Code = 1"_s).contains(u"[P20]"_s));
    delete family;

    auto* person = new TPersonForm(context, 20);
    // invokeMethod calls the button's click slot, running the form's delete path; no confirmation
    // is asked because ConfirmDeletions is off.
    QMetaObject::invokeMethod(person->deleteButton(), "click");
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Links WHERE RecType = 'P' AND PersFam = 20"_s), u"0"_s);
    // Once her link is gone, the family description is rebuilt without her.
    EXPECT_FALSE(value(u"SELECT Description FROM Families WHERE Code = 1"_s).contains(u"[P20]"_s));
}

// An alias being edited is never written unchecked when the window closes.
TEST_F(DataFormsTest, AliasesAreCheckedAndCancelledNotPostedBlindly)
{
    TPersonForm person(context, 3);
    TAliasForm aliases(context, 3, person.windowTitle());
    EXPECT_FALSE(aliases.deleteButton()->isEnabled()) << "no aliases yet";
    // Typing in the empty date box starts a new alias.
    QTest::keyClicks(aliases.dateBox(), u"1900"_s);
    EXPECT_TRUE(aliases.isEditing()) << "typing a date starts a new alias";
    // acceptEdit refuses an alias that has only a date and shows the reason.
    EXPECT_FALSE(aliases.acceptEdit());
    EXPECT_EQ(prompts.asked.value(0).text, u"Must have a surname or firstnames"_s);

    // Closing the window asks a question; answering No means nothing is written.
    prompts = ScriptedPrompts({MessageResult::No});
    aliases.reject();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Aliases"_s), u"0"_s);

    TAliasForm again(context, 3, person.windowTitle());
    again.newAlias();
    QTest::keyClicks(again.surnameBox(), u"Miller"_s);
    ASSERT_TRUE(again.acceptEdit());
    // The result is PersonCode 3 followed by Miller's Soundex key, M460.
    EXPECT_EQ(value(u"SELECT PersonCode || Soundex FROM Aliases"_s), u"3M460"_s);
    EXPECT_TRUE(again.deleteButton()->isEnabled());
}

}  // namespace

namespace {

TEST_F(DataFormsTest, OneWindowPerRecordAndClosedWhenTheRecordGoes)
{
    QWidget owner;
    DataForms forms(context, &owner);
    // openPerson returns the window already open for that code.
    TDataForm* first = forms.openPerson(5);
    EXPECT_EQ(forms.openPerson(5), first);
    TDataForm* family = forms.openFamily(5);
    EXPECT_NE(family, first) << "a person and a family may share a code";
    EXPECT_EQ(forms.forms().size(), 2);
    // The row is deleted behind the window's back; refreshAll finds it gone and closes that
    // window.
    ASSERT_TRUE(db->exec(u"DELETE FROM People WHERE Code = 5"_s).ok());
    forms.refreshAll();
    // Closed windows are deleted by posted events, so they are flushed before the count is taken.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(forms.forms().size(), 1) << "the window of a record that went is closed";
    // closeAll returns true once every window has closed.
    EXPECT_TRUE(forms.closeAll());
}

}  // namespace

namespace {

// "Add person" or "Add family" and Close without a change leaves nothing
// behind, and the code is free again; typed and kept, the record stays.
TEST_F(DataFormsTest, ANewRecordClosedUnchangedIsRemovedAgain)
{
    QWidget owner;
    DataForms forms(context, &owner);
    // Clicks the form's Close button, then flushes deferred deletions so the database reflects the
    // close.
    auto close = [](TDataForm* form) {
        QTest::mouseClick(form->findChild<QPushButton*>(u"CloseButton"_s), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Opening either window creates its row; closing it unchanged removes that row again.
    close(forms.openPerson(1));
    close(forms.openFamily(1));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM People"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Families"_s), u"0"_s);
    EXPECT_TRUE(prompts.asked.isEmpty()) << "nothing to ask about";

    auto* person = static_cast<TPersonForm*>(forms.openPerson(1));
    QTest::keyClicks(person->surnameBox(), u"Smith"_s);
    // Closing with a typed but unsaved surname asks a question, and Yes keeps the change.
    prompts = ScriptedPrompts({MessageResult::Yes});
    close(person);
    EXPECT_EQ(value(u"SELECT lower(Surname) FROM People WHERE Code = 1"_s), u"smith"_s);

    // A new family whose window saved is kept; a new person another window
    // came to name is kept too, though its own window closes untouched.
    TDataForm* child = forms.openPerson(3);
    auto* family = static_cast<TFamilyForm*>(forms.openFamily(2));
    family->identifyPerson(TFamilyForm::Member::Father, 1);
    family->identifyPerson(TFamilyForm::Member::Child, 3);
    // Saving the family links person 3 as a child, and that link is what keeps person 3 once its
    // own window closes untouched.
    ASSERT_TRUE(family->save());
    close(family);
    close(child);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Families WHERE Code = 2"_s), u"1"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM People WHERE Code = 3"_s), u"1"_s);
}

// The source buttons show which fields have citations, and open the
// citation window on their own field.
TEST_F(DataFormsTest, SourceMarksFollowTheCitations)
{
    // A user column is added, and schemaChanged tells the database object its layout changed; the
    // form then lists Occupation in its user grid.
    ASSERT_TRUE(db->exec(u"ALTER TABLE People ADD COLUMN \"Occupation\" VARCHAR(30)"_s).ok());
    db->schemaChanged();
    ASSERT_TRUE(db->exec(u"INSERT INTO People (Code, Surname, Male) VALUES (1, 'Smith', 1)"_s).ok());
    // Citations for the person's Birth and occupation fields, plus one for family 1 that must not
    // count for person 1.
    ASSERT_TRUE(db->exec(u"INSERT INTO Sources (\"Order\", RecordType, RecordCode, FieldName) VALUES "
                         "(1, 'P', 1, 'Birth'), (2, 'P', 1, 'occupation'), (3, 'F', 1, '~General')"_s)
                    .ok());
    auto* form = new TPersonForm(context, 1);
    EXPECT_TRUE(form->isCited(u"Birth"_s));
    EXPECT_TRUE(form->isCited(u"Occupation"_s)) << "field names compare without case";
    EXPECT_FALSE(form->isCited(u"~General"_s)) << "the family's citation is not the person's";
    ASSERT_EQ(form->userGrid()->rowCount(), 1);
    // Column 2 of the user grid carries an icon when its field is cited.
    EXPECT_FALSE(form->userGrid()->item(0, 2)->icon().isNull());
    // The empty argument asks for the user grid's source button, whose tooltip follows the field
    // in the current row.
    QPushButton* userSources = form->sourceButton({});
    ASSERT_TRUE(userSources);
    form->userGrid()->setCurrentCell(0, 1);
    EXPECT_EQ(userSources->toolTip(), u"Occupation sources"_s);

    ASSERT_TRUE(db->exec(u"DELETE FROM Sources WHERE RecordType = 'P' AND FieldName = 'Birth'"_s).ok());
    // Citation marks are re-read only on refreshCitationMarks, after the Sources row was deleted
    // directly.
    form->refreshCitationMarks();
    EXPECT_FALSE(form->isCited(u"Birth"_s));
    delete form;
}

// A note typed into a new record's window is written when the window
// closes, and keeps the record that would otherwise go again.
TEST_F(DataFormsTest, APendingNoteIsWrittenAndKeepsANewRecord)
{
    QWidget owner;
    DataForms forms(context, &owner);
    TDataForm* form = forms.openFamily(4);
    TNotesPanel* notes = form->notesPanel();
    ASSERT_TRUE(notes);
    // The note is started and typed but not saved, so it is still pending when the window closes.
    notes->newNote();
    QTest::keyClicks(notes->textBox(), u"Married in the parish church"_s);
    ASSERT_TRUE(notes->isEditing());
    QTest::mouseClick(form->findChild<QPushButton*>(u"CloseButton"_s), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(value(u"SELECT RecordType || RecordCode || ': ' || Notes FROM Notes"_s),
              u"F4: Married in the parish church"_s);
    // The note keeps family 4, even though the window closed without a change to the family
    // itself.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Families WHERE Code = 4"_s), u"1"_s);

    auto* again = static_cast<TFamilyForm*>(forms.openFamily(4));
    EXPECT_EQ(again->notesPanel()->count(), 1);
    EXPECT_EQ(again->notesPanel()->textBox()->toPlainText(), u"Married in the parish church"_s);
}

}  // namespace
