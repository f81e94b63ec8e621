#pragma once

#include "base/Progress.h"

namespace tw::test {

// A user who presses Abort as soon as a long operation asks.
class StopAtOnce : public Progress {
public:
    void start(const QString&, qint64, Abort) override {}
    bool aborted(qint64) override { return true; }
    void finish() override {}
};

}  // namespace tw::test
