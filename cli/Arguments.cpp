/*
 * Splits a command's words into positional arguments and known options, and reads the family
 * selections some commands take. Each command calls parseArguments once on the words after its
 * name. parseFamilySelection turns a --families value into inclusive code ranges, which
 * FamilySelection::contains then tests.
 */
#include "cli/Arguments.h"

namespace tw::cli {

ParsedArguments parseArguments(const QStringList& args, const QStringList& known)
{
    ParsedArguments p;
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Single-dash words such as "-x" or "-" are positional, and so is every word after a bare
        // "--".
        if (optionsEnded || !a.startsWith(u"--")) {
            p.positional << a;
            continue;
        }
        if (a == u"--") {  // everything after it is an argument
            optionsEnded = true;
            continue;
        }
        const QString name = a.section(u'=', 0, 0);
        if (known.contains(name)) {
            p.flags.insert(name, QString());
        } else if (known.contains(name + u'=')) {
            // With known {"--locale="}: "--locale=5" gives "5", and "--locale 5" takes the next
            // word and skips over it. "--locale" as the last word records an error. Everything
            // after the first '=' is the value, so "--a=b=c" gives "b=c".
            if (a.contains(u'='))
                p.flags.insert(name, a.section(u'=', 1));
            else if (i + 1 < args.size())
                p.flags.insert(name, args[++i]);
            else
                p.error = QStringLiteral("option %1 needs a value").arg(name);
            // Every value of a value-taking option is appended in order, the first one included,
            // but only while no error has been recorded. The loop never stops early, so error
            // holds the last problem found.
            if (p.error.isEmpty())
                p.repeated[name] << p.flags.value(name);
        } else {
            p.error = QStringLiteral("unknown option %1").arg(a);
        }
    }
    return p;
}

bool FamilySelection::contains(qint64 code) const
{
    for (const auto& [from, to] : ranges)
        if (code >= from && code <= to)
            return true;
    return false;
}

std::optional<FamilySelection> parseFamilySelection(const QString& text)
{
    FamilySelection s;
    if (text == u"all") {
        s.ranges.append({std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()});
        return s;
    }
    const auto number = [](const QString& t) -> std::optional<qint64> {
        bool ok = false;
        const qint64 n = t.trimmed().toLongLong(&ok);
        return ok && n > 0 ? std::optional(n) : std::nullopt;
    };
    const QStringList range = text.split(u'-');
    // Exactly one '-' makes a range, so "5-3", "3-" and "1-3,5" are rejected. "1-2-3" falls
    // through to the list form, where it fails as a number.
    if (range.size() == 2) {
        const auto from = number(range[0]), to = number(range[1]);
        if (!from || !to || *from > *to)
            return std::nullopt;
        s.ranges.append({*from, *to});
        return s;
    }
    for (const QString& item : text.split(u',')) {
        const auto n = number(item);
        if (!n)
            return std::nullopt;
        s.ranges.append({*n, *n});
    }
    return s;
}

}  // namespace tw::cli
