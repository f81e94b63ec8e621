#pragma once

#include "base/Progress.h"
#include "base/Result.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace tw {

// The name backups of a database folder carry: the folder's last part,
// trimmed ("FNPro3" when that is empty).
QString backupDatabaseName(const QString& databaseFolder);

// "NAME_ddddd_sssss.zip": the days since 30 December 1899 and the seconds
// since midnight of the moment given, so that names sort by time.
QString backupFileName(const QString& databaseFolder, const QDateTime& when);

// Where the time for a backup's name comes from; tests give their own.
struct BackupClock {
    std::function<QDateTime()> now;
    std::function<void()> pause;  // waits a little before the time is read again
};

// Archives every file and sub-folder of the database folder (paths relative
// to it, maximum compression) into a new file in the backup folder and
// returns its path. The database file itself is archived from a consistent
// snapshot, so a backup taken while the database is open is still whole. A
// name in use is never overwritten: the name is made again from the time
// until it is free.
Result<QString> backupDatabase(const QString& databaseFolder, const QString& backupFolder, Progress* progress,
                               const BackupClock& clock = {});

// The message for an archive that holds no database this program restores.
QString notABackupMessage();

struct BackupArchive {
    QString databaseName;              // the file name without its last 16 characters
    std::optional<QDateTime> created;  // the archive file's time

    // Whether the backup carries this database folder's name (restoring
    // another database's backup is worth a warning).
    bool isNamedAfter(const QString& databaseFolder) const
    {
        return databaseName == backupDatabaseName(databaseFolder);
    }
};

// Reads an archive's directory: every entry must be a plain file or folder
// with a relative path that stays inside the folder it is extracted to, and
// one folder of it must hold the database. BadFile with the reason otherwise.
Result<BackupArchive> inspectBackup(const QString& archive);

// Replaces the database folder's contents with the archive's, all or
// nothing: the archive is extracted into a new folder beside the database,
// its database must open and pass the integrity check, files of the
// database folder the archive lacks are carried over, and the two folders
// then change places in one step. On any failure the database folder is
// exactly as before. The database must be closed.
Status restoreDatabase(const QString& databaseFolder, const QString& archive, Progress* progress);

}  // namespace tw
