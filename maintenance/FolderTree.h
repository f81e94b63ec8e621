#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

namespace tw {

// Whether `path` is `folder` itself or lies below it, comparing canonical
// paths (symbolic links resolved), so that two spellings of one folder match.
bool isSameOrInside(const QString& path, const QString& folder);

// Whether the folder is "/" or the root of a mounted file system: a folder
// no database command may delete or rename.
bool isFileSystemRoot(const QString& folder);

enum class PicturesInCopy {
    Copied,
    Skipped  // a sub-folder named "Pictures" in any letter case is left out
};

// Copies a database folder tree: every file (an existing destination file
// is overwritten) and every sub-folder. Symbolic links are neither followed
// nor copied. A destination inside the source is refused, as the copy would
// never end. Files named in `leaveOut` are not copied from the top folder.
Status copyFolderTree(const QString& source, const QString& destination, PicturesInCopy pictures,
                      const QStringList& leaveOut = {});

struct FolderDeletion {
    QStringList notDeleted;  // files and folders that could not be removed
    bool ok() const { return notDeleted.isEmpty(); }
};

// Deletes a folder with every file and sub-folder below it; a symbolic link
// is removed as a link, never followed. The folder itself goes last, when
// everything below it went. "/" and mount roots are refused.
Result<FolderDeletion> deleteFolderTree(const QString& folder);

// Renames a database folder (a move on the same file system); the new name
// must not exist yet.
Status renameFolder(const QString& from, const QString& to);

}  // namespace tw
