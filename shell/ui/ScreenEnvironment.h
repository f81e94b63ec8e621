#pragma once

#include "settings/SettingsEnvironment.h"

#include <QColor>
#include <QFont>

namespace tw {

// The settings' machine-dependent defaults, read from the primary screen,
// the style's palette and the folders.
SettingsEnvironment screenEnvironment();

// A font and a colour of the settings as the windows draw with them.
QFont toQFont(const FontSpec& font);
inline QColor toQColor(Rgb colour)
{
    return QColor(colour.r, colour.g, colour.b);
}

}  // namespace tw
