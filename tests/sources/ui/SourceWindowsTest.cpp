/*
 * Tests the Qt windows for source documents, repositories and the two choosers, driving them with
 * simulated clicks and typing against a real temporary database. The fixture fills a
 * RecordWindowContext with the database, a ScriptedPrompts that records each question and returns
 * scripted answers in order, and a help callback that logs topic numbers. Modal windows that a
 * form opens are handled through onNextModal, which is queued before the click that opens them.
 * Checks read widget state and table contents side by side, which tells an edit still held in the
 * form apart from a write.
 */
#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "notes/ui/TMemoEdit.h"
#include "notes/ui/TNotesForm.h"
#include "ScriptedPrompts.h"
#include "sources/ui/TDocumentsForm.h"
#include "sources/ui/TRepoSelForm.h"
#include "sources/ui/TRepositoriesForm.h"
#include "sources/ui/TSourceSelForm.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tw;
using tw::test::ScriptedPrompts;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

// Runs `act` on the next modal window once it is shown (it must close it).
void onNextModal(std::function<void(QWidget*)> act)
{
    // A zero-delay timer fires once an event loop runs, which for a modal dialog is its own exec
    // loop; so this must be called before the click that opens the dialog, and if act does not
    // close it the test hangs.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        // A failed ASSERT here returns only from the lambda, so a missing modal does not stop the
        // test.
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

// Receives what "Visit site" hands to the system.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    // Must stay a slot named open, because setUrlHandler invokes it by that name; this needs
    // Q_OBJECT and the moc include at the end of the file.
    void open(const QUrl& url) { opened << url; }

public:
    QList<QUrl> opened;
};

class SourcesWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        // The context keeps raw pointers to fixture members, which outlive every form that a test
        // creates.
        context.db = db.get();
        context.prompts = &prompts;
        // Each help request appends its topic, so a test can check both which topic was asked for
        // and how many times.
        context.help = [this](int topic) {
            helpTopics << topic;
        };
    }
    void exec(const QString& sql) { ASSERT_TRUE(db->exec(sql).ok()) << sql.toStdString(); }
    QString value(const QString& sql)
    {
        auto v = db::Query::scalar(*db, sql);
        // Returns "<error>" when the query fails and "-" for NULL, so both stay distinct from real
        // text.
        return !v ? u"<error>"_s : v->isNull() ? u"-"_s : v->toString();
    }
    static QStringList column(const QTableWidget* grid, int c)
    {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << grid->item(r, c)->text();
        return texts;
    }
    template <typename T> static T* child(QWidget* form, const QString& name)
    {
        T* found = form->findChild<T*>(name);
        // A missing widget is reported as a non-fatal failure that names it.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static QPushButton* button(QWidget* form, const QString& name) { return child<QPushButton>(form, name); }
    static void type(QWidget* form, const QString& box, const QString& text)
    {
        // keyClicks types at the cursor, so the text is added to whatever the box already holds.
        QTest::keyClicks(child<QLineEdit>(form, box), text);
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
    ScriptedPrompts prompts;
    RecordWindowContext context;
    QList<int> helpTopics;
};

TEST_F(SourcesWindowsTest, NewDocumentIsAcceptedOnlyWithATitle)
{
    // Code 5 already exists, so the new document must get code 6.
    exec(u"INSERT INTO Documents (Code, Title, Author) VALUES (5, 'Tithe map', 'Vestry')"_s);
    TDocumentsForm form(context);
    EXPECT_EQ(form.windowTitle(), u"Source documents"_s);
    EXPECT_FALSE(button(&form, u"PicturesButton"_s)->isEnabled());
    EXPECT_FALSE(button(&form, u"AcceptButton"_s)->isEnabled());
    EXPECT_TRUE(button(&form, u"DeleteDocumentButton"_s)->isEnabled());

    // Starting a new document clears the fields and locks New, Delete and Close until the edit is
    // accepted or cancelled.
    QTest::mouseClick(button(&form, u"NewDocumentButton"_s), Qt::LeftButton);
    EXPECT_TRUE(form.isEditing());
    EXPECT_TRUE(child<QLineEdit>(&form, u"TitleEdit"_s)->text().isEmpty());
    for (const QString& name : {u"NewDocumentButton"_s, u"DeleteDocumentButton"_s, u"CloseButton"_s})
        EXPECT_FALSE(button(&form, name)->isEnabled()) << name.toStdString();
    EXPECT_TRUE(button(&form, u"CancelButton"_s)->isEnabled());

    type(&form, u"AuthorEdit"_s, u"Rector"_s);
    // With only an author typed, the accept is refused with a warning and the edit stays open; the
    // count shows nothing was written.
    EXPECT_FALSE(form.acceptEdit());
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, u"Source document must have a title."_s);
    EXPECT_EQ(prompts.asked[0].kind, MessageKind::Warning);
    EXPECT_TRUE(form.isEditing()) << "the edit stays open";
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Documents"_s), u"1"_s);

    type(&form, u"TitleEdit"_s, u"Baptisms 1813-1840"_s);
    QTest::mouseClick(button(&form, u"AcceptButton"_s), Qt::LeftButton);
    EXPECT_FALSE(form.isEditing());
    // The grid sorts by title, so the new Baptisms row comes first, above Tithe map, and is
    // selected.
    EXPECT_EQ(form.currentCode(), 6) << "the next code, and the new document is current";
    EXPECT_EQ(column(form.grid(), 1), (QStringList{u"Baptisms 1813-1840"_s, u"Tithe map"_s}));
    EXPECT_EQ(column(form.grid(), 2), (QStringList{u"Rector"_s, u"Vestry"_s}));
    EXPECT_EQ(form.grid()->currentRow(), 0);
    EXPECT_EQ(value(u"SELECT Title || '/' || Author FROM Documents WHERE Code = 6"_s), u"Baptisms 1813-1840/Rector"_s);

    QTest::mouseClick(button(&form, u"HelpButton"_s), Qt::LeftButton);
    // The Help button passes this window's topic, 41, exactly once.
    EXPECT_EQ(helpTopics, QList<int>{41});
}

TEST_F(SourcesWindowsTest, EditingAnExistingDocumentAndClosingWithChanges)
{
    exec(u"INSERT INTO Documents (Code, Title) VALUES (1, 'Census'), (2, 'Register')"_s);
    TDocumentsForm form(context);
    // showAt positions the form on code 2 and loads its fields.
    form.showAt(2);
    EXPECT_EQ(child<QLineEdit>(&form, u"TitleEdit"_s)->text(), u"Register"_s);

    // Cancel keeps the window and the edit; No drops the changes and closes.
    type(&form, u"MediaEdit"_s, u"Book"_s);
    EXPECT_TRUE(form.isEditing());
    // The grid is disabled while an edit is pending, so the selection cannot move away from
    // unsaved changes.
    EXPECT_FALSE(form.grid()->isEnabled()) << "no moving to another document under the changes";
    // Shown so that isVisible can tell whether reject closed the window.
    form.show();
    // The answers are used in order: Cancel for the first reject and No for the second.
    prompts = ScriptedPrompts({MessageResult::Cancel, MessageResult::No});
    form.reject();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, u"Do you want to keep the changes to this document?"_s);
    EXPECT_EQ(prompts.asked[0].buttons, YesButton | NoButton | CancelButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isEditing());
    form.reject();
    EXPECT_FALSE(form.isVisible());
    // The No answer discarded the typed media, so the column is still NULL.
    EXPECT_EQ(value(u"SELECT Media FROM Documents WHERE Code = 2"_s), u"-"_s);

    // Yes writes them.
    form.show();
    type(&form, u"MediaEdit"_s, u"Film"_s);
    prompts = ScriptedPrompts({MessageResult::Yes});
    form.reject();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(value(u"SELECT Media FROM Documents WHERE Code = 2"_s), u"Film"_s);

    // Yes with a refused record keeps the window open in the edit.
    form.show();
    // Emptying the title makes the Yes answer's save fail, so the window must stay open in the
    // edit.
    auto* title = child<QLineEdit>(&form, u"TitleEdit"_s);
    title->selectAll();
    QTest::keyClick(title, Qt::Key_Backspace);
    prompts = ScriptedPrompts({MessageResult::Yes});
    form.reject();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isEditing());
    EXPECT_EQ(prompts.asked.last().text, u"Source document must have a title."_s);
    // Cancelling reloads the stored record, which restores the title.
    form.cancelEdit();
    EXPECT_EQ(title->text(), u"Register"_s);
}

TEST_F(SourcesWindowsTest, DeletingADocumentAsksFirst)
{
    exec(u"INSERT INTO Documents (Code, Title) VALUES (1, 'A'), (2, 'B'), (3, 'C')"_s);
    exec(
        u"INSERT INTO Sources (\"Order\", RecordType, RecordCode, FieldName, Document) VALUES (1, 'P', 1, 'Birth', 2)"_s);
    TDocumentsForm form(context);
    form.showAt(2);
    // The first question is answered No, which leaves all three rows; the later button click uses
    // Yes.
    prompts = ScriptedPrompts({MessageResult::No, MessageResult::Yes});
    form.deleteRecord();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, QString(DeleteDocumentQuestion.toString()));
    EXPECT_EQ(prompts.asked[0].kind, MessageKind::Confirm);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Documents"_s), u"3"_s);

    QTest::mouseClick(button(&form, u"DeleteDocumentButton"_s), Qt::LeftButton);
    EXPECT_EQ(column(form.grid(), 1), (QStringList{u"A"_s, u"C"_s}));
    // After B is deleted, C is the next row by title and becomes current.
    EXPECT_EQ(form.currentCode(), 3) << "the next document becomes current";
    // The citation of document 2 loses its link, as deleteDocument does.
    EXPECT_EQ(value(u"SELECT Document FROM Sources"_s), u"-"_s);
}

TEST_F(SourcesWindowsTest, LinkingADocumentToRepositories)
{
    exec(u"INSERT INTO Repositories (Code, Name) VALUES (1, 'County archive'), (2, 'Abbey library')"_s);
    exec(u"INSERT INTO Documents (Code, Title, Repository) VALUES (1, 'Deeds', 1)"_s);
    TDocumentsForm form(context);
    // The repository name is filled in from the linked code when the form opens.
    auto* repositoryName = child<QLineEdit>(&form, u"RepositoryNameEdit"_s);
    EXPECT_EQ(repositoryName->text(), u"County archive"_s);

    // Chosen from the list: an edit of the document until accepted.
    onNextModal([](QWidget* modal) {
        auto* chooser = qobject_cast<TRepoSelForm*>(modal);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), u"Select Source Repository"_s);
        EXPECT_EQ(chooser->currentCode(), 1) << "positioned on the linked one";
        // Row 0 is Abbey library (code 2), because the chooser sorts by name.
        chooser->grid()->setCurrentCell(0, 0);
        chooser->accept();
    });
    QTest::mouseClick(button(&form, u"SelectRepositoryButton"_s), Qt::LeftButton);
    EXPECT_EQ(form.repository(), 2);
    EXPECT_EQ(repositoryName->text(), u"Abbey library"_s);
    EXPECT_TRUE(form.isEditing());
    // Choosing only changes the form; the stored link stays 1 until acceptEdit.
    EXPECT_EQ(value(u"SELECT Repository FROM Documents"_s), u"1"_s);
    ASSERT_TRUE(form.acceptEdit());
    EXPECT_EQ(value(u"SELECT Repository FROM Documents"_s), u"2"_s);

    // A new one, made in the repositories window in add mode.
    onNextModal([](QWidget* modal) {
        auto* repositories = qobject_cast<TRepositoriesForm*>(modal);
        ASSERT_NE(repositories, nullptr);
        // The repositories window opens in add mode, so typing a name and accepting creates
        // repository 3, and the document form takes its code after the dialog closes.
        QTest::keyClicks(repositories->findChild<QLineEdit*>(u"NameEdit"_s), u"Record office"_s);
        ASSERT_TRUE(repositories->acceptEdit());
        repositories->reject();
    });
    QTest::mouseClick(button(&form, u"NewRepositoryButton"_s), Qt::LeftButton);
    EXPECT_EQ(form.repository(), 3);
    EXPECT_EQ(child<QLineEdit>(&form, u"RepositoryCodeEdit"_s)->text(), u"3"_s);
    EXPECT_EQ(repositoryName->text(), u"Record office"_s);
    ASSERT_TRUE(form.acceptEdit());
    EXPECT_EQ(value(u"SELECT Repository FROM Documents"_s), u"3"_s);

    // Removed, then cancelled: the link stays.
    QTest::mouseClick(button(&form, u"RemoveRepositoryButton"_s), Qt::LeftButton);
    EXPECT_TRUE(repositoryName->text().isEmpty());
    EXPECT_FALSE(button(&form, u"EditRepositoryButton"_s)->isEnabled());
    form.cancelEdit();
    EXPECT_EQ(repositoryName->text(), u"Record office"_s);

    // Deleted from its own window (opened by a double click on the name):
    // the document shown loses the link.
    onNextModal([](QWidget* modal) {
        auto* repositories = qobject_cast<TRepositoriesForm*>(modal);
        ASSERT_NE(repositories, nullptr);
        EXPECT_EQ(repositories->currentCode(), 3);
        repositories->deleteRecord();
        repositories->reject();
    });
    prompts = ScriptedPrompts({MessageResult::Yes});
    QTest::mouseDClick(repositoryName, Qt::LeftButton);
    // The deletion question is answered by the scripted Yes.
    EXPECT_EQ(prompts.asked.value(0).text, QString(DeleteRepositoryQuestion.toString()));
    EXPECT_FALSE(form.repository().has_value());
    EXPECT_TRUE(repositoryName->text().isEmpty());
    EXPECT_FALSE(form.isEditing());
}

TEST_F(SourcesWindowsTest, MemoEditorChangesAreAnEditNotAWrite)
{
    exec(u"INSERT INTO Documents (Code, Title, Notes) VALUES (1, 'Census', 'old')"_s);
    TDocumentsForm form(context);
    // editorRequested is emitted directly below instead of through a mouse action.
    auto* notes = child<TMemoEdit>(&form, u"NotesEdit"_s);
    QString caption;
    onNextModal([&caption](QWidget* modal) {
        caption = modal->windowTitle();
        auto* editor = modal->findChild<QPlainTextEdit*>(u"NotesEditor"_s);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->toPlainText(), u"old"_s);
        editor->selectAll();
        editor->insertPlainText(u"new notes"_s);
        qobject_cast<QDialog*>(modal)->accept();
    });
    emit notes->editorRequested();
    // The caption names the document's title.
    EXPECT_EQ(caption, u"Document notes: Census"_s);
    EXPECT_EQ(notes->toPlainText(), u"new notes"_s);
    EXPECT_TRUE(form.isEditing());
    // The editor's text went into the memo field only; the database keeps "old" until acceptEdit.
    EXPECT_EQ(value(u"SELECT Notes FROM Documents"_s), u"old"_s);
    ASSERT_TRUE(form.acceptEdit());
    EXPECT_EQ(value(u"SELECT Notes FROM Documents"_s), u"new notes"_s);
}

TEST_F(SourcesWindowsTest, RepositoriesWindowInAddModeHasNoCloseUntilDone)
{
    exec(u"INSERT INTO Repositories (Code, Name) VALUES (1, 'Archive')"_s);
    // Runs the add-mode flow twice, once accepted and once cancelled, each time on a fresh window.
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        TRepositoriesForm form(context);
        EXPECT_EQ(form.windowTitle(), u"Source document repositories"_s);
        form.startAdding();
        form.show();
        auto* close = button(&form, u"CloseButton"_s);
        // Close is hidden while adding and comes back only after Accept or Cancel.
        EXPECT_FALSE(close->isVisible());
        EXPECT_TRUE(form.isEditing());
        EXPECT_EQ(form.focusWidget(), child<QLineEdit>(&form, u"NameEdit"_s));
        type(&form, u"NameEdit"_s, u"Library"_s);
        if (accept)
            QTest::mouseClick(button(&form, u"AcceptButton"_s), Qt::LeftButton);
        else
            QTest::mouseClick(button(&form, u"CancelButton"_s), Qt::LeftButton);
        EXPECT_TRUE(close->isVisible());
        EXPECT_TRUE(close->isEnabled());
        // Only the accepted pass reports a new code, 2 after the existing code 1; cancelling
        // reports none.
        EXPECT_EQ(form.newRepositoryCode(), accept ? std::optional<qint64>(2) : std::nullopt);
        form.close();
    }
    // One seeded row plus the single accepted Library makes 2.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Repositories"_s), u"2"_s);
}

TEST_F(SourcesWindowsTest, VisitSiteOpensOnlyWebAddresses)
{
    UrlCatcher catcher;
    // Handlers for http, https and file capture any URL the form tries to open instead of passing
    // it to the system; the file handler would also catch a local path.
    QDesktopServices::setUrlHandler(u"http"_s, &catcher, "open");
    QDesktopServices::setUrlHandler(u"https"_s, &catcher, "open");
    QDesktopServices::setUrlHandler(u"file"_s, &catcher, "open");
    exec(u"INSERT INTO Repositories (Code, Name, \"Web site\") VALUES (1, 'Archive', 'www.example.org'), "
         "(2, 'Merged', '/usr/bin/xterm'), (3, 'None', NULL)"_s);
    TRepositoriesForm form(context);
    auto* visit = button(&form, u"VisitSiteButton"_s);
    form.showAt(1);
    QTest::mouseClick(visit, Qt::LeftButton);
    form.showAt(2);
    QTest::mouseClick(visit, Qt::LeftButton);
    form.showAt(3);
    // With no stored site, Visit site is disabled.
    EXPECT_FALSE(visit->isEnabled());

    // Only row 1 was opened, with http added; row 2 produced the warning below instead.
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(u"http://www.example.org"_s)});
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, u"\"/usr/bin/xterm\" is not a web address (http or https); it was not opened."_s);
    EXPECT_EQ(prompts.asked[0].kind, MessageKind::Warning);
    for (const QString& scheme : {u"http"_s, u"https"_s, u"file"_s})
        QDesktopServices::unsetUrlHandler(scheme);
}

TEST_F(SourcesWindowsTest, ChoosersPositionAcceptAndTreatAnEmptyTableAsCancelled)
{
    TSourceSelForm documents(context);
    // With empty tables choose returns nothing without showing a window; no onNextModal is queued,
    // so a shown dialog would hang here.
    EXPECT_FALSE(documents.choose(1).has_value()) << "nothing to choose from: no window";
    TRepoSelForm repositories(context);
    EXPECT_FALSE(repositories.choose().has_value());

    exec(u"INSERT INTO Documents (Code, Title, Author) VALUES (1, 'Wills', 'Court'), (2, 'Census', NULL), "
         "(3, 'Maps', NULL)"_s);
    onNextModal([](QWidget* modal) {
        auto* chooser = qobject_cast<TSourceSelForm*>(modal);
        ASSERT_NE(chooser, nullptr);
        // Rows sort by title, so Wills, with author Court, is row 2.
        EXPECT_EQ(column(chooser->grid(), 1), (QStringList{u"Census"_s, u"Maps"_s, u"Wills"_s}));
        EXPECT_EQ(chooser->grid()->item(2, 2)->text(), u"Court"_s);
        // choose(3) positions the chooser on code 3, Maps.
        EXPECT_EQ(chooser->currentCode(), 3);
        // A double click on a row chooses it.
        chooser->grid()->setCurrentCell(2, 1);
        emit chooser->grid()->cellDoubleClicked(2, 1);
        if (chooser->isVisible()) {
            ADD_FAILURE() << "the double click did not choose";
            chooser->reject();
        }
    });
    // The double click on row 2 chose Wills, code 1.
    EXPECT_EQ(documents.choose(3), 1);

    // A rejected chooser returns no code.
    onNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(documents.choose(2).has_value());
}

}  // namespace

#include "SourceWindowsTest.moc"
