/*
 * Sets up two behaviours the record windows share. One is a checkable switch that turns what the
 * user types into a surname box into capitals while the switch is down. The other is an event
 * filter that passes a box's text on whenever the box is pressed with the mouse.
 */
#include "records/ui/FormHelpers.h"

#include "core/ui/TQueryWithSquashForm.h"
#include "settings/Preferences.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

namespace tw {

void setUpUppercaseSwitch(QToolButton* button, QLineEdit* surname, const Preferences* prefs)
{
    button->setObjectName(QStringLiteral("UppercaseButton"));
    button->setText(QStringLiteral("AB"));
    button->setCheckable(true);
    // The tooltip names what pressing would do: "Normal case" while the switch is down.
    auto hint = [button](bool down) {
        button->setToolTip(down ? QStringLiteral("Normal case") : QStringLiteral("Upper case"));
    };
    QObject::connect(button, &QToolButton::toggled, button, hint);
    button->setChecked(prefs && prefs->flag(SettingKey::UppercaseSurnames));
    // Called directly because setChecked emits toggled only when the state changes, so an
    // unchecked start would leave no tooltip.
    hint(button->isChecked());
    // textEdited fires only for the user's typing, so the setText below does not call this again.
    // The cursor is restored because setText moves it to the end. Putting the switch down does not
    // change text already in the box.
    QObject::connect(surname, &QLineEdit::textEdited, button, [button, surname](const QString& text) {
        if (button->isChecked() && text != text.toUpper()) {
            const int cursor = surname->cursorPosition();
            surname->setText(text.toUpper());
            surname->setCursorPosition(cursor);
        }
    });
}

namespace {

// Watches one box's mouse presses.
class ClickReporter : public QObject {
public:
    ClickReporter(QLineEdit* box, std::function<void(const QString&)> clicked)
        : QObject(box)
        , m_box(box)
        , m_clicked(std::move(clicked))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && event->type() == QEvent::MouseButtonPress)
            m_clicked(m_box->text());
        // Returning false lets the press still reach the box.
        return false;
    }

private:
    QLineEdit* m_box;
    std::function<void(const QString&)> m_clicked;
};

}  // namespace

void reportClicks(QLineEdit* box, std::function<void(const QString& text)> clicked)
{
    // The reporter is a child of the box, so it goes when the box does.
    if (clicked)
        new ClickReporter(box, std::move(clicked));
}

}  // namespace tw
