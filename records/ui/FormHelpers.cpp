#include "records/ui/FormHelpers.h"

#include "core/ui/TQueryWithSquashForm.h"
#include "settings/Preferences.h"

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
    auto hint = [button](bool down) {
        button->setToolTip(down ? QStringLiteral("Normal case") : QStringLiteral("Upper case"));
    };
    QObject::connect(button, &QToolButton::toggled, button, hint);
    button->setChecked(prefs && prefs->flag(SettingKey::UppercaseSurnames));
    hint(button->isChecked());
    QObject::connect(surname, &QLineEdit::textEdited, button, [button, surname](const QString& text) {
        if (button->isChecked() && text != text.toUpper()) {
            const int cursor = surname->cursorPosition();
            surname->setText(text.toUpper());
            surname->setCursorPosition(cursor);
        }
    });
}

}  // namespace tw
