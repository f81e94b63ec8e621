/*
 * Tests chart printing. printChart cuts a list of chart objects into a grid of pages, using a
 * scale, an overlap and a margins setting. The tests read back what reached a RecordingSurface
 * sheet by sheet, and one test writes a real PDF. RecordingMonitor keeps the "Page: column x row"
 * progress texts and can raise an abort when a chosen text appears. Further tests cover the
 * PrintObjects helpers: drawing one object scaled and shifted, measuring and moving objects with
 * overflow checks, and clipping lines with rounding.
 */
#include "print/PrintChart.h"

#include "print/PainterSurface.h"
#include "print/PrintJob.h"
#include "print/PrintObjects.h"
#include "RecordingSurface.h"
#include "TestSupport.h"

#include <QPdfWriter>

#include <gtest/gtest.h>

#include <limits>

using namespace tw;
using tw::test::RecordingSurface;
using namespace Qt::StringLiterals;

namespace {

// Records the progress texts; aborts once a given text has been shown.
class RecordingMonitor : public PrintMonitor {
public:
    void started(const QString&, PrintTarget) override {}
    // Each text is kept in order, and matching abortAt makes the next aborted() call return true.
    void detail(const QString& text) override
    {
        details << text;
        if (text == abortAt)
            abortNow = true;
    }
    bool aborted() override { return abortNow; }
    void finished() override {}

    QStringList details;
    QString abortAt;
    bool abortNow = false;
};

struct ChartJob {
    std::unique_ptr<PrintJob> job;
    // Points into the surface the job owns, so it stays valid while the job lives.
    RecordingSurface* surface;
    RecordingMonitor monitor;
};

// A4 at one pixel a tenth of a millimetre: text area 100..1900 across and
// 100..2870 down; page numbers in the footer.
std::unique_ptr<ChartJob> chartJob()
{
    // Kept on the heap so the monitor's address, which is handed to the job, does not change when
    // the ChartJob is returned.
    auto chart = std::make_unique<ChartJob>();
    PrintJobSetup setup;
    setup.target = PrintTarget::Pdf;
    // On 2100 by 2970 A4 this leaves a page of 2100 − 100 − 200 = 1800 across and 2970 − 200 =
    // 2770 down, the grid's steps.
    setup.margins = {100, 100, 200, 100, 50};
    setup.footer.pageNumbers = true;
    auto surface = std::make_unique<RecordingSurface>();
    chart->surface = surface.get();
    chart->job = std::make_unique<PrintJob>(setup, std::move(surface), &chart->monitor);
    EXPECT_TRUE(chart->job->begin().ok());
    chart->job->start();
    return chart;
}

TEST(PrintChart, GridSkipsEmptyPagesAndReusesTheirSheets)
{
    auto c = chartJob();
    // Row 1: columns 1 and 3 (column 2 empty). Row 2: a text centred on
    // the break between columns 1 and 2; column 3 empty at the end.
    QList<PrintObject> chart{
        TPrnBox{0, 200, 500, 400},
        TPrnBox{3700, 200, 3800, 400},
        TPrnBox{100, 3000, 200, 3100},
        TPrnCenteredText{u"ABCDEFGHIJ"_s, 1800, 3200, QFont()},
    };
    // At scale 1, the objects reach 3800 across and past 3000 down, which makes a grid of 3
    // columns by 2 rows. The empty pages at row 1 column 2 and row 2 column 3 get no sheet, so 4
    // sheets are printed.
    ASSERT_TRUE(printChart(*c->job, chart, {{1, 1}, true, 0, 0}, 0).ok());
    ASSERT_TRUE(c->job->end().ok());

    EXPECT_EQ(c->surface->sheets, 4) << "no sheet for the empty grid pages";
    ASSERT_EQ(c->surface->boxes.size(), 3);
    EXPECT_EQ(c->surface->boxes[0].sheet, 1);
    // The box from 0 to 500 across is moved right by the 100 left margin, and the right and bottom
    // edges are the last pixels inside, so 599 and 399.
    EXPECT_EQ(c->surface->boxes[0].rect, QRect(QPoint(100, 200), QPoint(599, 399)));
    EXPECT_EQ(c->surface->boxes[1].sheet, 2) << "the third column takes the empty second one's sheet";
    // Column 3 starts 2 × 1800 into the chart, so the box lands at 3700 − 3600 + 100 = 200.
    EXPECT_EQ(c->surface->boxes[1].rect.left(), 3700 - 2 * 1800 + 100);
    EXPECT_EQ(c->surface->boxes[2].sheet, 3);
    EXPECT_EQ(c->surface->boxes[2].rect.top(), 3000 - 2770);

    QStringList placed;
    for (const auto& t : c->surface->texts)
        placed << u"%1:%2@%3,%4%5"_s.arg(t.sheet).arg(t.text).arg(t.x).arg(t.y).arg(t.clipped ? u" clipped"_s : u""_s);
    // The centred text at 1800 sits on a column break. It is drawn and clipped on sheet 3 at 1850
    // and again on sheet 4 at 50, 1800 to the left. Page numbers are drawn at 100,2900 and are not
    // clipped.
    EXPECT_EQ(placed, (QStringList{u"1:1@100,2900"_s, u"2:2@100,2900"_s, u"3:ABCDEFGHIJ@1850,430 clipped"_s,
                                   u"3:3@100,2900"_s, u"4:ABCDEFGHIJ@50,430 clipped"_s, u"4:4@100,2900"_s}))
        << "a text across a break is on both pages; footers are not clipped";
    // Progress names each page as column x row, out of columns x rows.
    EXPECT_TRUE(c->monitor.details.contains(u"Page: 2 x 1 (of 3 x 2)"_s));
    EXPECT_EQ(c->monitor.details.last(), u"Page: 3 x 2 (of 3 x 2)"_s);
}

TEST(PrintChart, WithoutMarginsTheChartRunsOnAcrossSheets)
{
    auto c = chartJob();
    QList<PrintObject> chart{TPrnLine{0, 200, 3000, 200, Qt::black, ChartPenStyle::Dotted, 0}};
    ASSERT_TRUE(printChart(*c->job, chart, {{1, 1}, false, 0, 0}, 0).ok());
    ASSERT_TRUE(c->job->end().ok());
    ASSERT_EQ(c->surface->lines.size(), 2);
    // The first sheet keeps the left margin and runs to the paper's edge;
    // the second starts at the edge and stops at the right margin.
    EXPECT_EQ(c->surface->lines[0].line, QLine(100, 200, 2100, 200));
    // The first sheet covered chart units 0 to 2000, from the margin to the paper's edge; the
    // other 1000 units start at the second sheet's edge.
    EXPECT_EQ(c->surface->lines[1].line, QLine(0, 200, 1000, 200));
    EXPECT_EQ(c->surface->lines[1].sheet, 2);
    // The Dotted chart style is drawn as Qt::DotLine.
    EXPECT_EQ(c->surface->lines[0].style, Qt::DotLine);
}

TEST(PrintChart, RefusesAnOverlapAsLargeAsThePageAndStopsOnAbort)
{
    // An overlap of 1800 equals the page width, and one of 3000 exceeds the 2770 height; both are
    // refused.
    for (const auto& [overlapX, overlapY] : {std::pair{1800, 0}, std::pair{0, 3000}}) {
        auto c = chartJob();
        QList<PrintObject> chart{TPrnBox{0, 200, 500, 400}};
        const Status s = printChart(*c->job, chart, {{1, 1}, true, overlapX, overlapY}, 0);
        ASSERT_FALSE(s.ok());
        // Refused before drawing anything, and without aborting the job.
        EXPECT_EQ(s.error().code, ErrorCode::BadValue);
        EXPECT_TRUE(c->surface->boxes.isEmpty());
        EXPECT_FALSE(c->job->isAborted()) << "the job can still be ended";
    }

    auto c = chartJob();
    // The abort is raised when progress reaches the second page, before its box is drawn.
    c->monitor.abortAt = u"Page: 2 x 1 (of 2 x 1)"_s;
    QList<PrintObject> chart{TPrnBox{0, 200, 500, 400}, TPrnBox{2000, 200, 2100, 400}};
    const Status s = printChart(*c->job, chart, {{1, 1}, true, 0, 0}, 0);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().code, ErrorCode::Aborted);
    EXPECT_EQ(c->surface->boxes.size(), 1);
}

TEST(PrintChart, TooBigForTheTarget)
{
    auto c = chartJob();
    // Fine in chart units, far beyond any device once scaled.
    QList<PrintObject> chart{TPrnBox{0, 200, 2000000000, 400}};
    // Two chart units per pixel was written {2, 2} below, so 0.001 makes the box 2e12 pixels wide,
    // far past what an int can hold.
    const Status s = printChart(*c->job, chart, {{0.001, 1}, true, 0, 0}, 0);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.message(), u"This chart is too big to print."_s);
    // Unlike a refused overlap, this aborts the job and abandons the surface.
    EXPECT_TRUE(c->job->isAborted());
    EXPECT_TRUE(c->surface->abandoned);
}

TEST(PrintChart, OnAPdfFile)
{
    tw::test::TempFolder folder;
    const QString path = folder.filePath(u"chart.pdf"_s);
    {
        QPdfWriter writer(path);
        // 254 dpi is 10 pixels a millimetre, so one pixel is a tenth of a millimetre, matching the
        // margins.
        writer.setResolution(254);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        PrintJobSetup setup;
        setup.target = PrintTarget::Pdf;
        setup.margins = {100, 100, 100, 100, 50};
        setup.footer.pageNumbers = true;
        PrintJob job(setup, std::make_unique<PainterSurface>(&writer), nullptr);
        ASSERT_TRUE(job.begin().ok());
        job.start();
        QList<PrintObject> chart{
            TPrnBox{0, 200, 500, 400},
            TPrnText{u"Ann"_s, 10, 250, QFont()},
            TPrnLine{250, 400, 250, 5000, Qt::black, ChartPenStyle::Solid, 0},
            TPrnBitmap{0, 4800, 100, 100, QImage(4, 4, QImage::Format_RGB32)},
        };
        ASSERT_TRUE(printChart(job, chart, {{1, 1}, true, 0, 0}, 0).ok());
        ASSERT_TRUE(job.end().ok());
    }
    // The line runs down to 5000, past one page's height, so the PDF must hold two pages.
    EXPECT_TRUE(folder.read(u"chart.pdf"_s).contains("/Count 2"));
}

TEST(PrintObjects, ScaledPlacesAndExtents)
{
    RecordingSurface surface;
    // Two chart units a pixel; the page shifted 10 right and 20 down.
    const ChartScale half{2, 2};
    const ClipBox page{0, 0, 1000, 1000};
    QList<PrintObject> objects{
        TPrnText{u"Ann"_s, 100, 100, QFont()},
        TPrnBox{0, 40, 200, 100},
        TPrnBitmap{100, 300, 100, 100, QImage(4, 4, QImage::Format_RGB32)},
    };
    for (const PrintObject& o : objects)
        EXPECT_EQ(draw(o, surface, page, -10, -20, half, true), DrawOutcome::Drawn);
    ASSERT_EQ(surface.texts.size(), 1);
    // The text at (100,100) halved is (50,50), then shifted 10 right and 20 down, giving (60,70).
    EXPECT_EQ(QPoint(surface.texts[0].x, surface.texts[0].y), QPoint(60, 70));
    ASSERT_EQ(surface.boxes.size(), 1);
    // The box halved runs from (0,20) to (100,50); shifted, its last pixels are 109 and 69.
    EXPECT_EQ(surface.boxes[0].rect, QRect(QPoint(10, 40), QPoint(109, 69)));
    EXPECT_EQ(surface.boxes[0].ellipse, QSize(5, 5));
    ASSERT_EQ(surface.images.size(), 1);
    // The bitmap's y is its bottom edge, so it covers rows 200 to 300. Halved and shifted, that
    // gives rows 120 to 169 and columns 60 to 109.
    EXPECT_EQ(surface.images[0], QRect(QPoint(60, 120), QPoint(109, 169))) << "its bottom row one above y";

    // A text's measured size is added to its chart position as it is.
    EXPECT_EQ(bottomRight(objects[0], surface).x, 130);
    EXPECT_EQ(bottomRight(objects[0], surface).y, 120);
    EXPECT_EQ(topLeft(objects[2]).y, 200);
    PrintObject centred = TPrnCenteredText{u"Ann"_s, 100, 100, QFont()};
    // A centred text reaches half its width, 15, past its position.
    EXPECT_EQ(bottomRight(centred, surface).x, 115);
    // offset moves the object by 5 and 7 and reports success; the next offset would overflow an
    // int, so it returns false.
    EXPECT_TRUE(offset(centred, 5, 7));
    EXPECT_EQ(topLeft(centred).y, 107);
    EXPECT_FALSE(offset(centred, 0, std::numeric_limits<int>::max())) << "no silent wrap-around";

    // Nothing of the object on the page: not drawn, not counted.
    EXPECT_EQ(draw(objects[1], surface, {500, 500, 1000, 1000}, 0, 0, half, true), DrawOutcome::Missed);
    EXPECT_EQ(surface.boxes.size(), 1);
}

TEST(PrintObjects, LineClipping)
{
    const ClipBox box{0, 0, 100, 100};
    struct Case {
        QLine line;
        std::optional<QLine> clipped;
        const char* what;
    };
    // Each case has a line, its expected clipped form or none, and a label. A cut end lands on the
    // box edge with the other coordinate rounded to the nearest whole pixel: in "half rounds up",
    // the line crosses x 0 at y 0.5, which becomes 1.
    const Case cases[] = {
        {{10, 10, 90, 90}, QLine(10, 10, 90, 90), "inside"},
        {{-10, 10, -5, 90}, std::nullopt, "both ends left"},
        {{10, 110, 90, 120}, std::nullopt, "both ends below"},
        {{-20, 10, 10, -20}, std::nullopt, "passes the corner outside"},
        {{-50, 50, 50, 50}, QLine(0, 50, 50, 50), "enters from the left"},
        {{50, -50, 50, 150}, QLine(50, 0, 50, 100), "through top and bottom"},
        {{-10, -10, 110, 110}, QLine(0, 0, 100, 100), "corner to corner"},
        {{150, 50, 50, 50}, QLine(100, 50, 50, 50), "the second end keeps its place"},
        {{-1, 0, 1, 1}, QLine(0, 1, 1, 1), "half rounds up"},
        {{-1, 50, 1, 49}, QLine(0, 50, 1, 49), "49.5 rounds to 50"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clipLine(c.line, box), c.clipped) << c.what;
    }
    // Half away from zero below zero too.
    EXPECT_EQ(clipLine(QLine(-1, 0, 1, -1), {0, -10, 100, 100}), QLine(0, -1, 1, -1));
}

}  // namespace
