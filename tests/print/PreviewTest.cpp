/*
 * Tests the print preview. PreviewSurface saves each finished page of a PrintJob as a picture file
 * in the temp folder, through a shared PreviewPages object; the files are deleted when the last
 * reference to that object goes, when the job aborts, or when TPreviewForm closes. The form tests
 * step through pages, type page numbers, copy to the clipboard, show the error page and zoom,
 * using the buttons and the real mouse path. The PreviewRules tests check the plain arithmetic
 * behind zooming and the print range. TPrintRangeForm is checked for its defaults and for staying
 * open on a bad range, with its messages caught through a sink.
 */
#include "print/PreviewRules.h"
#include "print/PreviewSurface.h"
#include "print/PrintJob.h"
#include "print/ui/TPreviewForm.h"
#include "print/ui/TPrintRangeForm.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

QPageLayout a4(QPageLayout::Orientation orientation = QPageLayout::Portrait, QMarginsF border = {})
{
    // The border is given in millimetres, and A4 is 210 by 297 mm.
    return QPageLayout(QPageSize(QPageSize::A4), orientation, border, QPageLayout::Millimeter);
}

// The engine's pages become files of pictures, one a page, made as the
// pages end; the files go with the pages object.
TEST(PreviewSurface, PagesAreSavedAsTheyEndAndDeletedWithTheirObject)
{
    // A landscape A4 page, so the paper width must come out larger than its height.
    auto surface = std::make_unique<PreviewSurface>(a4(QPageLayout::Landscape));
    std::shared_ptr<PreviewPages> pages = surface->pages();
    QSignalSpy added(pages.get(), &PreviewPages::pageAdded);
    QSignalSpy completed(pages.get(), &PreviewPages::completed);
    const SurfaceMetrics m = surface->metrics();
    EXPECT_GT(m.paperWidth, m.paperHeight) << "landscape";
    // 297 mm divided by 25.4 gives inches; times dpiX gives pixels, allowed to be off by one.
    EXPECT_NEAR(m.paperWidth, 297 / 25.4 * m.dpiX, 1);
    EXPECT_EQ(pages->paperSize(), QSize(m.paperWidth, m.paperHeight));

    PrintJobSetup setup;
    setup.target = PrintTarget::Preview;
    setup.margins = {200, 200, 200, 200, 100};
    // The job owns the surface from here on, but the pages stay reachable through the shared
    // pointer taken above.
    auto job = std::make_unique<PrintJob>(setup, std::move(surface), nullptr);
    ASSERT_TRUE(job->begin().ok());
    job->start();
    // Printing lines until page 3 begins ends pages 1 and 2, and each is saved as it ends.
    while (job->pageNumber() < 3)
        job->printText(u"A line of the report"_s, nullptr, true, 0);
    EXPECT_EQ(pages->count(), 2) << "two pages ended";
    EXPECT_EQ(added.count(), 2);
    // completed must not fire while the job is still running.
    EXPECT_EQ(completed.count(), 0);
    job->printText(u"The last line"_s, nullptr, true, 0);
    ASSERT_TRUE(job->end().ok());
    // Destroying the job after end; by now the third page is saved and completed has fired once.
    job.reset();
    EXPECT_EQ(pages->count(), 3);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_TRUE(pages->isComplete());

    QStringList files;
    for (int n = 1; n <= 3; ++n) {
        const QFileInfo file(pages->fileName(n));
        files << file.filePath();
        EXPECT_TRUE(file.exists());
        // Each page file is in the temp folder and its name starts with "FNP".
        EXPECT_TRUE(file.fileName().startsWith(u"FNP"_s));
        EXPECT_EQ(file.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        QPicture picture;
        ASSERT_TRUE(pages->load(n, picture));
        QImage image(pages->paperSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
        painter.end();
        // The lines begin at the left margin, 2 cm in.
        const int margin = int(m.dpiX * 20 / 25.4);
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            drawn = image.pixelColor(margin + 3, y) != QColor(Qt::white);
        EXPECT_TRUE(drawn) << "page " << n;
        // Halfway into the margin, at mid-height, the page must still be white.
        EXPECT_EQ(image.pixelColor(margin / 2, image.height() / 2), QColor(Qt::white));
    }
    QPicture none;
    // Page numbers start at 1, so 0 and one past the count must both fail to load.
    EXPECT_FALSE(pages->load(0, none));
    EXPECT_FALSE(pages->load(4, none));

    // Dropping the last reference to the pages must delete every file they made.
    pages.reset();
    for (const QString& file : files) {
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

// Odd pages only: the even ones are laid out but never become pages. An
// abandoned job leaves no file behind.
TEST(PreviewSurface, UnwantedPagesAreSkippedAndAbandonDeletesEverything)
{
    auto surface = std::make_unique<PreviewSurface>(a4());
    std::shared_ptr<PreviewPages> pages = surface->pages();
    PrintJobSetup setup;
    setup.target = PrintTarget::Preview;
    // As the heading above says, this asks for odd pages only.
    setup.pages = {true, false, false};
    PrintJob job(setup, std::move(surface), nullptr);
    ASSERT_TRUE(job.begin().ok());
    job.start();
    while (job.pageNumber() < 3)
        job.printText(u"A line"_s, nullptr, true, 0);
    job.printText(u"On page three"_s, nullptr, true, 0);
    // Page 2 was laid out but not saved; page 3 has not ended yet, so only page 1 exists.
    EXPECT_EQ(pages->count(), 1) << "page 2 is not a page of its own";
    const QString first = pages->fileName(1);
    EXPECT_TRUE(QFileInfo::exists(first));
    // abort removes the saved page and its file, and the pages never count as complete.
    job.abort();
    EXPECT_EQ(pages->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(pages->isComplete());
}

// A preview of hand-drawn pages: page n shows a rectangle n*10 wide.
std::shared_ptr<PreviewPages> drawnPages(int count, QSize paper = {400, 600})
{
    // 400 by 600 pixels at 96 dpi, filled by hand instead of by a print job.
    auto pages = std::make_shared<PreviewPages>(paper, 96);
    for (int n = 1; n <= count; ++n) {
        QPicture picture;
        QPainter painter(&picture);
        // Each page's rectangle is 10 pixels wider than the one before, so a copied image shows
        // which page it came from.
        painter.fillRect(QRect(0, 0, n * 10, 10), Qt::black);
        painter.end();
        EXPECT_TRUE(pages->add(picture).ok());
    }
    return pages;
}

void enterPage(TPreviewForm& form, const QString& text)
{
    form.pageBox()->setText(text);
    // The number takes effect only when Return is pressed in the box.
    QTest::keyClick(form.pageBox(), Qt::Key_Return);
}

TEST(PreviewForm, StepsAndJumpsThroughThePages)
{
    auto pages = drawnPages(3);
    const QString second = pages->fileName(2);
    TPreviewForm form(pages);
    form.show();
    EXPECT_EQ(form.windowTitle(), u"Print preview - page 1 of 3"_s);
    EXPECT_EQ(form.pageBox()->text(), u"1"_s);
    EXPECT_TRUE(form.pageLoaded());

    struct Step {
        QPushButton* button;
        int page;
    };
    const Step steps[] = {{form.nextButton(), 2},
                          {form.nextButton(), 3},
                          {form.previousButton(), 2},
                          {form.firstButton(), 1},
                          {form.lastButton(), 3}};
    for (const Step& step : steps) {
        QTest::mouseClick(step.button, Qt::LeftButton);
        EXPECT_EQ(form.page(), step.page);
        EXPECT_EQ(form.windowTitle(), u"Print preview - page %1 of 3"_s.arg(step.page));
        // First and Previous are off on page 1; Next and Last are off on the last page.
        EXPECT_EQ(form.firstButton()->isEnabled(), step.page > 1);
        EXPECT_EQ(form.previousButton()->isEnabled(), step.page > 1);
        EXPECT_EQ(form.nextButton()->isEnabled(), step.page < 3);
        EXPECT_EQ(form.lastButton()->isEnabled(), step.page < 3);
    }

    enterPage(form, u"2"_s);
    EXPECT_EQ(form.page(), 2);
    EXPECT_EQ(form.beeps(), 0);
    // Numbers out of range and text that is not a whole number are refused: the page stays, the
    // box shows the current page again, and a beep is counted.
    for (const QString& wrong : {u"0"_s, u"4"_s, u"two"_s, u""_s, u"-1"_s}) {
        enterPage(form, wrong);
        EXPECT_EQ(form.page(), 2) << wrong.toStdString();
        EXPECT_EQ(form.pageBox()->text(), u"2"_s);
    }
    // One beep for each of the five wrong entries, and none for the good "2".
    EXPECT_EQ(form.beeps(), 5);

    QApplication::clipboard()->clear();
    QTest::mouseClick(form.copyButton(), Qt::LeftButton);
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(400, 600));
    // The copy is page 2 at paper size: its rectangle is 20 wide, so x 15 is black and x 25 is
    // white.
    EXPECT_EQ(copied.pixelColor(15, 5), QColor(Qt::black)) << "page 2's rectangle is 20 wide";
    EXPECT_EQ(copied.pixelColor(25, 5), QColor(Qt::white));

    // Closing deletes the pages' files.
    form.close();
    // Closing the form empties the pages and deletes their files.
    EXPECT_EQ(pages->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(second));
}

// A page whose file is gone shows the error page; zooming still works.
TEST(PreviewForm, UnreadablePageShowsTheErrorPage)
{
    auto pages = drawnPages(2);
    // The file for page 2 is deleted while the pages still list it.
    QFile::remove(pages->fileName(2));
    TPreviewForm form(pages);
    form.resize(800, 600);
    form.show();
    QTest::mouseClick(form.nextButton(), Qt::LeftButton);
    EXPECT_EQ(form.page(), 2);
    EXPECT_FALSE(form.pageLoaded());
    const QImage shown = form.pageView()->grab().toImage();
    bool red = false;
    for (int y = 0; y < shown.height() && !red; ++y)
        for (int x = 0; x < shown.width() && !red; ++x)
            red = shown.pixelColor(x, y).red() > 200 && shown.pixelColor(x, y).green() < 80;
    EXPECT_TRUE(red) << "the message is drawn in red";
    const double before = form.scale();
    // Zooming in multiplies the scale by 1.4 even while the error page is shown.
    form.zoomIn({50, 50}, {50, 50});
    EXPECT_DOUBLE_EQ(form.scale(), before * 1.4);
}

// Pages that arrive while the window is open are shown and counted.
TEST(PreviewForm, PagesArrivingWhileOpen)
{
    auto pages = std::make_shared<PreviewPages>(QSize(400, 600), 96);
    TPreviewForm form(pages);
    form.show();
    // With no pages yet, the form shows page 0, hides the page area and disables Next.
    EXPECT_EQ(form.page(), 0);
    EXPECT_FALSE(form.pageArea()->isVisible());
    EXPECT_FALSE(form.nextButton()->isEnabled());

    auto more = drawnPages(2);
    QPicture picture;
    ASSERT_TRUE(more->load(1, picture));
    // The first page to arrive is shown at once.
    ASSERT_TRUE(pages->add(picture).ok());
    EXPECT_EQ(form.page(), 1);
    EXPECT_TRUE(form.pageArea()->isVisible());
    EXPECT_EQ(form.windowTitle(), u"Print preview - page 1 of 1"_s);
    // A later page only raises the count; the form stays on page 1 and enables Next.
    ASSERT_TRUE(pages->add(picture).ok());
    EXPECT_EQ(form.windowTitle(), u"Print preview - page 1 of 2"_s);
    EXPECT_TRUE(form.nextButton()->isEnabled());
}

TEST(PreviewForm, ZoomsByClickDragAndRightClick)
{
    auto pages = drawnPages(1);
    TPreviewForm form(pages);
    form.resize(900, 700);
    form.show();
    const QSize area = form.pageArea()->viewport()->size();
    // The form opens at the scale that fits the whole page into its viewport.
    EXPECT_DOUBLE_EQ(form.scale(), wholePageScale({400, 600}, area));
    EXPECT_EQ(form.visiblePage().size(), QSize(400, 600)) << "the whole page is in sight";

    // A click through the real mouse path: 1.4 times larger.
    const double whole = form.scale();
    // A click without movement zooms in by 1.4, centred near the point clicked.
    QTest::mouseClick(form.pageView(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_DOUBLE_EQ(form.scale(), whole * 1.4);
    // A right-click undoes it.
    QTest::mouseClick(form.pageView(), Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_DOUBLE_EQ(form.scale(), whole);

    // A drag over a quarter of the page's width and height: four times larger,
    // the dragged corner at the top-left of the view.
    QTest::mousePress(form.pageView(), Qt::LeftButton, {}, QPoint(int(100 * whole), int(150 * whole)));
    QTest::mouseMove(form.pageView(), QPoint(int(200 * whole), int(300 * whole)));
    QTest::mouseRelease(form.pageView(), Qt::LeftButton, {}, QPoint(int(200 * whole), int(300 * whole)));
    EXPECT_NEAR(form.scale(), whole * 4, whole * 0.1);
    const QRect visible = form.visiblePage();
    // The dragged corner must end up at the top-left of the view, within 2 page pixels.
    EXPECT_NEAR(visible.left(), 100, 2);
    EXPECT_NEAR(visible.top(), 150, 2);

    // "Whole page" brings it back.
    QTest::mouseClick(form.wholeButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(form.scale(), whole);

    // Zoom out until the page is too small to show less of it.
    int beeps = form.beeps();
    // At most 40 zoom-outs, stopping at the first refusal, which is heard as a beep.
    for (int i = 0; i < 40 && form.beeps() == beeps; ++i)
        form.zoomOut({0, 0});
    EXPECT_EQ(form.beeps(), beeps + 1);
    // At the refusal, the smaller visible side times the scale is no more than 45 view pixels.
    EXPECT_LE(std::min(form.visiblePage().width(), form.visiblePage().height()) * form.scale(), 30 * 1.5);
}

TEST(PreviewRules, ZoomArithmetic)
{
    // 20 is taken off each side of the area: 800/400 = 2 and 600/600 = 1, and the smaller, 1.0,
    // wins. In the next check, 200/400 = 0.5 is less than 1980/600.
    EXPECT_DOUBLE_EQ(wholePageScale({400, 600}, {820, 620}), 1.0) << "the height limits, less 20";
    EXPECT_DOUBLE_EQ(wholePageScale({400, 600}, {220, 2000}), 0.5) << "the width limits";

    // A press and release count as a click when each axis moved by 3 pixels or less; 4 on either
    // axis is a drag.
    EXPECT_TRUE(isZoomClick({10, 10}, {13, 7}));
    EXPECT_FALSE(isZoomClick({10, 10}, {14, 10}));
    EXPECT_FALSE(isZoomClick({10, 10}, {10, 6}));

    // Clicking zooms in by 1.4 while the scale is below 70, and is refused at 70.
    EXPECT_DOUBLE_EQ(*clickZoomIn(1.0), 1.4);
    EXPECT_DOUBLE_EQ(*clickZoomIn(69.9), 69.9 * 1.4);
    EXPECT_FALSE(clickZoomIn(70));

    struct Drag {
        double scale;
        QSize visible, dragged;
        std::optional<double> expected;
    };
    // The new scale is the old scale times the smaller of visible/dragged on the two axes. At
    // scale 10, 500/50 = 10 gives 100, which is refused; a zero-width drag is refused too.
    const Drag drags[] = {
        {1.0, {400, 600}, {100, 300}, 2.0},          // the smaller ratio wins
        {1.0, {400, 600}, {200, 100}, 2.0},          //
        {10.0, {500, 500}, {50, 50}, std::nullopt},  // would reach 100
        {10.0, {500, 500}, {60, 5}, std::nullopt},   // either ratio refuses
        {1.0, {500, 500}, {0, 40}, std::nullopt},    // a line along one edge
        {2.0, {500, 500}, {20, 20}, 50.0},
    };
    for (const Drag& d : drags) {
        EXPECT_EQ(dragZoomIn(d.scale, d.visible, d.dragged), d.expected)
            << d.dragged.width() << "x" << d.dragged.height();
    }

    // Zooming out divides by 1.4. With a visible side of 31 it is allowed, but 30 or 12 on either
    // side refuses it.
    EXPECT_DOUBLE_EQ(*zoomOut(1.4, {31, 31}), 1.0);
    EXPECT_FALSE(zoomOut(1.4, {30, 500}));
    EXPECT_FALSE(zoomOut(1.4, {500, 12}));

    // A point is clamped into the rectangle's last pixel, so y 700 becomes 599.
    EXPECT_EQ(keepInside({-5, 700}, QRect(0, 0, 400, 600)), QPoint(0, 599));
    EXPECT_EQ(keepInside({50, 60}, QRect(0, 0, 400, 600)), QPoint(50, 60));
}

TEST(PreviewRules, PrintRangeChecksInOrder)
{
    struct Case {
        QString from, to;
        QString error;
    };
    // "From" is checked first, then "To", then their order. Blank text, text that is not a number
    // and "2.5" all fail the number check.
    const Case cases[] = {
        {u"1"_s, u"5"_s, {}},
        {u"3"_s, u"3"_s, {}},
        {u" 2 "_s, u"4"_s, {}},
        {u"0"_s, u"5"_s, u"\"From\" must be a number between 1 and 5"_s},
        {u"6"_s, u"5"_s, u"\"From\" must be a number between 1 and 5"_s},
        {u"x"_s, u"y"_s, u"\"From\" must be a number between 1 and 5"_s},
        {u""_s, u"5"_s, u"\"From\" must be a number between 1 and 5"_s},
        {u"2.5"_s, u"5"_s, u"\"From\" must be a number between 1 and 5"_s},
        {u"1"_s, u"6"_s, u"\"To\" must be a number between 1 and 5"_s},
        {u"1"_s, u"abc"_s, u"\"To\" must be a number between 1 and 5"_s},
        {u"4"_s, u"2"_s, u"\"From\" must not be greater than \"To\""_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printRangeError(c.from, c.to, 5), c.error) << c.from.toStdString() << "-" << c.to.toStdString();
    }
}

TEST(PrintRangeForm, ChoosesPagesAndStaysOpenOnAWrongRange)
{
    QStringList messages;
    {
        // 7 pages, with page 3 current; the third argument is a printer label.
        TPrintRangeForm form(7, 3, u"Printer:  Office"_s);
        EXPECT_EQ(form.windowTitle(), u"Print"_s);
        EXPECT_EQ(form.fromEdit()->text(), u"1"_s);
        EXPECT_EQ(form.toEdit()->text(), u"7"_s);
        EXPECT_TRUE(form.allButton()->isChecked());
        // With All checked, accepting gives pages 1 to 7.
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.firstPage(), 1);
        EXPECT_EQ(form.lastPage(), 7);
    }
    {
        TPrintRangeForm form(7, 3, {});
        // Current page gives 3 to 3.
        form.currentButton()->setChecked(true);
        form.accept();
        EXPECT_EQ(form.firstPage(), 3);
        EXPECT_EQ(form.lastPage(), 3);
    }
    TPrintRangeForm form(7, 3, {});
    // Error messages go to this sink, so the test can collect them.
    form.setMessageSink([&messages](const QString& text) { messages << text; });
    form.show();
    form.rangeButton()->setChecked(true);
    form.fromEdit()->setText(u"5"_s);
    form.toEdit()->setText(u"2"_s);
    // 5 to 2 fails the order check: the form stays open and sends a single message.
    form.accept();
    EXPECT_TRUE(form.isVisible()) << "stays open";
    EXPECT_EQ(messages, QStringList{u"\"From\" must not be greater than \"To\""_s});
    // 5 to 6 is valid, so accepting closes the form with that range.
    form.toEdit()->setText(u"6"_s);
    form.accept();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.firstPage(), 5);
    EXPECT_EQ(form.lastPage(), 6);
}

}  // namespace
