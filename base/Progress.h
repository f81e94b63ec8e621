#pragma once

#include <QElapsedTimer>
#include <QString>

namespace tw {

// How a long operation reports progress and learns that the user wants to
// stop. The status window implements it for the program, the command line
// on stderr, tests with a recorder. Mirrors the status window's
// Start/Aborted pair.
class Progress {
public:
    // Whether the user is offered a way to stop the operation.
    enum class Abort {
        Offered,
        NotOffered
    };

    virtual ~Progress() = default;
    virtual void start(const QString& text, qint64 maximum, Abort abort) = 0;
    // Returns true once the user asked to stop.
    virtual bool aborted(qint64 position) = 0;
    virtual void finish() = 0;
};

// Calls Progress::aborted at most every 100 ms, so that a loop may report
// per record without repainting per record.
class ProgressTicker {
public:
    explicit ProgressTicker(Progress* progress)
        : m_progress(progress)
    {
        m_clock.start();
    }

    bool aborted(qint64 position)
    {
        if (!m_progress || m_clock.elapsed() < 100)
            return false;
        m_clock.restart();
        return m_progress->aborted(position);
    }

private:
    Progress* m_progress;
    QElapsedTimer m_clock;
};

}  // namespace tw
