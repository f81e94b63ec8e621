/*
 * Checks the message box form through its child widgets. The tests cover which buttons a button
 * mask shows and which one is the default, the caption each message kind gives, and the result
 * each button press or a close sets. They also cover how the extra-information and what-to-do
 * panels, the Help button and the scroll bar follow the message. Each setMessage call reconfigures
 * the same form, so the cases run in sequence on one instance.
 */
#include "database/ui/TErrorHelpForm.h"

#include "TestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tw;

namespace {

// Lists the shown buttons in a fixed order and marks the default one with an asterisk, so a single
// list comparison checks both the set of buttons and the default.
QStringList visibleButtons(const TErrorHelpForm& form)
{
    QStringList names;
    for (const char16_t* name : {u"YesButton", u"NoButton", u"OKButton", u"CancelButton", u"ActionButton"}) {
        auto* b = form.findChild<QPushButton*>(QString::fromUtf16(name));
        // The result of findChild is used unchecked, so all five buttons must exist on the form.
        if (!b->isHidden())
            names << b->objectName() + (b->isDefault() ? QStringLiteral("*") : QString());
    }
    return names;
}

TEST(TErrorHelpForm, ButtonSetsKindsAndTheDefaultButton)
{
    // Turned off before any message is set, so the loop of cases makes no sound.
    TErrorHelpForm::setBeepEnabled(false);
    TErrorHelpForm form;
    struct Case {
        int buttons;
        MessageKind kind;
        const char16_t* caption;
        QStringList expected;
    } cases[] = {
        {OkButton, MessageKind::Information, u"Information", {QStringLiteral("OKButton*")}},
        {YesNoButtons, MessageKind::Confirm, u"Confirm", {QStringLiteral("YesButton*"), QStringLiteral("NoButton")}},
        {NoButton | CancelButton,
         MessageKind::Warning,
         u"Warning",
         {QStringLiteral("NoButton"), QStringLiteral("CancelButton*")}},
        {YesButton | OkButton | ActionButton,
         MessageKind::Error,
         u"ERROR",
         {QStringLiteral("YesButton"), QStringLiteral("OKButton*"), QStringLiteral("ActionButton")}},
        {OkButton, MessageKind::Plain, u"", {QStringLiteral("OKButton*")}},
    };
    // The cases show which button becomes the default: OK whenever it is shown, Yes over No, and
    // Cancel over No; for example, No plus Cancel makes Cancel the default.
    for (const Case& c : cases) {
        // Text, then two empty extra texts, a zero fourth field, the button mask and the kind; the
        // second test shows that a nonzero fourth field brings up the Help button.
        form.setMessage(Message{QStringLiteral("Text"), {}, {}, 0, c.buttons, c.kind});
        EXPECT_EQ(form.windowTitle(), QString::fromUtf16(c.caption));
        EXPECT_EQ(visibleButtons(form), c.expected) << c.buttons;
    }

    struct Press {
        const char16_t* button;
        MessageResult result;
    } presses[] = {{u"YesButton", MessageResult::Yes},
                   {u"NoButton", MessageResult::No},
                   {u"OKButton", MessageResult::Ok},
                   {u"CancelButton", MessageResult::Cancel},
                   {u"ActionButton", MessageResult::Action}};
    for (const Press& p : presses) {
        form.setMessage(Message{QStringLiteral("?"), {}, {}, 0, 0x2F, MessageKind::Confirm});
        QTest::mouseClick(form.findChild<QPushButton*>(QString::fromUtf16(p.button)), Qt::LeftButton);
        EXPECT_EQ(form.result(), p.result);
        EXPECT_EQ(int(form.result()), int(p.result));
    }
    form.setMessage(Message{QStringLiteral("?"), {}, {}, 0, YesNoButtons, MessageKind::Confirm});
    // reject is the close path; with only Yes and No shown, the result falls back to No.
    form.reject();
    EXPECT_EQ(form.result(), MessageResult::No) << "closing the box answers No when there is no Cancel";
}

TEST(TErrorHelpForm, MoreInfoUnfoldsBothTextsAndLongMessagesScroll)
{
    TErrorHelpForm form;
    auto* toggle = form.findChild<QToolButton*>(QStringLiteral("MoreInfoButton"));
    auto* more = form.findChild<QGroupBox*>(QStringLiteral("MoreInfoGroup"));
    auto* todo = form.findChild<QGroupBox*>(QStringLiteral("WhatToDoGroup"));
    auto* help = form.findChild<QPushButton*>(QStringLiteral("HelpButton"));

    form.setMessage(Message{QStringLiteral("Plain"), {}, {}, 0, OkButton, MessageKind::Information});
    EXPECT_TRUE(toggle->isHidden());
    EXPECT_TRUE(help->isHidden());

    form.setMessage(Message{QStringLiteral("Update?"), QStringLiteral("Why"), QStringLiteral("Back up first."), 12,
                            YesNoButtons, MessageKind::Confirm});
    EXPECT_FALSE(toggle->isHidden());
    EXPECT_FALSE(help->isHidden());
    // The panels start folded even when they have text to show.
    EXPECT_TRUE(more->isHidden() && todo->isHidden());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(more->isHidden());
    EXPECT_FALSE(todo->isHidden());
    // The what-to-do label holds the message's own text followed by a fixed line that points to
    // the Help button.
    EXPECT_EQ(todo->findChild<QLabel*>()->text(),
              QStringLiteral("Back up first.\nClick on the Help button above for more details."));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(more->isHidden());

    auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("MessageMemo"));
    // Seven lines fit without a scroll bar and an eighth turns it on, so the limit lies between
    // them.
    form.setMessage(Message{QStringLiteral("1\n2\n3\n4\n5\n6\n7"), {}, {}, 0, OkButton, MessageKind::Error});
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    form.setMessage(Message{QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"), {}, {}, 0, OkButton, MessageKind::Error});
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

}  // namespace
