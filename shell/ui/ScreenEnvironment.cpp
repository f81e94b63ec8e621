#include "shell/ui/ScreenEnvironment.h"

#include "settings/AppPaths.h"
#include "tree/ui/TNavControl.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>
#include <QScreen>

namespace tw {

namespace {
Rgb rgbOf(const QColor& c)
{
    return Rgb{quint8(c.red()), quint8(c.green()), quint8(c.blue())};
}
}  // namespace

SettingsEnvironment screenEnvironment()
{
    SettingsEnvironment env;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        env.colourDepth = screen->depth();
        env.workArea = screen->availableGeometry();
    }
    const QPalette palette = QApplication::palette();
    env.windowText = rgbOf(palette.color(QPalette::WindowText));
    env.greyText = rgbOf(palette.color(QPalette::Disabled, QPalette::Text));
    env.buttonFace = rgbOf(palette.color(QPalette::Button));
    env.documentsFolder = AppPaths::documentsFolder();
    env.decimalSeparator = QLocale().decimalPoint().at(0);
    env.now = QDateTime::currentDateTime();
    // The Tree Area Control first stands in the work area's bottom-right
    // corner: its client area and a usual window frame around it.
    env.navigatorSize = TNavControl::kClientSize + QSize(8, 32);
    return env;
}

}  // namespace tw
