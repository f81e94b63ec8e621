#pragma once

#include "base/Result.h"
#include "maintenance/FolderTree.h"

#include <QString>

namespace tw {

// Copies a database folder to a new one: every file and sub-folder as they
// are, the database file from a consistent snapshot (so the copy is whole
// even while the program has the database open), its journal files left
// out.
Status copyDatabaseFolder(const QString& source, const QString& destination, PicturesInCopy pictures);

}  // namespace tw
