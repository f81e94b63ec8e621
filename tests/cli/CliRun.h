#pragma once

#include "cli/CliCommands.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tw::test {

// One in-process `tarwell` run: exit code, standard output and error.
struct CliRun {
    int code = -1;
    QString out, err;
};

inline CliRun runCli(const QStringList& args)
{
    CliRun r;
    QTextStream out(&r.out), err(&r.err);
    r.code = cli::run(args, out, err);
    out.flush();
    err.flush();
    return r;
}

}  // namespace tw::test
