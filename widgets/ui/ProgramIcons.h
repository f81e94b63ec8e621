#pragma once

#include <QIcon>
#include <QStringList>

namespace tw {

// Icons come from the desktop's icon theme by their freedesktop names.
// Where the theme lacks one, or the desktop names no theme, the small set
// shipped with the program answers: each icon folder may hold a "hicolor"
// tree, which every theme falls back to. Call before any icon is made.
void useShippedIcons(const QStringList& iconFolders);

// The program's own icon ("tarwell"), for its windows.
QIcon programIcon();

}  // namespace tw
