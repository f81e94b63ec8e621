// The chart's mouse: selecting, dragging rectangles, the rubber band,
// panning with the right button, and scrolling while a drag nears an edge.

#include "tree/ui/TTreeArea.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace tw {

namespace {

// How far (long units) the pointer must go before a press becomes a drag.
constexpr qint64 kMoveThreshold = 2;
// How far (pixels) the right button must drag before the chart pans.
constexpr int kPanThreshold = 20;

// The program's own pointers: an arrow with a letter for what the next
// click does.
QCursor letterCursor(QChar letter)
{
    // The 24 by 24 pixmap starts transparent, so only the arrow and its letter show; the hotspot
    // given at the end, (0, 0), is the arrow's tip.
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    // The arrow is filled black with a white edge, so it stands out on light and dark parts of the
    // chart alike.
    painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 13), QPoint(4, 10), QPoint(9, 10)}));
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The letter goes in the 14 by 14 square at the bottom right, beside the arrow rather than
    // over it.
    painter.drawText(QRect(10, 10, 14, 14), Qt::AlignCenter, QString(letter));
    // The painter is ended before the pixmap becomes a cursor, since a pixmap should not be used
    // while a painter is still active on it.
    painter.end();
    return QCursor(p, 0, 0);
}

}  // namespace

void TTreeArea::setClickMode(ClickMode mode)
{
    m_clickMode = mode;
    // Descendants, Ancestors and LineFrom share the F pointer, LineTo shows T and PlaceSelection
    // shows M; Normal gives the widget back its default pointer.
    switch (mode) {
    case ClickMode::Normal:
        unsetCursor();
        break;
    case ClickMode::Descendants:
    case ClickMode::Ancestors:
    case ClickMode::LineFrom:
        setCursor(letterCursor(u'F'));
        break;
    case ClickMode::LineTo:
        setCursor(letterCursor(u'T'));
        break;
    case ClickMode::PlaceSelection:
        setCursor(letterCursor(u'M'));
        break;
    }
}

// The selection is emptied first and refilled with the rectangles on the current layer filter
// only, so families on hidden layers never end up selected.
void TTreeArea::selectAll()
{
    if (!m_model)
        return;
    m_selection->clear();
    for (const TFamRect& r : m_model->famRects())
        if (FamRectIsOnLayer(r, m_layerFilter))
            m_selection->add(r.code);
    showSelectionChanges();
}

void TTreeArea::clearSelection()
{
    if (!m_selection)
        return;
    m_selection->clear();
    showSelectionChanges();
}

void TTreeArea::showSelectionChanges()
{
    if (!m_selection)
        return;
    // Only the area the selection reports as changed is drawn again, not the whole chart;
    // listeners hear of the change afterwards.
    invalidateLong(m_selection->takeDamage());
    emit selectionChanged();
}

void TTreeArea::leftPress(QMouseEvent* event)
{
    // A press while another drag runs, such as a right-button pan, is ignored, so one drag never
    // overwrites another's state.
    if (!m_model || m_drag != Drag::None)
        return;
    const QPoint pixel = event->position().toPoint();
    const TreeView::LongPoint at = m_view.screenToLong(pixel.x(), pixel.y());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (m_clickMode == ClickMode::PlaceSelection) {
        // The selection's top-left goes to the point, the rest stays on the plane.
        if (!m_selection->isEmpty()) {
            const LongRect box = m_selection->box();
            // The top-left is pulled back so the box's right and bottom edges stay within
            // MaxLongCoord: a box 200 wide clicked at MaxLongCoord - 50 lands at MaxLongCoord -
            // 200.
            const qint64 x = std::min(at.x, MaxLongCoord - (box.right - box.left));
            const qint64 y = std::min(at.y, MaxLongCoord - (box.bottom - box.top));
            // The offset is passed as old place minus new, the same way mouseReleaseEvent passes a
            // drag's offset.
            m_model->moveFamRectsBy(m_selection->codes(), box.left - x, box.top - y, m_snapGrid);
            m_selection->refreshBox();
            emit familiesMoved(m_selection->codes());
            repaintAll();
        }
        // The mode ends after one click either way, so a click with nothing selected just cancels
        // it.
        setClickMode(ClickMode::Normal);
        return;
    }
    const qint32 hit = hitFamRect(*m_model, at.x, at.y, m_layerFilter);
    if (m_clickMode != ClickMode::Normal) {
        // The mode is copied before setClickMode resets it, because the emit below still needs it.
        const ClickMode mode = m_clickMode;
        if (!hit) {
            setClickMode(ClickMode::Normal);
            return;
        }
        // A LineFrom click keeps its family and waits for the LineTo click; m_lineFrom is also
        // passed for the other walks and keeps whatever an earlier LineFrom click stored.
        if (mode == ClickMode::LineFrom) {
            m_lineFrom = hit;
            setClickMode(ClickMode::LineTo);
            return;
        }
        setClickMode(ClickMode::Normal);
        // The wait pointer is shown for as long as the emit takes to return.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        emit walkRequested(mode, hit, m_lineFrom, shift ? SelectionChange::Add : SelectionChange::Replace);
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    m_pressed = hit;
    m_reduceToPressed = false;
    // Shift on a selected family takes it out with no drag; Shift on another adds it; a plain
    // press on a selected family drags the whole selection; a plain press elsewhere selects that
    // family alone.
    if (hit) {
        if (shift && m_selection->contains(hit)) {
            m_selection->remove(hit);
            m_pressed = 0;
        } else if (shift) {
            m_selection->add(hit);
            m_drag = Drag::Move;
        } else if (m_selection->contains(hit)) {
            // With several selected, a plain click that never moves is later cut down to this
            // family, while a real drag moves them all.
            m_reduceToPressed = m_selection->codes().size() > 1;
            m_drag = Drag::Move;
        } else {
            m_selection->clear();
            m_selection->add(hit);
            m_drag = Drag::Move;
        }
    } else {
        // An empty spot starts a rubber band; Shift keeps the old selection, so the band adds to
        // it.
        if (!shift)
            m_selection->clear();
        m_drag = Drag::RubberBand;
    }
    showSelectionChanges();
    m_moved = false;
    m_dragStart = at;
    m_lastPixel = pixel;
    m_outline.reset();
    // The outline starts at the press point, but drawOutlines shows it only once m_moved is set.
    if (m_drag != Drag::None) {
        m_outline = at;
        update();
    }
}

void TTreeArea::rightPress(QMouseEvent* event)
{
    if (!m_model || m_drag != Drag::None)
        return;
    const QPoint pixel = event->position().toPoint();
    // A right press on a family asks for its summary and starts no pan.
    if (const qint32 hit = familyAt(pixel)) {
        emit familySummaryRequested(hit, event->globalPosition().toPoint());
        return;
    }
    m_drag = Drag::Pan;
    // m_panned stays false until the chart really moves, so a right click without panning opens
    // the context menu on release.
    m_panned = false;
    m_lastPixel = pixel;
    setCursor(Qt::ClosedHandCursor);
}

TreeView::LongPoint TTreeArea::limitedDragPoint(TreeView::LongPoint p) const
{
    if (m_drag != Drag::Move || m_selection->isEmpty())
        return p;
    const LongRect box = m_selection->box();
    // The drag offset p - m_dragStart is clamped so that the box stays within 0 and MaxLongCoord:
    // with box.left 30 and a drag started at x 100, p.x cannot go below 70, which puts the left
    // edge at 0.
    p.x = std::clamp(p.x, m_dragStart.x - box.left, MaxLongCoord - box.right + m_dragStart.x);
    p.y = std::clamp(p.y, m_dragStart.y - box.top, MaxLongCoord - box.bottom + m_dragStart.y);
    return p;
}

void TTreeArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    if (m_drag == Drag::Pan) {
        // The deltas are last minus current, so the origin moves against the pointer and the chart
        // follows the hand.
        const int dx = m_lastPixel.x() - pixel.x(), dy = m_lastPixel.y() - pixel.y();
        // Nothing happens until the pointer is more than 20 pixels from the last pan point on an
        // axis, so the chart pans in steps, not every pixel.
        if (std::abs(dx) <= kPanThreshold && std::abs(dy) <= kPanThreshold)
            return;
        bool moved = ChangeWindowOrigin(roundHalfAway(dx * double(m_view.zoomFactor)), m_view.originX, width(),
                                        m_view.zoomFactor);
        // ChangeWindowOrigin comes first in the "||", so the second axis is always changed even
        // when the first one moved.
        moved = ChangeWindowOrigin(roundHalfAway(dy * double(m_view.zoomFactor)), m_view.originY, height(),
                                   m_view.zoomFactor) ||
                moved;
        if (moved) {
            m_panned = true;
            m_view.calcWindowSize();
            repaintAll();
        }
        m_lastPixel = pixel;
        return;
    }
    if (m_drag != Drag::Move && m_drag != Drag::RubberBand)
        return;
    m_lastPixel = pixel;
    TreeView::LongPoint at = m_view.screenToLong(pixel.x(), pixel.y());
    // The threshold is in long units; once passed, m_moved stays set until endDrag.
    if (std::abs(at.x - m_dragStart.x) > kMoveThreshold || std::abs(at.y - m_dragStart.y) > kMoveThreshold)
        m_moved = true;
    if (!m_moved)
        return;
    m_outline = limitedDragPoint(at);
    update();
    // Near an edge the chart scrolls, faster the further out the pointer is.
    m_scrollDx = pixel.x() > width() - 2 ? 1 : pixel.x() < 2 ? -1 : 0;
    m_scrollDy = pixel.y() > height() - 2 ? 1 : pixel.y() < 2 ? -1 : 0;
    if (m_scrollDy != 0)
        m_scrollDx = 0;
    if (m_scrollDx == 0 && m_scrollDy == 0) {
        m_scrollTimer.stop();
        return;
    }
    // The distance is how far past the edge the pointer is, so the interval shrinks with it: 30
    // pixels below the window gives 70 ms, inside the zone stays at 100 ms, and 95 or more gives 5
    // ms.
    const int distance = m_scrollDx > 0   ? pixel.x() - width()
                         : m_scrollDx < 0 ? -pixel.x()
                         : m_scrollDy > 0 ? pixel.y() - height()
                                          : -pixel.y();
    m_scrollTimer.setInterval(std::clamp(100 - distance, 5, 100));
    // Clearing the Control's direction makes autoScrollTick use this drag's m_scrollDx and
    // m_scrollDy.
    m_controlScroll.reset();
    // Entering the zone scrolls once at once; later moves only change the interval of the running
    // timer.
    if (!m_scrollTimer.isActive()) {
        autoScrollTick();
        m_scrollTimer.start();
    }
}

void TTreeArea::mouseReleaseEvent(QMouseEvent* event)
{
    // The timer stops on any button's release.
    m_scrollTimer.stop();
    if (m_drag == Drag::Pan && event->button() == Qt::RightButton) {
        m_drag = Drag::None;
        unsetCursor();
        if (!m_panned)
            emit contextMenuRequested(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || !m_model)
        return;
    const QPoint pixel = event->position().toPoint();
    // The release point is limited as the outline was, so the rectangles land where their outline
    // was drawn.
    const TreeView::LongPoint at = limitedDragPoint(m_view.screenToLong(pixel.x(), pixel.y()));
    if (m_drag == Drag::Move && m_moved && !m_selection->isEmpty()) {
        const QList<qint32> moved = m_selection->codes();
        m_model->moveFamRectsBy(moved, m_dragStart.x - at.x, m_dragStart.y - at.y, m_snapGrid);
        m_selection->refreshBox();
        emit familiesMoved(moved);
        repaintAll();
    } else if (m_drag == Drag::RubberBand && m_moved) {
        // The band is normalised, so a drag up or left works like one down and right.
        const LongRect band{std::min(m_dragStart.x, at.x), std::min(m_dragStart.y, at.y), std::max(m_dragStart.x, at.x),
                            std::max(m_dragStart.y, at.y)};
        const auto& rects = m_model->famRects();
        // The loop starts at the index the model gives for band.left, raised to 0 if that is
        // negative, and adds each rectangle on the layer filter that starts left of the band's
        // right edge and overlaps it vertically.
        for (int i = std::max(m_model->getFirstVisibleFamRect(band.left), 0); i < int(rects.size()); ++i) {
            const TFamRect& r = rects[size_t(i)];
            if (r.left <= band.right && r.bottom >= band.top && r.top <= band.bottom &&
                FamRectIsOnLayer(r, m_layerFilter))
                m_selection->add(r.code);
        }
    } else if (!m_moved && m_reduceToPressed) {
        m_selection->clear();
        m_selection->add(m_pressed);
    }
    endDrag();
    showSelectionChanges();
}

void TTreeArea::endDrag()
{
    // The timer, the drag state and the outline are all reset, and update() wipes the outline from
    // the screen.
    m_scrollTimer.stop();
    if (m_drag == Drag::Pan)
        unsetCursor();
    m_drag = Drag::None;
    m_outline.reset();
    m_moved = false;
    update();
}

void TTreeArea::drawOutlines(QPainter& painter) const
{
    if (!m_outline || !m_moved || !m_model)
        return;
    // Inverted, so that the outline shows on any colour.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setBrush(Qt::NoBrush);
    if (m_drag == Drag::RubberBand) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(
            QRect(m_view.longToScreen(m_dragStart.x, m_dragStart.y), m_view.longToScreen(m_outline->x, m_outline->y))
                .normalized());
        return;
    }
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    const qint64 dx = m_outline->x - m_dragStart.x, dy = m_outline->y - m_dragStart.y;
    // The radius is 10 long units in pixels, halved: with zoomFactor 2 it is 5 pixels, so 2.5.
    const double corner = std::max<double>(roundHalfAway(10 / double(m_view.zoomFactor)), 0) / 2;
    const QRect window = rect();
    for (qint32 code : m_selection->codes()) {
        const TFamRect* r = m_model->famRect(code);
        if (!r)
            continue;
        qint64 top = r->top + dy;
        // Only the top is snapped here; with grid 50, a top at 130 becomes 150.
        if (m_snapGrid > 0)
            top = roundHalfAway(double(top) / m_snapGrid) * m_snapGrid;
        const qint64 left = r->left + dx;
        // Only outlines in view: positions far off the window never reach pixels.
        if (left > m_view.visibleRight() || left + (r->right - r->left) < m_view.originX ||
            top > m_view.visibleBottom() || top + (r->bottom - r->top) < m_view.originY)
            continue;
        const QRect box(m_view.longToScreen(left, top),
                        m_view.longToScreen(left + (r->right - r->left), top + (r->bottom - r->top)));
        if (box.intersects(window))
            painter.drawRoundedRect(box, corner, corner);
    }
}

}  // namespace tw
