/*
 * Tests TCitationForm, the window for the source references of one field of one record, together
 * with the document and repository each reference points to. The fixture builds a fresh database,
 * turns off deletion confirmations so deletes run without a question, and names the birth field of
 * person 3 as the owner. Tests type and click through references, then check the count line,
 * button states and the rows in Sources, Documents and Repositories. A last test covers the
 * import-source mode.
 */
#include "sources/ui/TCitationForm.h"

#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "DatabaseRows.h"
#include "ScriptedPrompts.h"
#include "settings/Preferences.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tw;
using tw::test::ScriptedPrompts;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

class CitationFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        // With confirmations off, the Delete button later removes a reference without a prompt.
        prefs.setFlag(SettingKey::ConfirmDeletions, false);
    }
    RecordWindowContext context() { return {db.get(), &prefs, &prompts, {}, {}}; }
    QString rows(const QString& sql) { return tw::test::queryRows(*db, sql); }
    static QPushButton* button(QWidget& form, const char* name)
    {
        return form.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
    Preferences prefs;
    ScriptedPrompts prompts;
    // This owner is stored in Sources as RecordType P, RecordCode 3 and FieldName Birth.
    const CitationOwner birth{RecordKind::Person, 3, u"Birth"_s};
};

TEST_F(CitationFormTest, AReferenceTypedAcceptedAndSeenAgain)
{
    {
        TCitationForm form(context(), birth, u"Smith John [P3]"_s);
        EXPECT_EQ(form.windowTitle(), u"Birth data sources for Smith John [P3]"_s);
        EXPECT_EQ(form.countLine()->text(), u"No source references for this field"_s);
        for (const char* name : {"PreviousButton", "NextButton", "DeleteButton", "AcceptButton", "NewDocumentButton",
                                 "SelectDocumentButton", "NewRepositoryButton"})
            EXPECT_FALSE(button(form, name)->isEnabled()) << name;
        EXPECT_TRUE(button(form, "NewButton")->isEnabled());

        QTest::mouseClick(button(form, "NewButton"), Qt::LeftButton);
        QTest::keyClicks(form.pageBox(), u"folio 12"_s);
        // Quality index 1 is stored as Quay 1 and shown again as "Secondary evidence".
        form.qualityBox()->setCurrentIndex(1);
        EXPECT_TRUE(button(form, "AcceptButton")->isEnabled());
        // While a reference is being edited New is disabled, so only one edit is open at a time.
        EXPECT_FALSE(button(form, "NewButton")->isEnabled()) << "one edit at a time";
        QTest::mouseClick(button(form, "AcceptButton"), Qt::LeftButton);
        EXPECT_EQ(form.countLine()->text(), u"Only source reference for this field"_s);
        EXPECT_TRUE(form.changedCitations());

        // A second one, dropped by closing the window.
        form.newReference();
        QTest::keyClicks(form.pageBox(), u"never kept"_s);
        form.reject();
    }
    EXPECT_EQ(rows(u"SELECT RecordType, RecordCode, FieldName, Page, Quay FROM Sources"_s), u"P|3|Birth|folio 12|1"_s);

    TCitationForm again(context(), birth, u"Smith John [P3]"_s);
    EXPECT_EQ(again.pageBox()->text(), u"folio 12"_s);
    EXPECT_EQ(again.qualityBox()->currentText(), u"Secondary evidence"_s);
    again.newReference();
    QTest::keyClicks(again.pageBox(), u"p. 2"_s);
    EXPECT_TRUE(again.acceptReference());
    EXPECT_EQ(again.countLine()->text(), u"2 of 2 source references for this field"_s);
    // With no quality chosen the box shows index -1, and the row stores Quay 4.
    EXPECT_EQ(again.qualityBox()->currentIndex(), -1) << "no quality chosen is none";
    EXPECT_EQ(rows(u"SELECT Quay FROM Sources WHERE Page = 'p. 2'"_s), u"4"_s);
    // Previous moves back to folio 12, which Delete then removes without asking.
    QTest::mouseClick(button(again, "PreviousButton"), Qt::LeftButton);
    EXPECT_EQ(again.countLine()->text(), u"1 of 2 source references for this field"_s);
    QTest::mouseClick(button(again, "DeleteButton"), Qt::LeftButton);
    EXPECT_EQ(rows(u"SELECT Page FROM Sources"_s), u"p. 2"_s);
}

TEST_F(CitationFormTest, DocumentAndRepositoryAreasAttachAndDetach)
{
    ASSERT_TRUE(db->exec(u"INSERT INTO Repositories (Code, Name, \"Web site\") VALUES (5, 'Archive', "
                         "'/usr/bin/xterm')"_s)
                    .ok());
    ASSERT_TRUE(db->exec(u"INSERT INTO Documents (Code, Title, Repository) VALUES (2, 'Register', 5)"_s).ok());
    TCitationForm form(context(), birth, u"X"_s);
    form.newReference();
    ASSERT_TRUE(form.acceptReference());
    // Attaching document 2 fills the document area and, through its repository 5, the repository
    // area as well.
    form.attachDocument(2);
    EXPECT_EQ(form.documentTitleBox()->text(), u"Register"_s);
    EXPECT_EQ(form.repositoryNameBox()->text(), u"Archive"_s);
    EXPECT_EQ(rows(u"SELECT Document FROM Sources"_s), u"2"_s);

    // A stored web site that is a program is not opened.
    form.visitSite();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].text.contains(u"/usr/bin/xterm"_s)) << prompts.asked[0].text.toStdString();

    // Removing the repository clears the document's Repository column (shown empty) and leaves the
    // Repositories row; removing the document clears only the citation's link.
    form.removeRepository();
    EXPECT_EQ(rows(u"SELECT Code, Repository FROM Documents"_s), u"2|"_s);
    EXPECT_TRUE(form.repositoryNameBox()->text().isEmpty());
    form.removeDocument();
    EXPECT_EQ(rows(u"SELECT Document FROM Sources"_s), u""_s);
    EXPECT_EQ(rows(u"SELECT Code FROM Documents"_s), u"2"_s) << "the document stays";

    // A new document needs a title; once accepted it is the citation's.
    form.newDocument();
    // An untitled new document is refused with the same message the save function gives.
    EXPECT_FALSE(form.acceptDocument());
    EXPECT_EQ(prompts.asked.last().text, u"Source document must have a title."_s);
    QTest::keyClicks(form.documentTitleBox(), u"Parish book"_s);
    // Once accepted, the new document gets code 3 and is linked to the current citation.
    EXPECT_TRUE(form.acceptDocument());
    EXPECT_EQ(rows(u"SELECT s.Document, d.Title FROM Sources s JOIN Documents d ON d.Code = s.Document"_s),
              u"3|Parish book"_s);
    form.newRepository();
    QTest::keyClicks(form.repositoryNameBox(), u"Library"_s);
    // The accepted repository is linked to the citation's document, code 3.
    EXPECT_TRUE(form.acceptRepository());
    EXPECT_EQ(rows(u"SELECT d.Code, r.Name FROM Documents d JOIN Repositories r ON r.Code = d.Repository"_s),
              u"3|Library"_s);
}

TEST_F(CitationFormTest, TheImportsGeneralSourceTakesOneReference)
{
    // In ImportSource mode the owner is stored with RecordType G, the close button reads Continue,
    // and only one reference can exist.
    TCitationForm form(context(), {RecordKind::ImportSource, 0, u"General"_s}, u"GEDCOM import"_s,
                       TCitationForm::Mode::ImportSource);
    EXPECT_EQ(form.windowTitle(), u"General GEDCOM data source"_s);
    EXPECT_EQ(button(form, "CloseButton")->text(), u"&Continue"_s);
    form.newReference();
    ASSERT_TRUE(form.acceptReference());
    EXPECT_FALSE(button(form, "NewButton")->isEnabled()) << "a second reference cannot be added";
    EXPECT_EQ(rows(u"SELECT RecordType, FieldName FROM Sources"_s), u"G|General"_s);
}

}  // namespace
