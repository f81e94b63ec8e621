/*
 * Draws the chart, family rectangles and the links between them, from a TreeModel onto a widget.
 * The chart lies in a plane of 64-bit coordinates seen through m_view: its origin, a zoom factor
 * in plane units per screen pixel, and the client size. Keys, the wheel, a middle click and
 * setters change m_view, then repaintAll or invalidateLong mark pixels. paintEvent renders the
 * marked part into an off-screen image and copies the exposed part to the screen. Rendering has
 * one or two passes: with a layer filter on, a greyed pass is drawn first and the active pass over
 * it. Zoom changes go out through zoomChanged with the text built by zoomText.
 */
#include "tree/ui/TTreeArea.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWheelEvent>

#include <cmath>

namespace tw {

namespace {

QColor toQColor(Rgb c)
{
    return QColor(c.r, c.g, c.b);
}
Rgb toRgb(const QColor& c)
{
    return Rgb{quint8(c.red()), quint8(c.green()), quint8(c.blue())};
}

}  // namespace

TTreeArea::TTreeArea(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TreeArea"));
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills every exposed pixel from its buffer, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    connect(&m_scrollTimer, &QTimer::timeout, this, &TTreeArea::autoScrollTick);
    m_font = QFont(QStringLiteral("Arial"), 8, QFont::Bold);
}

void TTreeArea::setModel(TreeModel* model, const FamRectStyle& style)
{
    // Any drag is ended before the model changes, and the selection is rebuilt against the new
    // model, or dropped with it.
    endDrag();
    m_model = model;
    m_selection = model ? std::make_unique<TreeSelection>(*model) : nullptr;
    m_style = style;
    repaintAll();
}

void TTreeArea::setColours(const TreeAreaColours& colours)
{
    m_colours = colours;
    repaintAll();
}

void TTreeArea::setFont(const QFont& font)
{
    m_font = font;
    repaintAll();
}

void TTreeArea::setLayerFilter(int filter)
{
    m_layerFilter = filter;
    repaintAll();
}

QString TTreeArea::zoomText() const
{
    // The percentage is 100 divided by the factor; within 0.0005 of a whole number it shows as
    // that number, else with three decimals: factor 2 gives 50, factor 3 gives 33.333.
    const double percent = 100.0 / double(m_view.zoomFactor);
    return std::abs(percent - std::round(percent)) < 0.0005 ? QString::number(qint64(std::round(percent)))
                                                            : QString::number(percent, 'f', 3);
}

void TTreeArea::setZoomPercent(const QString& percent)
{
    // A text that zoomFactorFromPercent rejects changes nothing and emits nothing.
    const std::optional<float> factor = zoomFactorFromPercent(percent);
    if (!factor)
        return;
    // Zoom about the centre of the view.
    const qint64 centreX = m_view.originX + (m_view.visibleRight() - m_view.originX) / 2;
    const qint64 centreY = m_view.originY + (m_view.visibleBottom() - m_view.originY) / 2;
    // calcWindowSize after the new factor gives the new visible extent from the old origin; the
    // origin is then moved back by half of it and the extent is computed again for that origin.
    // Visible x from 0 to 1000 at factor 2 has centre 500; at factor 1 the width is 500, so the
    // origin becomes 250.
    m_view.zoomFactor = *factor;
    m_view.calcWindowSize();
    m_view.originX = centreX - (m_view.visibleRight() - m_view.originX) / 2;
    m_view.originY = centreY - (m_view.visibleBottom() - m_view.originY) / 2;
    m_view.calcWindowSize();
    emit zoomChanged(zoomText());
    repaintAll();
}

void TTreeArea::zoom(ZoomDirection direction)
{
    if (const std::optional<QString> next = GetNextZoomPercent(direction, m_view.zoomFactor))
        setZoomPercent(*next);
}

void TTreeArea::setOrigin(qint64 x, qint64 y)
{
    m_view.originX = x;
    m_view.originY = y;
    m_view.calcWindowSize();
    repaintAll();
}

void TTreeArea::scrollBy(qint64 dx, qint64 dy)
{
    // ChangeWindowOrigin moves one axis in place and reports whether it moved; the call stands
    // before || so it is never skipped, and the chart is repainted only when an axis moved.
    bool moved = ChangeWindowOrigin(dx, m_view.originX, width(), m_view.zoomFactor);
    moved = ChangeWindowOrigin(dy, m_view.originY, height(), m_view.zoomFactor) || moved;
    if (moved)
        repaintAll();
}

void TTreeArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view.clientSize = size();
    m_view.calcWindowSize();
    repaintAll();
}

void TTreeArea::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y();
    // Only the sign of the vertical turn counts, one ladder step per event; zooming in is taken
    // only while the factor is above 1, that is below 100 %. The event is always accepted.
    if (steps > 0 && m_view.zoomFactor > 1.0f)
        zoom(ZoomDirection::In);
    else if (steps < 0)
        zoom(ZoomDirection::Out);
    event->accept();
}

void TTreeArea::keyPressEvent(QKeyEvent* event)
{
    // The step is screen pixels times the factor, so a key moves the view the same number of
    // pixels at any zoom; Ctrl takes the larger step. Other keys go to QWidget.
    const qint64 step =
        roundHalfAway(((event->modifiers() & Qt::ControlModifier) ? kLargeScrollStepPixels : kScrollStepPixels) *
                      double(m_view.zoomFactor));
    switch (event->key()) {
    case Qt::Key_Left:
        scrollBy(-step, 0);
        break;
    case Qt::Key_Right:
        scrollBy(step, 0);
        break;
    case Qt::Key_Up:
        scrollBy(0, -step);
        break;
    case Qt::Key_Down:
        scrollBy(0, step);
        break;
    case Qt::Key_Plus:
        zoom(ZoomDirection::In);
        break;
    case Qt::Key_Minus:
        zoom(ZoomDirection::Out);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TTreeArea::mousePressEvent(QMouseEvent* event)
{
    // The middle button: normal view centred on the pressed point.
    if (event->button() == Qt::MiddleButton) {
        // The pressed point is converted before the factor changes, then centred at factor 1 with
        // the current size.
        const TreeView::LongPoint at =
            m_view.screenToLong(event->position().toPoint().x(), event->position().toPoint().y());
        m_view.zoomFactor = 1.0f;
        m_view.clientSize = size();
        m_view.originX = at.x - width() / 2;
        m_view.originY = at.y - height() / 2;
        m_view.calcWindowSize();
        emit zoomChanged(zoomText());
        repaintAll();
        return;
    }
    if (event->button() == Qt::LeftButton)
        leftPress(event);
    else if (event->button() == Qt::RightButton)
        rightPress(event);
}

qint32 TTreeArea::familyAt(const QPoint& at) const
{
    // Returns 0 without a model or when hitFamRect finds no family there; the layer filter is
    // passed on to it.
    if (!m_model)
        return 0;
    const TreeView::LongPoint p = m_view.screenToLong(at.x(), at.y());
    return hitFamRect(*m_model, p.x, p.y, m_layerFilter);
}

bool TTreeArea::goToFamily(qint32 family)
{
    const TFamRect* r = m_model ? m_model->famRect(family) : nullptr;
    if (!r)
        return false;
    // Half the widget in plane units, so the rectangle's centre lands in the middle: width 800 at
    // factor 2 gives 800, and a rectangle from 1000 to 1200 puts the origin x at 300.
    const qint64 halfWidth = roundHalfAway(width() * double(m_view.zoomFactor) / 2);
    const qint64 halfHeight = roundHalfAway(height() * double(m_view.zoomFactor) / 2);
    setOrigin((r->left + r->right) / 2 - halfWidth, (r->top + r->bottom) / 2 - halfHeight);
    return true;
}

void TTreeArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only a left double click on a family emits; 0 from familyAt means none.
    if (event->button() == Qt::LeftButton)
        if (const qint32 family = familyAt(event->position().toPoint()))
            emit familyDoubleClicked(family);
}

void TTreeArea::repaintAll()
{
    m_invalid = rect();
    m_fullRepaint = true;
    update();
}

void TTreeArea::invalidateLong(const LongRect& area)
{
    // Only the part in view; pixels then stay well inside int.
    const LongRect visible =
        LongRect{std::max(area.left, m_view.originX), std::max(area.top, m_view.originY),
                 std::min(area.right, m_view.visibleRight()), std::min(area.bottom, m_view.visibleBottom())};
    if (area.isEmpty() || visible.isEmpty())
        return;
    // The margin widens the pixels for pen and shadow, and the result is cut to the widget.
    const int margin = edgeMargin();
    const QRect pixels =
        QRect(m_view.longToScreen(visible.left, visible.top), m_view.longToScreen(visible.right, visible.bottom))
            .adjusted(-margin, -margin, margin, margin) &
        rect();
    // Pending areas add up, since paintEvent renders their union in one go.
    m_invalid = m_invalid.united(pixels);
    m_fullRepaint = true;
    update(pixels);
}

int TTreeArea::edgeMargin() const
{
    // How far a drawn item reaches beyond its place: the pen and the shadow.
    return 2 + int(roundHalfAway(2 / double(m_view.zoomFactor)));
}

void TTreeArea::paintEvent(QPaintEvent* event)
{
    // The buffer is in device pixels; a new size or ratio means a new image and a render of the
    // whole widget.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_buffer.size() != pixels) {
        m_buffer = QImage(pixels, QImage::Format_RGB32);
        m_buffer.setDevicePixelRatio(ratio);
        m_invalid = rect();
        m_fullRepaint = true;
    }
    // Rendering runs only when something was marked; a bare expose copies the buffer as it is. The
    // render covers the marked and the exposed pixels, cut to the widget.
    if (m_fullRepaint) {
        QPainter buffer(&m_buffer);
        render(buffer, m_invalid.united(event->rect()) & rect());
        m_invalid = QRect();
        m_fullRepaint = false;
    }
    QPainter painter(this);
    const QRect area = event->rect();
    // The source rectangle is scaled by the ratio because the buffer is in device pixels.
    painter.drawImage(area.topLeft(), m_buffer, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    // Outlines are drawn on the widget after the copy, never into the buffer.
    drawOutlines(painter);
}

void TTreeArea::render(QPainter& painter, const QRect& clip) const
{
    painter.save();
    painter.setClipRect(clip);
    painter.fillRect(clip, m_colours.background);
    // With a layer filter on, the greyed pass is drawn first and the active pass over it; without
    // a model only the background is filled.
    if (m_model) {
        if (m_layerFilter != 0)
            drawPass(painter, clip, DrawPass::Greyed);
        drawPass(painter, clip, DrawPass::Active);
    }
    painter.restore();
}

void TTreeArea::drawLine(QPainter& painter, qint64 x1, qint64 y1, qint64 x2, qint64 y2, LineStyle style) const
{
    // Clipping the segment to the visible window in plane coordinates keeps its screen ends in int
    // range; a segment wholly outside draws nothing.
    const std::optional<LongSegment> seg =
        clipToWindow({x1, y1, x2, y2}, m_view.originX, m_view.originY, m_view.visibleRight(), m_view.visibleBottom());
    if (!seg)
        return;
    QPen pen = painter.pen();
    if (style == LineStyle::Solid) {
        pen.setStyle(Qt::SolidLine);
    } else {
        // Dashes of a fixed length on screen: period 25 at 100 %, at least 7 pixels.
        const double period = std::max<double>(roundHalfAway(25.0 / double(m_view.zoomFactor)), 7);
        // At 100 % the period is 25, with a 16-pixel dash and a 9-pixel gap; at factor 4, 25 / 4
        // rounds to 6 and is raised to 7, giving 4 and 3. Qt counts dash lengths in pen widths,
        // hence the division.
        const double dash = double(roundHalfAway(period * 0.64));
        const double width = std::max(pen.widthF(), 1.0);
        pen.setDashPattern({dash / width, (period - dash) / width});
    }
    painter.setPen(pen);
    painter.drawLine(m_view.longToScreen(seg->x1, seg->y1), m_view.longToScreen(seg->x2, seg->y2));
}

void TTreeArea::addLine(QList<QLine>& batch, qint64 x1, qint64 y1, qint64 x2, qint64 y2) const
{
    const std::optional<LongSegment> seg =
        clipToWindow({x1, y1, x2, y2}, m_view.originX, m_view.originY, m_view.visibleRight(), m_view.visibleBottom());
    if (seg)
        batch.append(QLine(m_view.longToScreen(seg->x1, seg->y1), m_view.longToScreen(seg->x2, seg->y2)));
}

void TTreeArea::drawIcon(QPainter& painter, int x, int y, Figure figure, const QColor& body,
                         const QColor& background) const
{
    // Drawn once per size and colour pair, then stamped: an icon per child of
    // every visible family would otherwise cost most of the repaint.
    const int w = std::max(1, int(roundHalfAway(7 / double(m_view.zoomFactor))));
    const int h = std::max(1, int(roundHalfAway(9 / double(m_view.zoomFactor))));
    const QString key =
        QStringLiteral("%1:%2:%3:%4:%5").arg(int(figure)).arg(w).arg(h).arg(body.rgb()).arg(background.rgb());
    auto it = m_icons.constFind(key);
    if (it == m_icons.constEnd()) {
        QPixmap icon(w, h);
        // The background is the family's fill, so the stamped square blends into the box.
        icon.fill(background);
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.scale(w / 7.0, h / 9.0);
        p.drawEllipse(QRectF(2, 0, 3, 3));
        if (figure == Figure::Man) {
            // A man: a square body on two legs.
            p.drawRect(QRectF(1, 3, 5, 4));
            p.drawRect(QRectF(1.5, 7, 1.5, 2));
            p.drawRect(QRectF(4, 7, 1.5, 2));
        } else {
            // A woman: a skirt.
            p.drawPolygon(QPolygonF({QPointF(2, 3), QPointF(5, 3), QPointF(7, 9), QPointF(0, 9)}));
        }
        p.end();
        it = m_icons.insert(key, icon);
    }
    painter.drawPixmap(x, y, *it);
}

void TTreeArea::centreText(QPainter& painter, qint64 left, qint64 right, qint64 top, const QString& text) const
{
    const QPoint at = m_view.longToScreen(left, top);
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    // The span is turned into pixels and the text centred in it: 200 units at factor 2 are 100
    // pixels, so a 60-pixel text starts 20 pixels in. The baseline is the top plus the ascent, so
    // the text hangs below the top.
    const int x = at.x() + int(roundHalfAway((double(right - left) / double(m_view.zoomFactor) - textWidth) / 2));
    painter.drawText(QPoint(x, at.y() + painter.fontMetrics().ascent()), text);
}

void TTreeArea::drawPass(QPainter& painter, const QRect& clip, DrawPass pass) const
{
    const bool greyed = pass == DrawPass::Greyed;
    const Rgb background = toRgb(m_colours.background);
    // In the greyed pass every colour is greyed against the background with the chosen contrast;
    // in the active pass colours pass unchanged.
    auto shade = [&](const QColor& c) {
        return greyed ? toQColor(GetGreyedColor(toRgb(c), background, m_colours.contrast)) : c;
    };
    const double zoom = double(m_view.zoomFactor);
    QPen pen;
    // The pen is 2 plane units wide, at least 1 pixel.
    pen.setWidth(int(std::max<qint64>(roundHalfAway(2 / zoom), 1)));

    // What the clip covers on the plane, widened so that items just outside
    // it that still reach into it are drawn.
    const int margin = edgeMargin();
    const TreeView::LongPoint from = m_view.screenToLong(clip.left() - margin, clip.top() - margin);
    // A QRect's right and bottom pixels lie inside it, hence the + 1.
    const TreeView::LongPoint to = m_view.screenToLong(clip.right() + 1 + margin, clip.bottom() + 1 + margin);
    const LongRect area{from.x, from.y, to.x, to.y};

    // Links first, so that rectangles cover their ends; only those whose
    // bounding box meets the clip. Solid lines are gathered per colour and
    // drawn in one call each: zoomed out, a whole chart's lines are in view.
    const QColor male = shade(m_colours.male);
    const QColor female = shade(m_colours.female);
    QList<QLine> solid[2];  // female, male
    for (const TBlobLinkRec& link : m_model->blobLinks()) {
        // linkPass puts each link in one pass from the filter and its two layers; links of the
        // other pass, and those whose box misses the area, are skipped.
        if (linkPass(m_layerFilter, link.parentLayer, link.marriageLayer) != pass)
            continue;
        if (std::max(link.x1, link.x2) < area.left || std::min(link.x1, link.x2) > area.right ||
            std::max(link.y1, link.y2) < area.top || std::min(link.y1, link.y2) > area.bottom)
            continue;
        QList<QLine>& batch = solid[link.male ? 1 : 0];
        // Both ends definite: one solid line. Both indefinite: one dashed line. One of each: split
        // at the midpoint, with the definite half solid. Solid pieces are batched; dashed pieces
        // are drawn at once with the pen coloured below.
        if (link.childDefinite && link.spouseDefinite) {
            addLine(batch, link.x1, link.y1, link.x2, link.y2);
            continue;
        }
        pen.setColor(link.male ? male : female);
        painter.setPen(pen);
        if (link.childDefinite == link.spouseDefinite) {
            drawLine(painter, link.x1, link.y1, link.x2, link.y2, LineStyle::Dashed);
            continue;
        }
        if (link.childDefinite)
            addLine(batch, link.x1, link.y1, link.midX, link.midY);
        else
            drawLine(painter, link.x1, link.y1, link.midX, link.midY, LineStyle::Dashed);
        if (link.spouseDefinite)
            addLine(batch, link.midX, link.midY, link.x2, link.y2);
        else
            drawLine(painter, link.midX, link.midY, link.x2, link.y2, LineStyle::Dashed);
    }
    // Each batch is drawn in its colour with a solid pen, after all dashed pieces of this pass.
    for (int sex : {0, 1}) {
        pen.setColor(sex ? male : female);
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        painter.drawLines(solid[sex]);
    }

    QFont font = m_font;
    // The style's font height, in plane units, becomes pixels at this zoom, at least 1.
    font.setPixelSize(std::max(1, int(roundHalfAway(m_style.metrics.fontHeight / zoom))));
    painter.setFont(font);
    const double corner = double(roundHalfAway(10 / zoom));
    // getFirstVisibleFamRect gives the index to start from for the area's left edge, or a negative
    // number when there is none; the loop then skips boxes beyond the right edge or above or below
    // the area.
    const int first = m_model->getFirstVisibleFamRect(area.left);
    if (first < 0)
        return;
    const auto& rects = m_model->famRects();
    // Below 15 % the corners are gone (and shadows stop at 20 %).
    const bool square = corner < 2;
    QList<QRect> boxes;
    bool batchSelected = false;
    // Draws the gathered boxes in one call with the fill of their selection state; it runs when
    // that state changes and after the loop.
    auto flushBoxes = [&] {
        if (boxes.isEmpty())
            return;
        painter.setPen(QPen(shade(m_colours.border), 1));
        painter.setBrush(shade(batchSelected ? m_colours.highlighted : m_colours.famRect));
        painter.drawRects(boxes);
        boxes.clear();
    };
    for (size_t i = size_t(first); i < rects.size(); ++i) {
        const TFamRect& r = rects[i];
        if (r.left > area.right || r.bottom < area.top || r.top > area.bottom)
            continue;
        if (familyPass(m_layerFilter, r.layer) != pass)
            continue;
        const QPoint topLeft = m_view.longToScreen(r.left, r.top);
        const QPoint bottomRight = m_view.longToScreen(r.right, r.bottom);
        const QRect box(topLeft, bottomRight);
        const QColor fill = shade(r.selected ? m_colours.highlighted : m_colours.famRect);
        if (square) {
            // Too small for rounded corners: gathered and drawn as plain
            // rectangles, one call per run of the same fill.
            if (r.selected != batchSelected)
                flushBoxes();
            batchSelected = r.selected;
            boxes.append(box);
            continue;
        }
        // The shadow, offset by 2 plane units, is drawn only in the active pass with a layer
        // filter on and a factor of at most 5.
        if (!greyed && m_layerFilter != 0 && zoom <= 5) {
            const int offset = int(roundHalfAway(2 / zoom));
            const QColor shadow = toQColor(CalcShadowColor(background));
            painter.setPen(shadow);
            painter.setBrush(shadow);
            painter.drawRoundedRect(box.translated(offset, offset), corner / 2, corner / 2);
        }
        painter.setPen(QPen(shade(m_colours.border), 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, corner / 2, corner / 2);
        if (zoom > 2)
            continue;  // names and icons only from 50 %
        painter.setPen(shade(m_colours.text));
        centreText(painter, r.left, r.right, r.top + 1, QStringLiteral("F%1").arg(r.code));
        const FamRectNameParts parts = ExtractFamRectName(r.name);
        const int line = m_style.metrics.lineHeight;
        // Full names go in two columns, husband left and wife right, with first names on the
        // second line and surnames on the third; otherwise the surnames share the second line,
        // joined by the phrase.
        if (m_style.fullNames) {
            const qint64 half = (r.right - r.left) / 2;
            centreText(painter, r.left, r.left + half, r.top + line + 1, parts.husbandFirstnames);
            centreText(painter, r.left, r.left + half, r.top + 2 * line + 1, parts.husbandSurname);
            centreText(painter, r.left + half, r.right, r.top + line + 1, parts.wifeFirstnames);
            centreText(painter, r.left + half, r.right, r.top + 2 * line + 1, parts.wifeSurname);
        } else {
            centreText(painter, r.left, r.right, r.top + line + 1,
                       parts.husbandSurname + u' ' + m_style.phrases.phrase(phrase::SpouseJoin) + u' ' +
                           parts.wifeSurname);
        }
        // The marriage line follows the names: the fourth line with full names, the third without.
        if (m_style.marriageYear && !parts.year.isEmpty())
            centreText(painter, r.left, r.right, r.top + (m_style.fullNames ? 3 : 2) * line + 1,
                       m_style.phrases.phrase(phrase::Married) + u' ' + parts.year);
        // Spouses' icons sit along the top at their x offsets, only for codes above 0; children's
        // icons sit along the bottom, one icon height and a pixel above the box's bottom.
        const int iconHeight = int(roundHalfAway(9 / zoom));
        if (r.husbandCode > 0)
            drawIcon(painter, m_view.longToScreen(r.left + r.husbandX, 0).x(), box.top() + 1, Figure::Man,
                     shade(m_colours.male), fill);
        if (r.wifeCode > 0)
            drawIcon(painter, m_view.longToScreen(r.left + r.wifeX, 0).x(), box.top() + 1, Figure::Woman,
                     shade(m_colours.female), fill);
        for (const TChildRec& child : r.children)
            drawIcon(painter, m_view.longToScreen(r.left + child.x, 0).x(), box.bottom() - iconHeight - 1,
                     child.male ? Figure::Man : Figure::Woman, shade(child.male ? m_colours.male : m_colours.female),
                     fill);
    }
    // The last run of plain boxes still waits in boxes.
    flushBoxes();
}

}  // namespace tw
