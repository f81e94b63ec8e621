#pragma once

#include <QPushButton>

namespace tw {

// How a dialog's button behaves on Enter.
enum class ButtonRole {
    Default,      // pressed by Enter
    Normal,       // pressed by Enter while it has the focus
    NeverDefault  // never pressed by Enter (Help, Browse, ...)
};

// A push button with its object name, by which tests and the program find it.
QPushButton* namedButton(const QString& text, const QString& name, QWidget* parent,
                         ButtonRole role = ButtonRole::Normal);

}  // namespace tw
