/*
 * Two database utilities. death-flags turns its flags into DeathFlagRules, opens the database for
 * writing, runs UpdateDeathFlags against today's day number with terminal progress, and prints how
 * many people were visited and changed. modified either lists the flagged people or families as
 * tab-separated lines ordered by code, or with --unflag calls unflagAllRecords and prints the
 * count it returns; only that second case opens the database for writing.
 */
#include "cli/Arguments.h"
#include "cli/CliCommands.h"
#include "cli/TerminalProgress.h"
#include "core/GenDate.h"
#include "utilities/DeathFlags.h"
#include "utilities/ModifiedRecords.h"

#include <QDate>
#include <QDir>

namespace tw::cli {

namespace {

std::optional<int> yearsFrom(const QString& text)
{
    bool ok = false;
    const int years = text.trimmed().toInt(&ok);
    // Surrounding blanks are trimmed: " 80 " gives 80, while "-1", "1000" or "abc" give nullopt.
    return ok && years >= 0 && years <= 999 ? std::optional(years) : std::nullopt;
}

// Tabs and line breaks of a text become blanks, so that columns stay columns.
QString cell(QString text)
{
    // Works on the copy taken by value, replacing each character in place.
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

}  // namespace

int deathFlagsCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {QStringLiteral("--scope="), QStringLiteral("--default="),
                                                    QStringLiteral("--age="), QStringLiteral("--marriage=")});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 1)
        return usage(err, QStringLiteral("death-flags needs a database folder"));
    // Rules start from the DeathFlagRules defaults; each flag overrides only its own field.
    DeathFlagRules rules;
    if (p.flags.contains(QStringLiteral("--scope"))) {
        const QString scope = p.flags.value(QStringLiteral("--scope"));
        if (scope == u"all")
            rules.scope = DeathScope::Everybody;
        else if (scope == u"alive")
            rules.scope = DeathScope::OnlyIfAlive;
        else if (scope == u"dead")
            rules.scope = DeathScope::OnlyIfDead;
        else
            return usage(err, QStringLiteral("--scope takes all, alive or dead"));
    }
    if (p.flags.contains(QStringLiteral("--default"))) {
        const QString state = p.flags.value(QStringLiteral("--default"));
        if (state == u"dead")
            rules.assumed = AssumedState::Dead;
        else if (state == u"alive")
            rules.assumed = AssumedState::Alive;
        else
            return usage(err, QStringLiteral("--default takes dead or alive"));
    }
    // Pairs each limit flag with the field it writes, so both share one parse and one message,
    // e.g. "--age takes a number of years from 0 to 999".
    const std::pair<const char16_t*, int*> limits[] = {{u"--age", &rules.ageLimit},
                                                       {u"--marriage", &rules.marriageLimit}};
    for (const auto& [flag, value] : limits) {
        const QString name = QString::fromUtf16(flag);
        if (!p.flags.contains(name))
            continue;
        const std::optional<int> years = yearsFrom(p.flags.value(name));
        if (!years)
            return usage(err, name + QStringLiteral(" takes a number of years from 0 to 999"));
        *value = *years;
    }
    // Every argument error has been reported before the database is opened for writing.
    auto db = openForCommand(QDir(p.positional[0]).absolutePath(), db::Database::Access::ReadWrite);
    if (!db)
        return fail(err, db.message());
    TerminalProgress progress(err);
    // Today's day number under default DateRules is what UpdateDeathFlags receives as the current
    // day.
    const qint32 today = TodayGenDate(QDate::currentDate(), DateRules()).dayNumber;
    Result<DeathFlagCounts> run = UpdateDeathFlags(**db, rules, today, &progress);
    if (!run)
        return fail(err, run.message());
    // Prints two tab-separated lines, e.g. "people\t120" and "changed\t7".
    out << "people\t" << run->visited << "\nchanged\t" << run->changed << Qt::endl;
    return Success;
}

int modifiedCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {QStringLiteral("--families"), QStringLiteral("--unflag")});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.size() != 1)
        return usage(err, QStringLiteral("modified needs a database folder"));
    const ModifiedTable table =
        p.flags.contains(QStringLiteral("--families")) ? ModifiedTable::Families : ModifiedTable::People;
    const bool unflag = p.flags.contains(QStringLiteral("--unflag"));
    // Listing only reads, so write access is requested only with --unflag.
    auto db = openForCommand(QDir(p.positional[0]).absolutePath(),
                             unflag ? db::Database::Access::ReadWrite : db::Database::Access::ReadOnly);
    if (!db)
        return fail(err, db.message());
    if (unflag) {
        Result<int> cleared = unflagAllRecords(**db, table);
        if (!cleared)
            return fail(err, cleared.message());
        out << "unflagged\t" << *cleared << Qt::endl;
        return Success;
    }
    Result<QList<ModifiedRecord>> records = modifiedRecords(**db, table, ModifiedOrder::Code);
    if (!records)
        return fail(err, records.message());
    for (const ModifiedRecord& r : *records)
        out << r.code << '\t' << cell(r.description) << '\t' << cell(r.changeDate) << '\n';
    // The listed lines end in '\n' without Qt::endl, so the stream is flushed once at the end.
    out.flush();
    return Success;
}

}  // namespace tw::cli
