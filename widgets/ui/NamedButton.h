#pragma once

#include <QPushButton>

#include <functional>

class QDialog;
class QHBoxLayout;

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

// A dialog's closing row, right-aligned: the accepting button (the
// default, "OkButton" unless named otherwise), Cancel and Help. Help runs
// `help` when it is set.
QHBoxLayout* acceptCancelHelpRow(QDialog* dialog, std::function<void()> help,
                                 const QString& acceptText = QStringLiteral("OK"),
                                 const QString& acceptName = QStringLiteral("OkButton"));

}  // namespace tw
