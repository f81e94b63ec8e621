#pragma once

#include "tree/NavigatorRules.h"
#include "tree/TreeZoom.h"

#include <QTimer>
#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

namespace tw {

class NavBall;
class TTreeArea;

// "Tree Area Control": a small tool window over the main window that
// drives the chart. The ball scrolls in any direction, faster the further
// it is pushed from its centre; the arrows scroll along one axis while held;
// the zoom buttons step through the zoom ladder every 200 ms while held;
// the "Scale" edit shows the zoom and takes a percentage with Enter.
class TNavControl : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{121, 154};
    static constexpr int kBallSize = 91;

    TNavControl(TTreeArea* area, QWidget* parent = nullptr);

    // Applies the Scale edit's text; a text that is no percentage from
    // 0.0001 to 100 is replaced by the last valid one, with a beep.
    void ZoomUpdBtnClick();
    // 100 % when zoomed out; at 100 % the view is only computed again.
    void OneToOneBtnClick();

signals:
    // The user closed the window (its close box): the menu's check goes.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class NavBall;

    void Image1MouseDown(QPoint at);
    void Image1MouseMove(QPoint at);
    void Image1MouseUp();
    void ZoomTimerTimer();
    // Shows the cursor figure at `at` (image pixels), or none.
    void DisplayNavCrsr(std::optional<QPoint> at);
    // The ball's offset becomes the chart's scroll speed and direction.
    void CalcSpeedDirn(QPoint offset);
    void followZoom(const QString& percent);
    void updateZoomButtons();
    QToolButton* arrowButton(const QString& name, Qt::ArrowType arrow, const QString& hint, const QRect& place,
                             ScrollDirection direction);
    QToolButton* zoomButton(const QString& name, const QString& themeIcon, const QString& text, const QString& hint,
                            const QRect& place);

    TTreeArea* m_area;
    NavBall* m_ball;
    QToolButton* m_outButton;
    QToolButton* m_inButton;
    QToolButton* m_oneToOneButton;
    QLineEdit* m_zoomEdit;
    QTimer* m_zoomTimer;  // "ZoomTimer": the zoom buttons' repeat
    ZoomDirection m_zoomDirection = ZoomDirection::In;
    QString m_lastValidScale;
    int m_radius;
    bool m_ballDrag = false;
    std::optional<QPoint> m_cursor;  // the cursor figure's point on the ball
};

}  // namespace tw
