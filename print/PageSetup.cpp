/*
 * Handles the page setup's lengths, checks and settings. Lengths live as integer tenths of a
 * millimetre: typed text enters through parseLength and tenthsFrom, and leaves as text through
 * lengthText or, for storing, as a number in the chosen unit through tenthsIn. checkPageSetup
 * tests a typed entry against a PaperInfo, which paperInfoFrom builds from a Qt page layout with
 * its size limits left at 0. applyPaper and readPaper move paper size and orientation between the
 * values and a Qt paged device. pageSetupFromSettings and storePageSetup read and write the values
 * as settings.
 */
#include "print/PageSetup.h"

#include "settings/SettingStore.h"

#include <QPagedPaintDevice>

#include <array>
#include <cmath>

namespace tw {

int tenthsFrom(double value, MarginUnit unit)
{
    // An inch is 254 tenths. The result is rounded to the nearest tenth: 1.5 inches gives 381, and
    // 12.34 mm gives 123.
    return int(std::lround(unit == MarginUnit::Inches ? value * 254.0 : value * 10.0));
}

double tenthsIn(int tenths, MarginUnit unit)
{
    // This is the inverse of tenthsFrom, without rounding: 381 tenths is 1.5 inches, or 38.1 mm.
    return unit == MarginUnit::Inches ? tenths / 254.0 : tenths / 10.0;
}

QString lengthText(int tenths, MarginUnit unit)
{
    // Inches always show two decimals, so 381 tenths gives "1.50".
    if (unit == MarginUnit::Inches)
        return QString::number(tenths / 254.0, 'f', 2);
    // The 'g' format with 15 significant digits drops trailing zeros: 125 tenths shows "12.5", and
    // 120 shows "12".
    return QString::number(tenths / 10.0, 'g', 15);
}

std::optional<double> parseLength(const QString& text)
{
    QString number = text.trimmed();
    // Turning a comma into a period lets either separator parse. A grouped number such as
    // "1,234.5" becomes "1.234.5" and fails.
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Text that is not a number, infinity, NaN and negative values are refused. Zero is accepted.
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

namespace {

QString comparisonWord(bool less)
{
    return less ? QStringLiteral("less") : QStringLiteral("greater");
}

}  // namespace

std::optional<PageSetupProblem> checkPageSetup(const PageSetupEntry& entry, const PaperInfo& paper)
{
    using F = PageSetupField;
    const QString notNumber = QStringLiteral("This field must contain a positive number.");
    struct Typed {
        F field;
        const QString* text;
        bool checked;
    };
    // This order must match the structured binding below. A field that is not checked keeps 0 in
    // tenths and is read later only when its flag is set.
    const std::array<Typed, 7> typed{{
        {F::LeftMargin, &entry.left, true},
        {F::TopMargin, &entry.top, true},
        {F::RightMargin, &entry.right, true},
        {F::BottomMargin, &entry.bottom, true},
        {F::FooterDistance, &entry.footer, entry.footerShown},
        {F::PaperWidth, &entry.paperWidth, entry.customSize},
        {F::PaperHeight, &entry.paperHeight, entry.customSize},
    }};
    std::array<int, 7> tenths{};
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (!typed[i].checked)
            continue;
        const std::optional<double> value = parseLength(*typed[i].text);
        // The first unparsable field in this order is the one reported.
        if (!value)
            return PageSetupProblem{typed[i].field, notNumber};
        tenths[i] = tenthsFrom(*value, entry.unit);
    }
    const auto [left, top, right, bottom, footer, customWidth, customHeight] = tenths;

    // Margins are measured against the typed custom size or the printer's paper. On A4 width (2100
    // tenths), 1-inch side margins total 508, which passes.
    const int width = entry.customSize ? customWidth : paper.width;
    const int height = entry.customSize ? customHeight : paper.height;
    // Equality passes, so margins may fill the whole width.
    if (left + right > width)
        return PageSetupProblem{F::LeftMargin,
                                QStringLiteral("Left plus right margins are greater than the width of the page.")};
    if (top + bottom > height)
        return PageSetupProblem{F::TopMargin,
                                QStringLiteral("Top plus bottom margins are greater than the height of the page.")};

    const auto length = [&](int value) {
        return lengthText(value, entry.unit);
    };
    if (entry.customSize) {
        struct Limit {
            F field;
            const char* name;
            int value, minimum, maximum;
        };
        for (const Limit& l : {Limit{F::PaperWidth, "Page width", width, paper.minWidth, paper.maxWidth},
                               Limit{F::PaperHeight, "Page height", height, paper.minHeight, paper.maxHeight}}) {
            // A limit of 0 is skipped, so paperInfoFrom's output never fails here.
            const bool tooSmall = l.minimum > 0 && l.value < l.minimum;
            const bool tooLarge = l.maximum > 0 && l.value > l.maximum;
            if (tooSmall || tooLarge)
                return PageSetupProblem{l.field, QStringLiteral("%1 must not be %2 than %3")
                                                     .arg(QLatin1StringView(l.name), comparisonWord(tooSmall),
                                                          length(tooSmall ? l.minimum : l.maximum))};
        }
    }

    struct Border {
        F field;
        const char* name;
        int margin, border;
    };
    // These checks run only after the number, size and limit checks have passed. Each margin must
    // cover the border on its own side.
    for (const Border& b : {Border{F::LeftMargin, "Left margin", left, paper.nonPrintingLeft},
                            Border{F::TopMargin, "Top margin", top, paper.nonPrintingTop},
                            Border{F::RightMargin, "Right margin", right, paper.nonPrintingRight},
                            Border{F::BottomMargin, "Bottom margin", bottom, paper.nonPrintingBottom}})
        if (b.margin < b.border)
            return PageSetupProblem{b.field,
                                    QStringLiteral("%1 must not be less than the non-printing area of the page (%2).")
                                        .arg(QLatin1StringView(b.name), length(b.border))};

    // The footer must lie between the bottom border and the bottom margin, both ends included.
    // With a border of 42 and a margin of 254, a footer of 127 passes and one of 300 fails.
    if (entry.footerShown && (footer < paper.nonPrintingBottom || footer > bottom))
        return PageSetupProblem{F::FooterDistance,
                                QStringLiteral("Footer distance must be between the bottom non-printing area of the "
                                               "page (%1) and the bottom margin (%2).")
                                    .arg(length(paper.nonPrintingBottom), length(bottom))};
    return std::nullopt;
}

PaperInfo paperInfoFrom(const QPageLayout& layout)
{
    const auto tenths = [](qreal millimetres) {
        return int(std::lround(millimetres * 10));
    };
    // Both rectangles follow the layout's orientation, so in landscape the width is the paper's
    // longer side.
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    PaperInfo paper;
    paper.width = tenths(full.width());
    paper.height = tenths(full.height());
    paper.nonPrintingLeft = tenths(paint.left());
    paper.nonPrintingTop = tenths(paint.top());
    // The right border is what is left of the width after the printable width and the left offset:
    // 210 − 199 − 5 mm gives 6 mm, stored as 60.
    paper.nonPrintingRight = tenths(full.width() - paint.width() - paint.left());
    paper.nonPrintingBottom = tenths(full.height() - paint.height() - paint.top());
    return paper;
}

QPageSize pageSizeOf(const PageSetupValues& values)
{
    // A positive paper number is looked up as a Windows paper number. A number Qt does not know
    // maps to Custom and falls through to the typed size.
    if (values.paperSize != CustomPaperSize && values.paperSize > 0) {
        const QPageSize::PageSizeId id = QPageSize::id(values.paperSize);
        if (id != QPageSize::Custom)
            return QPageSize(id);
    }
    if (values.paperWidth > 0 && values.paperLength > 0)
        return QPageSize(QSizeF(values.paperWidth / 10.0, values.paperLength / 10.0), QPageSize::Millimeter);
    // A default QPageSize is invalid, and applyPaper then leaves the device's size alone.
    return {};
}

bool applyPaper(const PageSetupValues& values, QPagedPaintDevice& device)
{
    const QPageSize size = pageSizeOf(values);
    // The device is not offered an invalid size. The orientation is still applied when the size is
    // refused.
    const bool sized = size.isValid() && device.setPageSize(size);
    device.setPageOrientation(values.orientation == PageOrientation::Portrait ? QPageLayout::Portrait
                                                                              : QPageLayout::Landscape);
    return sized;
}

void readPaper(const QPagedPaintDevice& device, PageSetupValues& values)
{
    const QPageLayout layout = device.pageLayout();
    const QPageSize size = layout.pageSize();
    values.orientation =
        layout.orientation() == QPageLayout::Portrait ? PageOrientation::Portrait : PageOrientation::Landscape;
    const int number = size.windowsId();
    // Custom sizes, and sizes with no Windows number, are stored as CustomPaperSize so that
    // pageSizeOf uses the width and length instead.
    values.paperSize = size.id() == QPageSize::Custom || number <= 0 ? CustomPaperSize : number;
    // The paper's own size, upright whatever the orientation.
    const QSizeF millimetres = size.size(QPageSize::Millimeter);
    values.paperWidth = int(std::lround(millimetres.width() * 10));
    values.paperLength = int(std::lround(millimetres.height() * 10));
}

namespace {

using K = SettingKey;

// The settings number the alignments left, centre, right.
PrintAlignment alignmentFrom(int index)
{
    // Any index other than 0 or 1, including a negative one, gives Right.
    switch (index) {
    case 0:
        return PrintAlignment::Left;
    case 1:
        return PrintAlignment::Centre;
    default:
        return PrintAlignment::Right;
    }
}

int alignmentIndex(PrintAlignment alignment)
{
    switch (alignment) {
    case PrintAlignment::Left:
        return 0;
    case PrintAlignment::Centre:
        return 1;
    case PrintAlignment::Right:
        return 2;
    }
    // This line is reached only for a value outside the enumeration.
    return 0;
}

}  // namespace

PageSetupValues pageSetupFromSettings(const SettingStore& settings)
{
    PageSetupValues v;
    v.unit = settings.flag(K::PageInches) ? MarginUnit::Inches : MarginUnit::Millimetres;
    const auto margin = [&](K key) {
        // A negative stored number is clamped to 0 before being converted from the stored unit.
        return tenthsFrom(std::max(0.0, settings.number(key)), v.unit);
    };
    v.margins = {margin(K::PageLeftMargin), margin(K::PageTopMargin), margin(K::PageRightMargin),
                 margin(K::PageBottomMargin), margin(K::PageFooterDist)};
    v.footer.revision = settings.flag(K::PageFooter);
    v.footer.text = settings.text(K::PageFooterText);
    v.footer.withDate = settings.flag(K::PageUseDate);
    v.footer.textAlignment = alignmentFrom(settings.integer(K::PageFooterAlign));
    v.footer.pageNumbers = settings.flag(K::PageNumber);
    v.footer.pageNumberPrefix = settings.text(K::PageNumberText);
    v.footer.numberAlignment = alignmentFrom(settings.integer(K::PageNumberAlign));
    // The flag means portrait; when it is off, the orientation is landscape.
    v.orientation = settings.flag(K::PagePrtOrient) ? PageOrientation::Portrait : PageOrientation::Landscape;
    v.paperSize = settings.integer(K::PagePrtSize);
    v.paperWidth = settings.integer(K::PagePrtWidth);
    v.paperLength = settings.integer(K::PagePrtLength);
    return v;
}

void storePageSetup(const PageSetupValues& v, SettingStore& settings)
{
    settings.setFlag(K::PageInches, v.unit == MarginUnit::Inches);
    // Margins are stored in the chosen unit, so reloading gives back the same tenths: 381 is
    // stored as 1.5 and read back as 381.
    settings.setNumber(K::PageLeftMargin, tenthsIn(v.margins.left, v.unit));
    settings.setNumber(K::PageTopMargin, tenthsIn(v.margins.top, v.unit));
    settings.setNumber(K::PageRightMargin, tenthsIn(v.margins.right, v.unit));
    settings.setNumber(K::PageBottomMargin, tenthsIn(v.margins.bottom, v.unit));
    settings.setNumber(K::PageFooterDist, tenthsIn(v.margins.footer, v.unit));
    settings.setFlag(K::PageFooter, v.footer.revision);
    settings.setText(K::PageFooterText, v.footer.text);
    settings.setFlag(K::PageUseDate, v.footer.withDate);
    settings.setInteger(K::PageFooterAlign, alignmentIndex(v.footer.textAlignment));
    settings.setFlag(K::PageNumber, v.footer.pageNumbers);
    settings.setText(K::PageNumberText, v.footer.pageNumberPrefix);
    settings.setInteger(K::PageNumberAlign, alignmentIndex(v.footer.numberAlignment));
    settings.setFlag(K::PagePrtOrient, v.orientation == PageOrientation::Portrait);
    settings.setInteger(K::PagePrtSize, v.paperSize);
    settings.setInteger(K::PagePrtWidth, v.paperWidth);
    settings.setInteger(K::PagePrtLength, v.paperLength);
}

}  // namespace tw
