#pragma once

#include "print/PrintJob.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <optional>

class QPagedPaintDevice;

namespace tw {

class SettingStore;

// The paper number the settings keep for a size the user typed.
inline constexpr int CustomPaperSize = 256;

enum class MarginUnit {
    Inches,
    Millimetres
};

enum class PageOrientation {
    Portrait,
    Landscape
};

// The page setup every print job starts from. Margins are kept in tenths of
// a millimetre whatever unit the user types them in.
struct PageSetupValues {
    PageMargins margins;
    MarginUnit unit = MarginUnit::Inches;
    PageFooter footer;  // without the date text, which is today's
    PageOrientation orientation = PageOrientation::Portrait;
    // The printer's paper: its number, and its size in tenths of a millimetre.
    int paperSize = 0;
    int paperWidth = 0;
    int paperLength = 0;
};

// A length typed in the unit, in tenths of a millimetre.
int tenthsFrom(double value, MarginUnit unit);
// A length in the unit, as stored in the settings.
double tenthsIn(int tenths, MarginUnit unit);
// A length as the page setup shows it: inches with two decimals,
// millimetres as short as they go.
QString lengthText(int tenths, MarginUnit unit);
// A typed length: a number not below zero, either decimal separator.
std::optional<double> parseLength(const QString& text);

// The fields the page setup checks, in the order it checks them.
enum class PageSetupField {
    LeftMargin,
    TopMargin,
    RightMargin,
    BottomMargin,
    FooterDistance,
    PaperWidth,
    PaperHeight
};

// What the page setup holds when OK is pressed: the texts as typed.
struct PageSetupEntry {
    QString left, top, right, bottom, footer;
    MarginUnit unit = MarginUnit::Inches;
    bool footerShown = false;  // the revision footer or page numbers are on
    bool customSize = false;
    QString paperWidth, paperHeight;  // a custom size
};

// What the printer reports for the chosen paper and orientation, in tenths
// of a millimetre. A limit of 0 is no limit.
struct PaperInfo {
    int width = 0;
    int height = 0;
    int nonPrintingLeft = 0;
    int nonPrintingTop = 0;
    int nonPrintingRight = 0;  // paper less printable size less offset
    int nonPrintingBottom = 0;
    int minWidth = 0, maxWidth = 0;
    int minHeight = 0, maxHeight = 0;
};

struct PageSetupProblem {
    PageSetupField field;
    QString message;
};

// The page setup's checks on OK, first failure only: numbers, margins
// against the paper, a custom size against the printer's limits, margins
// against the unprintable border, and the footer's place.
std::optional<PageSetupProblem> checkPageSetup(const PageSetupEntry& entry, const PaperInfo& paper);

// The paper and the border a device cannot print on, from its page layout:
// the paper turned as the layout is, its margins as the unprintable border.
// The size limits are the printer's to add.
PaperInfo paperInfoFrom(const QPageLayout& layout);

// The paper of the values: a known paper by its number, else the custom
// width and length; an invalid size when the values name no paper.
QPageSize pageSizeOf(const PageSetupValues& values);
// Gives the device the values' paper and orientation; false when the device
// refuses the paper (it keeps its own then).
bool applyPaper(const PageSetupValues& values, QPagedPaintDevice& device);
// The device's paper and orientation into the values.
void readPaper(const QPagedPaintDevice& device, PageSetupValues& values);

// The [Page] settings; margins are stored as numbers in the chosen unit.
PageSetupValues pageSetupFromSettings(const SettingStore& settings);
void storePageSetup(const PageSetupValues& values, SettingStore& settings);

}  // namespace tw
