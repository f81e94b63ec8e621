#pragma once

#include "base/Progress.h"

#include <QTextStream>

namespace tw::cli {

// Progress of long commands on stderr, redrawn in place, only when stderr
// is a terminal (a redirected log gets no carriage-return clutter).
class TerminalProgress : public Progress {
public:
    explicit TerminalProgress(QTextStream& err);
    void start(const QString& text, qint64 maximum, Abort abort) override;
    bool aborted(qint64 position) override;
    void finish() override;

private:
    QTextStream& m_err;
    bool m_enabled;
    QString m_text;
    qint64 m_maximum = 0;
};

}  // namespace tw::cli
