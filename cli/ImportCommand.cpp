/*
 * Runs the command-line GEDCOM import into an existing database folder, opened read-write. Flags
 * are checked first, then the program's settings and grammar are loaded, and only then is the
 * database opened. A GedcomImportSetup carries two callbacks: confirm, which lays the flag choices
 * over the options ImportGEDCOM prepares for the file's origin, and nextVolume, which answers a
 * missing continuation file without asking. After the import the start family it reports is saved
 * in the database settings, and the submitter and statistics go to out.
 */
#include "cli/Arguments.h"
#include "cli/CliCommands.h"
#include "cli/TerminalProgress.h"
#include "gedcom/GedcomImport.h"
#include "settings/AppPaths.h"
#include "settings/DatabaseSettings.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QFileInfo>

namespace tw::cli {

int importCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p =
        parseArguments(args, {QStringLiteral("--last"), QStringLiteral("--no-data-notes"),
                              QStringLiteral("--no-data-log"), QStringLiteral("--drop-invalid-dates"),
                              QStringLiteral("--space-conc"), QStringLiteral("--uppercase-surnames"),
                              QStringLiteral("--code-page="), QStringLiteral("--log="), QStringLiteral("--arrange=")});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 2)
        return usage(err, QStringLiteral("import needs a database folder and a GEDCOM file"));
    const QString folder = QDir(p.positional[0]).absolutePath();
    const QString file = QFileInfo(p.positional[1]).absoluteFilePath();

    std::optional<CharacterSet> codePage;
    // The wanted page is matched against the start of each known code page name followed by a
    // space, so "--code-page=850" picks the entry whose name begins with "850 "; a later match
    // overwrites an earlier one, and no match is a usage error.
    if (p.flags.contains(QStringLiteral("--code-page"))) {
        const QString wanted = p.flags.value(QStringLiteral("--code-page"));
        for (const auto& [set, name] : ibmCodePages())
            if (name.startsWith(wanted + u' '))
                codePage = set;
        if (!codePage)
            return usage(err, QStringLiteral("--code-page takes 437, 850, 860, 863 or 865"));
    }
    // The arrangement the program's import window last used, unless named.
    Result<Preferences> prefs = Preferences::load(AppPaths::programSettingsFile(), {});
    if (!prefs)
        return fail(err, prefs.message());
    // The saved preference decides unless --arrange names one of its two values exactly.
    bool byGeneration = prefs->flag(SettingKey::GedArrangeByGeneration);
    if (p.flags.contains(QStringLiteral("--arrange"))) {
        const QString arrange = p.flags.value(QStringLiteral("--arrange"));
        if (arrange != u"generations" && arrange != u"classic")
            return usage(err, QStringLiteral("--arrange takes generations or classic"));
        byGeneration = arrange == u"generations";
    }
    // The grammar is loaded before the database is opened read-write, so a grammar failure never
    // touches the database.
    Result<const GedcomGrammar*> grammar = programGrammar();
    if (!grammar)
        return fail(err, grammar.message());
    auto db = openForCommand(folder, db::Database::Access::ReadWrite);
    if (!db)
        return fail(err, db.message());
    Result<DatabaseSettings> settings = DatabaseSettings::load(folder);
    if (!settings)
        return fail(err, settings.message());

    TerminalProgress progress(err);
    GedcomImportSetup setup;
    setup.gedcomFile = file;
    // Without --log the log goes to the file importLogFile() names.
    setup.logFile = p.flags.value(QStringLiteral("--log"), importLogFile());
    setup.grammar = *grammar;
    // Only whether the setting has text counts here, not whether it is a valid number.
    setup.startFamilySet = !settings->text(SettingKey::StartFamily).isEmpty();
    setup.progress = &progress;
    setup.options.arrangeByGeneration = byGeneration;
    setup.placement = ImportPlacement{estimatedChartStyle()};
    // The window's choices, after the defaults for the file's origin.
    setup.confirm = [&p, codePage, byGeneration](GedcomImportOptions& o, const GedcomHeader&) {
        // Runs with options already set to the defaults for the file's origin, so the arrangement
        // is set again here and each flag only switches its one option; codePage and byGeneration
        // are copied in, while p is captured by reference and outlives the ImportGEDCOM call.
        o.arrangeByGeneration = byGeneration;
        if (p.flags.contains(QStringLiteral("--last")))
            o.duplicates = DuplicateTags::UseLast;
        if (p.flags.contains(QStringLiteral("--no-data-notes")))
            o.additionalDataInNotes = false;
        if (p.flags.contains(QStringLiteral("--no-data-log")))
            o.additionalDataInLog = false;
        if (p.flags.contains(QStringLiteral("--drop-invalid-dates")))
            o.invalidDatesToText = false;
        if (p.flags.contains(QStringLiteral("--space-conc")))
            o.spaceOutConc = true;
        if (p.flags.contains(QStringLiteral("--uppercase-surnames")))
            o.uppercaseSurnames = true;
        if (codePage)
            o.codePage = *codePage;
        // Always returns true.
        return true;
    };
    // No one can insert a disk here: a file without its trailer and
    // without a next volume beside it is taken as it is (the log says so).
    setup.nextVolume = [&err](const QString& name, const QString&) {
        // Every call gives the same answer: import what was read, with an empty second value, and
        // note the missing file on err.
        err << "tarwell: the file ends without TRLR and the next GEDCOM file " << name
            << " was not found; the records read are imported" << Qt::endl;
        return NextVolume{NextVolume::Choice::ImportWhatWasRead, {}};
    };

    Result<GedcomImportResult> result = ImportGEDCOM(**db, setup);
    if (!result)
        return fail(err, result.message());
    // A log that could not be written is only a warning; the import result still stands.
    if (!result->logFailure.isEmpty())
        err << "tarwell: warning: " << result->logFailure << Qt::endl;
    // An aborted import fails the command and points to the log, without reading the statistics.
    if (result->aborted)
        return fail(err, QStringLiteral("the import was stopped; the database is unchanged (log: %1)")
                             .arg(QDir::toNativeSeparators(result->logPath)));
    // The start family reported by the import replaces the stored setting; if saving it fails, the
    // command fails even though the import has finished.
    if (result->startFamily) {
        settings->setText(SettingKey::StartFamily, QString::number(*result->startFamily));
        if (Status s = settings->save(folder); !s)
            return fail(err, s.message());
    }
    const GedcomImportStatistics& st = result->statistics;
    if (!st.submitter.isEmpty())
        out << "Submitter:\n  " << st.submitter.join(QStringLiteral("\n  ")) << '\n';
    // Plain counts are printed first, then the per-record counts, one per line.
    for (const QString& line : st.counts() + st.recordCounts())
        out << line << '\n';
    out << "Log: " << QDir::toNativeSeparators(result->logPath) << Qt::endl;
    return Success;
}

}  // namespace tw::cli
