#pragma once

#include "base/Result.h"
#include "core/db/Database.h"

#include <QStringList>
#include <QTextStream>

#include <memory>

namespace tw::cli {

enum ExitCode {
    Success = 0,
    Failure = 1,
    Usage = 2
};

// Runs one `tarwell` command line (without the program name), writing
// results to `out` and a one-line message to `err` on failure.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The subcommands, one function each: arguments after the command name.
int createCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int infoCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int checkCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int repairCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int packCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int backupCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int restoreCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int clearCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int copyCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int generateCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int dateCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int importCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int phoneticCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int chartStatsCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int exportCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int arrangeCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int duplicatesCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int mergeCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int reportCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int searchCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int sqlCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int deathFlagsCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int modifiedCommand(const QStringList& args, QTextStream& out, QTextStream& err);

// Prints "tarwell: message" on one line and returns Failure.
int fail(QTextStream& err, const QString& message);
int usage(QTextStream& err, const QString& message);

// Opens a database folder as the program does (openDatabase), with no one
// to ask: a database of a later version, or one whose structure must be
// updated first, is refused with the program's own message.
Result<std::unique_ptr<db::Database>> openForCommand(const QString& folder, db::Database::Access access);

}  // namespace tw::cli
