#pragma once

#include "base/Result.h"
#include "core/db/Database.h"

#include <QString>

namespace tw {

// Which tables a new database gets.
enum class NewDatabaseKind {
    WithUserFields,  // People and Families with the current field lists, UFields rows copied
    Clean            // the standard tables, UFields empty
};

// The logic of File > Database > New, New clean and the first step of Copy
// selection, without windows (the chooser and reopening are the window's):
// makes the new folder and its pictures sub-folder (`picturesFolderName`,
// the pictures folder setting: "Pictures" or "Pictures\Sub"; anything
// leading elsewhere gives "Pictures"), reads the field lists of the current
// People and Families tables and creates the thirteen tables (version 3.30,
// `locale`).
//
// Works whether or not the caller has the current database open: the
// folder form opens its own read-only connection to read the field lists
// and the UFields rows (SQLite's WAL lets it read beside an open writer),
// the Database form reads the field lists from the connection it is given.
// Either way the current database is only read. The window may therefore
// keep it open, or close it around the call.
//
// A folder that already holds a database is refused (ErrorCode::WrongState)
// and left alone. On failure whatever this call made (the database file,
// the folders) is removed again.
Status createDatabaseLike(const QString& currentFolder, const QString& newFolder, NewDatabaseKind kind, int locale,
                          const QString& picturesFolderName);
Status createDatabaseLike(db::Database& current, const QString& newFolder, NewDatabaseKind kind, int locale,
                          const QString& picturesFolderName);

}  // namespace tw
