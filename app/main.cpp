#include "settings/AppPaths.h"
#include "shell/ui/TMainForm.h"
#include "widgets/ui/ProgramIcons.h"

#include <QApplication>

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
    // Ties the windows to tarwell.desktop, whose icon the desktop then shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarwell"));
    tw::useShippedIcons(tw::AppPaths::iconFolders());
    QApplication::setWindowIcon(tw::programIcon());

    const QStringList args = QApplication::arguments();
    std::optional<QString> database;
    if (args.size() > 1)
        database = args.at(1);
    tw::TMainForm window(database);
    QObject::connect(&window, &tw::TMainForm::startupFinished, &app, [](bool ok) {
        if (!ok)
            QCoreApplication::exit(EXIT_FAILURE);
    });
    window.showAsPlaced();
    return QApplication::exec();
}
