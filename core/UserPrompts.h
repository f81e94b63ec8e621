#pragma once

#include <QString>

namespace tw {

// The program's name as its messages show it.
inline constexpr char16_t ProgramTitle[] = u"Tarwell Pro V3";

// The kinds of message box: they pick the caption, the picture and the sound.
enum class MessageKind {
    Warning = 0,
    Error = 1,
    Information = 2,
    Confirm = 3,
    Plain = 4
};

// Buttons as a bit set; the values are those the message box has always used.
enum MessageButton : int {
    YesButton = 0x01,
    NoButton = 0x02,
    OkButton = 0x04,
    CancelButton = 0x08,
    ActionButton = 0x20,
    YesNoButtons = YesButton | NoButton,
};

enum class MessageResult {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Action = 4,
    Yes = 6,
    No = 7
};

// One question or notice: message, optional more-information and
// what-to-do texts, help topic (0 = none), buttons and kind.
struct Message {
    QString text;
    QString moreInfo;
    QString whatToDo;
    int helpContext = 0;
    int buttons = OkButton;
    MessageKind kind = MessageKind::Information;
};

// How logic asks the user: the message box in the program, flags on the
// command line, scripted answers in tests. Logic never shows a window.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    virtual MessageResult ask(const Message& message) = 0;

    void tell(const QString& text, MessageKind kind) { ask(Message{text, {}, {}, 0, OkButton, kind}); }
    bool confirm(const QString& text, MessageKind kind = MessageKind::Confirm)
    {
        return ask(Message{text, {}, {}, 0, YesNoButtons, kind}) == MessageResult::Yes;
    }
};

}  // namespace tw
