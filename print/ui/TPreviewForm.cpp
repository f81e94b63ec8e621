/*
 * Shows a preview one page at a time from a shared PreviewPages store, keeping only the page on
 * show as a QPicture. PreviewPageView paints that picture at m_scale and turns a left drag or a
 * right-click into points in page pixels, which it hands to the form's zoomIn or zoomOut. Those
 * ask the zoom rules for a new scale, and setScale applies it and scrolls so that a chosen point
 * of the page lands at a chosen place in sight. updateControls brings the title, page box, buttons
 * and view size into line with m_page and m_scale, so it follows every change to either. Closing
 * or destroying the form empties the page store, and printing replays each chosen page scaled to
 * the printer's whole paper.
 */
#include "print/ui/TPreviewForm.h"

#include "print/PreviewRules.h"
#include "print/ui/TPrintRangeForm.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPaintEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace tw {

// The page itself at the window's scale: white paper, the page's picture,
// and while the left button is held the dashed rectangle being dragged.
class PreviewPageView : public QWidget {
public:
    // Created without a parent, because the scroll area takes it over through setWidget. As a
    // friend it reads the form's m_loaded, m_picture and m_scale directly.
    explicit PreviewPageView(TPreviewForm* form)
        : QWidget(nullptr)
        , m_form(form)
    {
        setToolTip(QStringLiteral("Drag on the page to zoom in, right-click to zoom out."));
    }

protected:
    // Only the exposed rectangle is painted, so a scroll or a drag update redraws just that part
    // of a page that may be large at high zoom.
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        if (m_form->m_loaded) {
            // Played into an image of the exposed part: played straight onto
            // the window, the recorded page left the window blank.
            const QRect area = event->rect();
            QImage part(area.size(), QImage::Format_RGB32);
            part.fill(Qt::white);
            QPainter pagePainter(&part);
            pagePainter.setRenderHint(QPainter::Antialiasing);
            pagePainter.setRenderHint(QPainter::TextAntialiasing);
            // The translate comes before the scale, so page point p lands at p*scale minus the
            // area's corner. With the corner at (100,50) and scale 2, page point (60,30) goes to
            // (20,10) in the image, which is drawn at widget (120,60).
            pagePainter.translate(-area.topLeft());
            pagePainter.scale(m_form->m_scale, m_form->m_scale);
            pagePainter.drawPicture(0, 0, m_form->m_picture);
            pagePainter.end();
            painter.drawImage(area.topLeft(), part);
        } else {
            // Reached when PreviewPages::load failed for the page on show.
            painter.fillRect(rect(), Qt::white);
            QFont big = font();
            big.setPointSize(14);
            big.setBold(true);
            painter.setFont(big);
            painter.setPen(Qt::red);
            const int top = 20 + QFontMetrics(big).ascent();
            painter.drawText(20, top, QStringLiteral("Unable to view page"));
            QFont small = font();
            small.setPointSize(10);
            small.setBold(true);
            painter.setFont(small);
            painter.setPen(Qt::black);
            // The second line's baseline sits one full height of the big font below the first,
            // plus the small font's ascent.
            painter.drawText(20, top + QFontMetrics(big).height() + QFontMetrics(small).ascent(),
                             QStringLiteral("There may be too many large pictures on the page"));
        }
        if (m_dragging) {
            // Inverted, so it shows on any picture.
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
            painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
            // normalized() gives a drag up or to the left a positive width and height.
            painter.drawRect(QRect(m_pressed, m_current).normalized());
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = keepInside(event->position().toPoint(), rect());
        if (event->button() == Qt::LeftButton) {
            m_dragging = true;
            // A press starts the rectangle at zero size. A right press only changes the cursor;
            // the zoom out itself waits for the release.
            m_pressed = m_current = at;
            setCursor(zoomCursor(QStringLiteral("zoom-in")));
        } else if (event->button() == Qt::RightButton) {
            setCursor(zoomCursor(QStringLiteral("zoom-out")));
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Moves with no left drag under way, including plain hovering, are ignored.
        if (!m_dragging)
            return;
        m_current = keepInside(event->position().toPoint(), rect());
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The cursor set at the press is dropped on any release.
        unsetCursor();
        const QPoint at = keepInside(event->position().toPoint(), rect());
        if (event->button() == Qt::LeftButton && m_dragging) {
            m_dragging = false;
            // The rectangle is cleared before zoomIn rescales the view.
            update();
            m_form->zoomIn(toPage(m_pressed), toPage(at));
        } else if (event->button() == Qt::RightButton) {
            m_form->zoomOut(toPage(at));
        }
    }

private:
    QPoint toPage(QPoint p) const
    {
        // Example: at scale 0.5, view point (5,7) is page pixel (10,14); at scale 3, (10,10)
        // becomes (3,3) after flooring 3.33.
        return {int(std::floor(p.x() / m_form->m_scale)), int(std::floor(p.y() / m_form->m_scale))};
    }

    static QCursor zoomCursor(const QString& iconName)
    {
        // Falls back to a cross when the desktop theme has no icon of that name.
        const QIcon icon = QIcon::fromTheme(iconName);
        if (icon.isNull())
            return Qt::CrossCursor;
        return QCursor(icon.pixmap(24, 24));
    }

    TPreviewForm* m_form;
    bool m_dragging = false;
    QPoint m_pressed;
    QPoint m_current;
};

// Gives four lines for the range window. Any paper source other than Manual, Upper or Lower reads
// as "Automatic".
QString describePrinter(const QPrinter& printer)
{
    QString source;
    switch (printer.paperSource()) {
    case QPrinter::Manual:
        source = QStringLiteral("Manual");
        break;
    case QPrinter::Upper:
        source = QStringLiteral("Upper tray");
        break;
    case QPrinter::Lower:
        source = QStringLiteral("Lower tray");
        break;
    default:
        source = QStringLiteral("Automatic");
        break;
    }
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    return QStringLiteral("Printer:  ") + printer.printerName() + u'\n' + QStringLiteral("Paper size:  ") +
           printer.pageLayout().pageSize().name() + u'\n' + QStringLiteral("Paper source:  ") + source + u'\n' +
           QStringLiteral("Orientation:  ") + (landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
}

TPreviewForm::TPreviewForm(std::shared_ptr<PreviewPages> pages, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_pages(std::move(pages))
    , m_pageBox(new QLineEdit(this))
    , m_first(new QPushButton(QStringLiteral("First page"), this))
    , m_previous(new QPushButton(QStringLiteral("Previous page"), this))
    , m_next(new QPushButton(QStringLiteral("Next page"), this))
    , m_last(new QPushButton(QStringLiteral("Last page"), this))
    , m_whole(new QPushButton(QStringLiteral("Whole page"), this))
    , m_copy(new QPushButton(QStringLiteral("Copy this page"), this))
    , m_print(new QPushButton(QStringLiteral("Print"), this))
    , m_help(new QPushButton(QStringLiteral("Help"), this))
    , m_close(new QPushButton(QStringLiteral("Close"), this))
    , m_area(new QScrollArea(this))
    , m_view(new PreviewPageView(this))
{
    setWindowTitle(QStringLiteral("Print preview"));
    // The rest of the program waits while the preview is open.
    setWindowModality(Qt::ApplicationModal);

    m_pageBox->setMaximumWidth(60);
    m_pageBox->setToolTip(QStringLiteral("Type a page number and press Enter"));
    // In a QDialog an auto-default button takes Enter. Turning it off leaves Enter in the page box
    // to returnPressed and jump.
    for (QPushButton* button : {m_first, m_previous, m_next, m_last, m_whole, m_copy, m_print, m_help, m_close})
        button->setAutoDefault(false);
    // Checked here and again in updateControls, which is the one that decides the button's state
    // once a page is on show.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        m_print->setEnabled(false);
        m_print->setToolTip(QStringLiteral("No printer is installed"));
    }

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_first);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageBox);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(12);
    bar->addWidget(m_whole);
    bar->addWidget(m_copy);
    bar->addWidget(m_print);
    bar->addStretch();
    bar->addWidget(m_help);
    bar->addWidget(m_close);

    m_area->setAlignment(Qt::AlignCenter);
    m_area->setBackgroundRole(QPalette::Dark);
    m_area->setWidget(m_view);
    // The view keeps the size updateControls gives it, so a zoomed page gets scroll bars instead
    // of being squeezed into the viewport.
    m_area->setWidgetResizable(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_area, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { showPage(1); });
    // Stepping past either end is harmless, because showPage ignores page numbers out of range.
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { showPage(pageCount()); });
    connect(m_pageBox, &QLineEdit::returnPressed, this, &TPreviewForm::jump);
    connect(m_whole, &QPushButton::clicked, this, &TPreviewForm::wholePage);
    connect(m_copy, &QPushButton::clicked, this, &TPreviewForm::copyPage);
    connect(m_print, &QPushButton::clicked, this, &TPreviewForm::print);
    connect(m_help, &QPushButton::clicked, this, &TPreviewForm::helpRequested);
    connect(m_close, &QPushButton::clicked, this, &TPreviewForm::reject);
    // Pages can keep arriving while the preview is open; see pagesAdded.
    connect(m_pages.get(), &PreviewPages::pageAdded, this, &TPreviewForm::pagesAdded);

    // With no pages yet, m_page stays 0, and updateControls hides the page area and disables the
    // controls.
    if (pageCount() > 0)
        showPage(1);
    updateControls();
}

TPreviewForm::~TPreviewForm()
{
    // Clears the store also when the form is destroyed without going through done.
    m_pages->clear();
}

QWidget* TPreviewForm::pageView() const
{
    return m_view;
}

void TPreviewForm::beep()
{
    // Every beep is counted and can be read through beeps().
    ++m_beeps;
    QApplication::beep();
}

void TPreviewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The screen's work area is taken only on the first show, so later shows keep whatever size
    // the window was given.
    if (!m_placed) {
        m_placed = true;
        // The whole work area of the screen the program is on.
        QWidget* owner = parentWidget() ? parentWidget()->window() : this;
        if (QScreen* screen = owner->screen())
            setGeometry(screen->availableGeometry());
    }
    // Each show fits the current page into the viewport, whatever zoom was left from before.
    if (m_page > 0)
        wholePage();
}

void TPreviewForm::done(int result)
{
    // Nothing is kept of a preview once it is closed.
    m_pages->clear();
    // The held picture is dropped and m_page goes back to 0, so the controls read as having no
    // page until showPage runs again.
    m_picture = QPicture();
    m_loaded = false;
    m_page = 0;
    updateControls();
    QDialog::done(result);
}

void TPreviewForm::pagesAdded()
{
    // Only the first arrival selects page 1; later arrivals just update the count and the buttons.
    // When hidden, showEvent does the fitting later.
    if (m_page == 0 && pageCount() > 0) {
        showPage(1);
        if (isVisible())
            wholePage();
    }
    updateControls();
}

void TPreviewForm::showPage(int page)
{
    // Page 0, negative numbers and numbers past the count are ignored, as is any page while the
    // store is empty.
    if (page < 1 || page > pageCount())
        return;
    m_page = page;
    // Only the page on show is held.
    m_picture = QPicture();
    // On failure m_loaded is false, so the view shows its warning text and copyPage beeps.
    m_loaded = m_pages->load(page, m_picture);
    updateControls();
    m_view->update();
}

void TPreviewForm::jump()
{
    bool ok = false;
    const int page = m_pageBox->text().trimmed().toInt(&ok);
    if (!ok || page < 1 || page > pageCount()) {
        beep();
        // A bad entry is replaced by the current page number, or emptied when no page is on show.
        m_pageBox->setText(m_page > 0 ? QString::number(m_page) : QString());
        return;
    }
    showPage(page);
}

void TPreviewForm::updateControls()
{
    const int count = pageCount();
    const bool any = m_page > 0;
    if (any)
        setWindowTitle(QStringLiteral("Print preview - page %1 of %2").arg(m_page).arg(count));
    else
        setWindowTitle(QStringLiteral("Print preview"));
    m_pageBox->setText(any ? QString::number(m_page) : QString());
    m_pageBox->setEnabled(any);
    // Without a page (any false) every page control is off. First and Previous need a page before
    // this one; Next and Last need one after it.
    m_first->setEnabled(any && m_page > 1);
    m_previous->setEnabled(any && m_page > 1);
    m_next->setEnabled(any && m_page < count);
    m_last->setEnabled(any && m_page < count);
    m_whole->setEnabled(any);
    m_copy->setEnabled(any);
    // Print also needs an installed printer, checked again at each update.
    m_print->setEnabled(any && !QPrinterInfo::availablePrinters().isEmpty());
    m_area->setVisible(any);
    const QSize paper = m_pages->paperSize();
    // The view is the paper size times the scale, rounded and at least 1 pixel on each side.
    // Example: 800x1100 at 0.5 gives 400x550.
    m_view->resize(std::max(1, int(std::lround(paper.width() * m_scale))),
                   std::max(1, int(std::lround(paper.height() * m_scale))));
}

QRect TPreviewForm::visiblePage() const
{
    // The viewport's corner, mapped into view coordinates, is the first view pixel in sight.
    // Intersecting with the view's rect trims the margins left when a centred page is smaller than
    // the viewport.
    const QRect inView =
        QRect(m_view->mapFrom(m_area->viewport(), QPoint(0, 0)), m_area->viewport()->size()) & m_view->rect();
    if (inView.isEmpty())
        return {};
    // Example: at scale 2, view pixels (100,40) sized 300x200 become page rect (50,20) sized
    // 150x100.
    return QRect(QPoint(int(std::lround(inView.left() / m_scale)), int(std::lround(inView.top() / m_scale))),
                 QSize(int(std::lround(inView.width() / m_scale)), int(std::lround(inView.height() / m_scale))));
}

void TPreviewForm::setScale(double scale, QPoint anchor, QPoint anchorInView)
{
    m_scale = scale;
    // The view is resized for the new scale before the scroll bars are set from it.
    updateControls();
    // The anchor, a point of the page, goes to the given place in sight.
    m_area->horizontalScrollBar()->setValue(int(std::lround(anchor.x() * m_scale)) - anchorInView.x());
    m_area->verticalScrollBar()->setValue(int(std::lround(anchor.y() * m_scale)) - anchorInView.y());
    m_view->update();
}

void TPreviewForm::wholePage()
{
    if (m_page == 0)
        return;
    // Empty anchors scroll back to the top-left corner.
    setScale(wholePageScale(m_pages->paperSize(), m_area->viewport()->size()), {}, {});
}

void TPreviewForm::zoomIn(QPoint pressed, QPoint released)
{
    if (m_page == 0)
        return;
    const QRect page(QPoint(0, 0), m_pages->paperSize());
    pressed = keepInside(pressed, page);
    released = keepInside(released, page);
    // The press point's offset from the top-left in sight, in screen pixels, tells where the point
    // must stay after the zoom.
    const QPoint onScreen = (pressed - visiblePage().topLeft()) * m_scale;
    // Whether it counts as a click is judged on screen pixels, so the same hand movement counts
    // the same at any zoom.
    if (isZoomClick(pressed * m_scale, released * m_scale)) {
        const std::optional<double> scale = clickZoomIn(m_scale);
        if (!scale) {
            beep();
            return;
        }
        // The clicked point stays under the pointer.
        setScale(*scale, pressed, onScreen);
        return;
    }
    const QRect dragged = QRect(pressed, released).normalized();
    // The size in sight and the size dragged, both in screen pixels, are what dragZoomIn weighs.
    const QSize shown(int(std::lround(visiblePage().width() * m_scale)),
                      int(std::lround(visiblePage().height() * m_scale)));
    const QSize draggedOnScreen(int(std::lround(dragged.width() * m_scale)),
                                int(std::lround(dragged.height() * m_scale)));
    const std::optional<double> scale = dragZoomIn(m_scale, shown, draggedOnScreen);
    if (!scale) {
        beep();
        return;
    }
    // The dragged rectangle's top-left corner goes to the top-left of the viewport.
    setScale(*scale, dragged.topLeft(), {});
}

void TPreviewForm::zoomOut(QPoint at)
{
    if (m_page == 0)
        return;
    const QRect visible = visiblePage();
    const QSize shown(int(std::lround(visible.width() * m_scale)), int(std::lround(visible.height() * m_scale)));
    const std::optional<double> scale = tw::zoomOut(m_scale, shown);
    if (!scale) {
        beep();
        return;
    }
    // The right-clicked point keeps its place under the pointer.
    setScale(*scale, at, (at - visible.topLeft()) * m_scale);
}

void TPreviewForm::copyPage()
{
    if (!m_loaded) {
        beep();
        return;
    }
    // Drawn at scale 1, so the image is the page in its own pixels, on white.
    QImage image(m_pages->paperSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, m_picture);
    painter.end();
    QApplication::clipboard()->setImage(image);
}

void TPreviewForm::print()
{
    if (m_page == 0 || QPrinterInfo::availablePrinters().isEmpty())
        return;
    // The system's default printer is built afresh each time and used only when setPrinter gave
    // none.
    QPrinter defaultPrinter(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    QPrinter& printer = m_printer ? *m_printer : defaultPrinter;
    TPrintRangeForm range(pageCount(), m_page, describePrinter(printer), this);
    // Cancelling the range window prints nothing.
    if (range.exec() != QDialog::Accepted)
        return;
    printer.setDocName(QStringLiteral("F&N print preview"));
    // The pictures hold the whole paper, unprintable border included.
    const bool fullPage = printer.fullPage();
    // The pictures start at the paper's corner, so full-page mode is turned on. Every path after
    // this point restores the printer's own setting.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        printer.setFullPage(fullPage);
        return;
    }
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const QSize size = m_pages->paperSize();
    for (int n = range.firstPage(); n <= range.lastPage(); ++n) {
        // newPage comes between pages, not before the first.
        if (n > range.firstPage())
            printer.newPage();
        QPicture picture;
        // A page that fails to load is skipped, and its sheet stays blank because the newPage for
        // it has already run or, for the first page, no drawing was made on the starting sheet.
        if (!m_pages->load(n, picture))
            continue;
        painter.save();
        // Page pixels are stretched to printer pixels on each axis separately. Example: paper
        // 4960x7016 against a page of 827x1169 gives about 6.0 both ways.
        painter.scale(paper.width() / double(size.width()), paper.height() / double(size.height()));
        painter.drawPicture(0, 0, picture);
        painter.restore();
    }
    painter.end();
    printer.setFullPage(fullPage);
}

}  // namespace tw
