/*
 * Tests the alphabet chooser in both modes. Required mode shows a label pointing to the regional
 * settings, disables Cancel and still returns the current row when closed. Optional mode returns
 * nothing on Cancel, returns the chosen row's letters on OK, and starts again from English each
 * time it is shown; the list holds 19 rows.
 */
#include "TestSupport.h"
#include "utilities/ui/TAlphabetForm.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// The English row's letters, the value expected whenever the selection is left as it opened.
const QString English = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;

TEST(AlphabetForm, ARequiredChoiceExplainsItselfAndClosingStillTakesTheSelection)
{
    TAlphabetForm form(AlphabetRequirement::Required);
    form.show();
    EXPECT_EQ(form.windowTitle(), u"Choose alphabet"_s);
    EXPECT_TRUE(form.findChild<QLabel*>(u"RequiredLabel"_s)
                    ->text()
                    .contains(u"\"Preferences | Options | Regional settings\""_s));
    EXPECT_FALSE(form.findChild<QPushButton*>(u"CancelButton"_s)->isEnabled());
    QTreeWidget* list = form.list();
    ASSERT_EQ(list->topLevelItemCount(), 19);
    EXPECT_EQ(list->currentItem()->text(0), u"English"_s);
    EXPECT_EQ(list->currentItem()->text(1), English);
    // reject stands for the close box or Escape; in required mode it still yields the selected
    // alphabet.
    form.reject();  // the close box, Escape
    EXPECT_EQ(form.chosen(), English);
}

TEST(AlphabetForm, AnOptionalChoiceIsTakenOnlyOnOk)
{
    {
        TAlphabetForm form(AlphabetRequirement::Optional);
        form.show();
        EXPECT_EQ(form.findChild<QLabel*>(u"RequiredLabel"_s), nullptr);
        QPushButton* cancel = form.findChild<QPushButton*>(u"CancelButton"_s);
        ASSERT_TRUE(cancel->isEnabled());
        form.list()->setCurrentItem(form.list()->topLevelItem(4));
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_EQ(form.chosen(), std::nullopt);
    }
    // Shown again, the list starts from English whatever was chosen before.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TAlphabetForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        EXPECT_EQ(form->list()->currentItem()->text(0), u"English"_s);
        form->list()->setCurrentItem(form->list()->topLevelItem(4));
        QTest::mouseClick(form->findChild<QPushButton*>(u"OkButton"_s), Qt::LeftButton);
    });
    // Row 4 was chosen and confirmed with OK, so its letters come back; the earlier Cancel on row
    // 4 left no trace.
    EXPECT_EQ(TAlphabetForm::ChooseAlphabet(AlphabetRequirement::Optional, nullptr),
              u"ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ"_s);
}

}  // namespace
