/*
 * Turns stored preferences into what a print job is built from: Qt fonts, the sheet's page layout,
 * the odd/even page choice and the whole job setup. printJobSetupFromSettings calls the other
 * builders and reads the page setup from the same store, so each job starts from the preferences
 * as they stand when it is made.
 */
#include "print/PrintSettings.h"

#include "settings/SettingKeys.h"
#include "settings/SettingStore.h"

#include <QPageSize>

namespace tw {

QFont fontFromSettings(const FontSpec& stored)
{
    QFont font(stored.name);
    // A stored size of zero or less leaves the font at the default point size it got from its
    // name.
    if (stored.size > 0)
        font.setPointSize(stored.size);
    font.setBold(stored.bold);
    font.setItalic(stored.italic);
    font.setUnderline(stored.underline);
    font.setStrikeOut(stored.strikeout);
    return font;
}

PrinterFonts printerFontsFromSettings(const SettingStore& settings)
{
    PrinterFonts fonts;
    // The printer fonts sit under consecutive keys, so font i is read from the key PrintFont0 plus
    // i.
    for (int i = 0; i < PrinterFontCount; ++i)
        fonts[size_t(i)] = fontFromSettings(settings.font(SettingKey(int(SettingKey::PrintFont0) + i)));
    return fonts;
}

QPageLayout pageLayoutFor(const PageSetupValues& page)
{
    const QPageSize paper = pageSizeOf(page);
    const QPageSize size = paper.isValid() ? paper : QPageSize(QPageSize::A4);
    const auto orientation =
        page.orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0));
}

PageSelection pageSelectionFor(int oddEven, bool mirror)
{
    PageSelection pages;
    // The stored choice 2 sets both flags, so with 2 odd and even pages are both printed.
    pages.odd = oddEven == 0 || oddEven == 2;
    pages.even = oddEven == 1 || oddEven == 2;
    pages.mirror = mirror;
    return pages;
}

PrintJobSetup printJobSetupFromSettings(const SettingStore& settings, PrintTarget target)
{
    const PageSetupValues page = pageSetupFromSettings(settings);
    PrintJobSetup setup;
    setup.target = target;
    setup.margins = page.margins;
    setup.footer = page.footer;
    setup.fonts = printerFontsFromSettings(settings);
    setup.pages =
        pageSelectionFor(settings.integer(SettingKey::ReportOddEven), settings.flag(SettingKey::ReportMirror));
    setup.wrapTextFiles = settings.flag(SettingKey::ReportWordWrap);
    return setup;
}

}  // namespace tw
