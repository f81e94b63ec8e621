/*
 * Runs person searches and raw SQL queries against a database folder opened read-only, and writes
 * the result grid to out as tab-separated lines. search builds PersonCriteria and SearchOptions
 * from its flags, checks each field criterion against the program's date settings before the
 * database is opened, and lets personQuery turn them into SQL lines that may be echoed first. sql
 * takes its query verbatim as the second positional argument. Both end in runAndPrint.
 */
#include "cli/Arguments.h"
#include "cli/CliCommands.h"
#include "core/DateConfigSettings.h"
#include "search/SearchConditions.h"
#include "search/SearchRunner.h"
#include "settings/AppPaths.h"
#include "settings/Preferences.h"
#include "settings/RegionalSettings.h"

#include <QDir>

namespace tw::cli {

namespace {

// The date settings of the program, for reading dates and JDATE.
DateConfig programDates()
{
    // A settings file that cannot be loaded is not an error here: the search still runs with a
    // default DateConfig.
    Result<Preferences> prefs = Preferences::load(AppPaths::programSettingsFile(), {});
    if (!prefs)
        return {};
    Result<RegionalSettings> regional = RegionalSettings::load(
        AppPaths::regionalSettingsFile(prefs->text(SettingKey::RegionalFile)), RegionalLoad::Startup);
    return regional ? dateConfigFrom(*regional) : DateConfig();
}

// The grid as tab-separated lines under a heading line; the hidden and
// memo columns are left out.
void printResult(const SearchResult& result, QTextStream& out)
{
    // shown[c] filters heading and cells alike, so every line has the same number of columns.
    QStringList heading;
    for (int c = 0; c < result.columns.size(); ++c)
        if (result.shown[c])
            heading << result.columns[c];
    out << heading.join(u'\t') << '\n';
    for (const auto& row : result.rows) {
        QStringList cells;
        for (int c = 0; c < result.columns.size(); ++c)
            if (result.shown[c])
                cells << row[c].toString().replace(u'\t', u' ').replace(u'\n', u' ');
        out << cells.join(u'\t') << '\n';
    }
}

int runAndPrint(db::Database& db, const QString& query, const DateConfig& dates, QTextStream& out, QTextStream& err)
{
    // On failure only the message goes to err, and nothing is printed to out.
    Result<SearchResult> result = runSearchQuery(db, query, dates);
    if (!result)
        return fail(err, result.message());
    printResult(*result, out);
    return Success;
}

}  // namespace

int searchCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p =
        parseArguments(args, {QStringLiteral("--surname="), QStringLiteral("--firstnames="),
                              QStringLiteral("--metaphone"), QStringLiteral("--soundex"), QStringLiteral("--aliases"),
                              QStringLiteral("--exact"), QStringLiteral("--case"), QStringLiteral("--any"),
                              QStringLiteral("--birth="), QStringLiteral("--death="), QStringLiteral("--place="),
                              QStringLiteral("--notes="), QStringLiteral("--show-sql")});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 1)
        return usage(err, QStringLiteral("search needs a database folder"));
    const auto has = [&p](const char16_t* flag) {
        return p.flags.contains(QString::fromUtf16(flag));
    };
    const auto flag = [&p](const char16_t* name) {
        return p.flags.value(QString::fromUtf16(name));
    };
    SearchOptions options;
    // By default matching is partial, ignores case and needs every criterion; --exact, --case and
    // --any each switch one of these.
    options.partial = !has(u"--exact");
    options.caseSensitive = has(u"--case");
    options.matchAll = !has(u"--any");
    PersonCriteria criteria;
    criteria.name = {flag(u"--surname"), flag(u"--firstnames"), has(u"--soundex"), has(u"--metaphone"),
                     has(u"--aliases")};
    // Each date or place flag adds one Criterion keyed by the field's display name.
    if (has(u"--birth"))
        criteria.fields << Criterion{QStringLiteral("Birth date"), flag(u"--birth"), CriterionType::Date};
    if (has(u"--death"))
        criteria.fields << Criterion{QStringLiteral("Death date"), flag(u"--death"), CriterionType::Date};
    if (has(u"--place"))
        criteria.fields << Criterion{QStringLiteral("Birth place"), flag(u"--place"), CriterionType::String};
    criteria.notes = flag(u"--notes");

    const DateConfig dates = programDates();
    for (const Criterion& c : std::as_const(criteria.fields))
        if (std::optional<QString> problem = checkCriterion(c.field, c.value, c.type, dates))
            return usage(err, problem->replace(u'\n', u' '));
    auto db = openForCommand(QDir(p.positional[0]).absolutePath(), db::Database::Access::ReadOnly);
    if (!db)
        return fail(err, db.message());
    // The SQL comes back as a list of lines; the same lines, joined by '\n', are both shown by
    // --show-sql and run.
    Result<QStringList> query = personQuery(**db, criteria, options, dates);
    if (!query)
        return fail(err, query.message());
    if (has(u"--show-sql"))
        out << query->join(u'\n') << "\n\n";
    return runAndPrint(**db, query->join(u'\n'), dates, out, err);
}

int sqlCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // No flags are accepted; a query containing spaces has to arrive as a single argument.
    const ParsedArguments p = parseArguments(args, {});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 2)
        return usage(err, QStringLiteral("sql needs a database folder and a query"));
    auto db = openForCommand(QDir(p.positional[0]).absolutePath(), db::Database::Access::ReadOnly);
    if (!db)
        return fail(err, db.message());
    return runAndPrint(**db, p.positional[1], programDates(), out, err);
}

}  // namespace tw::cli
