/*
 * Prints a chart of positioned objects across a grid of pages. It shifts each object down by
 * yOffset, finds the chart's extent in device pixels, splits that extent into columns and rows,
 * and draws each grid page clipped to its box. With marginsAtBreaks, each grid page covers the
 * text area less an overlap; without it, the chart runs across whole sheets and only the outer
 * edges keep the margins. Each object is drawn first with a final argument of false, and again
 * with true only when that reports Drawn and the page is wanted.
 */
#include "print/PrintChart.h"

#include "print/PrintJob.h"

#include <cmath>

namespace tw {

namespace {

// Device extents beyond this cannot be drawn (see PrintObjects).
constexpr double DrawableLimit = 1e9;

qint64 ceilDiv(qint64 a, qint64 b)
{
    // Ceiling division for positive a; 0 or less gives 0 pages. Example: 2500 by 1000 gives (2500
    // + 999) / 1000 = 3.
    return a <= 0 ? 0 : (a + b - 1) / b;
}

QRect clipRect(const ClipBox& box)
{
    // ClipBox holds edges, while QRect takes a width and a height.
    return QRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

std::optional<int> deviceExtent(qint64 chart, double scale)
{
    // Chart units divided by the scale give device pixels: 5000 at scale 2 gives 2500.
    const double device = std::round(double(chart) / scale);
    if (!std::isfinite(device) || device > DrawableLimit)
        return std::nullopt;
    return int(device);
}

}  // namespace

Status printChart(PrintJob& job, QList<PrintObject>& objects, const ChartLayout& layout, int yOffset)
{
    PrintSurface* surface = job.surface();
    if (!surface)
        return makeError(ErrorCode::WrongState, QStringLiteral("A chart cannot be written to a text file."));
    const auto stopped = [] {
        return makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user"));
    };
    const auto tooBig = [&job] {
        // A chart that cannot be drawn also aborts the job, not just this call.
        job.abort();
        return makeError(ErrorCode::Engine, ChartTooBigMessage.toString());
    };
    if (job.isAborted())
        return stopped();

    const int left = job.left(), top = job.top(), right = job.right(), bottom = job.bottom();
    const int paperWidth = job.paperWidth(), paperHeight = job.paperHeight();
    const bool margins = layout.marginsAtBreaks;
    // What one grid page moves the chart by. An overlap as large as the text
    // area would never move it at all.
    const int strideX = margins ? right - left - layout.overlapX : paperWidth;
    // Example with margins: a text area 1000 wide with an overlap of 100 moves the chart 900 per
    // page. Without margins, it moves a whole paper width.
    const int strideY = margins ? bottom - top - layout.overlapY : paperHeight;
    if (strideX <= 0 || strideY <= 0)
        return makeError(ErrorCode::BadValue,
                         margins ? QStringLiteral("The overlap at page breaks must be smaller than the space between "
                                                  "the margins.")
                                 : QStringLiteral("The page has no room to print on."));
    const ChartScale scale = layout.scale;
    // The negated tests also reject NaN, which fails every comparison.
    if (!(scale.x > 0) || !(scale.y > 0) || !std::isfinite(scale.x) || !std::isfinite(scale.y))
        return tooBig();

    job.setDetail(QStringLiteral("Preparing chart"));
    ChartPoint extent;
    for (PrintObject& object : objects) {
        if (job.abortRequested())
            return stopped();
        // A failed shift is reported the same way as an oversized chart.
        if (!offset(object, 0, yOffset))
            return tooBig();
        const ChartPoint corner = bottomRight(object, *surface);
        extent.x = std::max(extent.x, corner.x);
        extent.y = std::max(extent.y, corner.y);
    }
    const std::optional<int> extentX = deviceExtent(extent.x, scale.x);
    const std::optional<int> extentY = deviceExtent(extent.y, scale.y);
    if (!extentX || !extentY)
        return tooBig();

    // Without margins, the chart starts at the left margin of the first sheet. For example, left
    // 50, extent 2000 and paper 1000 give ceil(2050 / 1000) = 3 columns.
    const qint64 columns = margins ? ceilDiv(*extentX, strideX) : ceilDiv(qint64(left) + *extentX, paperWidth);
    const qint64 rows = margins ? ceilDiv(*extentY, strideY) : ceilDiv(qint64(top) + *extentY, paperHeight);

    bool drew = false;
    qint64 row = 0;
    qint64 y = 0;
    // The do-while draws at least one row, even for an empty chart. Rows continue while the extent
    // reaches the next row's start.
    do {
        ++row;
        // x is the chart coordinate at the sheet's left edge, so starting at -left puts chart x 0
        // on the left margin.
        qint64 x = -left;
        for (qint64 column = 1; column <= columns; ++column) {
            job.setDetail(QStringLiteral("Page: %1 x %2 (of %3 x %4)").arg(column).arg(row).arg(columns).arg(rows));
            if (job.abortRequested())
                return stopped();
            ClipBox box{left, top, right, bottom};
            if (margins) {
                x = qint64(strideX) * (column - 1) - left;
            } else {
                // Only the first column and row keep the left and top margins. The last ones,
                // where the remaining chart fits before the right or bottom margin, keep those
                // margins, and inner pages use the whole paper.
                box.left = column == 1 ? left : 0;
                box.top = row == 1 ? top : 0;
                box.right = *extentX - x <= right ? right : paperWidth;
                box.bottom = *extentY - y <= bottom ? bottom : paperHeight;
            }
            // x and y grow with every page and are cast to int for drawing, so they must stay
            // within the drawable limit.
            if (x > DrawableLimit || y > DrawableLimit)
                return tooBig();
            // The sheet ends only when the next grid page has something on
            // it, so empty grid pages (in the middle or at the end) leave
            // no blank sheets.
            bool pageDrew = false;
            bool output = false;
            for (const PrintObject& object : objects) {
                DrawOutcome outcome = draw(object, *surface, box, int(x), int(y), scale, false);
                if (outcome == DrawOutcome::Drawn && !pageDrew) {
                    pageDrew = true;
                    if (drew) {
                        // The previous sheet is ended only now that this grid page has drawn
                        // something.
                        job.endPage(true);
                        if (job.isAborted())
                            return stopped();
                    }
                    output = job.pageWanted();
                    if (output) {
                        // The drawing surface is fetched again for each wanted page; a null
                        // surface means the job has stopped.
                        surface = job.drawingSurface();
                        if (!surface)
                            return stopped();
                        surface->setClipRect(clipRect(box));
                    }
                }
                if (outcome == DrawOutcome::Drawn && output)
                    outcome = draw(object, *surface, box, int(x), int(y), scale, true);
                if (outcome == DrawOutcome::Failed) {
                    // The clip is cleared before returning, so later drawing on the sheet is not
                    // limited by it.
                    if (output)
                        surface->clearClip();
                    return tooBig();
                }
            }
            // The footer is drawn at the page's end, outside the box.
            if (output)
                surface->clearClip();
            drew = drew || pageDrew;
            if (!margins)
                x += paperWidth;
        }
        // Rows always advance by strideY, which is the paper height when there are no margins.
        y += strideY;
    } while (*extentY >= (margins ? top + y : y));
    return {};
}

}  // namespace tw
