/*
 * Builds a small tool window that drives the TTreeArea it is given, using a ball widget, four
 * arrow buttons, three zoom buttons and a Scale edit, all at fixed places. NavBall passes ball
 * presses to Image1MouseDown, Image1MouseMove and Image1MouseUp. These keep m_ballDrag and
 * m_cursor and hand the offset from the ball's centre to the area's auto scroll; NavBall reads
 * m_cursor back to paint the figure. Every zoom change goes through the Scale edit: a percentage
 * is written there and applied by ZoomUpdBtnClick. The area then reports the new zoom through
 * zoomChanged to followZoom, which refreshes the edit, the last valid text and the buttons'
 * states. Hiding the window stops the zoom repeat, any ball drag and the area's scrolling.
 */
#include "tree/ui/TNavControl.h"

#include "tree/ui/TTreeArea.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QToolButton>

namespace tw {

// The ball: a shaded sphere with, while it is dragged, the cursor figure
// (a small cross and a line from the centre) drawn inverted over it.
class NavBall : public QWidget {
public:
    explicit NavBall(TNavControl* control)
        : QWidget(control)
        , m_control(control)
    {
        setObjectName(QStringLiteral("Image1"));
        setFixedSize(TNavControl::kBallSize, TNavControl::kBallSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double r = width() / 2.0;
        // Lit from the upper left.
        QRadialGradient shade(QPointF(r * 0.8, r * 0.7), r * 1.25, QPointF(r * 0.6, r * 0.5));
        shade.setColorAt(0, QColor(252, 252, 255));
        shade.setColorAt(0.45, QColor(160, 176, 214));
        shade.setColorAt(1, QColor(52, 64, 112));
        painter.setBrush(shade);
        painter.setPen(QPen(QColor(40, 44, 70), 1));
        painter.drawEllipse(QRectF(0.5, 0.5, width() - 1, height() - 1));
        // The control sets m_cursor only while the ball is dragged and clears it on release, so at
        // rest only the sphere is painted.
        const std::optional<QPoint>& at = m_control->m_cursor;
        if (!at)
            return;
        // Inverted, as the figure always was, so that it shows on light and
        // dark parts of the ball alike.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(QPen(Qt::black, 1));
        // centre comes from the same ballRadius the control uses for m_radius, so the line runs
        // from the point that offsets are measured from.
        const int x = at->x(), y = at->y(), centre = ballRadius(width());
        painter.drawLine(x, y - 3, x, y + 4);
        painter.drawLine(x - 3, y, x + 4, y);
        painter.drawLine(centre, centre, x, y);
    }
    void mousePressEvent(QMouseEvent* event) override { m_control->Image1MouseDown(event->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* event) override { m_control->Image1MouseMove(event->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent*) override { m_control->Image1MouseUp(); }

private:
    TNavControl* m_control;
};

TNavControl::TNavControl(TTreeArea* area, QWidget* parent)
    // A tool window over the main window, as the age calculator is.
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_area(area)
    , m_radius(ballRadius(kBallSize))
{
    setObjectName(QStringLiteral("NavControl"));
    setWindowTitle(QStringLiteral("Tree Area Control"));
    // The window's parts have fixed places around the ball.
    setFixedSize(kClientSize);

    m_zoomTimer = new QTimer(this);
    m_zoomTimer->setObjectName(QStringLiteral("ZoomTimer"));
    m_zoomTimer->setInterval(kZoomRepeatInterval);
    connect(m_zoomTimer, &QTimer::timeout, this, &TNavControl::ZoomTimerTimer);

    m_ball = new NavBall(this);
    m_ball->move(15, 16);
    arrowButton(QStringLiteral("UpBtn"), Qt::UpArrow, QStringLiteral("Scroll up"), QRect(52, 0, 17, 15),
                ScrollDirection::Up);
    arrowButton(QStringLiteral("LeftBtn"), Qt::LeftArrow, QStringLiteral("Scroll left"), QRect(0, 53, 15, 17),
                ScrollDirection::Left);
    arrowButton(QStringLiteral("RightBtn"), Qt::RightArrow, QStringLiteral("Scroll right"), QRect(106, 53, 15, 17),
                ScrollDirection::Right);
    arrowButton(QStringLiteral("DownBtn"), Qt::DownArrow, QStringLiteral("Scroll down"), QRect(52, 108, 17, 15),
                ScrollDirection::Down);

    m_outButton = zoomButton(QStringLiteral("OutBtn"), QStringLiteral("zoom-out"), QStringLiteral("\u2212"),
                             QStringLiteral("Zoom out"), QRect(3, 128, 22, 22));
    m_inButton = zoomButton(QStringLiteral("InBtn"), QStringLiteral("zoom-in"), QStringLiteral("+"),
                            QStringLiteral("Zoom in"), QRect(26, 128, 22, 22));
    m_oneToOneButton = zoomButton(QStringLiteral("OneToOneBtn"), QStringLiteral("zoom-original"), QStringLiteral("1:1"),
                                  QStringLiteral("Normal view"), QRect(49, 128, 22, 22));
    // A press sets the direction, takes one zoom step at once and starts the repeat timer; a
    // release stops the timer, which also stops itself at either end of the ladder.
    for (QToolButton* b : {m_outButton, m_inButton}) {
        const ZoomDirection direction = b == m_inButton ? ZoomDirection::In : ZoomDirection::Out;
        connect(b, &QToolButton::pressed, this, [this, direction] {
            m_zoomDirection = direction;
            ZoomTimerTimer();
            m_zoomTimer->start();
        });
        connect(b, &QToolButton::released, m_zoomTimer, &QTimer::stop);
    }
    connect(m_oneToOneButton, &QToolButton::clicked, this, &TNavControl::OneToOneBtnClick);

    m_zoomEdit = new QLineEdit(this);
    m_zoomEdit->setObjectName(QStringLiteral("ZoomEdit"));
    m_zoomEdit->setToolTip(QStringLiteral("Scale"));
    m_zoomEdit->setMaxLength(5);
    m_zoomEdit->setGeometry(74, 129, 34, 20);
    connect(m_zoomEdit, &QLineEdit::returnPressed, this, &TNavControl::ZoomUpdBtnClick);
    auto* percent = new QLabel(QStringLiteral("%"), this);
    percent->setGeometry(109, 129, 12, 20);

    // The area reports every zoom change here; the direct call fills the edit and sets the buttons
    // before the first change.
    connect(m_area, &TTreeArea::zoomChanged, this, &TNavControl::followZoom);
    followZoom(m_area->zoomText());
}

QToolButton* TNavControl::arrowButton(const QString& name, Qt::ArrowType arrow, const QString& hint, const QRect& place,
                                      ScrollDirection direction)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setArrowType(arrow);
    b->setToolTip(hint);
    b->setGeometry(place);
    // A button reacts to the left button only: one step at once, then the
    // chart's timer until it is let go.
    connect(b, &QToolButton::pressed, this,
            [this, direction] { m_area->startAutoScroll(direction, TTreeArea::FirstTick::AtOnce); });
    connect(b, &QToolButton::released, m_area, &TTreeArea::stopAutoScroll);
    return b;
}

QToolButton* TNavControl::zoomButton(const QString& name, const QString& themeIcon, const QString& text,
                                     const QString& hint, const QRect& place)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    // The desktop's picture where it has one, else the text.
    b->setIcon(QIcon::fromTheme(themeIcon));
    b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    b->setToolTip(hint);
    b->setGeometry(place);
    return b;
}

// Text from the area is taken as valid, so a later bad entry reverts to the area's own wording,
// such as 33.333.
void TNavControl::followZoom(const QString& percent)
{
    m_zoomEdit->setText(percent);
    m_lastValidScale = percent;
    updateZoomButtons();
}

void TNavControl::updateZoomButtons()
{
    const ZoomCommands states = zoomCommandStates(m_area->view().zoomFactor);
    m_inButton->setEnabled(states.zoomIn);
    m_outButton->setEnabled(states.zoomOut);
    m_oneToOneButton->setEnabled(states.normal);
}

void TNavControl::ZoomUpdBtnClick()
{
    const QString text = m_zoomEdit->text().trimmed();
    // The text is trimmed and checked with zoomFactorFromPercent; when that gives no factor, the
    // edit gets back the last valid text, the area is not told and a beep sounds.
    if (!zoomFactorFromPercent(text)) {
        m_zoomEdit->setText(m_lastValidScale);
        QApplication::beep();
        return;
    }
    m_lastValidScale = text;
    // The chart tells the new zoom back (followZoom), with the buttons' states.
    m_area->setZoomPercent(text);
}

void TNavControl::OneToOneBtnClick()
{
    // A factor above 1 is a view below 100 %, since the percentage is 100 divided by the factor:
    // factor 4 shows 25 %, and 100 is then applied as if typed. Otherwise setOrigin with the
    // current origin keeps the place and only recomputes the window and repaints.
    if (m_area->view().zoomFactor > 1.0f) {
        m_zoomEdit->setText(QStringLiteral("100"));
        ZoomUpdBtnClick();
    } else {
        m_area->setOrigin(m_area->view().originX, m_area->view().originY);
    }
}

void TNavControl::ZoomTimerTimer()
{
    // Each step updates the buttons, so a held button stops at either end
    // of the ladder by itself.
    const QToolButton* button = m_zoomDirection == ZoomDirection::In ? m_inButton : m_outButton;
    // The next ladder percentage from the current factor, or none; either that or a disabled
    // button stops the repeat.
    const std::optional<QString> next = GetNextZoomPercent(m_zoomDirection, m_area->view().zoomFactor);
    if (!button->isEnabled() || !next) {
        m_zoomTimer->stop();
        return;
    }
    m_zoomEdit->setText(*next);
    ZoomUpdBtnClick();
}

void TNavControl::Image1MouseDown(QPoint at)
{
    // A second press during a drag is ignored; a press counts only when ballPressOffset finds it
    // on the ball, and it gives the offset from the centre.
    if (m_ballDrag)
        return;
    const std::optional<QPoint> offset = ballPressOffset(at, m_radius);
    if (!offset)
        return;  // the square's corners are no part of the ball
    m_ballDrag = true;
    DisplayNavCrsr(at);
    // The offset is set before the scroll starts; AfterInterval makes the first move wait for the
    // area's timer, unlike the arrows' AtOnce.
    CalcSpeedDirn(*offset);
    m_area->startAutoScroll(ScrollDirection::Ball, TTreeArea::FirstTick::AfterInterval);
}

void TNavControl::Image1MouseMove(QPoint at)
{
    if (!m_ballDrag)
        return;
    // The point is made relative to the centre before ballDragOffset, and the result is shifted
    // back to ball pixels, so the figure shows the offset actually used rather than the raw
    // cursor. With radius r, the point (r + 10, r) is the offset (10, 0).
    const QPoint offset = ballDragOffset(at - QPoint(m_radius, m_radius), m_radius);
    DisplayNavCrsr(offset + QPoint(m_radius, m_radius));
    CalcSpeedDirn(offset);
}

void TNavControl::Image1MouseUp()
{
    if (!m_ballDrag)
        return;
    m_area->stopAutoScroll();
    m_ballDrag = false;
    DisplayNavCrsr(std::nullopt);
}

void TNavControl::DisplayNavCrsr(std::optional<QPoint> at)
{
    m_cursor = at;
    m_ball->update();
}

void TNavControl::CalcSpeedDirn(QPoint offset)
{
    m_area->setBallOffset(offset);
}

void TNavControl::closeEvent(QCloseEvent* event)
{
    // Only a close emits closed; a close also hides the window, so hideEvent below runs for it
    // too.
    QWidget::closeEvent(event);
    emit closed();
}

void TNavControl::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Nothing goes on scrolling or zooming for a window no longer seen.
    m_zoomTimer->stop();
    // A drag is ended through Image1MouseUp so that the flag and the figure clear as well; the
    // last stop covers an arrow button still held.
    if (m_ballDrag)
        Image1MouseUp();
    m_area->stopAutoScroll();
}

}  // namespace tw
