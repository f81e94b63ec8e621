/*
 * Shows one picture file in its own top-level window, sized to fit the screen's work area, with a
 * context menu to shrink, print, copy or close it. appear loads the file through
 * resolvePictureSource and loadImageFile into m_image. It then calls checkSize, which asks
 * fullViewSize for the window size and shows either a scaled pixmap without scroll bars or the
 * whole image inside the scroll area. setShrink runs checkSize again. A left click, or the window
 * losing activation, closes the form; m_inMenu stops that second case while the form's own menu or
 * print dialog has focus.
 */
#include "pictures/ui/TBigForm.h"

#include "core/UserPrompts.h"
#include "maintenance/PictureFiles.h"
#include "pictures/ImageFile.h"
#include "print/ui/PrintDestination.h"
#include "settings/Preferences.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

// Worked example: a 3000x2000 image on a 1500x1200 area with shrink on gives ratio min(0.5, 0.6) =
// 0.5, a 1500x1000 window and scaled set. With shrink off, boundedTo gives 1500x1200 and scaled
// stays false, so the image scrolls. An empty size on either side returns the image size
// unchanged.
FullViewSize fullViewSize(QSize image, QSize screen, bool shrink)
{
    FullViewSize view{image, false};
    if (image.isEmpty() || screen.isEmpty())
        return view;
    const bool cut = image.width() > screen.width() || image.height() > screen.height();
    if (!cut)
        return view;
    if (!shrink) {
        view.window = image.boundedTo(screen);
        return view;
    }
    // The smaller of the two ratios is taken so that both sides fit at once.
    const double ratio = std::min(double(screen.width()) / image.width(), double(screen.height()) / image.height());
    // Each side is kept at least one pixel. For example, a 10000x2 image on a 1000-wide area has
    // ratio 0.1, so its height of 0.2 would truncate to 0.
    view.window = QSize(std::max(1, int(image.width() * ratio)), std::max(1, int(image.height() * ratio)));
    view.scaled = true;
    return view;
}

TBigForm::TBigForm(Preferences* prefs, UserPrompts* prompts, QWidget* parent)
    : QDialog(parent, Qt::Window)
    , m_prefs(prefs)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("BigForm"));
    // With no preferences, shrinking is on.
    m_shrink = !prefs || prefs->flag(SettingKey::ShrinkPictures);
    m_picture = new QLabel;
    m_picture->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_picture);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TBigForm::showMenu);
    m_picture->setContextMenuPolicy(Qt::CustomContextMenu);
    // The label fills most of the window, so its menu position is first mapped into form
    // coordinates; showMenu then maps it to the screen.
    connect(m_picture, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showMenu(m_picture->mapTo(this, pos)); });
}

bool TBigForm::appear(const QString& picturesFolder, const QString& filename, const QString& description)
{
    // Only a source of kind File is read; any other kind becomes an Io error carrying the same
    // text as a failed conversion.
    const PictureSource source = resolvePictureSource(picturesFolder, filename);
    Result<Image> image = source.kind == PictureSource::Kind::File
                              ? loadImageFile(source.path)
                              : Result<Image>(makeError(ErrorCode::Io, QStringLiteral("Unable to open image file.")));
    if (image)
        m_image = image->toQImage();
    // A failed load reports its own message; a load whose conversion gives a null QImage reports
    // the fixed text.
    if (!image || m_image.isNull()) {
        if (m_prompts)
            m_prompts->tell(image ? QStringLiteral("Unable to open image file.") : image.message(),
                            MessageKind::Warning);
        return false;
    }
    setWindowTitle(description);
    // The window is sized and centred before it is shown, so it first appears at its final place.
    checkSize();
    show();
    raise();
    activateWindow();
    return true;
}

void TBigForm::setShrink(bool shrink)
{
    m_shrink = shrink;
    checkSize();
}

void TBigForm::checkSize()
{
    // Screen choice falls back from the window's own screen, to the primary screen, then to a
    // fixed 1024x768 area.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The difference between frame and client geometry is the window decoration; it is taken off
    // the work area so the decorated window fits.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize room = area.size() - frame;
    const FullViewSize view = fullViewSize(m_image.size(), room, m_shrink);
    // A scaled view shows the scaled copy with scroll bars off; otherwise the full image is shown
    // and scroll bars appear as needed.
    if (view.scaled) {
        m_picture->setPixmap(
            QPixmap::fromImage(m_image.scaled(view.window, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        m_picture->setPixmap(QPixmap::fromImage(m_image));
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    m_picture->adjustSize();
    resize(view.window);
    // Centres the resized window on the work area.
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TBigForm::showMenu(const QPoint& pos)
{
    QMenu menu(this);
    QAction* shrink = menu.addAction(QStringLiteral("&Shrink to screen"));
    shrink->setCheckable(true);
    shrink->setChecked(m_shrink);
    // The checkable action calls setShrink directly, which re-sizes the window at once.
    connect(shrink, &QAction::toggled, this, &TBigForm::setShrink);
    menu.addAction(QStringLiteral("&Print image..."), this, [this] { printImage(false); });
    menu.addAction(QStringLiteral("Print &with title..."), this, [this] { printImage(true); });
    menu.addAction(QStringLiteral("Prin&t setup..."), this, [this] {
        if (m_prefs)
            runPrinterSetup(this, *m_prefs);
    });
    menu.addAction(QStringLiteral("&Copy to clipboard"), this,
                   [this] { QGuiApplication::clipboard()->setImage(m_image); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("C&lose"), this, &QDialog::close);
    // The popup takes activation, so the flag keeps changeEvent from closing the form while the
    // menu is open.
    m_inMenu = true;
    menu.exec(mapToGlobal(pos));
    m_inMenu = false;
}

void TBigForm::printImage(bool withTitle)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Full-size image"));
    // The print dialog takes activation too, so the same flag is raised around it.
    m_inMenu = true;
    QPrintDialog dialog(&printer, this);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    m_inMenu = false;
    if (!chosen)
        return;
    // Full-page mode puts the origin at the paper edge, so the margins below are the only ones
    // applied.
    printer.setFullPage(true);
    QPainter painter(&printer);
    if (!painter.isActive()) {
        if (m_prompts)
            m_prompts->tell(QStringLiteral("Unable to start printing."), MessageKind::Warning);
        return;
    }
    // 0.7 inch in device pixels; for example, at 600 dpi this is 420.
    const int margin = int(0.7 * printer.resolution());
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    QRect area = page.adjusted(margin, margin, -margin, -margin);
    if (withTitle) {
        painter.drawText(area.topLeft() + QPoint(0, painter.fontMetrics().ascent()), windowTitle());
        // The caption reserves 1.7 line heights above the image.
        area.setTop(area.top() + int(1.7 * painter.fontMetrics().height()));
    }
    // The image is first fitted to the width with an effectively unbounded height, then, if too
    // tall, to the height. Example: area 4000x5000 and image 1000x2000 gives 4000x8000 at first,
    // which is too tall, so the final size is 2500x5000.
    QSize size = m_image.size().scaled(area.width(), area.width() * 1000, Qt::KeepAspectRatio);
    if (size.height() > area.height())
        size = m_image.size().scaled(area.width() * 1000, area.height(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(area.topLeft(), size), m_image);
}

void TBigForm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        close();
    else
        QDialog::mousePressEvent(event);
}

void TBigForm::changeEvent(QEvent* event)
{
    // The base handler runs first; the check below only closes a visible form that has lost
    // activation to something other than its own menu or dialog.
    QDialog::changeEvent(event);
    // Leaving the window closes it, except for its own menu and dialogs.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !m_inMenu && isVisible())
        close();
}

}  // namespace tw
