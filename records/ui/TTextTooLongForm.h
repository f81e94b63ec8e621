#pragma once

#include <QWidget>

class QAbstractItemView;
class QTimer;

namespace tw {

// A borderless box in the hint colours that shows a text too long for its
// place; it goes away when the mouse moves over it or it loses the focus,
// and then stops the timer that would have shown it again.
class TTextTooLongForm : public QWidget {
    Q_OBJECT
public:
    explicit TTextTooLongForm(QWidget* parent = nullptr);

    // height: the box's height; at: its top-left on the screen.
    void showText(const QString& text, int height, const QPoint& at, QTimer* timer);
    QString text() const { return m_text; }
    void hideText();

    // Shows the whole text of an entry of the view that is cut off, when
    // the mouse rests on it for half a second.
    void watch(QAbstractItemView* view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_text;
    QTimer* m_timer = nullptr;
    QTimer* m_restTimer = nullptr;  // shows the text of the entry under the mouse
};

}  // namespace tw
