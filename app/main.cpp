#include "AppPaths.h"
#include "TMainForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt would otherwise abort deep inside the platform plugin, or wait for a
// display that never comes.
bool haveDisplay()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

// A database name on the command line is looked for beside the last-used
// database; a path is taken as it stands.
QString databaseFromCommandLine(const QString& argument)
{
    if (QFileInfo(argument).isAbsolute() || argument.contains(u'/'))
        return QDir(argument).absolutePath();
    const QString root = tw::AppPaths::databaseRootFolder();
    return root.isEmpty() ? QDir(argument).absolutePath() : QDir(root).filePath(argument);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!haveDisplay()) {
        std::fputs("TarwellP needs a graphical display: set DISPLAY (or WAYLAND_DISPLAY), or run it with "
                   "QT_QPA_PLATFORM=offscreen.\n",
                   stderr);
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarwell Pro V3"));

    tw::TMainForm window;
    const QStringList args = QApplication::arguments();
    const QString folder = args.size() > 1 ? databaseFromCommandLine(args.at(1)) : tw::AppPaths::databasePath();
    if (!folder.isEmpty())
        window.openDatabaseByFolder(folder);
    window.show();
    return QApplication::exec();
}
