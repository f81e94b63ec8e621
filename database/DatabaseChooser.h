#pragma once

#include <QString>
#include <QStringList>

namespace tw {

// What the database chooser is choosing for.
enum class ChooserMode {
    Open,
    Delete,
    New
};

// The folder the chooser's two edits name: root + separator + trimmed name.
QString chosenDatabasePath(const QString& root, const QString& name);

// Whether OK may be pressed: root and name filled in; for Open and Delete a
// database folder that is not the current database (compared as the same
// folder on disk, however spelled); for New a plain name (no "/" or "\")
// of a folder that does not exist yet.
bool chooserAccepts(ChooserMode mode, const QString& root, const QString& name, const QString& currentDatabase);

// The sub-folders of a root, sorted, for the chooser's list.
QStringList databaseFolderNames(const QString& root);

// The name the folder picker gives a new folder in `parent`: "New folder",
// else "New folder_1", "New folder_2", ...
QString newFolderName(const QString& parent);

// Whether two paths name the same folder (symbolic links, "..", trailing
// separators and both separators resolved).
bool isSameFolder(const QString& a, const QString& b);

}  // namespace tw
