#include "cli/CliCommands.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarwell"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return tw::cli::run(app.arguments().mid(1), out, err);
}
