/*
 * Shows a command's progress on stderr as text and a percentage, redrawn on one line by a carriage
 * return, only when stderr is a terminal.
 */
#include "cli/TerminalProgress.h"

#include <unistd.h>

namespace tw::cli {

TerminalProgress::TerminalProgress(QTextStream& err)
    : m_err(err)
    , m_enabled(isatty(STDERR_FILENO) != 0)
{}

void TerminalProgress::start(const QString& text, qint64 maximum, Abort)
{
    m_text = text;
    m_maximum = maximum;
    aborted(0);
}

bool TerminalProgress::aborted(qint64 position)
{
    if (m_enabled) {
        // A maximum of 0 shows 0%; position 50 of 200 shows 25%.
        const int percent = m_maximum > 0 ? int(position * 100 / m_maximum) : 0;
        m_err << '\r' << m_text << ": " << percent << '%' << Qt::flush;
    }
    return false;  // Ctrl+C ends the command; the transaction leaves nothing behind
}

void TerminalProgress::finish()
{
    if (m_enabled)
        m_err << '\r' << m_text << ": done" << Qt::endl;
}

}  // namespace tw::cli
