#pragma once

#include "tree/NavigatorRules.h"
#include "tree/TreeModel.h"
#include "tree/TreeSelection.h"
#include "tree/TreeZoom.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace tw {

// The colours the chart is drawn in (from the preferences).
struct TreeAreaColours {
    QColor background{186, 198, 224};
    QColor famRect{211, 213, 254};
    QColor highlighted{250, 252, 182};
    QColor border{0, 0, 0};
    QColor male{36, 36, 255};
    QColor female{237, 101, 158};
    QColor text{0, 0, 0};
    int contrast = 24;
};

// The chart: every family rectangle with its names and person icons, and
// the lines that join a person's child icon to the same person's spouse
// icon; scrolled with the arrow keys (Ctrl for bigger steps) and zoomed with
// the wheel through the zoom ladder.
class TTreeArea : public QWidget {
    Q_OBJECT
public:
    explicit TTreeArea(QWidget* parent = nullptr);

    // The model is changed by moves and selections made with the mouse.
    void setModel(TreeModel* model, const FamRectStyle& style);
    TreeSelection* selection() { return m_selection.get(); }
    // Snapping of moved rectangles: the grid in long units, 0 for none.
    void setSnapGrid(int grid) { m_snapGrid = grid; }
    int layerFilter() const { return m_layerFilter; }

    // What the next left click does.
    enum class ClickMode {
        Normal,
        Descendants,    // choose the family whose descendants to select
        Ancestors,      // choose the family whose ancestors to select
        LineFrom,       // choose the first family of a direct line
        LineTo,         // choose the second one
        PlaceSelection  // put the selection where the click is
    };
    void setClickMode(ClickMode mode);
    ClickMode clickMode() const { return m_clickMode; }
    // What a selection mode's click does to the selection (Shift adds).
    enum class SelectionChange {
        Replace,
        Add
    };

    void selectAll();
    void clearSelection();
    // Draws again what the selection changed.
    void showSelectionChanges();
    void setColours(const TreeAreaColours& colours);
    void setFont(const QFont& font);
    void setLayerFilter(int filter);

    TreeView& view() { return m_view; }
    const TreeView& view() const { return m_view; }
    void setZoomPercent(const QString& percent);
    QString zoomText() const;
    void zoom(ZoomDirection direction);
    // Shows the given long point at the top left (kept on the plane).
    void setOrigin(qint64 x, qint64 y);

    // The Tree Area Control's scrolling: along one axis by the scroll step,
    // or after the ball's offset, every 100 ms until stopped. It stops by
    // itself at the plane's edge; a new ball offset starts it again, so that
    // the ball turned away from the edge scrolls on.
    enum class FirstTick {
        AtOnce,
        AfterInterval
    };
    void startAutoScroll(ScrollDirection direction, FirstTick first);
    void setBallOffset(QPoint offset);
    void stopAutoScroll();
    bool isAutoScrolling() const { return m_scrollTimer.isActive(); }

    // Draws everything again (after the model, the origin or the zoom changed).
    void repaintAll();
    // Draws an area of the plane again (after single families changed).
    void invalidateLong(const LongRect& area);

    // Paints the chart into any paint device (the widget, or an image),
    // within the clip rectangle.
    void render(QPainter& painter, const QRect& clip) const;

    // The family whose rectangle is at a point of the area; 0 for none.
    qint32 familyAt(const QPoint& at) const;
    // Scrolls so that the family's rectangle is in the middle; false when
    // it has none.
    bool goToFamily(qint32 family);

signals:
    void zoomChanged(const QString& text);
    void familyDoubleClicked(qint32 family);
    // Rectangles the mouse moved (their new places are to be stored).
    void familiesMoved(const QList<qint32>& families);
    void selectionChanged();
    // A selection mode's click: walk from `family` (and `from` for a line).
    void walkRequested(ClickMode mode, qint32 family, qint32 from, SelectionChange change);
    void contextMenuRequested(const QPoint& globalPos);
    void familySummaryRequested(qint32 family, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawPass(QPainter& painter, const QRect& clip, DrawPass pass) const;
    enum class LineStyle {
        Solid,
        Dashed  // an uncertain link
    };
    void drawLine(QPainter& painter, qint64 x1, qint64 y1, qint64 x2, qint64 y2, LineStyle style) const;
    void addLine(QList<QLine>& batch, qint64 x1, qint64 y1, qint64 x2, qint64 y2) const;
    enum class Figure {
        Woman,
        Man
    };
    void drawIcon(QPainter& painter, int x, int y, Figure figure, const QColor& body, const QColor& background) const;
    void centreText(QPainter& painter, qint64 left, qint64 right, qint64 top, const QString& text) const;
    void scrollBy(qint64 dx, qint64 dy);
    int edgeMargin() const;

    void leftPress(QMouseEvent* event);
    void rightPress(QMouseEvent* event);
    // The drag point, kept so that the moved selection stays on the plane.
    TreeView::LongPoint limitedDragPoint(TreeView::LongPoint p) const;
    void autoScrollTick();
    void drawOutlines(QPainter& painter) const;
    void endDrag();

    TreeModel* m_model = nullptr;
    std::unique_ptr<TreeSelection> m_selection;
    int m_snapGrid = 0;
    ClickMode m_clickMode = ClickMode::Normal;
    qint32 m_lineFrom = 0;
    // The mouse: what the left button is dragging, where it started.
    enum class Drag {
        None,
        Move,
        RubberBand,
        Pan
    };
    Drag m_drag = Drag::None;
    TreeView::LongPoint m_dragStart;
    std::optional<TreeView::LongPoint> m_outline;  // where the outline is drawn
    QPoint m_lastPixel;
    bool m_moved = false;
    bool m_panned = false;
    qint32 m_pressed = 0;
    bool m_reduceToPressed = false;
    QTimer m_scrollTimer;
    int m_scrollDx = 0, m_scrollDy = 0;              // a drag's scrolling near an edge
    std::optional<ScrollDirection> m_controlScroll;  // the Control's, while it drives the timer
    QPoint m_ballOffset;
    FamRectStyle m_style;
    TreeAreaColours m_colours;
    QFont m_font;
    TreeView m_view;
    int m_layerFilter = 0;
    mutable QHash<QString, QPixmap> m_icons;  // by sex, size and colours
    // The chart as last drawn: uncovering the window copies from it, and only
    // changes draw into it, limited to the damaged area.
    QImage m_buffer;
    QRect m_invalid;
    bool m_fullRepaint = true;
};

}  // namespace tw
