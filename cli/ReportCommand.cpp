/*
 * Turns command-line flags into a ReportRequest for one of the detail reports, then prints that
 * report into a .txt or .pdf file. Every flag is checked before the database folder is opened, so
 * bad input ends in a usage message without touching any file. Preferences supply the print setup
 * and must load; regional settings supply the date rules and report phrases and fall back to
 * defaults. The print output is driven in a fixed order: begin, printDetailReport into its job,
 * then finish, with the job aborted in between when printing fails.
 */
#include "cli/Arguments.h"
#include "cli/CliCommands.h"
#include "core/DateConfigSettings.h"
#include "print/PdfOptions.h"
#include "print/PrintOutput.h"
#include "print/PrintSettings.h"
#include "reports/DetailReports.h"
#include "settings/AppPaths.h"
#include "settings/Preferences.h"
#include "settings/RegionalSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <functional>

namespace tw::cli {

namespace {

// The check boxes of the detail reports by their command-line names.
const QList<std::pair<QStringView, bool DetailOptions::*>>& detailOptionNames()
{
    // Built once on first call and shared by setDetailOption and optionList, so the names in the
    // usage message are exactly the accepted ones. Each entry points at a bool member of
    // DetailOptions.
    static const QList<std::pair<QStringView, bool DetailOptions::*>> names = {
        {u"codes", &DetailOptions::codes},
        {u"dates", &DetailOptions::dates},
        {u"places", &DetailOptions::places},
        {u"user-fields", &DetailOptions::userFields},
        {u"aliases", &DetailOptions::aliases},
        {u"sources", &DetailOptions::sources},
        {u"pictures", &DetailOptions::pictures},
        {u"notes", &DetailOptions::notes},
        {u"child-surnames", &DetailOptions::childSurnames},
        {u"details-everywhere", &DetailOptions::detailsEverywhere},
        {u"new-page", &DetailOptions::startOnNewPage},
        {u"probable", &DetailOptions::indicateProbable},
        {u"space-notes", &DetailOptions::spaceNotes},
        {u"note-description", &DetailOptions::noteDescription},
        {u"spouses-details", &DetailOptions::spousesDetails},
    };
    return names;
}

// "NAME=on|off": false when the name or the value is unknown.
bool setDetailOption(DetailOptions& options, const QString& text)
{
    // For "notes=on" the name is "notes" and the value "on"; text with no '=' gets an empty value
    // and is refused, as is "ON" or "1".
    const QString name = text.section(u'=', 0, 0);
    const QString value = text.section(u'=', 1);
    if (value != u"on" && value != u"off")
        return false;
    for (const auto& [known, member] : detailOptionNames()) {
        if (known == name) {
            // Writes through the member pointer, so a later --option for the same name overwrites
            // an earlier one.
            options.*member = value == u"on";
            return true;
        }
    }
    return false;
}

// Gives "codes, dates, places, …" in table order.
QString optionList()
{
    QStringList names;
    for (const auto& [name, member] : detailOptionNames())
        names << name.toString();
    return names.join(QStringLiteral(", "));
}

}  // namespace

int reportCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Names ending in '=' are read back as values through flag(), the others only through has();
    // --option is read from p.repeated so it can be given several times.
    const ParsedArguments p = parseArguments(
        args, {QStringLiteral("--kind="), QStringLiteral("--out="), QStringLiteral("--all"), QStringLiteral("--range="),
               QStringLiteral("--census-date="), QStringLiteral("--wrap"), QStringLiteral("--no-wrap"),
               QStringLiteral("--option="), QStringLiteral("--privacy="), QStringLiteral("--births-private"),
               QStringLiteral("--order="), QStringLiteral("--title=")});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 1)
        return usage(err, QStringLiteral("report needs a database folder"));
    const auto has = [&p](const char16_t* flag) {
        return p.flags.contains(QString::fromUtf16(flag));
    };
    // An absent flag yields an empty string, which detailReportByName and the --out check then
    // refuse.
    const auto flag = [&p](const char16_t* name) {
        return p.flags.value(QString::fromUtf16(name));
    };

    ReportRequest request;
    const std::optional<ReportKind> kind = detailReportByName(flag(u"--kind"));
    if (!kind)
        return usage(err, QStringLiteral("--kind takes family, census, person, documents or repositories"));
    request.kind = *kind;
    const QString file = flag(u"--out");
    // The suffix is lower-cased, so "Out.PDF" selects PDF; a name without a suffix is refused.
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (file.isEmpty() || (suffix != u"txt" && suffix != u"pdf"))
        return usage(err, QStringLiteral("--out takes a file ending in .txt or .pdf"));
    const PrintTarget target = suffix == u"pdf" ? PrintTarget::Pdf : PrintTarget::TextFile;

    if (has(u"--all") && has(u"--range"))
        return usage(err, QStringLiteral("--all and --range exclude each other"));
    if (has(u"--range")) {
        const QString range = flag(u"--range");
        // The range is split at the first '-': "10-25" gives "10" and "25". Any problem checkRange
        // reports becomes the usage message, so toLongLong below only converts accepted text.
        if (const std::optional<ReportProblem> problem = checkRange(range.section(u'-', 0, 0), range.section(u'-', 1)))
            return usage(err, problem->message);
        request.selection = {
            SelectionMode::Range, {}, range.section(u'-', 0, 0).toLongLong(), range.section(u'-', 1).toLongLong()};
    }
    for (const QString& option : p.repeated.value(QStringLiteral("--option"))) {
        if (!setDetailOption(request.options, option))
            return usage(err, QStringLiteral("--option takes NAME=on or NAME=off, NAME one of ") + optionList());
    }
    if (has(u"--privacy")) {
        bool ok = false;
        // "high" leaves ok false and "300" is out of range; both are refused.
        request.privacyLevel = flag(u"--privacy").toInt(&ok);
        if (!ok || request.privacyLevel < 0 || request.privacyLevel > 255)
            return usage(err, QStringLiteral("--privacy takes 0 to 255"));
    }
    request.birthsPrivate = has(u"--births-private");
    if (has(u"--order")) {
        if (flag(u"--order") != u"code" && flag(u"--order") != u"title")
            return usage(err, QStringLiteral("--order takes code or title"));
        request.order = flag(u"--order") == u"title" ? SourceOrder::TitleOrName : SourceOrder::Code;
    }

    // A failed preferences load ends the command, while a failed regional load only means a
    // default DateConfig and default ReportPhrases.
    Result<Preferences> prefs = Preferences::load(AppPaths::programSettingsFile(), {});
    if (!prefs)
        return fail(err, prefs.message());
    Result<RegionalSettings> regional = RegionalSettings::load(
        AppPaths::regionalSettingsFile(prefs->text(SettingKey::RegionalFile)), RegionalLoad::Startup);
    const DateConfig dates = regional ? dateConfigFrom(*regional) : DateConfig();
    ReportEnvironment env =
        reportEnvironment(QDir(p.positional[0]).absolutePath(), regional ? regional->phrases() : ReportPhrases());
    // An explicit --title wins; Documents and Repositories otherwise take a phrase from the
    // regional settings, and the other kinds keep an empty title.
    request.title = has(u"--title")                            ? flag(u"--title")
                    : request.kind == ReportKind::Documents    ? env.phrases.phrase(28)
                    : request.kind == ReportKind::Repositories ? env.phrases.phrase(29)
                                                               : QString();
    if (request.kind == ReportKind::Census) {
        if (!has(u"--census-date"))
            return usage(err, QStringLiteral("a census report needs --census-date DATE"));
        // Parsed with the regional input format and calendar rules, an empty date is refused; only
        // its day number goes into the request.
        const DateParse census = StrToGenDate(flag(u"--census-date"), dates.input, EmptyDate::Refused, dates.rules);
        if (!census.ok)
            return usage(err, census.message);
        request.censusDay = census.date.dayNumber;
    }

    const QString folder = QDir(p.positional[0]).absolutePath();
    // Read-only, since the report only reads records.
    auto db = openForCommand(folder, db::Database::Access::ReadOnly);
    if (!db)
        return fail(err, db.message());

    PrintJobSetup setup = detailReportSetup(*prefs, target, request.kind, dates);
    setup.fileName = QFileInfo(file).absoluteFilePath();
    // Each flag overrides the preference only when given; with both given, --wrap wins.
    if (has(u"--wrap") || has(u"--no-wrap"))
        setup.wrapTextFiles = has(u"--wrap");
    std::unique_ptr<PrintOutput> output;
    if (target == PrintTarget::Pdf) {
        // The PDF options of the settings; a password-protected file needs the
        // window, which asks for the passwords.
        PdfExportOptions options = pdfOptionsFromSettings(*prefs);
        options.title = setup.title;
        options.security = {};
        const PdfFinishing finishing =
            pdfFinishingFor(options, QStringLiteral("Tarwell Pro"), QDateTime::currentDateTime());
        output = PrintOutput::pdfFile(setup, pageLayoutFor(pageSetupFromSettings(*prefs)), finishing, nullptr);
    } else {
        output = PrintOutput::textFile(setup, nullptr);
    }
    if (Status s = output->begin(); !s)
        return fail(err, s.message());
    // After a failed print the job is aborted but finish still runs, so the output is closed
    // either way; the print error is reported before any finish error.
    const Status printed = printDetailReport(**db, request, env, output->job());
    if (!printed)
        output->job().abort();
    const Status finished = output->finish();
    if (!printed)
        return fail(err, printed.message());
    if (!finished)
        return fail(err, finished.message());
    // The job's page number after finishing is reported, e.g. "1 page" or "3 pages".
    out << output->job().pageNumber() << (output->job().pageNumber() == 1 ? " page" : " pages") << " written to "
        << setup.fileName << "\n";
    return Success;
}

}  // namespace tw::cli
