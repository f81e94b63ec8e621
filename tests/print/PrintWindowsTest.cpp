/*
 * Tests the PDF export options and the two dialogs that edit print settings. PdfExportOptions are
 * stored to and read from Preferences, and pdfFinishingFor turns them into what the PDF writer is
 * given. TPdfOptionsForm edits them and shows a choice the writer cannot honour at the one it can,
 * disabled. TPageSetupForm edits PageSetupValues against a QPrinter set up by prepare, converts
 * margins between inches and millimetres, checks each field on OK, and puts the printer back on a
 * fault or on cancel. The forms report faults through a message sink, which the tests collect into
 * a list.
 */
#include "print/PdfOptions.h"
#include "print/ui/TPageSetupForm.h"
#include "print/ui/TPdfOptionsForm.h"
#include "settings/Preferences.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

using F = PageSetupField;

// A PDF printer on A4, upright, that cannot print within 10 mm of the
// edge: the same on every machine, printers installed or not.
void prepare(QPrinter& printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // 10 mm is 0.39 inch, the least right margin the OK check further down accepts.
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

TEST(PdfOptions, KeptInThePdfSectionButNeverThePasswords)
{
    Preferences prefs;
    // A fresh Preferences gives the defaults.
    const PdfExportOptions defaults = pdfOptionsFromSettings(prefs);
    EXPECT_EQ(defaults.compression, PdfCompressionChoice::FastDeflate);
    EXPECT_EQ(defaults.encoding, PdfBinaryEncoding::None);
    EXPECT_EQ(defaults.pageMode, PdfPageMode::UseNone);
    EXPECT_EQ(defaults.fontMode, PdfFontMode::EmbedTrueType);
    EXPECT_FALSE(defaults.security.encrypt || defaults.launch || defaults.thumbnails);

    PdfExportOptions o;
    o.title = u"Descendants"_s;
    o.subject = u"Family"_s;
    o.keywords = u"Smith, Jones"_s;
    o.author = u"Ann"_s;
    o.saveFolder = u"/home/ann/pdf"_s;
    o.compression = PdfCompressionChoice::None;
    o.pageMode = PdfPageMode::FullScreen;
    o.fontMode = PdfFontMode::SubsetUsedChars;
    o.launch = true;
    o.security = {true, true, false, true, u"owner-secret"_s, u"user-secret"_s, true};
    // This writes into the PDF section of prefs, leaving out the passwords.
    storePdfOptions(o, prefs);

    // The INI is checked as raw bytes, with CRLF line ends.
    const QByteArray bytes = prefs.toIni(u"3.30.0"_s).toBytes();
    EXPECT_FALSE(bytes.contains("secret"));
    EXPECT_FALSE(bytes.contains("PW="));
    EXPECT_TRUE(bytes.contains("Compression=1\r\n")) << "stored one above the button's number";
    EXPECT_TRUE(bytes.contains("PageMode=3\r\n"));

    // Read back through the same bytes, the options return except for the title and the passwords.
    const PdfExportOptions back = pdfOptionsFromSettings(Preferences::fromIni(IniFile::fromBytes(bytes), {}));
    EXPECT_TRUE(back.title.isEmpty()) << "the title is the report's";
    EXPECT_EQ(back.subject, o.subject);
    EXPECT_EQ(back.keywords, o.keywords);
    EXPECT_EQ(back.author, o.author);
    EXPECT_EQ(back.saveFolder, o.saveFolder);
    EXPECT_EQ(back.compression, o.compression);
    EXPECT_EQ(back.pageMode, o.pageMode);
    EXPECT_EQ(back.fontMode, o.fontMode);
    EXPECT_TRUE(back.launch);
    // The security aggregate runs encrypt, printing, copying, changes, owner password, user
    // password, strong, as the checks on back bear out.
    EXPECT_TRUE(back.security.encrypt && back.security.allowPrinting && back.security.allowChanges &&
                back.security.strong);
    EXPECT_FALSE(back.security.allowCopying);
    EXPECT_TRUE(back.security.ownerPassword.isEmpty() && back.security.userPassword.isEmpty());

    // Stored numbers of older files, run length among them.
    const std::pair<const char*, PdfCompressionChoice> stored[] = {
        {"1", PdfCompressionChoice::None},        {"2", PdfCompressionChoice::Deflate},
        {"3", PdfCompressionChoice::Deflate},     {"4", PdfCompressionChoice::FastDeflate},
        {"0", PdfCompressionChoice::FastDeflate}, {"9", PdfCompressionChoice::FastDeflate}};
    // Each stored number is read on its own. 3 comes back as Deflate, while 0 and 9, outside 1 to
    // 4, fall back to the FastDeflate default.
    for (const auto& [number, choice] : stored) {
        const Preferences old =
            Preferences::fromIni(IniFile::fromBytes(QByteArray("[PDF]\r\nCompression=") + number + "\r\n"), {});
        EXPECT_EQ(pdfOptionsFromSettings(old).compression, choice) << number;
    }
}

TEST(PdfOptions, FinishingGetsWhatTheFileCanHave)
{
    PdfExportOptions o;
    o.title = u"Descendants"_s;
    o.author = u"Ann"_s;
    // The finishing cannot keep RunLength, so it turns it into Deflate.
    o.compression = PdfCompressionChoice::RunLength;
    o.pageMode = PdfPageMode::UseOutlines;
    o.security = {false, true, true, true, u"owner"_s, u"user"_s, true};
    const QDateTime created(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC);

    // The second argument becomes the creator and the third the creation time.
    PdfFinishing f = pdfFinishingFor(o, u"Tarwell Pro"_s, created);
    EXPECT_EQ(f.title, o.title);
    EXPECT_EQ(f.author, o.author);
    EXPECT_EQ(f.creator, u"Tarwell Pro"_s);
    EXPECT_EQ(f.created, created);
    EXPECT_EQ(f.compression, PdfCompression::Deflate);
    EXPECT_EQ(f.pageMode, PdfPageMode::UseOutlines);
    EXPECT_FALSE(f.security.encrypt);
    EXPECT_TRUE(f.security.ownerPassword.isEmpty()) << "nothing of an unused protection is passed on";

    o.security.encrypt = true;
    // With encryption on, the passwords and the strong flag pass through, and an empty creator is
    // accepted.
    f = pdfFinishingFor(o, {}, created);
    EXPECT_TRUE(f.security.encrypt && f.security.strong);
    EXPECT_EQ(f.security.ownerPassword, u"owner"_s);
    EXPECT_EQ(f.security.userPassword, u"user"_s);
}

TEST(PdfOptionsForm, OffersWhatTheWriterCanDoAndInsistsOnAnOwnerPassword)
{
    PdfExportOptions given;
    given.title = u"Descendants of John"_s;
    given.compression = PdfCompressionChoice::RunLength;
    // Each of these is a choice the writer cannot make: run length, hex encoding, plain TrueType
    // fonts and thumbnails.
    given.encoding = PdfBinaryEncoding::Hex;
    given.fontMode = PdfFontMode::UseTrueType;
    given.thumbnails = true;
    given.security.ownerPassword = u"from before"_s;
    QStringList messages;
    TPdfOptionsForm form(given, u"/data/reports/john.pdf"_s);
    form.setMessageSink([&messages](const QString& text) { messages << text; });
    form.show();

    EXPECT_EQ(form.windowTitle(), u"Export PDF file"_s);
    EXPECT_EQ(form.pages()->count(), 3);
    // The label shows only the file name from the path given.
    EXPECT_EQ(form.fileLabel()->text(), u"john.pdf"_s);
    EXPECT_EQ(form.titleEdit()->text(), given.title);
    // What cannot be had is shown at what the file gets, disabled, with the reason.
    EXPECT_TRUE(form.compressionButton(PdfCompressionChoice::Deflate)->isChecked());
    EXPECT_TRUE(form.encodingButton(PdfBinaryEncoding::None)->isChecked());
    EXPECT_EQ(form.fontModeBox()->currentText(), u"TTF Subsets: only used chars"_s);
    EXPECT_FALSE(form.thumbnailsBox()->isChecked());
    for (QWidget* fixed : std::initializer_list<QWidget*>{
             form.compressionButton(PdfCompressionChoice::RunLength), form.encodingButton(PdfBinaryEncoding::Ascii85),
             form.encodingButton(PdfBinaryEncoding::Hex), form.fontModeBox(), form.thumbnailsBox()}) {
        EXPECT_FALSE(fixed->isEnabled()) << fixed->metaObject()->className();
        EXPECT_FALSE(fixed->toolTip().isEmpty()) << fixed->metaObject()->className();
    }

    // Passwords are typed for each export.
    EXPECT_TRUE(form.ownerPasswordEdit()->text().isEmpty());
    EXPECT_EQ(form.ownerPasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.userPasswordEdit()->echoMode(), QLineEdit::Password);
    // With encryption off, the password and permission fields are disabled, and checking encrypt
    // enables them.
    EXPECT_FALSE(form.ownerPasswordEdit()->isEnabled());
    EXPECT_FALSE(form.printingBox()->isEnabled());
    form.encryptBox()->setChecked(true);
    EXPECT_TRUE(form.ownerPasswordEdit()->isEnabled());
    EXPECT_TRUE(form.strongBox()->isEnabled());

    // The form must be the active window for focusWidget to report the field that OK moves to.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Encrypting without an owner password is refused: the form stays open, one message is sent,
    // the third tab (index 2) is shown and focus goes to the owner password.
    form.accept();
    EXPECT_TRUE(form.isVisible()) << "no file that only looks protected";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(form.pages()->currentIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), form.ownerPasswordEdit());

    form.ownerPasswordEdit()->setText(u"owner"_s);
    form.printingBox()->setChecked(true);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const PdfExportOptions o = form.options();
    // The save folder is the directory of the file path given to the form.
    EXPECT_EQ(o.saveFolder, u"/data/reports"_s);
    EXPECT_EQ(o.compression, PdfCompressionChoice::Deflate);
    EXPECT_EQ(o.encoding, PdfBinaryEncoding::None);
    EXPECT_EQ(o.fontMode, PdfFontMode::SubsetUsedChars);
    EXPECT_FALSE(o.thumbnails);
    EXPECT_TRUE(o.security.encrypt && o.security.allowPrinting);
    EXPECT_EQ(o.security.ownerPassword, u"owner"_s);
    // Only the owner password is required; the user password may stay empty.
    EXPECT_TRUE(o.security.userPassword.isEmpty());
}

TEST(PageSetupForm, UnitSwitchConvertsTheMarginsInPlace)
{
    QPrinter printer;
    prepare(printer);
    // Defaults from an empty Preferences: a left margin of 0.50, inches, A4 upright.
    const PageSetupValues values = pageSetupFromSettings(Preferences());
    TPageSetupForm form(printer, values);
    form.show();
    QSignalSpy units(&form, &TPageSetupForm::unitChanged);
    EXPECT_EQ(form.windowTitle(), u"Page setup"_s);
    EXPECT_EQ(form.marginEdit(F::LeftMargin)->text(), u"0.50"_s);
    EXPECT_EQ(form.paperBox()->currentText(), QPageSize(QPageSize::A4).name());
    // A4 is 210 mm wide, and 210 / 25.4 = 8.27 inches.
    EXPECT_EQ(form.widthEdit()->text(), u"8.27"_s);

    // This entry is not a number, to show that the switch leaves it as typed.
    form.marginEdit(F::BottomMargin)->setText(u"wide"_s);
    form.millimetresButton()->click();
    // 0.50 in times 25.4 is 12.7 mm, and the top default of 1 inch becomes 25.4.
    EXPECT_EQ(form.marginEdit(F::LeftMargin)->text(), u"12.7"_s);
    EXPECT_EQ(form.marginEdit(F::TopMargin)->text(), u"25.4"_s);
    EXPECT_EQ(form.marginEdit(F::FooterDistance)->text(), u"12.7"_s);
    EXPECT_EQ(form.marginEdit(F::BottomMargin)->text(), u"wide"_s) << "left for OK to point at";
    EXPECT_EQ(form.widthEdit()->text(), u"210"_s);
    EXPECT_EQ(form.heightEdit()->text(), u"297"_s);
    // The signal fires once for the switch and carries the new unit.
    ASSERT_EQ(units.size(), 1);
    EXPECT_EQ(units.at(0).at(0).value<MarginUnit>(), MarginUnit::Millimetres);

    // Landscape turns the sheet; typing a size chooses the custom paper,
    // which is converted with the margins.
    form.landscapeButton()->click();
    EXPECT_EQ(form.widthEdit()->text(), u"297"_s);
    // Typing a 0 after the 210 of the height gives 2100 mm, which no standard paper matches.
    QTest::keyClicks(form.heightEdit(), u"0"_s);
    EXPECT_EQ(form.paperBox()->currentText(), u"Custom size"_s);
    // Back in inches, 297 / 25.4 = 11.69 and 2100 / 25.4 = 82.68, and 12.7 mm returns to 0.50.
    form.inchesButton()->click();
    EXPECT_EQ(form.marginEdit(F::LeftMargin)->text(), u"0.50"_s);
    EXPECT_EQ(form.widthEdit()->text(), u"11.69"_s);
    EXPECT_EQ(form.heightEdit()->text(), u"82.68"_s);
}

TEST(PageSetupForm, OkStopsAtTheFirstFaultAndGivesThePrinterBack)
{
    QPrinter printer;
    prepare(printer);
    QStringList messages;
    TPageSetupForm form(printer, pageSetupFromSettings(Preferences()));
    form.setMessageSink([&messages](const QString& text) { messages << text; });
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    form.landscapeButton()->click();
    // A negative margin fails before anything is given to the printer.
    form.marginEdit(F::TopMargin)->setText(u"-1"_s);
    form.accept();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(messages, QStringList{u"This field must contain a positive number."_s});
    EXPECT_EQ(QApplication::focusWidget(), form.marginEdit(F::TopMargin));

    // A fault found once the paper was given to the printer: the printer
    // goes back to its upright sheet.
    form.marginEdit(F::TopMargin)->setText(u"1"_s);
    // 0.2 is less than 0.39 inches, the 10 mm non-printing area set by prepare.
    form.marginEdit(F::RightMargin)->setText(u"0.2"_s);
    form.accept();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(messages.last(), u"Right margin must not be less than the non-printing area of the page (0.39)."_s);
    EXPECT_EQ(QApplication::focusWidget(), form.marginEdit(F::RightMargin));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);

    form.marginEdit(F::RightMargin)->setText(u"0.75"_s);
    form.accept();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    const PageSetupValues& v = form.values();
    EXPECT_EQ(v.orientation, PageOrientation::Landscape);
    // Margins are kept in tenths of a millimetre: 0.75 in = 19.05 mm = 190.5 tenths, rounded to
    // 191.
    EXPECT_EQ(v.margins.right, 191);
    // The paper is stored by its Windows paper number from QPageSize::windowsId.
    EXPECT_EQ(v.paperSize, QPageSize::windowsId(QPageSize::A4));
    // 2100 tenths is 210 mm, the upright A4 width, not the 297 mm the sheet now has across.
    EXPECT_EQ(v.paperWidth, 2100) << "the paper's own width, whichever way it lies";
    EXPECT_EQ(v.paperLength, 2970);
}

TEST(PageSetupForm, AlignmentsExcludeEachOtherAndCancelRestoresEverything)
{
    QPrinter printer;
    prepare(printer);
    const PageSetupValues opening = pageSetupFromSettings(Preferences());
    TPageSetupForm form(printer, opening);
    form.show();
    using A = PrintAlignment;
    // The footer text at the right, the numbers at the left.
    EXPECT_FALSE(form.numberAlignButton(A::Right)->isEnabled());
    EXPECT_FALSE(form.footerAlignButton(A::Left)->isEnabled());
    EXPECT_TRUE(form.numberAlignButton(A::Centre)->isEnabled());

    // Moving the footer to the centre frees Right for the numbers and blocks Centre.
    form.footerAlignButton(A::Centre)->click();
    EXPECT_TRUE(form.numberAlignButton(A::Right)->isEnabled());
    EXPECT_FALSE(form.numberAlignButton(A::Centre)->isEnabled());
    form.numberAlignButton(A::Right)->click();
    EXPECT_TRUE(form.footerAlignButton(A::Left)->isEnabled());
    EXPECT_FALSE(form.footerAlignButton(A::Right)->isEnabled());

    // Changes go to every kind of field before the cancel.
    form.marginEdit(F::LeftMargin)->setText(u"2"_s);
    form.revisionBox()->setChecked(false);
    form.footerTextEdit()->setText(u"Draft"_s);
    form.millimetresButton()->click();
    form.landscapeButton()->click();
    form.paperBox()->setCurrentIndex(0);
    // reject() puts back the printer's orientation and paper and every field as it was opened. The
    // default footer text is Rev:, with revision checked.
    form.reject();

    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(form.marginEdit(F::LeftMargin)->text(), u"0.50"_s);
    EXPECT_TRUE(form.inchesButton()->isChecked());
    EXPECT_TRUE(form.revisionBox()->isChecked());
    EXPECT_EQ(form.footerTextEdit()->text(), u"Rev:"_s);
    EXPECT_TRUE(form.footerAlignButton(A::Right)->isChecked());
    EXPECT_TRUE(form.numberAlignButton(A::Left)->isChecked());
    // The disabled states follow the restored choices as well.
    EXPECT_FALSE(form.numberAlignButton(A::Right)->isEnabled());
    EXPECT_TRUE(form.portraitButton()->isChecked());
    EXPECT_EQ(form.paperBox()->currentText(), QPageSize(QPageSize::A4).name());
    EXPECT_EQ(form.values().margins.left, opening.margins.left);
}

}  // namespace
