#pragma once

#include "core/ui/RecordWindowRules.h"

#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace tw {

class Preferences;

// What the record windows share in their controls.

// The "Uppercase" switch beside a surname box: down turns typed letters
// into capitals; its hint names what pressing it does; it starts as the
// preference "&Uppercase surnames".
void setUpUppercaseSwitch(QToolButton* button, QLineEdit* surname, const Preferences* prefs);

// Hands the box's text to `clicked` whenever the user clicks into the box
// (the age calculator takes dates so). Nothing happens when it is empty.
void reportClicks(QLineEdit* box, std::function<void(const QString& text)> clicked);

}  // namespace tw
