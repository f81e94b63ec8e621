/*
 * Runs the command-line GEDCOM export: it turns the flags into a GedcomExportOptions, fills the
 * submitter from the program's settings, opens the database folder read-only and hands a
 * GedcomExportSetup to ExportGEDCOM. Each flag conflict or bad value stops with a usage message
 * before anything is opened. Settings are read before the database, so a bad settings file stops
 * the command first. Unless --utf8 or --lossy is given, a character check runs ahead of the export
 * and refuses text the chosen set cannot carry. Progress goes to err, so out holds only the record
 * counts.
 */
#include "cli/Arguments.h"
#include "cli/CliCommands.h"
#include "cli/TerminalProgress.h"
#include "core/DateConfigSettings.h"
#include "gedcom/GedcomExport.h"
#include "settings/AppPaths.h"
#include "settings/DatabaseSettings.h"
#include "settings/Preferences.h"
#include "settings/RegionalSettings.h"

#include <QDir>
#include <QFileInfo>

namespace tw::cli {

namespace {

// Maps the --receiver text to a receiver with case-sensitive comparisons, so "File" or "TARWELL"
// give nullopt and the caller's usage message.
std::optional<GedcomReceiver> receiverNamed(const QString& name)
{
    if (name == u"file")
        return GedcomReceiver::File;
    if (name == u"tarwell")
        return GedcomReceiver::TarwellPro;
    if (name == u"ancestral")
        return GedcomReceiver::AncestralFile;
    if (name == u"templeready")
        return GedcomReceiver::TempleReady;
    return std::nullopt;
}

}  // namespace

int exportCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(
        args, {QStringLiteral("--ansel"), QStringLiteral("--utf8"), QStringLiteral("--families="),
               QStringLiteral("--person="), QStringLiteral("--receiver="), QStringLiteral("--aliases"),
               QStringLiteral("--no-sources"), QStringLiteral("--no-notes"), QStringLiteral("--ref-numbers"),
               QStringLiteral("--user-fields"), QStringLiteral("--keep-births-private"), QStringLiteral("--privacy="),
               QStringLiteral("--submitter="), QStringLiteral("--lossy")});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 2)
        return usage(err, QStringLiteral("export needs a database folder and a GEDCOM file"));
    // Both lambdas look up flag names without their trailing "=", as the value flags like
    // "--person=" are stored under "--person".
    const auto has = [&p](const char16_t* flag) {
        return p.flags.contains(QString::fromUtf16(flag));
    };
    const auto flag = [&p](const char16_t* name) {
        return p.flags.value(QString::fromUtf16(name));
    };

    GedcomExportOptions o;
    if (has(u"--ansel") && has(u"--utf8"))
        return usage(err, QStringLiteral("--ansel and --utf8 exclude each other"));
    // With neither flag given the set is Ansi, which is also why the character check below runs by
    // default.
    o.characterSet = has(u"--ansel") ? CharacterSet::Ansel : has(u"--utf8") ? CharacterSet::Utf8 : CharacterSet::Ansi;
    if (has(u"--person") && has(u"--families"))
        return usage(err, QStringLiteral("--person and --families exclude each other"));
    if (has(u"--person")) {
        bool ok = false;
        // The code must parse as a whole number of at least 1: "--person=0", "--person=-3" or
        // "--person=abc" all end in the usage message.
        o.person = flag(u"--person").toLongLong(&ok);
        if (!ok || o.person < 1)
            return usage(err, QStringLiteral("--person takes a person's code"));
        o.what = ExportSelection::OnePerson;
    } else if (has(u"--families") && flag(u"--families") != u"all") {
        const std::optional<FamilySelection> families = parseFamilySelection(flag(u"--families"));
        if (!families)
            return usage(err, QStringLiteral("--families takes all, N-M or N,M,..."));
        // A hyphen marks the N-M form: "--families=10-20" gives FamilyRange with rangeFrom 10 and
        // rangeTo 20, taken from the first pair in the parsed ranges.
        if (flag(u"--families").contains(u'-')) {
            o.what = ExportSelection::FamilyRange;
            o.rangeFrom = families->ranges.first().first;
            o.rangeTo = families->ranges.first().second;
        } else {
            o.what = ExportSelection::SelectedFamilies;
            // For the N,M,... form the first value of each parsed pair becomes a family code,
            // narrowed to qint32.
            for (const auto& [code, same] : families->ranges)
                o.selectedFamilies.append(qint32(code));
        }
    }
    if (has(u"--receiver")) {
        const std::optional<GedcomReceiver> receiver = receiverNamed(flag(u"--receiver"));
        if (!receiver)
            return usage(err, QStringLiteral("--receiver takes file, tarwell, ancestral or templeready"));
        o.receiver = *receiver;
    }
    // Checked after --receiver is read, so the test sees the given receiver, or the default when
    // none is given: --user-fields without "--receiver=tarwell" fails unless that default is
    // TarwellPro.
    if (has(u"--user-fields") && o.receiver != GedcomReceiver::TarwellPro)
        return usage(err, QStringLiteral("--user-fields needs --receiver tarwell"));
    if (has(u"--privacy")) {
        bool ok = false;
        // The value must fit one byte: 0 to 255 inclusive.
        o.privacy = flag(u"--privacy").toInt(&ok);
        if (!ok || o.privacy < 0 || o.privacy > 255)
            return usage(err, QStringLiteral("--privacy takes 0 to 255"));
    }
    o.aliases = has(u"--aliases");
    // Sources and notes are written unless switched off; aliases, reference numbers, user fields
    // and private births are left out unless switched on.
    o.sources = !has(u"--no-sources");
    o.notes = !has(u"--no-notes");
    o.refNumbers = has(u"--ref-numbers");
    o.nonGedcomFields = has(u"--user-fields");
    o.keepBirthsPrivate = has(u"--keep-births-private");

    // The submitter the program's settings name, unless one is given.
    Result<Preferences> prefs = Preferences::load(AppPaths::programSettingsFile(), {});
    if (!prefs)
        return fail(err, prefs.message());
    // --submitter replaces only the name; the phone and the address lines always come from the
    // program's settings, the address joined with newlines.
    o.submitterName = has(u"--submitter") ? flag(u"--submitter") : prefs->text(SettingKey::GedSubmitterName);
    o.submitterPhone = prefs->text(SettingKey::GedPhone);
    o.submitterAddress = prefs->submitterAddressLines().join(u'\n');
    // The check sees the final selection and submitter name, so an empty name from settings with
    // no --submitter ends here, before the database is opened.
    if (const ExportOptionsCheck check = checkExportOptions({}, {}, o.what, o.submitterName); !check.ok())
        return usage(err, check.message + QStringLiteral(": give --submitter NAME"));

    const QString folder = QDir(p.positional[0]).absolutePath();
    auto db = openForCommand(folder, db::Database::Access::ReadOnly);
    if (!db)
        return fail(err, db.message());
    Result<DatabaseSettings> settings = DatabaseSettings::load(folder);
    if (!settings)
        return fail(err, settings.message());

    GedcomExportSetup setup;
    setup.file = QFileInfo(p.positional[1]).absoluteFilePath();
    setup.options = o;
    bool startOk = false;
    // The start family is passed on only when the database setting parses as a number; an empty or
    // non-numeric text leaves setup.startFamily as it was.
    const qint64 start = settings->text(SettingKey::StartFamily).toLongLong(&startOk);
    if (startOk)
        setup.startFamily = start;
    // The calendar change of the regional settings the program uses.
    if (Result<RegionalSettings> regional = RegionalSettings::load(
            AppPaths::regionalSettingsFile(prefs->text(SettingKey::RegionalFile)), RegionalLoad::Startup))
        setup.calendar = dateConfigFrom(*regional).rules.calendar;

    // Nothing is replaced silently: characters the set cannot carry stop
    // the export unless the caller accepts blanks for them.
    if (o.characterSet != CharacterSet::Utf8 && !has(u"--lossy")) {
        // This pass runs before ExportGEDCOM; it fails the command on a read error, and on any
        // unwritable character count above zero.
        Result<GedcomExportResult> check = checkGedcomCharacters(**db, setup);
        if (!check)
            return fail(err, check.message());
        if (check->unwritable > 0)
            return fail(err, unwritableCharactersText(*check, o.characterSet) +
                                 QStringLiteral("; export with --utf8, or with --lossy to write a blank for each"));
    }
    // The progress object lives on the stack until the end of the function, so the pointer in
    // setup stays valid for the whole ExportGEDCOM call.
    TerminalProgress progress(err);
    setup.progress = &progress;
    Result<GedcomExportResult> result = ExportGEDCOM(**db, setup);
    if (!result)
        return fail(err, result.message());
    out << result->people << " INDI records\n"
        << result->families << " FAM records\n"
        << result->documents << " SOUR records\n"
        << result->repositories << " REPO records\n";
    // With --lossy or a lossy pass the export reports how many characters became blanks and in
    // which records.
    if (result->unwritable > 0)
        out << result->unwritable << " characters written as blanks (records "
            << result->unwritableRecords.join(QStringLiteral(", ")) << ")\n";
    out.flush();
    return Success;
}

}  // namespace tw::cli
