#pragma once

#include "settings/IniFile.h"

#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QString>

namespace tw {

// What the defaults of the settings depend on from the machine. The
// program fills it from the screen, the style and the printer; tests use
// fixed values, so nothing here asks the windowing system.
struct SettingsEnvironment {
    int colourDepth = 24;             // bits per pixel of the screen
    QRect workArea{0, 0, 1024, 768};  // the monitor's area without task bars
    QSize navigatorSize{220, 180};    // the Tree Area Control's designed size
    Rgb windowText{0, 0, 0};          // system colours
    Rgb greyText{109, 109, 109};
    Rgb buttonFace{240, 240, 240};
    QString documentsFolder;  // without trailing separator
    // The printer's current paper: size code, width and length in tenths of
    // a millimetre; 0 = no printer, let the page setup decide.
    int paperSize = 0;
    int paperWidth = 0;
    int paperLength = 0;
    QChar decimalSeparator = u'.';  // the locale's, for margins
    QDateTime now;                  // stamp of pick-list entries without one

    // More than 256 colours: the pastel colour set is the default.
    bool pastelScreen() const { return colourDepth > 8; }
};

}  // namespace tw
