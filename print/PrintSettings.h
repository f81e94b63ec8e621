#pragma once

#include "print/PageSetup.h"
#include "print/PrintJob.h"
#include "settings/IniFile.h"

#include <QFont>
#include <QPageLayout>

namespace tw {

class SettingStore;

// A font of the settings as Qt draws it.
QFont fontFromSettings(const FontSpec& font);

// The sixteen printer fonts of the preferences.
PrinterFonts printerFontsFromSettings(const SettingStore& settings);

// The sheet every job is laid out on: the page setup's paper (A4 when it
// names none) and orientation, without margins (the engine keeps them).
QPageLayout pageLayoutFor(const PageSetupValues& page);

// A job as the settings describe it: the page setup's margins and footer,
// the printer fonts, and from the report options which pages are printed
// and whether text files are wrapped. The caller adds the title, the base
// font, the file and the footer's date.
PrintJobSetup printJobSetupFromSettings(const SettingStore& settings, PrintTarget target);

// The report window's odd/even choice as stored: 0 odd, 1 even, 2 both.
PageSelection pageSelectionFor(int oddEven, bool mirror);

}  // namespace tw
