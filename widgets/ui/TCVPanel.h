#pragma once

#include <QColor>
#include <QToolButton>
#include <QWidget>

namespace tw {

// A flat button of the button bar that takes the bar's hover colour while
// the pointer is over it.
class TCVSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TCVSpeedButton(QWidget* parent = nullptr);
    void setHoverColour(const QColor& colour);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor m_hover;
};

// The button bar: buttons at fixed offsets along it, laid out across the
// top or bottom of a window or down one of its sides.
class TCVPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCVPanel(QWidget* parent = nullptr);

    void setVertical(bool vertical);
    bool isVertical() const { return m_vertical; }
    // Shows the button at an offset along the bar.
    void place(TCVSpeedButton* button, int offset);
    QSize sizeHint() const override;

signals:
    void menuRequested(const QPoint& globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool m_vertical = false;
    int m_length = 0;
};

}  // namespace tw
