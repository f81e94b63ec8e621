/*
 * A fixed-width status bar widget that paints a layer text inside a styled frame. When setLayer
 * marks it raised, the widget is filled orange with a raised frame; otherwise the frame is sunken.
 * Clicks count only after setClickable(true) and only inside an inset area. There the pointer
 * becomes a hand, and a left press emits clicked.
 */
#include "tree/ui/LayerStatusPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace tw {

namespace {

constexpr int kWidth = 170;
const QColor kRaisedColour(246, 165, 100);

}  // namespace

LayerStatusPanel::LayerStatusPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LayerPanel"));
    setFixedWidth(kWidth);
    // Tracking lets mouseMoveEvent switch the cursor without a button held.
    setMouseTracking(true);
}

QSize LayerStatusPanel::sizeHint() const
{
    // One text line plus 4 pixels for the frame.
    return {kWidth, fontMetrics().height() + 4};
}

void LayerStatusPanel::setLayer(const QString& text, bool raised)
{
    m_text = text;
    m_raised = raised;
    // The tooltip shows the text without any padding the caller added.
    setToolTip(text.trimmed());
    update();
}

void LayerStatusPanel::setClickable(bool clickable)
{
    m_clickable = clickable;
    // Drops a hand cursor left over from the last move.
    if (!clickable)
        unsetCursor();
}

bool LayerStatusPanel::isActiveAt(const QPoint& at) const
{
    // 2 pixels at each side and 3 at the bottom lie outside the active area, so the frame edge
    // does not react.
    return m_clickable && at.x() >= 2 && at.x() < width() - 2 && at.y() < height() - 3;
}

void LayerStatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    if (m_raised)
        painter.fillRect(area, kRaisedColour);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = area;
    frame.lineWidth = 1;
    frame.state |= m_raised ? QStyle::State_Raised : QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    // Black stays readable on the orange fill; otherwise the palette's text colour is used.
    painter.setPen(m_raised ? QColor(Qt::black) : palette().color(QPalette::WindowText));
    // Elided to the width inside the 2-pixel margins, matching the tooltip's full text.
    painter.drawText(area.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, area.width() - 4));
}

void LayerStatusPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (isActiveAt(event->position().toPoint()))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void LayerStatusPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isActiveAt(event->position().toPoint()))
        emit clicked();
}

}  // namespace tw
