/*
 * Widget tests for three dialogs. The phonetics form is driven by typing, Return and a button
 * click. The confirmation box is driven through ConfirmDelete and QueryWithSquash, with
 * answerNextBox queuing an answer that runs once the box's modal loop is running. The re-use form
 * is checked for list order, hint text and choice as rows are selected.
 */
#include "core/ui/TPhoneticsForm.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tw;

namespace {

TEST(TPhoneticsForm, CalculatesBothKeysOfTheTrimmedSurname)
{
    TPhoneticsForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Phonetics calculator"));
    auto* surname = form.findChild<QLineEdit*>(QStringLiteral("SurnameEdit"));
    auto* metaphone = form.findChild<QLineEdit*>(QStringLiteral("MetaphoneEdit"));
    auto* soundex = form.findChild<QLineEdit*>(QStringLiteral("SoundexEdit"));
    ASSERT_TRUE(surname && metaphone && soundex);
    EXPECT_TRUE(metaphone->isReadOnly() && soundex->isReadOnly());

    surname->setText(QStringLiteral("Thompson"));
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    // Showing the form selects the whole surname, so the keys typed next replace it instead of
    // adding to it.
    EXPECT_EQ(surname->selectedText(), QStringLiteral("Thompson")) << "selected when shown, ready to retype";

    // The surrounding spaces check that the keys are calculated from the trimmed surname.
    QTest::keyClicks(surname, QStringLiteral("  Tymczak "));
    QTest::keyClick(surname, Qt::Key_Return);  // the calculate button is the default
    EXPECT_EQ(metaphone->text(), QStringLiteral("TMKSK"));
    EXPECT_EQ(soundex->text(), QStringLiteral("T520"));

    surname->setText(QStringLiteral("Knight"));
    // The button calculates just as Return did, here for a name set without spaces.
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("CalculateButton")), Qt::LeftButton);
    EXPECT_EQ(metaphone->text(), QStringLiteral("NT"));
    EXPECT_EQ(soundex->text(), QStringLiteral("K523"));
}

}  // namespace

#include "core/ui/TQueryWithSquashForm.h"
#include "core/ui/TReUseForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {

// Answers the next confirmation box with its check box ticked or not.
void answerNextBox(const char16_t* button, bool tick)
{
    // A zero delay defers the lambda until the event loop runs again, which happens inside the
    // modal box opened by the call that follows; ASSERT_NE leaves only the lambda, not the test.
    QTimer::singleShot(0, [button, tick] {
        auto* form = qobject_cast<TQueryWithSquashForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->findChild<QCheckBox*>(QStringLiteral("SquashCheck"))->setChecked(tick);
        // button is an object name such as YesButton, not the visible caption.
        form->findChild<QPushButton*>(QString::fromUtf16(button))->click();
    });
}

TEST(TQueryWithSquashForm, AnswersAndTheSwitchThatSilencesIt)
{
    bool confirm = true;
    answerNextBox(u"NoButton", false);
    EXPECT_FALSE(ConfirmDelete(nullptr, QStringLiteral("[P1] John Smith"), confirm, BoxSound::Silent));
    // Answering No with the box unticked returns false and leaves confirm switched on.
    EXPECT_TRUE(confirm);
    answerNextBox(u"YesButton", true);
    EXPECT_TRUE(ConfirmDelete(nullptr, QStringLiteral("[P1] John Smith"), confirm, BoxSound::Silent));
    EXPECT_FALSE(confirm) << "ticked: switched off";
    // No answer is queued here, so this call has to return without showing a box.
    EXPECT_TRUE(ConfirmDelete(nullptr, QStringLiteral("[P1] John Smith"), confirm, BoxSound::Silent))
        << "no box any more";

    bool warn = true;
    answerNextBox(u"OKButton", false);
    EXPECT_EQ(QueryWithSquash(nullptr, QStringLiteral("Careful"), TQueryWithSquashForm::Kind::Warning, warn,
                              BoxSound::Silent),
              MessageResult::Ok);
    warn = false;
    // With warn false the warning is skipped, and Ok comes back without any answer queued.
    EXPECT_EQ(QueryWithSquash(nullptr, QStringLiteral("Careful"), TQueryWithSquashForm::Kind::Warning, warn,
                              BoxSound::Silent),
              MessageResult::Ok);

    TQueryWithSquashForm form;
    form.prepare(QStringLiteral("Delete x?"), TQueryWithSquashForm::Kind::Question);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Confirm"));
    EXPECT_EQ(form.findChild<QCheckBox*>()->text(), QStringLiteral("Don't ask again - always do this anyway"));
    // Calling prepare again on the same form swaps the title and the check box text for the new
    // kind.
    form.prepare(QStringLiteral("Careful"), TQueryWithSquashForm::Kind::Warning);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Warning"));
    EXPECT_EQ(form.findChild<QCheckBox*>()->text(), QStringLiteral("Don't warn me about this again"));
}

TEST(TReUseForm, ListsFamiliesThenPeople)
{
    TReUseForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Re-use a person or family code"));
    // Families are listed before people, giving F3, F4 and then P2, so row 2 is the single person.
    form.prepare({3, 4}, {2});
    auto* list = form.findChild<QListWidget*>(QStringLiteral("CodeList"));
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("F3"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("P2"));
    list->setCurrentRow(2);
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("HintLabel"))->text(),
              QStringLiteral("Clicking the OK button will add a new person with code P2"));
    EXPECT_EQ(form.choice()->kind, RecordKind::Person);
    EXPECT_EQ(form.choice()->code, 2);
    list->setCurrentRow(0);
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("HintLabel"))->text(),
              QStringLiteral("Clicking the OK button will add a new family with code F3"));
    EXPECT_EQ(form.choice()->kind, RecordKind::Family);
    EXPECT_EQ(form.choice()->code, 3);
}

}  // namespace
