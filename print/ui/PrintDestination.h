#pragma once

#include "print/PrintOutput.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace tw {

class Preferences;
class TPreviewForm;

// What the PDF target asks before a job: the options window, given the
// chosen file; nothing when the user cancels. `launch` says whether the
// file opens in the desktop's viewer afterwards.
struct PdfChoice {
    PdfFinishing finishing;
    bool launch = false;
};
using PdfOptionsAsk = std::function<std::optional<PdfChoice>(const QString& file, const QString& title)>;

// A job's target as the user chooses it: the system print dialog, the
// "Print to text file" or "Export PDF file" save dialog (and the PDF
// options), or the preview window, which shows the pages as they come.
class PrintDestination {
public:
    ~PrintDestination();

    // Shows the target's dialogs; nothing when one of them is cancelled.
    static std::unique_ptr<PrintDestination> choose(QWidget* parent, Preferences& prefs, PrintJobSetup setup,
                                                    PrintMonitor* monitor, const PdfOptionsAsk& askPdfOptions);

    PrintOutput& output() { return *m_output; }
    PrintJob& job() { return m_output->job(); }
    // Opens the target; the preview window appears now, so its first page
    // shows while the rest is made.
    Status begin();
    // Ends the job; a finished PDF opens in the viewer when that was asked.
    Status finish();

private:
    PrintDestination() = default;

    QWidget* m_parent = nullptr;
    std::shared_ptr<QPrinter> m_printer;
    std::unique_ptr<PrintOutput> m_output;
    QPointer<TPreviewForm> m_preview;
    bool m_launch = false;
};

// The system's printer setup for the paper and orientation of the page
// setup; false when cancelled.
bool runPrinterSetup(QWidget* parent, Preferences& prefs);

// The "Print to text file" and "Export PDF file" save dialogs: a file name
// with the target's extension, or nothing when cancelled.
std::optional<QString> askTextFileName(QWidget* parent, const QString& suggested);
std::optional<QString> askPdfFileName(QWidget* parent, const QString& folder, const QString& suggested);

}  // namespace tw
