/*
 * Drives PrintJob against a RecordingSurface, whose fixed metrics make every position a whole
 * number that can be checked. The tests cover margins, line wrapping, page breaks, mirrored even
 * pages, footers, footnote reference runs, leaders, the plain text file output and a real PDF
 * file. drawnJob builds the job, begins and starts it, and hands back both the job and a pointer
 * to the surface it now owns, so a test can read what was drawn after ownership has moved. Each
 * job is closed with end(), which is expected to succeed.
 */
#include "print/PrintJob.h"

#include "print/PainterSurface.h"
#include "RecordingSurface.h"
#include "TestSupport.h"

#include <QFile>
#include <QPdfWriter>

using namespace tw;
using tw::test::RecordingSurface;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

// Each font role gets its own family name, so each recorded text shows by its font which role drew
// it.
PrintJobSetup pageSetup(PrintTarget target)
{
    PrintJobSetup setup;
    setup.target = target;
    setup.title = u"Test"_s;
    // Margins of 100 px, the footer 50 px above the bottom edge.
    setup.margins = {100, 100, 200, 100, 50};
    setup.fonts[FooterFont].setFamily(u"FooterFace"_s);
    setup.fonts[FootnoteRefFont].setFamily(u"RefFace"_s);
    setup.baseFont.setFamily(u"BaseFace"_s);
    return setup;
}

struct Drawn {
    std::unique_ptr<PrintJob> job;
    // Not owning: the surface has been moved into job, so this pointer is valid only as long as
    // job lives.
    RecordingSurface* surface;
};

Drawn drawnJob(PrintJobSetup setup)
{
    auto surface = std::make_unique<RecordingSurface>();
    // The raw pointer is taken before the unique_ptr is moved into the job, after which surface is
    // empty.
    RecordingSurface* s = surface.get();
    auto job = std::make_unique<PrintJob>(std::move(setup), std::move(surface), nullptr);
    EXPECT_TRUE(job->begin().ok());
    job->start();
    return {std::move(job), s};
}

TEST(PrintJob, MarginsWrapAndPageBreaks)
{
    Drawn d = drawnJob(pageSetup(PrintTarget::Pdf));
    PrintJob& job = *d.job;
    // On the 2100 by 2970 sheet, a left margin of 100 and a right margin of 200 give 100 and 2100
    // - 200 = 1900, and a bottom margin of 100 gives 2970 - 100 = 2870.
    EXPECT_EQ(job.left(), 100);
    EXPECT_EQ(job.right(), 1900);
    EXPECT_EQ(job.bottom(), 2870);
    // The em of every font is 16, so 100 + 16 / 4 = 104.
    EXPECT_EQ(job.currentY(), 104) << "top + a quarter of the reference font";

    // 180 characters fit on a line of 1800 pixels; the words wrap before.
    const QString words = QString(u"abcdefghi "_s).repeated(30);
    // Thirty 10-character words make 300 characters. Eighteen of them fill 180 characters, 1800
    // px, and the other 12 go one line height of 20 lower, at 124.
    job.printText(words, nullptr, false, 0);
    ASSERT_EQ(d.surface->texts.size(), 2);
    EXPECT_EQ(d.surface->texts[0].text.size(), 180);
    EXPECT_EQ(d.surface->texts[1].y, 124);
    // A word longer than the line stands alone, once.
    job.printText(QString(200, u'x') + u" y"_s, nullptr, true, 0);
    // The 200 x's and the space after them make the 201 characters drawn alone on their line, and
    // y goes on the next.
    EXPECT_EQ(d.surface->texts[2].text.size(), 201);
    EXPECT_EQ(d.surface->texts[3].text, u"y"_s);

    // Lines run down to the bottom margin, then the next sheet begins.
    for (int i = 0; i < 200 && job.pageNumber() == 1; ++i)
        job.printText(u"line"_s, nullptr, true, 0);
    EXPECT_EQ(job.pageNumber(), 2);
    EXPECT_EQ(d.surface->sheets, 2);
    // Each line left on the first sheet ends, at y plus the line height of 20, no lower than
    // bottom() = 2870.
    for (const auto& t : d.surface->texts) {
        if (t.sheet == 1) {
            EXPECT_LE(t.y + 20, 2870);
        }
    }
    EXPECT_TRUE(job.end().ok());
    EXPECT_TRUE(d.surface->finished);
}

TEST(PrintJob, OddPagesMirrorAndFooters)
{
    PrintJobSetup setup = pageSetup(PrintTarget::Pdf);
    // There is one output flag per logical page, so page 2 is laid out but never gets a sheet.
    setup.pages = {true, false, true};
    setup.footer.revision = true;
    setup.footer.withDate = true;
    setup.footer.dateText = u"14 Dec 2026"_s;
    setup.footer.textAlignment = PrintAlignment::Right;
    setup.footer.pageNumbers = true;
    setup.footer.pageNumberPrefix = u"Page"_s;
    setup.footer.numberAlignment = PrintAlignment::Left;
    Drawn d = drawnJob(std::move(setup));
    PrintJob& job = *d.job;
    for (int page = 1; page <= 3; ++page) {
        job.printText(u"page %1"_s.arg(page), nullptr, true, 0);
        if (page == 2) {
            EXPECT_TRUE(job.pageMirrored());
            // Even pages swap the side margins: left takes the right margin of 200, and right
            // becomes 2100 - 100 = 2000.
            EXPECT_EQ(job.left(), 200) << "the mirrored pair";
            EXPECT_EQ(job.right(), 2000);
        }
        // Page 3 gets no endPage; end() closes it, and its footer is still drawn.
        if (page < 3)
            job.endPage(true);
    }
    ASSERT_TRUE(job.end().ok());
    // Page 2 is laid out but not output: page 3 goes on the second sheet.
    EXPECT_EQ(d.surface->sheets, 2);
    QStringList shown;
    for (const auto& t : d.surface->texts)
        shown << u"%1:%2@%3,%4"_s.arg(t.sheet).arg(t.text).arg(t.x).arg(t.font);
    // The right-aligned date has 11 characters, 110 px, so it starts at 1900 - 110 = 1790. The
    // left-aligned number starts at the margin of 100. Pages 1 and 3 are odd, so neither is
    // mirrored.
    EXPECT_EQ(shown, (QStringList{u"1:page 1@100,BaseFace"_s, u"1:14 Dec 2026@1790,FooterFace"_s,
                                  u"1:Page 1@100,FooterFace"_s, u"2:page 3@100,BaseFace"_s,
                                  u"2:14 Dec 2026@1790,FooterFace"_s, u"2:Page 3@100,FooterFace"_s}))
        << "the date alone when there is no footer text; page numbers are the logical ones";
}

// A last page that is laid out but not output leaves no blank sheet.
TEST(PrintJob, NoBlankSheetAfterTheLastPageOutput)
{
    PrintJobSetup setup = pageSetup(PrintTarget::Pdf);
    setup.pages = {true, false, false};
    setup.footer.pageNumbers = true;
    Drawn d = drawnJob(std::move(setup));
    d.job->printText(u"page 1"_s, nullptr, true, 0);
    d.job->endPage(true);
    d.job->printText(u"page 2"_s, nullptr, true, 0);
    ASSERT_TRUE(d.job->end().ok());
    EXPECT_EQ(d.surface->sheets, 1);
    EXPECT_EQ(d.surface->texts.size(), 2) << "page 1 and its number";
}

TEST(PrintJob, FootnoteRunsAndLeaders)
{
    Drawn d = drawnJob(pageSetup(PrintTarget::Pdf));
    PrintJob& job = *d.job;
    // QChar(0) opens and closes a footnote reference run: Born, then 1,2 in the reference font,
    // then the rest in the base font again.
    job.printAligned(u"Born"_s + QChar(0) + u"1,2"_s + QChar(0) + u" in York"_s, false, 0);
    ASSERT_EQ(d.surface->texts.size(), 3);
    EXPECT_EQ(d.surface->texts[1].font, u"RefFace"_s);
    EXPECT_EQ(d.surface->texts[1].y, d.surface->texts[0].y - 4) << "raised by a quarter of its em";
    // The text after the reference starts where the reference ends: 100, plus 4 characters of Born
    // at 10 px, plus the 3 of 1,2.
    EXPECT_EQ(d.surface->texts[2].x, 100 + 40 + 30);
    EXPECT_EQ(d.surface->texts[2].font, u"BaseFace"_s);

    // Dots up to the reference; an empty leader does not hang the job.
    job.printLeader(u"Smith, John"_s, u"F12"_s, u" ."_s, 0);
    EXPECT_EQ(d.surface->texts.last().text, u"F12"_s);
    // The reference is right-aligned on right(): 1900 less its 3 characters of 10 px.
    EXPECT_EQ(d.surface->texts.last().x, 1900 - 30);
    const qsizetype before = d.surface->texts.size();
    job.printLeader(u"Brown"_s, u"F3"_s, QString(), 0);
    // With no leader text, only the name and the reference are drawn: two texts and no dots.
    EXPECT_EQ(d.surface->texts.size(), before + 2);
    EXPECT_TRUE(job.end().ok());
}

TEST(PrintJob, TextFileLayout)
{
    TempFolder folder;
    for (const bool wrap : {true, false}) {
        PrintJobSetup setup = pageSetup(PrintTarget::TextFile);
        setup.fileName = folder.filePath(u"out.txt"_s);
        setup.wrapTextFiles = wrap;
        // No surface is given, and the text file target writes to fileName.
        PrintJob job(setup, nullptr, nullptr);
        ASSERT_TRUE(job.begin().ok());
        job.start();
        job.printText(u"Born"_s + QChar(0) + u"1"_s + QChar(0) + u" here"_s, nullptr, false, 0);
        job.printRule();
        job.printText(QString(u"word "_s).repeated(20).trimmed(), nullptr, true, 0);
        job.endPage(true);
        job.printLeader(u"Smith"_s, u"F1"_s, u"."_s, 0);
        ASSERT_TRUE(job.end().ok());
        const QString text = QString::fromUtf8(folder.read(u"out.txt"_s));
        // At a width of 80 characters, 16 words of 5 characters fill a line and the last 4 go to
        // the next. Unwrapped, the paragraph stays on one line.
        const QString para = wrap ? QString(u"word "_s).repeated(16) + u"\nword word word word"_s
                                  : QString(u"word "_s).repeated(20).trimmed();
        // The rule is written at once: the next new line leaves an empty
        // one. The leader stops a dot's width short of the reference.
        EXPECT_EQ(text, u"Born{1} here\n"_s + QString(80, u'-') + u"\n\n"_s + para + u"\n\n"_s + QString(80, u'=') +
                            u"\n\n\nSmith"_s + QString(72, u'.') + u" F1\n"_s)
            << "wrap " << wrap;
    }
}

TEST(PrintJob, PdfFileHasThePages)
{
    TempFolder folder;
    const QString path = folder.filePath(u"out.pdf"_s);
    {
        // A real QPdfWriter at 300 dpi with no margins is drawn on through PainterSurface. It
        // lives in the inner block, so the writer is gone before the file is read back.
        QPdfWriter writer(path);
        writer.setResolution(300);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        PrintJobSetup setup = pageSetup(PrintTarget::Pdf);
        setup.fileName = path;
        PrintJob job(setup, std::make_unique<PainterSurface>(&writer), nullptr);
        ASSERT_TRUE(job.begin().ok());
        job.start();
        // Letters beyond ASCII go through the PDF output as well.
        job.printText(u"Zoë Ångström – Þórr"_s, nullptr, false, 0);
        job.endPage(true);
        job.printText(u"second"_s, nullptr, false, 0);
        ASSERT_TRUE(job.end().ok());
    }
    const QByteArray pdf = folder.read(u"out.pdf"_s);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The two pages, split by endPage, show as /Count 2 in the PDF page tree.
    EXPECT_TRUE(pdf.contains("/Count 2"));
}

}  // namespace
