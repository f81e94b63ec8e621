#pragma once

#include <QHash>
#include <QStringList>

namespace tw::cli {

// Positional arguments and the flags a command knows: "--repair" for a
// switch, "--locale=" for one taking a value ("--locale=5" or "--locale 5").
// Anything else starting with "--" is an error; after "--" everything is
// an argument.
struct ParsedArguments {
    QStringList positional;
    QHash<QString, QString> flags;
    QString error;
};

ParsedArguments parseArguments(const QStringList& args, const QStringList& known);

}  // namespace tw::cli
