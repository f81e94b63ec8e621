#pragma once

#include <QWidget>

namespace tw {

// The status bar's layer panel: sunk for "All layers", raised in orange
// while one layer (or the background) is shown. While the chart is shown
// a click on it asks for another layer.
class LayerStatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit LayerStatusPanel(QWidget* parent = nullptr);

    void setLayer(const QString& text, bool raised);
    QString text() const { return m_text; }
    bool isRaised() const { return m_raised; }
    // Whether a click chooses a layer (only while the chart is shown).
    void setClickable(bool clickable);
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool isActiveAt(const QPoint& at) const;

    QString m_text;
    bool m_raised = false;
    bool m_clickable = false;
};

}  // namespace tw
