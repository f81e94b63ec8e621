#pragma once

#include "TreeModel.h"
#include "TreeZoom.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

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

    void setModel(const TreeModel* model, const FamRectStyle& style);
    void setColours(const TreeAreaColours& colours);
    void setFont(const QFont& font);
    void setLayerFilter(int filter);

    TreeView& view() { return m_view; }
    const TreeView& view() const { return m_view; }
    void setZoomPercent(const QString& percent);
    QString zoomText() const;
    void zoom(bool in);
    // Shows the given long point at the top left (kept on the plane).
    void setOrigin(qint64 x, qint64 y);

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void drawPass(QPainter& painter, const QRect& clip, DrawPass pass) const;
    void drawLine(QPainter& painter, qint64 x1, qint64 y1, qint64 x2, qint64 y2, bool solid) const;
    void addLine(QList<QLine>& batch, qint64 x1, qint64 y1, qint64 x2, qint64 y2) const;
    void drawIcon(QPainter& painter, int x, int y, bool male, const QColor& body, const QColor& background) const;
    void centreText(QPainter& painter, qint64 left, qint64 right, qint64 top, const QString& text) const;
    void scrollBy(qint64 dx, qint64 dy);
    int edgeMargin() const;

    const TreeModel* m_model = nullptr;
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
