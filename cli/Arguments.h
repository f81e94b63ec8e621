#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

#include <limits>
#include <optional>

namespace tw::cli {

// Positional arguments and the flags a command knows: "--repair" for a
// switch, "--locale=" for one taking a value ("--locale=5" or "--locale 5").
// Anything else starting with "--" is an error; after "--" everything is
// an argument.
struct ParsedArguments {
    QStringList positional;
    QHash<QString, QString> flags;         // the last value of each
    QHash<QString, QStringList> repeated;  // every value of a flag given more than once
    QString error;
};

ParsedArguments parseArguments(const QStringList& args, const QStringList& known);

// Which families a command works on: "all", a range "N-M" or a list
// "N,M,...". Nothing when the text is none of these.
struct FamilySelection {
    QList<QPair<qint64, qint64>> ranges;  // inclusive; "all" is one range over every code
    bool contains(qint64 code) const;
};
std::optional<FamilySelection> parseFamilySelection(const QString& text);

}  // namespace tw::cli
