// The chart's auto-scroll: a drag near an edge, or the Tree Area Control
// held down, scrolls it a step every tick until the plane's edge.

#include "tree/ui/TTreeArea.h"

#include <QGuiApplication>

namespace tw {

void TTreeArea::startAutoScroll(ScrollDirection direction, FirstTick first)
{
    m_controlScroll = direction;
    // Started first, so that a first tick at the plane's edge stops it.
    m_scrollTimer.start(kAutoScrollInterval);
    if (first == FirstTick::AtOnce)
        autoScrollTick();
}

void TTreeArea::setBallOffset(QPoint offset)
{
    m_ballOffset = offset;
    if (m_controlScroll == ScrollDirection::Ball && !m_scrollTimer.isActive())
        m_scrollTimer.start(kAutoScrollInterval);
}

void TTreeArea::stopAutoScroll()
{
    if (!m_controlScroll)
        return;
    m_controlScroll.reset();
    m_scrollTimer.stop();
}

void TTreeArea::autoScrollTick()
{
    const int stepPixels =
        (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) ? kLargeScrollStepPixels : kScrollStepPixels;
    ScrollStep step;
    if (m_controlScroll) {
        step = autoScrollStep(*m_controlScroll, m_ballOffset, stepPixels, m_view.zoomFactor);
    } else {
        const qint64 pixels = roundHalfAway(stepPixels * double(m_view.zoomFactor));
        step = {m_scrollDx * pixels, m_scrollDy * pixels};
    }
    bool moved = ChangeWindowOrigin(step.dx, m_view.originX, width(), m_view.zoomFactor);
    moved = ChangeWindowOrigin(step.dy, m_view.originY, height(), m_view.zoomFactor) || moved;
    if (!moved) {
        m_scrollTimer.stop();
        return;
    }
    m_view.calcWindowSize();
    // The pointer stays where it is on the screen, so a drag's outline moves
    // on the plane.
    if (m_drag == Drag::Move || m_drag == Drag::RubberBand)
        m_outline = limitedDragPoint(m_view.screenToLong(m_lastPixel.x(), m_lastPixel.y()));
    repaintAll();
}

}  // namespace tw
