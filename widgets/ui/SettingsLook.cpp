/*
 * Turns a font from the settings into a QFont. A size of zero or less keeps QFont's default point
 * size.
 */
#include "widgets/ui/SettingsLook.h"

namespace tw {

QFont toQFont(const FontSpec& fontSettings)
{
    QFont font(fontSettings.name);
    if (fontSettings.size > 0)
        font.setPointSize(fontSettings.size);
    font.setBold(fontSettings.bold);
    font.setItalic(fontSettings.italic);
    font.setUnderline(fontSettings.underline);
    font.setStrikeOut(fontSettings.strikeout);
    return font;
}

}  // namespace tw
