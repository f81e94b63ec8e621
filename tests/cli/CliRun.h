#pragma once

#include "cli/CliCommands.h"
#include "core/DatabaseFolder.h"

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

// A database made by `tarwell create` in the folder, filled by the
// statements; its path, or "" (after a test failure) when it could not be.
inline QString createCliDatabase(const QString& folder, const QString& statements)
{
    if (runCli({QStringLiteral("create"), folder}).code != 0)
        return {};
    auto db = openDatabaseFolder(folder);
    if (!db || !(*db)->exec(statements).ok())
        return {};
    return folder;
}

}  // namespace tw::test
