#include "widgets/ui/NamedButton.h"

namespace tw {

QPushButton* namedButton(const QString& text, const QString& name, QWidget* parent, ButtonRole role)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    if (role == ButtonRole::Default)
        button->setDefault(true);
    else if (role == ButtonRole::NeverDefault)
        button->setAutoDefault(false);
    return button;
}

}  // namespace tw
