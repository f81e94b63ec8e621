/*
 * Copies a database folder by copying every file except the database file and its journals, then
 * writing the database file into the destination from a read-only connection's backup, so the copy
 * is consistent.
 */
#include "maintenance/DatabaseCopy.h"

#include "core/DatabaseFolder.h"
#include "core/db/Database.h"
#include "core/db/FolderFiles.h"

#include <QDir>

namespace tw {

Status copyDatabaseFolder(const QString& source, const QString& destination, PicturesInCopy pictures)
{
    // The database file comes from the snapshot below, without journals.
    const QStringList leaveOut = db::withJournalFiles(QString::fromUtf16(db::DatabaseFileName));
    if (Status s = copyFolderTree(source, destination, pictures, leaveOut); !s)
        return s;
    auto db = db::Database::open(databaseFilePath(source), db::Database::Access::ReadOnly);
    if (!db)
        return db.error();
    return (*db)->backupTo(databaseFilePath(destination));
}

}  // namespace tw
