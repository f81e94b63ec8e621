/*
 * Holds the maintenance commands backup, restore, pack, repair, clear and copy, each taking one or
 * two folder arguments. Each one starts with databaseArgument, which checks the parse, the
 * argument count and that the first folder holds a database, and hands back an exit code through a
 * pointer when it refuses. Pack, repair and clear then call refuseUnopenable, so a database of a
 * later version or in a wrong state is left alone while a damaged one may still be worked on. Long
 * tasks report through a TerminalProgress on err; results and summaries go to out.
 */
#include "cli/Arguments.h"
#include "cli/CliCommands.h"
#include "cli/TerminalProgress.h"
#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "maintenance/CopySelection.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/DatabaseCopy.h"
#include "maintenance/DatabaseRepair.h"
#include "maintenance/DatabaseUpkeep.h"
#include "maintenance/FolderTree.h"
#include "maintenance/NewDatabase.h"
#include "settings/AppPaths.h"
#include "settings/DatabaseSettings.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QFileInfo>

namespace tw::cli {

namespace {

// A database this program would not open without asking (a later version,
// a structure to update) is not for these commands either; damage is.
int refuseUnopenable(const QString& folder, QTextStream& err)
{
    // The database is opened read-only only to learn why it might not open; a successful open, or
    // any other error such as damage, gives Success, so callers stop only on a non-zero result.
    auto db = openForCommand(folder, db::Database::Access::ReadOnly);
    if (!db && (db.error().code == ErrorCode::LaterVersion || db.error().code == ErrorCode::WrongState))
        return fail(err, db.message());
    return Success;
}

// The one database folder a command works on, which must hold a database.
std::optional<QString> databaseArgument(const ParsedArguments& p, qsizetype count, const QString& usageText,
                                        QTextStream& err, int* exitCode)
{
    // Each nullopt return sets *exitCode first, so callers can return it unchanged; the caller's
    // code starts as Success and is overwritten only on refusal.
    if (!p.error.isEmpty()) {
        *exitCode = usage(err, p.error);
        return std::nullopt;
    }
    if (p.positional.size() != count) {
        *exitCode = usage(err, usageText);
        return std::nullopt;
    }
    const QString folder = QDir(p.positional.first()).absolutePath();
    // Only the first positional is tested; the second argument of restore or copy is a file or a
    // new folder.
    if (!isDatabaseFolder(folder)) {
        *exitCode = fail(err, QStringLiteral("%1 holds no database").arg(QDir::toNativeSeparators(folder)));
        return std::nullopt;
    }
    return folder;
}

}  // namespace

int backupCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {QStringLiteral("--to=")});
    int code = Success;
    const std::optional<QString> folder =
        databaseArgument(p, 1, QStringLiteral("backup needs one database folder"), err, &code);
    if (!folder)
        return code;
    // An empty --to value falls back to the BackupFolder setting like a missing one; if that is
    // empty too, QDir("") stands for the current directory, which becomes the target.
    QString target = p.flags.value(QStringLiteral("--to"));
    if (target.isEmpty()) {
        Result<Preferences> prefs = Preferences::load(AppPaths::programSettingsFile(), {});
        if (!prefs)
            return fail(err, prefs.message());
        target = prefs->text(SettingKey::BackupFolder);
    }
    TerminalProgress progress(err);
    // On failure the library's message follows a fixed lead-in, and out stays empty; on success
    // out gets only the archive's path.
    const Result<QString> archive = backupDatabase(*folder, QDir(target).absolutePath(), &progress);
    if (!archive)
        return fail(err, QStringLiteral("Unable to archive database. ") + archive.message());
    out << QDir::toNativeSeparators(*archive) << Qt::endl;
    return Success;
}

int restoreCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {});
    int code = Success;
    const std::optional<QString> folder =
        databaseArgument(p, 2, QStringLiteral("restore needs a database folder and a backup file"), err, &code);
    if (!folder)
        return code;
    const QString archive = QFileInfo(p.positional.at(1)).absoluteFilePath();
    const Result<BackupArchive> info = inspectBackup(archive);
    if (!info)
        return fail(err, info.message());
    // A backup named after another database only warns; the restore goes on, and unlike pack,
    // repair and clear it does not call refuseUnopenable.
    if (!info->isNamedAfter(*folder))
        err << "tarwell: warning: this backup file has a different database name (" << info->databaseName << ")\n";
    TerminalProgress progress(err);
    if (const Status s = restoreDatabase(*folder, archive, &progress); !s)
        return fail(err, QStringLiteral("Unable to restore database. ") + s.message());
    out << "Database successfully restored" << Qt::endl;
    return Success;
}

int packCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {});
    int code = Success;
    const std::optional<QString> folder =
        databaseArgument(p, 1, QStringLiteral("pack needs one database folder"), err, &code);
    if (!folder)
        return code;
    // The declaration in the condition keeps the refusal's exit code, which is non-zero whenever
    // the folder is refused.
    if (const int refused = refuseUnopenable(*folder, err))
        return refused;
    // Sizes are read from the database file itself, before and after packing, e.g. "Packed: 2048
    // bytes before, 1024 after".
    const qint64 before = QFileInfo(databaseFilePath(*folder)).size();
    TerminalProgress progress(err);
    if (const Status s = packDatabase(*folder, &progress); !s)
        return fail(err, s.message());
    out << "Packed: " << before << " bytes before, " << QFileInfo(databaseFilePath(*folder)).size() << " after"
        << Qt::endl;
    return Success;
}

int repairCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {});
    int code = Success;
    const std::optional<QString> folder =
        databaseArgument(p, 1, QStringLiteral("repair needs one database folder"), err, &code);
    if (!folder)
        return code;
    if (const int refused = refuseUnopenable(*folder, err))
        return refused;
    TerminalProgress progress(err);
    const Result<DatabaseRepairReport> report = repairDatabase(*folder, &progress);
    if (!report)
        return fail(err, report.message());
    // A clean report prints one line and succeeds.
    if (!report->problemsFound()) {
        out << "No problems found." << Qt::endl;
        return Success;
    }
    for (const QString& line : report->lines())
        out << line << '\n';
    // The report lines are flushed to out before any failure is written to err, so on a terminal
    // the list comes before the error; problems left unmended make the exit code a failure.
    out.flush();
    if (!report->notMended.isEmpty())
        return fail(err, QStringLiteral("some problems could not be mended"));
    return Success;
}

int clearCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {QStringLiteral("--yes")});
    int code = Success;
    const std::optional<QString> folder =
        databaseArgument(p, 1, QStringLiteral("clear needs one database folder"), err, &code);
    if (!folder)
        return code;
    // The confirmation is checked before the database is opened at all, so without --yes nothing
    // is touched.
    if (!p.flags.contains(QStringLiteral("--yes")))
        return usage(err, QStringLiteral("clear removes every record: confirm with --yes"));
    if (const int refused = refuseUnopenable(*folder, err))
        return refused;
    if (const Status s = clearDatabase(*folder); !s)
        return fail(err, s.message());
    out << "Database cleared" << Qt::endl;
    return Success;
}

int copyCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {QStringLiteral("--no-pictures"), QStringLiteral("--families=")});
    int code = Success;
    const std::optional<QString> folder =
        databaseArgument(p, 2, QStringLiteral("copy needs a database folder and a new folder"), err, &code);
    if (!folder)
        return code;
    const QString target = QDir(p.positional.at(1)).absolutePath();
    // The target may not exist yet or may be an empty folder; a file or a non-empty folder at that
    // path stops the copy.
    if (QFileInfo::exists(target) && !QDir(target).isEmpty())
        return fail(err, QStringLiteral("%1 exists already and is not empty").arg(QDir::toNativeSeparators(target)));
    const bool pictures = !p.flags.contains(QStringLiteral("--no-pictures"));
    // Without --families the whole folder is copied, pictures included unless --no-pictures is
    // given.
    if (!p.flags.contains(QStringLiteral("--families"))) {
        if (const Status s =
                copyDatabaseFolder(*folder, target, pictures ? PicturesInCopy::Copied : PicturesInCopy::Skipped);
            !s)
            return fail(err, s.message());
        out << "Copied to " << QDir::toNativeSeparators(target) << Qt::endl;
        return Success;
    }

    // Copy selection: the families named, into a new database like this one.
    const std::optional<FamilySelection> selection = parseFamilySelection(p.flags.value(QStringLiteral("--families")));
    if (!selection)
        return usage(err, QStringLiteral("--families takes all, N-M or N,M,..."));
    auto db = openForCommand(*folder, db::Database::Access::ReadOnly);
    if (!db)
        return fail(err, db.message());
    QList<qint64> families;
    // Family codes are read in ascending order and kept when the selection contains them, so the
    // list passed to copySelection is sorted and holds only codes that exist.
    db::Query codes(**db, QStringLiteral("SELECT Code FROM Families ORDER BY Code"));
    while (codes.next())
        if (selection->contains(codes.integer(0)))
            families << codes.integer(0);
    // The query's status is checked after the loop, so an error partway through fails the command
    // instead of copying a partial list.
    if (!codes.status())
        return fail(err, codes.status().message());
    Result<DatabaseSettings> settings = DatabaseSettings::load(*folder);
    // A settings file that fails to load is replaced by default settings, so only the pictures
    // folder text changes; the new database takes the source's locale and user fields.
    if (const Status s =
            createDatabaseLike(**db, target, NewDatabaseKind::WithUserFields, (*db)->locale(),
                               (settings ? *settings : DatabaseSettings()).text(SettingKey::PicturesFolder));
        !s)
        return fail(err, s.message());
    TerminalProgress progress(err);
    CopySelectionReport report;
    // The new database must exist before this call, which fills it with the chosen families and
    // what they refer to and counts them in report.
    if (const Status s = copySelection(**db, target, families,
                                       pictures ? PictureFiles::Copied : PictureFiles::NotCopied, &progress, &report);
        !s)
        return fail(err, s.message());
    out << "Copied " << report.families << " families, " << report.people << " people, " << report.documents
        << " documents and " << report.repositories << " repositories to " << QDir::toNativeSeparators(target)
        << Qt::endl;
    return Success;
}

}  // namespace tw::cli
