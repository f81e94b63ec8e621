/*
 * Drives the phonetics calculator form as a user would. It checks the window title, that both key
 * fields are read-only and that the shown form has the surname selected. It then checks that
 * Return and the Calculate button each fill the Metaphone and Soundex fields from the trimmed
 * surname.
 */
#include "TPhoneticsForm.h"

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
    EXPECT_EQ(surname->selectedText(), QStringLiteral("Thompson")) << "selected when shown, ready to retype";

    // Typing replaces the selected Thompson, and the spaces around Tymczak test trimming.
    QTest::keyClicks(surname, QStringLiteral("  Tymczak "));
    QTest::keyClick(surname, Qt::Key_Return);  // the calculate button is the default
    EXPECT_EQ(metaphone->text(), QStringLiteral("TMKSK"));
    EXPECT_EQ(soundex->text(), QStringLiteral("T520"));

    // setText replaces the text directly, so no selection is needed before clicking.
    surname->setText(QStringLiteral("Knight"));
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("CalculateButton")), Qt::LeftButton);
    EXPECT_EQ(metaphone->text(), QStringLiteral("NT"));
    EXPECT_EQ(soundex->text(), QStringLiteral("K523"));
}

}  // namespace
