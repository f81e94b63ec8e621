/*
 * Tests the page setup helpers. Margins are kept as whole tenths of a millimetre and shown or
 * typed in inches or millimetres; the tests cover converting between the two, checking an entry
 * against a paper's size and non-printing border, saving to and loading from Preferences, and
 * passing the paper choice to a Qt paint device and reading it back. The checking test applies a
 * table of changes to one valid entry, so each case fails on a single rule. The order of the cases
 * records which check is reported first when several could apply.
 */
#include "print/PageSetup.h"

#include "settings/Preferences.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QPdfWriter>

#include <functional>
#include <vector>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

TEST(PageSetup, UnitConversions)
{
    // 0.5 in is 12.7 mm, which is 127 tenths of a millimetre, the integer unit the margins are
    // kept in.
    EXPECT_EQ(tenthsFrom(0.5, MarginUnit::Inches), 127);
    // 0.01 in is 0.254 mm, or 2.54 tenths, which rounds to 3.
    EXPECT_EQ(tenthsFrom(0.01, MarginUnit::Inches), 3) << "2.54 rounds";
    // 12.75 mm is exactly 127.5 tenths; the half goes up to 128.
    EXPECT_EQ(tenthsFrom(12.75, MarginUnit::Millimetres), 128) << "half away from zero";
    // Inches are shown with two decimals: 127 tenths is 12.7 mm, or 0.5 in, shown as "0.50".
    EXPECT_EQ(lengthText(127, MarginUnit::Inches), u"0.50"_s);
    EXPECT_EQ(lengthText(3, MarginUnit::Inches), u"0.01"_s);
    // Millimetres are shown with at most one decimal and no trailing zero, so 250 tenths becomes
    // "25" and not "25.0".
    EXPECT_EQ(lengthText(127, MarginUnit::Millimetres), u"12.7"_s);
    EXPECT_EQ(lengthText(250, MarginUnit::Millimetres), u"25"_s);
    // Surrounding spaces are ignored, and a comma is accepted as the decimal mark.
    EXPECT_EQ(parseLength(u" 1,5 "_s), 1.5);
    EXPECT_EQ(parseLength(u"0"_s), 0.0);
    // Negative, empty, non-numeric and non-finite text all give no value, so none of them can
    // become a margin.
    for (const QString& bad : {u"-0.1"_s, u""_s, u"wide"_s, u"inf"_s, u"nan"_s}) {
        EXPECT_FALSE(parseLength(bad)) << bad.toStdString();
    }
}

TEST(PageSetup, ChecksInTheWindowsOrder)
{
    // A4 with a 5 mm border the printer cannot reach.
    PaperInfo a4;
    // All sizes are in tenths of a millimetre: a 210 by 297 mm sheet with a 5 mm unreachable
    // border on every side.
    a4.width = 2100;
    a4.height = 2970;
    a4.nonPrintingLeft = a4.nonPrintingTop = a4.nonPrintingRight = a4.nonPrintingBottom = 50;
    // 4000 tenths is 400 mm, which is 15.748 in; it appears as 15.75 in the page width message
    // below.
    a4.maxWidth = 4000;

    using F = PageSetupField;
    const QString notNumber = u"This field must contain a positive number."_s;
    // change edits a fresh valid entry; field is the field the problem must name, or empty when
    // the entry must pass; message is the exact text expected.
    struct Case {
        std::function<void(PageSetupEntry&)> change;
        std::optional<F> field;
        QString message;
    };
    const std::vector<Case> cases = {
        {[](PageSetupEntry&) {}, std::nullopt, {}},
        {[](PageSetupEntry& e) { e.left = u"-0.1"_s; }, F::LeftMargin, notNumber},
        {[](PageSetupEntry& e) {
             e.top = u"x"_s;
             e.left = u"5"_s;
         },
         F::TopMargin, notNumber},
        {[](PageSetupEntry& e) { e.footer = u"?"_s; }, F::FooterDistance, notNumber},
        {[](PageSetupEntry& e) {
             e.footer = u"?"_s;
             // With the footer hidden, its distance is not checked, so unreadable text there still
             // passes.
             e.footerShown = false;
         },
         std::nullopt,
         {}},
        {[](PageSetupEntry& e) {
             // 5 + 4 = 9 in is more than the 8.27 in (210 mm) width, and the left margin is named.
             // In the next case, 1 + 11 in is more than the 11.69 in height, and the top margin is
             // named even though the bottom was changed.
             e.left = u"5"_s;
             e.right = u"4"_s;
         },
         F::LeftMargin, u"Left plus right margins are greater than the width of the page."_s},
        {[](PageSetupEntry& e) { e.bottom = u"11"_s; }, F::TopMargin,
         u"Top plus bottom margins are greater than the height of the page."_s},
        {[](PageSetupEntry& e) {
             // A custom paper 20 in wide is past the 15.75 in limit that maxWidth sets.
             e.customSize = true;
             e.paperWidth = u"20"_s;
             e.paperHeight = u"20"_s;
         },
         F::PaperWidth, u"Page width must not be greater than 15.75"_s},
        {[](PageSetupEntry& e) { e.left = u"0.1"_s; }, F::LeftMargin,
         u"Left margin must not be less than the non-printing area of the page (0.20)."_s},
        {[](PageSetupEntry& e) { e.bottom = u"0"_s; }, F::BottomMargin,
         u"Bottom margin must not be less than the non-printing area of the page (0.20)."_s},
        {[](PageSetupEntry& e) { e.footer = u"0.1"_s; }, F::FooterDistance,
         u"Footer distance must be between the bottom non-printing area of the page (0.20) and the bottom margin "
         "(1.00)."_s},
        {[](PageSetupEntry& e) { e.footer = u"1.5"_s; }, F::FooterDistance,
         u"Footer distance must be between the bottom non-printing area of the page (0.20) and the bottom margin "
         "(1.00)."_s},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The starting entry is in inches, with every margin clear of the 5 mm (0.20 in) border
        // and a 0.5 in footer that lies inside the 1 in bottom margin.
        PageSetupEntry entry{u"0.5"_s, u"1"_s, u"0.5"_s, u"1"_s, u"0.5"_s, MarginUnit::Inches, true, false, {}, {}};
        cases[i].change(entry);
        // checkPageSetup gives one problem, naming a field and a message, or nothing when the
        // entry is valid.
        const std::optional<PageSetupProblem> problem = checkPageSetup(entry, a4);
        // ASSERT stops the case here, so *cases[i].field below is never read from an empty
        // optional.
        ASSERT_EQ(problem.has_value(), cases[i].field.has_value()) << "case " << i;
        if (problem) {
            EXPECT_EQ(problem->field, *cases[i].field) << "case " << i;
            EXPECT_EQ(problem->message, cases[i].message) << "case " << i;
        }
    }

    // The values shown in messages follow the unit.
    const PageSetupEntry mm{u"2"_s, u"25"_s, u"12.7"_s, u"25"_s, u"10"_s, MarginUnit::Millimetres, true, false, {}, {}};
    // The same 5 mm border is shown as "5" in millimetres, where inches showed "0.20". The 2 mm
    // left margin falls short of it.
    EXPECT_EQ(checkPageSetup(mm, a4)->message,
              u"Left margin must not be less than the non-printing area of the page (5)."_s);
}

TEST(PageSetup, StoredInThePageSection)
{
    // A fresh Preferences gives the defaults: 0.5 in (127 tenths) left and footer, 1 in (254
    // tenths) top, and a right-aligned text with left-aligned page numbers.
    Preferences prefs;
    PageSetupValues v = pageSetupFromSettings(prefs);
    EXPECT_EQ(v.unit, MarginUnit::Inches);
    EXPECT_EQ(v.margins.left, 127);
    EXPECT_EQ(v.margins.top, 254);
    EXPECT_EQ(v.margins.footer, 127);
    EXPECT_EQ(v.footer.text, u"Rev:"_s);
    EXPECT_EQ(v.footer.textAlignment, PrintAlignment::Right);
    EXPECT_EQ(v.footer.pageNumberPrefix, u"Page"_s);
    EXPECT_EQ(v.footer.numberAlignment, PrintAlignment::Left);
    EXPECT_TRUE(v.footer.revision && v.footer.withDate && v.footer.pageNumbers);
    EXPECT_EQ(v.orientation, PageOrientation::Portrait);

    // Millimetres are stored as millimetres; centre is the settings' 1.
    v.unit = MarginUnit::Millimetres;
    // These values are in tenths of a millimetre; the left margin of 125 must be stored as 12.5
    // because the unit is now millimetres.
    v.margins = {125, 200, 130, 250, 100};
    v.footer.textAlignment = PrintAlignment::Centre;
    v.orientation = PageOrientation::Landscape;
    storePageSetup(v, prefs);
    // The unit is stored as an inches flag, which is false for millimetres.
    EXPECT_FALSE(prefs.flag(SettingKey::PageInches));
    EXPECT_DOUBLE_EQ(prefs.number(SettingKey::PageLeftMargin), 12.5);
    // The alignment is stored as an integer, and Centre is 1.
    EXPECT_EQ(prefs.integer(SettingKey::PageFooterAlign), 1);
    // Loading again must give back exactly the values that were stored, in tenths.
    const PageSetupValues back = pageSetupFromSettings(prefs);
    EXPECT_EQ(back.margins.left, 125);
    EXPECT_EQ(back.margins.bottom, 250);
    EXPECT_EQ(back.footer.textAlignment, PrintAlignment::Centre);
    EXPECT_EQ(back.orientation, PageOrientation::Landscape);
}

// The settings keep a paper by its number, or a typed size with the number
// 256; a device takes either and gives the same back, its border untouched.
TEST(PageSetup, PaperGoesToTheDeviceAndBack)
{
    // The PDF writer is used only as a paint device, and its output goes to a memory buffer.
    QBuffer sink;
    QPdfWriter device(&sink);
    // A 5 mm border, which applying paper must leave untouched; it reads back as 50 tenths.
    device.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    struct Case {
        int size, width, length;
        PageOrientation orientation;
        int backSize, backWidth, backLength;
    };
    // Each case gives a settings paper number with a typed width and length, and the number, width
    // and length expected back, all in tenths of a millimetre.
    const Case cases[] = {
        {9, 0, 0, PageOrientation::Landscape, 9, 2100, 2970},       // A4 by its number
        {1, 2000, 2000, PageOrientation::Portrait, 1, 2159, 2794},  // Letter: the number wins
        {CustomPaperSize, 1500, 2000, PageOrientation::Landscape, CustomPaperSize, 1500, 2000},
    };
    for (const Case& c : cases) {
        PageSetupValues v;
        v.paperSize = c.size;
        v.paperWidth = c.width;
        v.paperLength = c.length;
        v.orientation = c.orientation;
        EXPECT_TRUE(applyPaper(v, device)) << c.size;
        PageSetupValues back;
        // readPaper fills a fresh value from what the device now holds.
        readPaper(device, back);
        EXPECT_EQ(back.paperSize, c.backSize);
        EXPECT_EQ(back.paperWidth, c.backWidth) << c.size;
        EXPECT_EQ(back.paperLength, c.backLength) << c.size;
        EXPECT_EQ(back.orientation, c.orientation);
        const PaperInfo paper = paperInfoFrom(device.pageLayout());
        // paperInfoFrom gives the width as laid out, which is the paper's length when the page is
        // landscape.
        EXPECT_EQ(paper.width, c.orientation == PageOrientation::Landscape ? c.backLength : c.backWidth);
        EXPECT_EQ(paper.nonPrintingRight, 50);
    }
    // No paper named: the device keeps its own.
    EXPECT_FALSE(applyPaper(PageSetupValues{}, device));
    EXPECT_EQ(device.pageLayout().pageSize().size(QPageSize::Millimeter), QSizeF(150, 200));
}

}  // namespace
