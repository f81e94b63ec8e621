/*
 * Shows a cell's full text in a frameless, tooltip-styled window over an item-view cell too narrow
 * for it. watch hooks a view so that resting on a cell for half a second checks whether its text
 * plus 8 pixels is wider than the cell. If it is, showText places the window at the cell's screen
 * position with the cell's height. Moving the mouse over the window or the window losing focus
 * hides it and stops the timer it was given.
 */
#include "records/ui/TTextTooLongForm.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

namespace tw {

namespace {
constexpr int kTextLeft = 2;  // the text's offset from the box's left edge
}

TTextTooLongForm::TTextTooLongForm(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TextTooLongForm"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
}

void TTextTooLongForm::showText(const QString& text, int height, const QPoint& at, QTimer* timer)
{
    m_text = text;
    m_timer = timer;
    // The width is the text's advance plus 12 pixels, so 100 pixels of text give a window 112
    // wide.
    setGeometry(at.x(), at.y(), fontMetrics().horizontalAdvance(text) + 6 * kTextLeft, height);
    show();
    update();
}

void TTextTooLongForm::watch(QAbstractItemView* view)
{
    if (!m_restTimer) {
        m_restTimer = new QTimer(this);
        m_restTimer->setSingleShot(true);
        m_restTimer->setInterval(500);
    }
    view->setMouseTracking(true);
    connect(view, &QAbstractItemView::entered, this, [this, view](const QModelIndex& index) {
        // Dropping the earlier timeout handlers means only the last cell entered can show, and
        // start restarts the 500-millisecond wait.
        m_restTimer->disconnect();
        connect(m_restTimer, &QTimer::timeout, this, [this, view, index] {
            const QString text = index.data(Qt::DisplayRole).toString();
            const QRect cell = view->visualRect(index);
            if (!view->isVisible() || view->fontMetrics().horizontalAdvance(text) + 8 <= cell.width())
                return;  // it fits: nothing to show
            showText(text, cell.height(), view->viewport()->mapToGlobal(cell.topLeft()), m_restTimer);
        });
        m_restTimer->start();
    });
    // Moving onto empty viewport space cancels a pending show.
    connect(view, &QAbstractItemView::viewportEntered, m_restTimer, &QTimer::stop);
}

void TTextTooLongForm::hideText()
{
    hide();
    // Stopping the timer keeps a pending timeout from reopening the window just hidden.
    if (m_timer)
        m_timer->stop();
}

void TTextTooLongForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect().adjusted(kTextLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

void TTextTooLongForm::mouseMoveEvent(QMouseEvent*)
{
    hideText();
}

void TTextTooLongForm::focusOutEvent(QFocusEvent*)
{
    hideText();
}

}  // namespace tw
