#pragma once

#include "base/Rgb.h"
#include "print/PrintSettings.h"
#include "settings/IniFile.h"

#include <QColor>
#include <QFont>

namespace tw {

// A font and a colour of the settings as the windows draw with them.
inline QFont toQFont(const FontSpec& font)
{
    return fontFromSettings(font);
}
inline QColor toQColor(Rgb colour)
{
    return QColor(colour.r, colour.g, colour.b);
}

}  // namespace tw
