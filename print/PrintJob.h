#pragma once

#include "base/Result.h"
#include "print/PrintSurface.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tw {

// Where a job's pages go.
enum class PrintTarget {
    Printer,
    Preview,
    TextFile,
    Pdf
};

// Where a text goes on its line.
enum class PrintAlignment {
    Left,
    Right,
    Centre
};

// The text area and the footer, in tenths of a millimetre.
struct PageMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int footer = 0;  // from the bottom edge to the footer
};

// What the footer of every page shows.
struct PageFooter {
    bool revision = false;  // the prefix and the text
    QString text;
    bool withDate = false;
    QString dateText;  // today's date as the output format writes it
    PrintAlignment textAlignment = PrintAlignment::Right;
    bool pageNumbers = false;
    QString pageNumberPrefix;
    PrintAlignment numberAlignment = PrintAlignment::Left;
};

// Which pages are output: odd, even, and even pages with mirrored margins.
struct PageSelection {
    bool odd = true;
    bool even = true;
    bool mirror = false;
};

// The sixteen printer fonts of the preferences; the engine itself uses
// the footnote references' and the footer's.
inline constexpr int PrinterFontCount = 16;
inline constexpr int FootnoteRefFont = 5;
inline constexpr int FooterFont = 15;
using PrinterFonts = std::array<QFont, PrinterFontCount>;

// How a job tells the user what it does and learns of an abort.
class PrintMonitor {
public:
    virtual ~PrintMonitor() = default;
    virtual void started(const QString& message, PrintTarget target) = 0;
    virtual void detail(const QString& text) = 0;
    virtual bool aborted() = 0;
    virtual void finished() = 0;
};

// Everything a job is begun with.
struct PrintJobSetup {
    PrintTarget target = PrintTarget::TextFile;
    QString title;     // the job's title, or the file's name
    QString fileName;  // text file
    QString printerName;
    QFont baseFont;
    PrinterFonts fonts;
    PageMargins margins;
    PageFooter footer;
    PageSelection pages;
    bool wrapTextFiles = true;
    std::function<void()> newPage;  // after each new page has begun
};

// The line-flow print engine: a cursor that moves down the page line by
// line, breaks pages at the bottom margin, draws the footer of every page
// and writes to a drawn target (a PrintSurface) or an 80-column text file
// with the same calls. After an abort every call does nothing.
class PrintJob {
public:
    // A drawn target; none for a text file.
    PrintJob(PrintJobSetup setup, std::unique_ptr<PrintSurface> surface, PrintMonitor* monitor);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Opens the target and lays out the first page.
    Status begin();
    // Shows the progress and starts the first page's callback.
    void start();
    // The last page ends and the output is complete.
    Status end();
    // Drops what the target would not keep (a text file keeps what was written).
    void abort();
    bool isAborted() const { return m_aborted; }

    void newLine();
    void skipLines(int lines);
    void endPage(bool newPage);
    // A text at x on the current line; NUL characters toggle footnote
    // reference runs.
    void drawTextAt(int x, const QString& text);
    void printAligned(const QString& text, bool newLine, int indent);
    // A paragraph, wrapped at word ends.
    void printText(const QString& text, const QFont* font, bool newLine, int indent);
    // An index line: the text, dots up to the cross-reference at the right.
    void printLeader(const QString& text, const QString& crossReference, const QString& leader, int indent);
    void printRule();
    // A picture in the flow, width in tenths of a millimetre, and its caption.
    void printPicture(const QImage& image, const QString& caption, const QFont& font, int width, int indent);
    void setFont(const QFont& font);
    void setAlignment(PrintAlignment alignment) { m_alignment = alignment; }
    void setFooterPrefix(const QString& prefix) { m_footerPrefix = prefix; }
    void setDetail(const QString& text);

    int textWidth(const QString& text) const;
    bool pageWanted() const;
    bool pageMirrored() const;
    int pageNumber() const { return m_page; }
    int left() const { return m_left; }
    int right() const { return m_right; }
    int top() const { return m_top; }
    int bottom() const { return m_bottom; }
    int currentY() const { return m_y; }
    int lastX() const { return m_lastX; }
    PrintTarget target() const { return m_setup.target; }
    const QString& fileName() const { return m_setup.fileName; }
    const PrinterFonts& fonts() const { return m_setup.fonts; }
    const QFont& baseFont() const { return m_setup.baseFont; }
    // The sheet less the unprintable border at its left and top, in device
    // pixels; 0 for a text file.
    int paperWidth() const;
    int paperHeight() const;
    // Asks the monitor; true once the job is aborted.
    bool abortRequested() { return checkAbort(); }
    // The target, for measuring; nothing for a text file.
    PrintSurface* surface() const { return isTextFile() ? nullptr : m_surface.get(); }
    // The target for drawing on the current page: its sheet begins now if
    // it has not yet (nothing when that fails, or for a text file).
    PrintSurface* drawingSurface();

private:
    bool isTextFile() const;
    bool openSheet();
    bool checkAbort();
    int currentLineHeight() const;
    void breakIfFull();
    int deviceX(int tenths) const;
    int deviceY(int tenths) const;
    void setPageMargins();
    int lineHeightOf(const QFont& font) const;
    int footnoteRaise() const;
    void drawFooter();
    void drawFooterText(const QString& text, PrintAlignment alignment);
    void writeLine();
    void putText(int column, const QString& text);

    PrintJobSetup m_setup;
    std::unique_ptr<PrintSurface> m_surface;
    PrintMonitor* m_monitor;
    QFile m_file;
    QString m_lineBuffer;
    bool m_aborted = false;
    bool m_abortDone = false;
    bool m_began = false;
    bool m_ended = false;
    bool m_sheetPending = false;
    std::optional<Error> m_ioError;
    std::optional<Error> m_sheetError;
    QFont m_font;
    int m_top = 0, m_left = 0, m_right = 0, m_bottom = 0;
    int m_normalLeft = 0, m_normalRight = 0, m_mirrorLeft = 0, m_mirrorRight = 0;
    int m_footerY = 0;
    int m_lineHeight = 0;
    int m_y = 0;
    int m_lastX = 0;
    int m_page = 1;
    PrintAlignment m_alignment = PrintAlignment::Left;
    QString m_footerPrefix;
};

// Prints a plain text line by line (each wrapped as a paragraph), asking
// the monitor before each line; stops at an abort.
void printTextLines(PrintJob& job, const QString& text);

// The text file's page layout.
inline constexpr int TextFileColumns = 80;

}  // namespace tw
