#pragma once

#include "core/UserPrompts.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace tw {

// The program's one message box: a message, optional "More information"
// and "What you should do" texts behind a "More info" toggle, a Help button
// for a help topic, a set of buttons and a kind (caption, picture, sound).
class TErrorHelpForm : public QDialog {
    Q_OBJECT
public:
    explicit TErrorHelpForm(QWidget* parent = nullptr);

    // Shows the message modally and returns the button pressed.
    MessageResult showMessage(const Message& message);
    // Prepares the box without showing it (for tests and screenshots).
    void setMessage(const Message& message);
    MessageResult result() const { return m_result; }

    void setMoreInfoShown(bool shown);
    bool isMoreInfoShown() const;

    // Whether opening the box plays its sound (the "Beep" toggle, kept in the
    // preferences).
    static void setBeepEnabled(bool enabled);
    static bool beepEnabled();
    // Who opens help topics; without one the Help button does nothing.
    static void setHelpHandler(std::function<void(int topic)> handler);

    // Closing the box (Escape, the window's close button) answers with the
    // most cautious button shown: Cancel, else No, else OK.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void finish(MessageResult result);
    void animateToggle();

    QLabel* m_picture;
    QPlainTextEdit* m_text;
    QToolButton* m_moreInfo;
    QGroupBox* m_moreInfoGroup;
    QGroupBox* m_whatToDoGroup;
    QLabel* m_moreInfoText;
    QLabel* m_whatToDoText;
    QPushButton* m_help;
    QList<QPair<QPushButton*, MessageResult>> m_buttons;
    QTimer* m_animation;
    int m_frame = 0;
    int m_helpContext = 0;
    MessageKind m_kind = MessageKind::Information;
    MessageResult m_result = MessageResult::None;
};

// The message box as the way logic asks the user.
class MessageBoxPrompts : public UserPrompts {
public:
    explicit MessageBoxPrompts(QWidget* owner)
        : m_owner(owner)
    {}
    MessageResult ask(const Message& message) override;

private:
    QWidget* m_owner;
};

// Shows the message box owned by `owner` (one box per owner, made once).
MessageResult ShowErrorHelp(QWidget* owner, const Message& message);

}  // namespace tw
