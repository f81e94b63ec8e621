#include "maintenance/DatabaseCopy.h"

#include "core/DatabaseFolder.h"
#include "core/db/Database.h"
#include "core/db/FolderFiles.h"

#include <QDir>

namespace tw {

Status copyDatabaseFolder(const QString& source, const QString& destination, PicturesInCopy pictures)
{
    const QString name = QString::fromUtf16(db::DatabaseFileName);
    const QStringList journal{name, name + QStringLiteral("-wal"), name + QStringLiteral("-shm"),
                              name + QStringLiteral("-journal")};
    if (Status s = copyFolderTree(source, destination, pictures, journal); !s)
        return s;
    auto db = db::Database::open(databaseFilePath(source), db::Database::Access::ReadOnly);
    if (!db)
        return db.error();
    return (*db)->backupTo(databaseFilePath(destination));
}

}  // namespace tw
