#include "cli/Arguments.h"

namespace tw::cli {

ParsedArguments parseArguments(const QStringList& args, const QStringList& known)
{
    ParsedArguments p;
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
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
            if (a.contains(u'='))
                p.flags.insert(name, a.section(u'=', 1));
            else if (i + 1 < args.size())
                p.flags.insert(name, args[++i]);
            else
                p.error = QStringLiteral("option %1 needs a value").arg(name);
        } else {
            p.error = QStringLiteral("unknown option %1").arg(a);
        }
    }
    return p;
}

}  // namespace tw::cli
