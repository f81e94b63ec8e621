/*
 * Implements the line-flow engine declared in PrintJob.h. begin opens either the text file or the
 * surface and sets the margins. The print calls then move a vertical cursor m_y down by line
 * heights and call endPage when a line would pass m_bottom, and end or abort closes the output. A
 * text-file target takes the same calls with columns for x and a line buffer that is written out
 * at each new line. Sheets on a drawn target open lazily: endPage only marks a sheet pending, and
 * openSheet starts it when something is first drawn on it.
 */
#include "print/PrintJob.h"

#include <cmath>

namespace tw {

namespace {

// Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3.
int roundInt(double v)
{
    return int(std::lround(v));
}

// The words of a paragraph, each with the space that ends it (the last
// runs to the end).
QStringList wordsOf(const QString& text)
{
    // Each space closes a word, so "ab cd  e" gives "ab ", "cd ", " " and "e". A double space
    // yields a word that is only a space, and joining the words rebuilds the text.
    QStringList words;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u' ') {
            words << text.mid(start, i + 1 - start);
            start = i + 1;
        }
    if (start < text.size())
        words << text.mid(start);
    return words;
}

QString progressMessage(const PrintJobSetup& setup)
{
    // Picks the monitor's message by target; the final return covers a value outside the four
    // listed cases.
    switch (setup.target) {
    case PrintTarget::Preview:
        return QStringLiteral("Preparing print preview of\n") + setup.title;
    case PrintTarget::TextFile:
        return QStringLiteral("Writing to file \n") + setup.fileName;
    case PrintTarget::Pdf:
        return QStringLiteral("Exporting PDF file \n") + setup.fileName;
    case PrintTarget::Printer:
        return QStringLiteral("Printing ") + setup.title + QStringLiteral("\nto the ") + setup.printerName;
    }
    return setup.title;
}

}  // namespace

// The job owns the surface, while the monitor is only borrowed and may be null; each monitor call
// in this file checks it. The current font starts as the setup's base font.
PrintJob::PrintJob(PrintJobSetup setup, std::unique_ptr<PrintSurface> surface, PrintMonitor* monitor)
    : m_setup(std::move(setup))
    , m_surface(std::move(surface))
    , m_monitor(monitor)
    , m_font(m_setup.baseFont)
{}

PrintJob::~PrintJob()
{
    // A job that was begun but not ended is aborted, so the text file is closed or the surface
    // abandoned.
    if (m_began && !m_ended)
        abort();
}

bool PrintJob::isTextFile() const
{
    // A job without a surface falls back to text-file output whatever its target.
    return m_setup.target == PrintTarget::TextFile || !m_surface;
}

Status PrintJob::begin()
{
    // If opening fails, m_began stays false, so the destructor does not abort a target that never
    // opened.
    if (isTextFile()) {
        m_file.setFileName(m_setup.fileName);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return makeError(ErrorCode::Io,
                             QStringLiteral("Cannot write %1: %2").arg(m_setup.fileName, m_file.errorString()));
    } else {
        if (Status s = m_surface->begin(); !s)
            return s;
        m_surface->setFont(m_font);
    }
    m_began = true;
    // Margins read the surface metrics, so they are set only after the surface has begun. The
    // cursor starts footnoteRaise below the top, so a reference run drawn that far above the line
    // does not rise above the top margin.
    setPageMargins();
    m_y = m_top + footnoteRaise();
    m_lineHeight = 0;
    return {};
}

void PrintJob::start()
{
    if (m_monitor)
        m_monitor->started(progressMessage(m_setup), m_setup.target);
    // The first page's newPage callback runs here; endPage runs it for each later page.
    if (m_setup.newPage)
        m_setup.newPage();
}

Status PrintJob::end()
{
    // An aborted job reports the sheet error if a sheet failed to open, otherwise an Aborted
    // error.
    if (m_aborted) {
        abort();
        return m_sheetError ? *m_sheetError : makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user"));
    }
    // The last page gets its footer without a new page being started.
    endPage(false);
    m_ended = true;
    Status result;
    if (isTextFile()) {
        writeLine();
        m_file.close();
        // For a text file, the first write error kept by writeLine becomes the result.
        if (m_ioError)
            result = *m_ioError;
    } else {
        result = m_surface->finish();
    }
    if (m_monitor)
        m_monitor->finished();
    return result;
}

void PrintJob::abort()
{
    // Safe to call repeatedly: m_aborted is set each time, but the monitor is told and the output
    // closed only on the first call.
    m_aborted = true;
    if (m_abortDone)
        return;
    m_abortDone = true;
    m_ended = true;
    if (m_monitor)
        m_monitor->finished();
    if (isTextFile()) {
        // What was written stays, as far as it went.
        writeLine();
        m_file.close();
    } else if (m_surface) {
        m_surface->abandon();
    }
}

bool PrintJob::checkAbort()
{
    // m_aborted never goes back to false, so the monitor is asked only until it first reports an
    // abort.
    if (!m_aborted && m_monitor && m_monitor->aborted())
        m_aborted = true;
    return m_aborted;
}

int PrintJob::deviceX(int tenths) const
{
    // Converts tenths of a millimetre to device pixels at 254 tenths per inch: 100 tenths at 600
    // dpi gives round(236.2) = 236.
    return roundInt(tenths * m_surface->metrics().dpiX / 254.0);
}

int PrintJob::deviceY(int tenths) const
{
    return roundInt(tenths * m_surface->metrics().dpiY / 254.0);
}

void PrintJob::setPageMargins()
{
    // A text file gets columns 0 to 80 and the same value as its bottom.
    if (isTextFile()) {
        m_left = m_normalLeft = m_mirrorLeft = m_top = 0;
        m_right = m_normalRight = m_mirrorRight = m_bottom = TextFileColumns;
        return;
    }
    const SurfaceMetrics m = m_surface->metrics();
    const PageMargins& p = m_setup.margins;
    // Left and top are the margins less the unprintable offset. Right and bottom are measured back
    // from the paper's far edges.
    m_normalLeft = deviceX(p.left) - m.offsetX;
    m_top = deviceY(p.top) - m.offsetY;
    m_normalRight = roundInt(m.paperWidth - p.right * m.dpiX / 254.0 - m.offsetX);
    m_bottom = roundInt(m.paperHeight - p.bottom * m.dpiY / 254.0 - m.offsetY);
    // The mirrored pair swaps the left and right margins: with margins of 250 and 150 tenths at
    // 254 dpi and no offset, normal left is 250 and mirrored left is 150.
    m_mirrorLeft = deviceX(p.right) - m.offsetX;
    m_mirrorRight = roundInt(m.paperWidth - p.left * m.dpiX / 254.0 - m.offsetX);
    // The footer's text top sits one footer-font line above the footer distance from the bottom
    // edge.
    m_footerY =
        roundInt(m.paperHeight - m.offsetY - p.footer * m.dpiY / 254.0 - lineHeightOf(m_setup.fonts[FooterFont]));
    m_left = pageMirrored() ? m_mirrorLeft : m_normalLeft;
    m_right = pageMirrored() ? m_mirrorRight : m_normalRight;
}

int PrintJob::lineHeightOf(const QFont& font) const
{
    if (isTextFile())
        return 1;
    // Measures by switching the surface font and then restoring it, so the caller's font is
    // unchanged.
    const QFont current = m_surface->font();
    m_surface->setFont(font);
    const int height = m_surface->lineHeight();
    m_surface->setFont(current);
    return height;
}

int PrintJob::currentLineHeight() const
{
    return isTextFile() ? 1 : m_surface->lineHeight();
}

int PrintJob::footnoteRaise() const
{
    if (isTextFile())
        return 0;
    // A quarter of the reference font's pixel size, e.g. 40 gives 10; abs keeps the raise
    // non-negative.
    return roundInt(std::abs(m_surface->fontPixelSize(m_setup.fonts[FootnoteRefFont])) / 4.0);
}

bool PrintJob::pageWanted() const
{
    // Page 1 counts as odd. Unwanted pages are still laid out; only their drawing is skipped.
    return m_page % 2 == 1 ? m_setup.pages.odd : m_setup.pages.even;
}

bool PrintJob::pageMirrored() const
{
    return m_setup.pages.mirror && m_page % 2 == 0;
}

int PrintJob::paperWidth() const
{
    if (isTextFile())
        return 0;
    const SurfaceMetrics m = m_surface->metrics();
    return m.paperWidth - m.offsetX;
}

int PrintJob::paperHeight() const
{
    if (isTextFile())
        return 0;
    const SurfaceMetrics m = m_surface->metrics();
    return m.paperHeight - m.offsetY;
}

int PrintJob::textWidth(const QString& text) const
{
    if (isTextFile())
        return int(text.size());
    QString shown = text;
    // NUL characters only mark reference runs and take no width on a surface. A text file counts
    // every character, NUL included.
    shown.remove(QChar(0));
    return m_surface->textWidth(shown);
}

void PrintJob::setFont(const QFont& font)
{
    // m_font is what openSheet, drawTextAt and drawFooter restore after using another font.
    if (m_aborted || isTextFile())
        return;
    m_font = font;
    m_surface->setFont(font);
}

void PrintJob::setDetail(const QString& text)
{
    if (m_monitor)
        m_monitor->detail(text);
}

void PrintJob::writeLine()
{
    // Does nothing before begin opens the file or after it is closed.
    if (!m_file.isOpen())
        return;
    const QByteArray line = m_lineBuffer.toUtf8() + '\n';
    // Only the first write error is kept; later lines are still attempted.
    if (m_file.write(line) != line.size() && !m_ioError)
        m_ioError =
            makeError(ErrorCode::Io, QStringLiteral("Cannot write %1: %2").arg(m_setup.fileName, m_file.errorString()));
    m_lineBuffer.clear();
}

void PrintJob::breakIfFull()
{
    // Breaks when the bottom of the current line would pass m_bottom: at m_y 900 with a line
    // height of 50 and a bottom of 940, 950 > 940 starts a new page.
    if (m_bottom < m_y + m_lineHeight)
        endPage(true);
}

void PrintJob::newLine()
{
    if (checkAbort())
        return;
    if (isTextFile()) {
        writeLine();
        return;
    }
    // Moves down by the height of the line just ended, then takes the current font's height for
    // the new line.
    m_y += m_lineHeight;
    m_lineHeight = currentLineHeight();
    breakIfFull();
}

void PrintJob::skipLines(int lines)
{
    if (checkAbort())
        return;
    if (isTextFile()) {
        writeLine();
        for (int i = 0; i < lines; ++i)
            writeLine();
        return;
    }
    // Moves down lines + 1 lines of the current font's height, counting the end of the current
    // line, so skipLines(1) moves two lines down.
    m_lineHeight = currentLineHeight();
    m_y += (lines + 1) * m_lineHeight;
    breakIfFull();
}

void PrintJob::putText(int column, const QString& text)
{
    // A text file's line: blanks up to the column, or the text over what
    // the line already holds there.
    if (m_lineBuffer.size() < column)
        m_lineBuffer += QString(column - m_lineBuffer.size(), u' ');
    // For example, buffer "abc" with "xy" at column 5 becomes "abc  xy", and at column 1 becomes
    // "axy".
    m_lineBuffer.replace(column, text.size(), text);
}

void PrintJob::drawTextAt(int x, const QString& text)
{
    if (m_aborted)
        return;
    // Even-indexed runs are plain text and odd ones are references. So "see", NUL, "3", NUL, "
    // here" draws a raised "3", and in a text file it reads "see{3} here".
    const QStringList runs = text.split(QChar(0));
    if (isTextFile()) {
        // A reference run reads as its numbers in braces.
        QString line = runs.value(0);
        for (qsizetype i = 1; i < runs.size(); ++i)
            line += (i % 2 == 1 ? u'{' : u'}') + runs[i];
        putText(x, line);
        m_lastX = x + int(line.size());
        return;
    }
    // The line is as high as its tallest text, the first of a page too.
    m_lineHeight = std::max(m_lineHeight, currentLineHeight());
    // On an unwanted page nothing is drawn, but the runs are still measured, so x and m_lastX
    // advance as if they had been drawn.
    const bool wanted = pageWanted() && openSheet();
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const bool reference = i % 2 == 1;
        if (reference)
            m_surface->setFont(m_setup.fonts[FootnoteRefFont]);
        if (wanted && !runs[i].isEmpty())
            m_surface->drawText(x, reference ? m_y - footnoteRaise() : m_y, runs[i]);
        // Odd runs are measured in the reference font, because the font switch happens before this
        // line.
        x += m_surface->textWidth(runs[i]);
        if (reference)
            m_surface->setFont(m_font);
        m_lastX = x;
    }
}

void PrintJob::printAligned(const QString& text, bool newLine, int indent)
{
    if (newLine)
        this->newLine();
    if (m_aborted)
        return;
    // A positive indent places the text at that offset from the left margin, whatever the
    // alignment. Otherwise Centre with margins 100 and 900 and a width of 200 gives x = 400.
    int x = m_left + indent;
    if (indent <= 0) {
        const int width = textWidth(text);
        if (m_alignment == PrintAlignment::Centre)
            x = m_left + (m_right - m_left - width) / 2;
        else if (m_alignment == PrintAlignment::Right)
            x = m_right - width;
    }
    drawTextAt(x, text);
    m_lineHeight = std::max(m_lineHeight, currentLineHeight());
}

void PrintJob::printText(const QString& text, const QFont* font, bool newLine, int indent)
{
    if (m_aborted)
        return;
    if (font)
        setFont(*font);
    if (newLine)
        this->newLine();
    // Without wrapping, a text file takes the whole paragraph on one line.
    if (isTextFile() && !m_setup.wrapTextFiles) {
        printAligned(text, false, indent);
        return;
    }
    QString pending;
    bool first = true;
    for (const QString& word : wordsOf(text)) {
        // The trailing space of pending + word counts toward the width. Only the first line
        // printed stays on the current line; each later line starts a new one.
        if (m_left + indent + textWidth(pending + word) > m_right) {
            if (pending.isEmpty()) {
                // A word longer than the line goes on a line of its own.
                printAligned(word, !first, indent);
                first = false;
                continue;
            }
            printAligned(pending, !first, indent);
            pending.clear();
            first = false;
        }
        pending += word;
    }
    if (!pending.isEmpty())
        printAligned(pending, !first, indent);
}

void PrintJob::printLeader(const QString& text, const QString& crossReference, const QString& leader, int indent)
{
    // Leaves the alignment at Left, whatever it was before the call.
    m_alignment = PrintAlignment::Left;
    printText(text, nullptr, true, indent);
    if (m_aborted)
        return;
    int x = m_lastX;
    const int referenceWidth = textWidth(crossReference);
    const int leaderWidth = textWidth(leader);
    int start = m_right - referenceWidth;
    // If one leader would not fit before the reference, start becomes m_right. No leaders are then
    // drawn, and the reference goes right-aligned on a new line.
    if (start - leaderWidth < x)
        start = m_right;  // no room: the reference goes on the next line
    // An empty leader has no width and would never get there.
    if (leaderWidth > 0)
        for (; x + leaderWidth < start; x += leaderWidth)
            printAligned(leader, false, x - m_left);
    m_alignment = PrintAlignment::Right;
    printAligned(crossReference, start == m_right, 0);
    m_alignment = PrintAlignment::Left;
}

void PrintJob::printRule()
{
    newLine();
    if (m_aborted)
        return;
    if (isTextFile()) {
        m_lineBuffer = QString(TextFileColumns, u'-');
        writeLine();
        return;
    }
    int y = m_y;
    // On a line with no height yet, the rule goes at m_y and gives the line the current height;
    // otherwise it goes half a line below m_y.
    if (m_lineHeight == 0)
        m_lineHeight = currentLineHeight();
    else
        y = m_y + currentLineHeight() / 2;
    if (pageWanted() && openSheet())
        m_surface->drawLine(m_left, y, m_right, y, Qt::black, 1, Qt::SolidLine);
}

void PrintJob::printPicture(const QImage& image, const QString& caption, const QFont& font, int width, int indent)
{
    if (m_aborted || isTextFile() || image.isNull() || image.height() == 0)
        return;
    setFont(font);
    const double aspect = double(image.width()) / image.height();
    const int line = currentLineHeight();
    int left = m_left + indent;
    // The picture starts two lines below the cursor. Its width is the requested width cut at
    // m_right, and its height follows from the aspect ratio.
    int top = m_y + 2 * line;
    int right = std::min(left + deviceX(width), m_right);
    int bottom = top + roundInt((right - left) / aspect);
    // The picture may reach down to 1.25 lines above the bottom margin.
    const int limit = m_bottom - roundInt(line * 1.25);
    if (bottom > limit) {
        // Less than 90 % fits: the picture starts the next page.
        if (limit < top + 0.9 * (bottom - top)) {
            endPage(true);
            if (m_aborted)
                return;
            bottom = m_top + (bottom - top);
            top = m_top;
        }
        // If it still does not fit, the height is cut to the limit and the width scaled down to
        // keep the aspect ratio.
        if (bottom > limit) {
            bottom = limit;
            right = left + roundInt((limit - top) * aspect);
        }
    }
    if (pageWanted() && openSheet())
        m_surface->drawImage(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), image);
    // The caption follows a quarter line below the picture, at the same indent.
    m_y = bottom + line / 4;
    printText(caption, nullptr, false, indent);
}

void PrintJob::drawFooterText(const QString& text, PrintAlignment alignment)
{
    if (!pageWanted() || text.isEmpty() || !openSheet())
        return;
    // On a mirrored page Left and Right swap; Centre stays.
    if (pageMirrored() && alignment != PrintAlignment::Centre)
        alignment = alignment == PrintAlignment::Left ? PrintAlignment::Right : PrintAlignment::Left;
    const int width = m_surface->textWidth(text);
    int x = m_left;
    if (alignment == PrintAlignment::Centre)
        x = roundInt((m_right - m_left) / 2.0 + m_left - width / 2.0);
    else if (alignment == PrintAlignment::Right)
        x = m_right - width;
    m_surface->drawText(x, m_footerY, text);
}

void PrintJob::drawFooter()
{
    const PageFooter& f = m_setup.footer;
    if (!f.revision && !f.pageNumbers)
        return;
    // Draws in the footer font and ends by restoring m_font. The revision text is the prefix and a
    // space, then the text, then the date.
    m_surface->setFont(m_setup.fonts[FooterFont]);
    if (f.revision) {
        QString footer = m_footerPrefix.isEmpty() ? QString() : m_footerPrefix + u' ';
        footer += f.text;
        if (f.withDate) {
            if (!footer.isEmpty())
                footer += u' ';
            footer += f.dateText;
        }
        drawFooterText(footer, f.textAlignment);
    }
    if (f.pageNumbers) {
        const QString number = QString::number(m_page);
        drawFooterText(f.pageNumberPrefix.isEmpty() ? number : f.pageNumberPrefix + u' ' + number, f.numberAlignment);
    }
    m_surface->setFont(m_font);
}

bool PrintJob::openSheet()
{
    // Opens the sheet that endPage marked pending, at most once. A failure stores the error for
    // end to return and aborts the job. The new sheet gets the job's font again.
    if (!m_sheetPending)
        return true;
    m_sheetPending = false;
    if (Status s = m_surface->newSheet(); !s) {
        m_sheetError = s.error();
        m_aborted = true;
        return false;
    }
    m_surface->setFont(m_font);
    return true;
}

PrintSurface* PrintJob::drawingSurface()
{
    // Returns nothing for a text file or when the pending sheet fails to open.
    if (isTextFile() || !openSheet())
        return nullptr;
    return m_surface.get();
}

void PrintJob::endPage(bool newPage)
{
    if (checkAbort())
        return;
    m_lineHeight = 0;
    // The cursor goes back to the top of the page.
    m_y = m_top + footnoteRaise();
    if (isTextFile()) {
        // In a text file a page break writes the current line, a blank line, 80 '=' characters and
        // another blank line.
        if (newPage) {
            skipLines(1);
            m_lineBuffer = QString(TextFileColumns, u'=');
            skipLines(1);
            ++m_page;
        }
        return;
    }
    // The ending page's footer is drawn even when no new page follows, as end requires.
    drawFooter();
    if (!newPage)
        return;
    // The next sheet begins when something is drawn on it: a last page
    // that is laid out but not output leaves no blank sheet behind.
    if (pageWanted())
        m_sheetPending = true;
    // The callback runs before the page number advances. The margins are then reset for the new
    // page's parity.
    if (m_setup.newPage)
        m_setup.newPage();
    ++m_page;
    m_left = pageMirrored() ? m_mirrorLeft : m_normalLeft;
    m_right = pageMirrored() ? m_mirrorRight : m_normalRight;
}

void printTextLines(PrintJob& job, const QString& text)
{
    QString normal = text;
    // CRLF becomes LF so no line keeps a trailing CR; each line starts a new line of the job.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& line : normal.split(u'\n')) {
        if (job.abortRequested())
            return;
        job.printText(line, nullptr, true, 0);
    }
}

}  // namespace tw
