/*
 * Runs the command-line merge of a second database folder into a first one, opened read-write. The
 * fields of the incoming tables are compared with the current ones first; any difference is listed
 * on err and stops the merge unless --ignore-field-differences is given. The merge then uses
 * record rules built from the program's preferences and regional settings, and out gets a
 * per-table summary with picture and new-family lines.
 */
#include "cli/Arguments.h"
#include "cli/CliCommands.h"
#include "cli/TerminalProgress.h"
#include "core/DateConfigSettings.h"
#include "maintenance/DatabaseMerge.h"
#include "maintenance/MergeFieldCheck.h"
#include "settings/AppPaths.h"
#include "settings/Preferences.h"
#include "settings/RegionalSettings.h"

#include <QDir>

namespace tw::cli {

namespace {

// A field with type name X and size 40 is shown as "X 40"; without a size only the type name is
// shown.
QString describe(const MergeFieldInfo& field)
{
    return field.size ? QStringLiteral("%1 %2").arg(field.typeName).arg(*field.size) : field.typeName;
}

// The record rules of the program's settings, so that descriptions and date
// texts of the new records read as the program would write them.
RecordRulesConfig programRules()
{
    // A missing or unreadable preferences file or regional file gives default rules instead of
    // stopping the merge.
    Result<Preferences> prefs = Preferences::load(AppPaths::programSettingsFile(), {});
    if (!prefs)
        return {};
    Result<RegionalSettings> regional = RegionalSettings::load(
        AppPaths::regionalSettingsFile(prefs->text(SettingKey::RegionalFile)), RegionalLoad::Startup);
    return regional ? recordRulesConfig(*prefs, *regional) : RecordRulesConfig();
}

}  // namespace

int mergeCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {QStringLiteral("--ignore-field-differences")});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 2)
        return usage(err, QStringLiteral("merge needs the database folder and the folder of the database to merge"));
    const QString folder = QDir(p.positional[0]).absolutePath();
    const QString other = QDir(p.positional[1]).absolutePath();
    auto db = openForCommand(folder, db::Database::Access::ReadWrite);
    if (!db)
        return fail(err, db.message());

    // The comparison runs before any record is merged, so a failure here names the incoming folder
    // and leaves both databases as they were.
    Result<QList<MergeFieldDifference>> differences = mergeFieldDifferences(**db, other);
    if (!differences)
        return fail(err, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(other), differences.message()));
    if (!differences->isEmpty()) {
        err << "tarwell: warning: these fields from the incoming database may cause problems:\n";
        for (const MergeFieldDifference& d : *differences)
            err << "  " << d.incoming.table << " \"" << d.incoming.field << "\" " << describe(d.incoming)
                << (d.current ? QStringLiteral(" (current database: %1)").arg(describe(*d.current))
                              : QStringLiteral(" (not in the current database)"))
                << '\n';
        if (!p.flags.contains(QStringLiteral("--ignore-field-differences"))) {
            // The field list goes out on err before the closing message, so the message follows
            // the list.
            err.flush();
            return fail(err, QStringLiteral("nothing was merged; with --ignore-field-differences any extra fields "
                                            "are ignored and matching fields with different types or sizes may "
                                            "have their data truncated"));
        }
    }

    TerminalProgress progress(err);
    // The rules are built only once the field check has passed.
    Result<MergeReport> report = mergeDatabase(**db, other, programRules(), &progress);
    if (!report)
        return fail(err, report.message() + QStringLiteral(" The database is unchanged."));
    out << "Merged " << QDir::toNativeSeparators(other) << " into " << QDir::toNativeSeparators(folder) << '\n';
    for (const MergeTableCount& c : report->tables) {
        out << "  " << c.table << ": " << c.added << " added";
        // Left-out counts are shown only when there are some.
        if (c.dropped > 0)
            out << ", " << c.dropped << " left out";
        out << '\n';
    }
    out << "  Picture files copied: " << report->pictureFilesCopied << '\n';
    if (report->pictureFilesUnsafe > 0)
        out << "  Pictures whose file name leads outside the Pictures folder (kept without the file): "
            << report->pictureFilesUnsafe << '\n';
    if (report->pictureFilesMissing > 0)
        out << "  Pictures whose file is missing (kept without the file): " << report->pictureFilesMissing << '\n';
    // Only the first and last entries of the list are printed, e.g. "F12 to F30", in list order.
    if (!report->newFamilies.isEmpty())
        out << "  New families: F" << report->newFamilies.front() << " to F" << report->newFamilies.back() << '\n';
    out.flush();
    return Success;
}

}  // namespace tw::cli
