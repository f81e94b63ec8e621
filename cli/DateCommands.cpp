/*
 * Two text tools that need no database. date reads each date text with the chosen input and output
 * formats and prints values derived from it as tab-separated columns. phonetic prints the
 * Metaphone and Soundex keys of names. date builds one DateConfig from the options and applies it
 * to every text.
 */
#include "cli/Arguments.h"
#include "cli/CliCommands.h"
#include "core/GenDate.h"
#include "core/Phonetics.h"

namespace tw::cli {

namespace {

// A format given as its number or as its pattern text ("DD/MM/YYYY", which
// also names the separator).
bool readFormat(const QString& text, int count, DateSettings& settings, bool* separatorGiven)
{
    bool ok = false;
    const int index = text.toInt(&ok);
    // A number must lie in 0 to count-1; with count 6 the number 6 is rejected. Any other text is
    // matched as a pattern.
    if (ok) {
        if (index < 0 || index >= count)
            return false;
        settings.format = index;
        return true;
    }
    const std::optional<FormatPatternMatch> match = MatchFormatPattern(text);
    if (!match || match->format >= count)
        return false;
    settings.format = match->format;
    // For format 12 the pattern's separator is not taken and separatorGiven stays false, so --sep
    // can still set it.
    if (match->format != 12) {
        settings.separator = match->separator;
        *separatorGiven = true;
    }
    return true;
}

}  // namespace

int dateCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(
        args, {QStringLiteral("--in="), QStringLiteral("--out="), QStringLiteral("--sep="), QStringLiteral("--zeros")});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.isEmpty())
        return usage(err, QStringLiteral("date needs at least one date text"));
    DateConfig config;
    bool inSeparator = false, outSeparator = false;
    if (p.flags.contains(QStringLiteral("--in")) &&
        !readFormat(p.flags.value(QStringLiteral("--in")), InputFormatCount, config.input, &inSeparator))
        return usage(err, QStringLiteral("--in takes an input format 0-5 or its pattern, e.g. \"DD MMM YYYY\""));
    if (p.flags.contains(QStringLiteral("--out")) &&
        !readFormat(p.flags.value(QStringLiteral("--out")), OutputFormatCount, config.output, &outSeparator))
        return usage(err, QStringLiteral("--out takes an output format 0-12 or its pattern, e.g. \"DD MMMM YYYY\""));
    if (p.flags.contains(QStringLiteral("--sep"))) {
        const QString sep = p.flags.value(QStringLiteral("--sep"));
        if (sep.size() != 1)
            return usage(err, QStringLiteral("--sep takes one character"));
        // A separator written into a format pattern wins over --sep, which fills only the side not
        // given one. For example, --out DD/MM/YYYY --sep - keeps '/' for output and uses '-' for
        // input.
        if (!inSeparator)
            config.input.separator = sep.at(0);
        if (!outSeparator)
            config.output.separator = sep.at(0);
    }
    // --zeros turns leading zeros on for reading and writing alike; without it both are off.
    config.output.leadingZeros = config.input.leadingZeros = p.flags.contains(QStringLiteral("--zeros"));

    int failures = 0;
    for (const QString& text : p.positional) {
        const DateParse parse = StrToGenDate(text, config.input, EmptyDate::Allowed, config.rules);
        out << text << '\t';
        // An unreadable text prints the parser's message in place of the columns and is counted,
        // but the remaining texts are still read.
        if (!parse.ok) {
            out << parse.message << '\n';
            ++failures;
            continue;
        }
        const TGenDate& date = parse.date;
        // The columns after the text are: day number, display text, editing text, weekday, and the
        // first and last day of the span. The day number is blank for a phrase or an empty date.
        // The weekday is given only for a complete date, and GenDateWeekday counts from 1, hence
        // the minus one when indexing the day names.
        const bool dated = !date.isPhrase() && !date.isEmpty();
        const std::optional<DaySpan> span = GenDateSpan(date, config.rules.calendar);
        out << (dated ? QString::number(date.dayNumber) : QString()) << '\t'
            << (date.isEmpty() ? QString() : GenDateToStr(date, config.output, config.rules, DateTextFor::Display))
            << '\t'
            << (date.isEmpty() ? QString() : GenDateToStr(date, config.input, config.rules, DateTextFor::Editing))
            << '\t' << (date.isComplete() ? config.rules.names.days[size_t(GenDateWeekday(date) - 1)] : QString())
            << '\t' << (span ? QString::number(span->first) : QString()) << '\t'
            << (span ? QString::number(span->last) : QString()) << '\n';
    }
    out.flush();
    // The exit code is 1 when any text failed, and the message gives their number; the output has
    // already been flushed.
    if (failures > 0)
        return fail(err, failures == 1 ? QStringLiteral("1 date could not be read")
                                       : QStringLiteral("%1 dates could not be read").arg(failures));
    return Success;
}

int phoneticCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParsedArguments p = parseArguments(args, {});
    if (!p.error.isEmpty())
        return usage(err, p.error);
    if (p.positional.isEmpty())
        return usage(err, QStringLiteral("phonetic needs at least one name"));
    // Metaphone gets the trimmed name and Soundex the name as typed. Each line holds the name, its
    // Metaphone key and its Soundex key.
    for (const QString& name : p.positional)
        out << name << '\t' << MetaphoneKey(name.trimmed()) << '\t' << SoundexKey(name) << '\n';
    out.flush();
    return Success;
}

}  // namespace tw::cli
