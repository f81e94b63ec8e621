/*
 * Drives the notes windows through their widgets against a real database created in a temporary
 * folder. The windows are TNotesForm (the full editor with find, replace, import and export),
 * TNotesPanel (one record's notes, with new, accept, cancel, delete and organise) and
 * TSortNotesForm (the reordering grid). The fixture turns off confirmations, the notes warning and
 * error sounds, so that only expected prompts appear. Messages go to ScriptedPrompts, whose asked
 * list keeps the text and kind of each one. Modal windows are driven through whenModal, which has
 * to be called before the call that opens the window.
 */
#include "core/DatabaseFolder.h"
#include "core/db/Database.h"
#include "core/ui/TQueryWithSquashForm.h"
#include "notes/ui/TMemoEdit.h"
#include "notes/ui/TNotesForm.h"
#include "notes/ui/TNotesPanel.h"
#include "notes/ui/TSortNotesForm.h"
#include "ScriptedPrompts.h"
#include "settings/Preferences.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

using namespace tw;
using tw::test::ScriptedPrompts;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

// Runs `act` on the modal window of type W that opens next; closes any
// other modal window so that a failing test cannot hang.
template <typename W> void whenModal(std::function<void(W*)> act)
{
    // A zero-delay timer fires inside the event loop that the modal window runs, so the action
    // runs once the window is up and the blocking call is waiting.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* window = qobject_cast<W*>(modal);
        if (!window) {
            ADD_FAILURE() << "the expected window did not open";
            // Closing the unexpected window ends its modal loop, so the blocking call returns and
            // the test can fail instead of waiting.
            if (modal)
                modal->close();
            return;
        }
        act(window);
    });
}

void click(QWidget* parent, const QString& name)
{
    auto* button = parent->findChild<QPushButton*>(name);
    // ASSERT_NE returns only from this helper, so a missing button is reported but the calling
    // test keeps running.
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->click();
}

bool enabled(QWidget* parent, const QString& name)
{
    auto* button = parent->findChild<QPushButton*>(name);
    // A button that cannot be found counts as disabled.
    return button && button->isEnabled();
}

class NotesWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp skips the test body when the tables cannot be created, which keeps
        // value() below from running on a failed open.
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        prefs.setFlag(SettingKey::ConfirmDeletions, false);
        prefs.setFlag(SettingKey::WarnNotes, false);
        prefs.setFlag(SettingKey::ErrorSound, false);
        // The context takes the fixture's database, preferences and scripted prompts; the last two
        // members are left empty.
        context = {db.get(), &prefs, &prompts, {}, {}};
    }
    qint64 add(qint64 owner, const QString& description, int level, const QString& text)
    {
        // The row starts with code 0, and add returns the code that saveNote leaves in it; later
        // tests compare these codes with reloaded ones.
        NoteRow note{0, description, level, text};
        EXPECT_TRUE(saveNote(*db, RecordKind::Person, owner, note).ok());
        return note.code;
    }
    QList<NoteRow> stored(qint64 owner = 1)
    {
        auto notes = loadNotes(*db, RecordKind::Person, owner);
        // A failed load gives an empty list, so size checks fail rather than dereference an empty
        // result.
        return notes ? *notes : QList<NoteRow>();
    }
    // The panel in a record window of its own, active so that typing
    // reaches it as it would the user's.
    TNotesPanel* showPanel()
    {
        // The window is kept in the fixture so the panel, its child, lives until the test ends.
        // Its title "Smith, John" reappears in the editor and organise window titles.
        window = std::make_unique<QWidget>();
        window->setWindowTitle(u"Smith, John"_s);
        auto* panel = new TNotesPanel(context, RecordKind::Person, window.get());
        (new QVBoxLayout(window.get()))->addWidget(panel);
        window->show();
        window->activateWindow();
        // Key clicks go to the focused widget of the active window, so typing waits until the
        // window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return panel;
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
    Preferences prefs;
    ScriptedPrompts prompts;
    RecordWindowContext context;
    std::unique_ptr<QWidget> window;
};

TEST_F(NotesWindowsTest, EditorGivesBackTheTextOnlyWhenItWasChanged)
{
    // The cursor starts at 0 with nothing selected, so "New. " is put in front and the result is
    // "New. Old text".
    whenModal<TNotesForm>([](TNotesForm* form) {
        EXPECT_EQ(form->windowTitle(), u"Notes: Smith, John"_s);
        EXPECT_EQ(form->editor()->textCursor().position(), 0);
        EXPECT_FALSE(form->editor()->textCursor().hasSelection());
        QTest::keyClicks(form->editor(), u"New. "_s);
        click(form, u"CloseButton"_s);
    });
    EXPECT_EQ(TNotesForm::editText(context, u"Notes: Smith, John"_s, u"Old text"_s, nullptr),
              std::optional<QString>(u"New. Old text"_s));

    // Closing without typing makes editText return an empty optional instead of the unchanged
    // text.
    whenModal<TNotesForm>([](TNotesForm* form) { click(form, u"CloseButton"_s); });
    EXPECT_FALSE(TNotesForm::editText(context, u"Notes: Smith, John"_s, u"Old text"_s, nullptr).has_value());
}

TEST_F(NotesWindowsTest, EditorFindReplaceAndEditMenu)
{
    TNotesForm form(context);
    form.show();
    form.setText(u"Anna met anna.\nANNA left."_s);
    auto selectionStart = [&] {
        return form.editor()->textCursor().selectionStart();
    };
    // With default options the search ignores case, so each call goes on after the last match: 0,
    // 9 and 15 in "Anna met anna.\nANNA left.". A fourth call finds nothing.
    for (int expected : {0, 9, 15}) {
        ASSERT_TRUE(form.findNext(u"anna"_s, {}));
        EXPECT_EQ(selectionStart(), expected);
    }
    EXPECT_FALSE(form.findNext(u"anna"_s, {}));
    ASSERT_FALSE(prompts.asked.isEmpty());
    EXPECT_EQ(prompts.asked.last().text, u"Search text was not found"_s);
    EXPECT_EQ(prompts.asked.last().kind, MessageKind::Information);
    // A different find text starts again from the beginning. With case-sensitive matching the
    // first "ANNA" is at 15.
    ASSERT_TRUE(form.findNext(u"ANNA"_s, {true, false})) << "a new find text starts from the beginning";
    EXPECT_EQ(selectionStart(), 15);

    ASSERT_TRUE(form.findNext(u"met"_s, {}));
    // replaceSelection overwrites the text that findNext selected, here "met".
    form.replaceSelection(u"greeted"_s);
    EXPECT_EQ(form.editor()->toPlainText(), u"Anna greeted anna.\nANNA left."_s);

    // Replace all through the dialog; it is one step for "Undo".
    form.openReplaceDialog();
    QDialog* dialog = form.searchDialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    dialog->findChild<QLineEdit*>(u"FindTextEdit"_s)->setText(u"anna"_s);
    dialog->findChild<QLineEdit*>(u"ReplaceTextEdit"_s)->setText(u"Anna Smith"_s);
    // The three case-insensitive matches of "anna" are replaced, and the count is reported as an
    // information prompt.
    click(dialog, u"ReplaceAllButton"_s);
    EXPECT_EQ(form.editor()->toPlainText(), u"Anna Smith greeted Anna Smith.\nAnna Smith left."_s);
    EXPECT_EQ(prompts.asked.last().text, u"3 replacements done"_s);
    // A single undo brings back all three replacements at once.
    form.editor()->undo();
    EXPECT_EQ(form.editor()->toPlainText(), u"Anna greeted anna.\nANNA left."_s);
    form.close();
    EXPECT_FALSE(dialog->isVisible()) << "the search dialog closes with the editor";

    // The Edit menu follows the text; printing is always there.
    auto action = [&](const QString& name) {
        return form.findChild<QAction*>(name);
    };
    // Setting empty text also clears the undo history, so Undo starts disabled.
    form.setText(QString());
    EXPECT_FALSE(action(u"UndoAction"_s)->isEnabled());
    EXPECT_FALSE(action(u"SelectAllAction"_s)->isEnabled());
    QTest::keyClicks(form.editor(), u"typed"_s);
    EXPECT_TRUE(action(u"UndoAction"_s)->isEnabled());
    // Copy needs a selection, and typing selects nothing.
    EXPECT_FALSE(action(u"CopyAction"_s)->isEnabled());
    form.editor()->selectAll();
    EXPECT_TRUE(action(u"CutAction"_s)->isEnabled());
    EXPECT_TRUE(action(u"CopyAction"_s)->isEnabled());
    EXPECT_TRUE(action(u"PrintAction"_s)->isEnabled());
    EXPECT_TRUE(action(u"PrintSetupAction"_s)->isEnabled());
}

TEST_F(NotesWindowsTest, EditorImportsAndExportsTextFiles)
{
    TempFolder files;
    // The byte \xe9 has to be read as Windows-1252 é, and CR LF pairs become single line feeds.
    // The export below writes UTF-8 (\xc3\xa9) with plain line feeds.
    files.write(u"in.txt"_s, "Caf\xe9 line one\r\nline two\r\n");  // Windows-1252, as older files are
    TNotesForm form(context);
    form.setText(u"old"_s);

    // This ScriptedPrompts answers No to the first question, which lets the warning be checked
    // without reading the file.
    ScriptedPrompts no({MessageResult::No});
    RecordWindowContext asking = context;
    asking.prompts = &no;
    TNotesForm refused(asking);
    refused.setText(u"old"_s);
    refused.findChild<QAction*>(u"ImportAction"_s)->trigger();
    ASSERT_EQ(no.asked.size(), 1);
    EXPECT_EQ(no.asked[0].text, u"Importing text from a file will overwrite all the existing notes in this window. "
                                "This operation cannot be undone.\nContinue?"_s);
    EXPECT_EQ(no.asked[0].kind, MessageKind::Warning);
    EXPECT_EQ(refused.editor()->toPlainText(), u"old"_s) << "No: nothing is read";

    // A direct importFile call asks nothing; it replaces the text and marks the form modified.
    ASSERT_TRUE(form.importFile(files.filePath(u"in.txt"_s)).ok());
    EXPECT_EQ(form.editor()->toPlainText(), u"Café line one\nline two\n"_s);
    EXPECT_TRUE(form.isModified());
    ASSERT_TRUE(form.exportFile(files.filePath(u"out.txt"_s)).ok());
    EXPECT_EQ(files.read(u"out.txt"_s), QByteArray("Caf\xc3\xa9 line one\nline two\n"));
    // A failed import leaves the current text as it was.
    EXPECT_FALSE(form.importFile(files.filePath(u"missing.txt"_s)).ok());
    EXPECT_EQ(form.editor()->toPlainText(), u"Café line one\nline two\n"_s);
}

TEST_F(NotesWindowsTest, PanelNewNoteIsTypedAcceptedAndShownAgain)
{
    add(1, u"First"_s, 0, u"First note"_s);
    TNotesPanel* panel = showPanel();
    panel->setOwner(1);
    EXPECT_EQ(panel->count(), 1);
    EXPECT_EQ(panel->positionLabel()->text(), u"1 of 1"_s);
    QSignalSpy changed(panel, &TNotesPanel::notesChanged);

    // A new note is counted at once ("2 of 2"). Navigation, delete and organise stay disabled
    // until the edit is accepted or cancelled.
    click(panel, u"NewNoteButton"_s);
    EXPECT_TRUE(panel->isEditing());
    EXPECT_EQ(panel->positionLabel()->text(), u"2 of 2"_s);
    EXPECT_EQ(panel->palette().color(QPalette::Window), editingBackground(&prefs, true));
    for (const QString& name : {u"PreviousNoteButton"_s, u"DeleteNoteButton"_s, u"OrganiseNotesButton"_s})
        EXPECT_FALSE(enabled(panel, name)) << name.toStdString();
    EXPECT_TRUE(enabled(panel, u"AcceptNoteButton"_s));
    QTest::keyClicks(panel->textBox(), u"Second note"_s);
    QTest::keyClicks(panel->descriptionBox(), u"Census"_s);
    panel->privacyBox()->setValue(3);
    click(panel, u"AcceptNoteButton"_s);

    EXPECT_FALSE(panel->isEditing());
    // notesChanged fires once for each accepted write.
    EXPECT_EQ(changed.count(), 1);
    const QList<NoteRow> notes = stored();
    ASSERT_EQ(notes.size(), 2);
    // The code is taken from the stored row because it is assigned on save; the rest of the row
    // must match what was typed.
    EXPECT_EQ(notes[1], (NoteRow{notes[1].code, u"Census"_s, 3, u"Second note"_s}));
    EXPECT_EQ(panel->positionLabel()->text(), u"2 of 2"_s) << "the written note stays shown";

    // A second panel with no window reads the note back from the database, which shows the accept
    // wrote all three fields.
    TNotesPanel again(context, RecordKind::Person);
    again.setOwner(1);
    ASSERT_TRUE(again.showNote(notes[1].code));
    EXPECT_EQ(again.textBox()->toPlainText(), u"Second note"_s);
    EXPECT_EQ(again.descriptionBox()->text(), u"Census"_s);
    EXPECT_EQ(again.privacyBox()->value(), 3);
}

TEST_F(NotesWindowsTest, PanelWalksCancelsDeletesAndOrganises)
{
    add(1, u"One"_s, 0, u"First note"_s);
    const qint64 second = add(1, u"Two"_s, 2, u"Second note"_s);
    TNotesPanel* panel = showPanel();
    panel->setOwner(1);
    QSignalSpy changed(panel, &TNotesPanel::notesChanged);
    // At the first note Previous is disabled, and at the last Next is disabled.
    EXPECT_FALSE(enabled(panel, u"PreviousNoteButton"_s));
    click(panel, u"NextNoteButton"_s);
    EXPECT_EQ(panel->positionLabel()->text(), u"2 of 2"_s);
    EXPECT_FALSE(enabled(panel, u"NextNoteButton"_s));

    // Typing in a field starts an edit, and Cancel puts the stored description back.
    QTest::keyClicks(panel->descriptionBox(), u" changed"_s);
    EXPECT_TRUE(panel->isEditing());
    click(panel, u"CancelNoteButton"_s);
    EXPECT_EQ(panel->descriptionBox()->text(), u"Two"_s);
    click(panel, u"NewNoteButton"_s);
    QTest::keyClicks(panel->textBox(), u"Dropped"_s);
    // Cancelling a new note returns to the note shown before it, writes nothing and emits no
    // notesChanged.
    click(panel, u"CancelNoteButton"_s);
    EXPECT_FALSE(panel->isEditing());
    EXPECT_EQ(panel->textBox()->toPlainText(), u"Second note"_s);
    EXPECT_EQ(stored().size(), 2) << "cancelled edits write nothing";
    EXPECT_EQ(changed.count(), 0);

    whenModal<TSortNotesForm>([](TSortNotesForm* form) {
        EXPECT_EQ(form->windowTitle(), u"Organise notes for Smith, John"_s);
        // The second note moves to the top of the grid before the form is accepted.
        form->moveRow(1, 0);
        form->accept();
    });
    click(panel, u"OrganiseNotesButton"_s);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(panel->textBox()->toPlainText(), u"Second note"_s) << "reloaded in the new order";
    // The panel reloads after organising, and the reloaded notes carry codes above every old one.
    EXPECT_GT(panel->notes().first().code, second);

    // ConfirmDeletions is off, so the shown note is deleted without a question.
    click(panel, u"DeleteNoteButton"_s);
    EXPECT_EQ(changed.count(), 2);
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().first().text, u"First note"_s);
    EXPECT_EQ(panel->textBox()->toPlainText(), u"First note"_s) << "the next note is shown";
    EXPECT_GT(stored().first().code, second) << "organised notes have new codes";
}

TEST_F(NotesWindowsTest, PanelEditorSavesThePendingNoteFirstAndBringsTextBackUnsaved)
{
    add(1, u"One"_s, 0, u"Text"_s);
    TNotesPanel* panel = showPanel();
    panel->setOwner(1);

    // "Warn when opening Notes Editor" on: No keeps the editor closed and
    // the edit pending.
    prefs.setFlag(SettingKey::WarnNotes, true);
    // Typing " more" leaves an unsaved description edit for openEditor to deal with.
    QTest::keyClicks(panel->descriptionBox(), u" more"_s);
    // Answering No to the warning leaves the panel editing, and the database still holds "One".
    whenModal<TQueryWithSquashForm>([](TQueryWithSquashForm* box) { click(box, u"NoButton"_s); });
    panel->openEditor();
    EXPECT_TRUE(panel->isEditing());
    EXPECT_EQ(stored().first().description, u"One"_s);

    // Off: the pending note is written without asking and the editor opens.
    prefs.setFlag(SettingKey::WarnNotes, false);
    whenModal<TNotesForm>([](TNotesForm* form) {
        EXPECT_EQ(form->windowTitle(), u"Notes: Smith, John"_s);
        EXPECT_EQ(form->editor()->toPlainText(), u"Text"_s);
        QTest::keyClicks(form->editor(), u"More. "_s);
        click(form, u"CloseButton"_s);
    });
    // With the warning off, the pending description is written first. The editor's changed text
    // then comes back into the panel's text box, still unsaved.
    panel->openEditor();
    EXPECT_EQ(stored().first(), (NoteRow{stored().first().code, u"One more"_s, 0, u"Text"_s}));
    EXPECT_TRUE(panel->isEditing()) << "the editor's text waits for Accept edit";
    EXPECT_EQ(panel->textBox()->toPlainText(), u"More. Text"_s);
    // post writes the edit, as Accept would.
    ASSERT_TRUE(panel->post());
    EXPECT_EQ(stored().first().text, u"More. Text"_s);

    whenModal<TNotesForm>([](TNotesForm* form) { click(form, u"CloseButton"_s); });
    panel->openEditor();
    // Closing the editor with no changes starts no edit.
    EXPECT_FALSE(panel->isEditing()) << "an untouched editor leaves the note as it was";
}

TEST_F(NotesWindowsTest, OrganiseDragsInTheFixedColumnsAndRefusesABadLevel)
{
    const qint64 a = add(1, u"a"_s, 0, u"Alpha\nmore"_s);
    const qint64 b = add(1, u"b"_s, 1, u"Beta"_s);
    const qint64 c = add(1, u"c"_s, 2, u"Gamma"_s);
    TSortNotesForm form(context, RecordKind::Person, 1, u"Smith, John"_s);
    form.show();
    QTableWidget* grid = form.grid();
    ASSERT_EQ(grid->rowCount(), 3);
    // The text column shows only the first line of a note.
    EXPECT_EQ(grid->item(0, 1)->text(), u"Alpha"_s) << "the note's first line";

    auto drag = [&](int from, int to, int column) {
        auto send = [&](QEvent::Type type, int row, Qt::MouseButtons buttons) {
            // Each event lands at the centre of the cell in the given row and column, mapped to
            // global coordinates for the event.
            const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
            // Moves carry NoButton as the event's own button and LeftButton as held; the release
            // carries LeftButton with nothing held.
            QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    };
    auto order = [&] {
        QList<qint64> codes;
        for (const NoteOrderRow& row : form.rows())
            codes << row.code;
        return codes;
    };
    // Dragging row 2 to row 0 by column 0 moves Gamma to the top.
    drag(2, 0, 0);
    EXPECT_EQ(order(), (QList<qint64>{c, a, b}));
    // The same drag by column 2 moves nothing.
    drag(0, 2, 2);
    EXPECT_EQ(order(), (QList<qint64>{c, a, b})) << "no move from an editable column";

    // After the drag, row 1 is note a, so the privacy level "x" in column 3 is reported with a's
    // code.
    grid->item(1, 3)->setText(u"x"_s);
    form.accept();
    ASSERT_FALSE(prompts.asked.isEmpty());
    EXPECT_EQ(prompts.asked.last().text, u"The privacy level for note %1 is invalid."_s.arg(a));
    EXPECT_EQ(prompts.asked.last().kind, MessageKind::Warning);
    // The refused accept keeps the form open and writes nothing, so a is still first in storage.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(stored()[0].code, a) << "nothing written";

    grid->item(1, 3)->setText(u"5"_s);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    QStringList texts;
    for (const NoteRow& note : stored())
        texts << note.text;
    // The stored order follows the grid: Gamma, Alpha, Beta. Note a, now second, has the level 5
    // typed in the grid.
    EXPECT_EQ(texts, (QStringList{u"Gamma"_s, u"Alpha\nmore"_s, u"Beta"_s}));
    EXPECT_EQ(stored()[1].privacyLevel, 5);
}

}  // namespace
