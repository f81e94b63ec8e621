#include "widgets/ui/ProgramIcons.h"

namespace tw {

void useShippedIcons(const QStringList& iconFolders)
{
    // Searched after the desktop's own folders, so its icons come first.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder : iconFolders)
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);
    // Without a platform theme (offscreen, a bare X server) Qt looks up no
    // theme at all; hicolor is the theme every desktop has underneath.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));
}

QIcon programIcon()
{
    return QIcon::fromTheme(QStringLiteral("tarwell"));
}

}  // namespace tw
