/*
 * Provides the button bar's flat, fixed-size buttons and the panel that places them by pixel
 * offset. Each placed button sits 1 pixel in from the bar's edge, and the panel's size hint grows
 * to reach the farthest button. A right-click on the panel is passed on as menuRequested with the
 * screen position.
 */
#include "widgets/ui/TCVPanel.h"

#include <QContextMenuEvent>

namespace tw {

namespace {
constexpr int kButtonSize = 23;
}

TCVSpeedButton::TCVSpeedButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    // A 23-pixel square holds a 19-pixel icon with 2 pixels to spare on each side.
    setFixedSize(kButtonSize, kButtonSize);
    setIconSize(QSize(19, 19));
    // Filling the background lets the hover colour set in the Window role show on the button.
    setAutoFillBackground(true);
}

void TCVSpeedButton::setHoverColour(const QColor& colour)
{
    m_hover = colour;
}

void TCVSpeedButton::enterEvent(QEnterEvent* event)
{
    if (m_hover.isValid() && isEnabled()) {
        QPalette p = palette();
        p.setColor(QPalette::Button, m_hover);
        p.setColor(QPalette::Window, m_hover);
        setPalette(p);
    }
    QToolButton::enterEvent(event);
}

void TCVSpeedButton::leaveEvent(QEvent* event)
{
    // An empty palette drops the hover colours and returns to the inherited ones.
    setPalette(QPalette());
    QToolButton::leaveEvent(event);
}

TCVPanel::TCVPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ButtonBar"));
}

void TCVPanel::setVertical(bool vertical)
{
    m_vertical = vertical;
    updateGeometry();
}

// setVertical affects only buttons placed after the call. A button at offset 100 stretches the bar
// to 125 pixels, 23 for the button plus 2; a later button at a smaller offset never shrinks it.
void TCVPanel::place(TCVSpeedButton* button, int offset)
{
    button->setParent(this);
    button->move(m_vertical ? QPoint(1, offset) : QPoint(offset, 1));
    button->show();
    m_length = std::max(m_length, offset + kButtonSize + 2);
    updateGeometry();
}

QSize TCVPanel::sizeHint() const
{
    // The bar's thickness is the button size plus 1 pixel on each side.
    return m_vertical ? QSize(kButtonSize + 2, m_length) : QSize(m_length, kButtonSize + 2);
}

void TCVPanel::contextMenuEvent(QContextMenuEvent* event)
{
    emit menuRequested(event->globalPos());
}

}  // namespace tw
