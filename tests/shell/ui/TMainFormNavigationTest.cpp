/*
 * Tests the tree-area navigation control in the main window and the family summary that a
 * right-click opens. The control's checkable command, the button bar's toggle button, the
 * control's close box and the chart's visibility are checked to keep one shared state. The
 * control's visibility and place are written to the program settings file on close and read back
 * by the next window. Each test gets its own home folder holding an empty database that is set as
 * the one to open.
 */
#include "core/UserPrompts.h"
#include "database/DatabaseSession.h"
#include "settings/AppPaths.h"
#include "settings/IniFile.h"
#include "shell/ui/TMainForm.h"
#include "TestSupport.h"
#include "tree/ui/TFamSummary.h"
#include "tree/ui/TNavControl.h"

#include <QAction>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

using namespace tw;
using namespace Qt::StringLiterals;
using tw::test::TempFolder;

namespace {

// Records every question and answers No, so a test can check afterwards that nothing was asked.
class Answers : public UserPrompts {
public:
    MessageResult ask(const Message& message) override
    {
        asked << message.text;
        return MessageResult::No;
    }
    QStringList asked;
};

// The main window over a database with one couple, its settings in a
// home folder of the test's own.
class TMainFormNavigationTest : public ::testing::Test {
protected:
    // The environment is set before any window reads its settings, so AppPaths resolves into the
    // temporary home.
    void SetUp() override
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(u".config"_s).toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", home.filePath(u"Documents"_s).toUtf8());
        const QString folder = home.filePath(u"FNPro3Data/Smith"_s);
        ASSERT_TRUE(DatabaseSession::createDatabaseFolder(folder, 0).ok());
        ASSERT_TRUE(AppPaths::setDatabasePath(folder).ok());
    }
    std::unique_ptr<TMainForm> startWindow()
    {
        auto window = std::make_unique<TMainForm>();
        window->setPrompts(&answers);
        // A fixed alphabet answers the chooser, so start-up never waits for the user.
        window->setAlphabetChooser([](AlphabetRequirement, QWidget*) { return std::optional<QString>(u"ABC"_s); });
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void and this one returns the window.
        EXPECT_TRUE(window->runStartup());
        return window;
    }

    TempFolder home;
    Answers answers;
};

TEST_F(TMainFormNavigationTest, TheControlFollowsItsCommandTheTreeAreaAndItsCloseBox)
{
    std::unique_ptr<TMainForm> window = startWindow();
    QAction* command = window->findChild<QAction*>(u"TreeAreaControlAction"_s);
    QAction* treeArea = window->findChild<QAction*>(u"TreeAreaAction"_s);
    auto* control = window->findChild<TNavControl*>();
    auto* button = window->findChild<QToolButton*>(u"NavBallSB"_s);
    ASSERT_TRUE(command && treeArea && control && button);
    EXPECT_EQ(command->text(), u"Tree Area &Control"_s);
    EXPECT_TRUE(command->isCheckable());
    EXPECT_TRUE(command->isEnabled());
    EXPECT_FALSE(command->isChecked()) << "hidden unless the settings say otherwise";
    EXPECT_FALSE(control->isVisible());

    command->trigger();
    EXPECT_TRUE(command->isChecked());
    EXPECT_TRUE(control->isVisible());
    EXPECT_TRUE(button->isChecked()) << "the button bar's button goes down with the command";

    // Hiding the chart hides the Control; showing it brings the Control back.
    treeArea->trigger();
    EXPECT_FALSE(control->isVisible());
    // Hiding the chart leaves the command checked but disabled, and that is what brings the
    // control back when the chart reappears.
    EXPECT_TRUE(command->isChecked());
    EXPECT_FALSE(command->isEnabled());
    treeArea->trigger();
    EXPECT_TRUE(control->isVisible());

    // close() acts as the close box does, so both the command and the bar's button must clear.
    control->close();
    EXPECT_FALSE(command->isChecked()) << "the close box unchecks the command";
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(control->isVisible());

    button->click();
    EXPECT_TRUE(command->isChecked());
    EXPECT_TRUE(control->isVisible());
}

TEST_F(TMainFormNavigationTest, ThePlaceAndTheCheckAreKept)
{
    QPoint place;
    {
        std::unique_ptr<TMainForm> window = startWindow();
        window->findChild<QAction*>(u"TreeAreaControlAction"_s)->trigger();
        auto* control = window->findChild<TNavControl*>();
        // The control is moved away from its default place so that the saved coordinates can be
        // told apart from the defaults.
        control->move(control->pos() - QPoint(40, 30));
        place = control->pos();
        // Closing the window writes Nav, NavLeft and NavTop, which are read back from the settings
        // file below.
        window->close();
    }
    const QByteArray ini = IniFile::load(AppPaths::programSettingsFile())->toBytes();
    EXPECT_TRUE(ini.contains("Nav=Y"));
    EXPECT_TRUE(ini.contains("NavLeft=" + QByteArray::number(place.x())));
    EXPECT_TRUE(ini.contains("NavTop=" + QByteArray::number(place.y())));

    // A second window started on the same home must read the saved check mark and place.
    std::unique_ptr<TMainForm> again = startWindow();
    auto* control = again->findChild<TNavControl*>();
    EXPECT_TRUE(again->findChild<QAction*>(u"TreeAreaControlAction"_s)->isChecked());
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(control->pos(), place);
}

TEST_F(TMainFormNavigationTest, ARightClickSummaryOpensTheDataFormOfItsLine)
{
    std::unique_ptr<TMainForm> window = startWindow();
    db::Database& db = *window->session().database();
    // One man, one family and a 'P' link between them give the summary a member line to open.
    for (const char* sql : {"INSERT INTO People (Code, Firstnames, Surname, Male) VALUES (1, 'John', 'Smith', 1)",
                            "INSERT INTO Families (Code) VALUES (1)",
                            "INSERT INTO Links (RecType, PersFam, ChildMarr, Definite) VALUES ('P', 1, 1, 1)"})
        ASSERT_TRUE(db.exec(QString::fromLatin1(sql)).ok());
    // Emitting the tree area's signal directly stands for a right-click on family 1 at (50, 60).
    emit window->treeArea()->familySummaryRequested(1, QPoint(50, 60));
    auto* summary = window->findChild<TFamSummary*>();
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(summary->isVisible());
    auto* list = summary->findChild<QListWidget*>(u"MembersList"_s);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(1)->text(), u"[P1] John Smith "_s);
    const QPoint john = list->visualItemRect(list->item(1)).center();
    // The single click selects the line first, then the double click opens it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, john);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, john);
    EXPECT_FALSE(summary->isVisible());
    QWidget* form = window->findChild<QWidget*>(u"PersonForm"_s);
    ASSERT_NE(form, nullptr) << "John's data form";
    EXPECT_TRUE(form->isVisible());
    // No question may have been raised on the way to the data form.
    EXPECT_TRUE(answers.asked.isEmpty()) << answers.asked.join(u'|').toStdString();
}

}  // namespace
