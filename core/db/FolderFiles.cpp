/*
 * Maps table names to files in a database folder and does the file-level housekeeping around them.
 * Work tables named Temp followed by digits each get their own .dat file, and every other table
 * lives in the shared database file. That split decides which files deleting, unprotecting or
 * removing a table touches. A database file is always handled together with its journal files.
 */
#include "core/db/FolderFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tw::db {

namespace {
// Work tables are "Temp" and a number; they have files of their own.
bool isTempTableName(const QString& table)
{
    // Compiled once and anchored: "Temp12" and "temp3" match, while "Temp" and "Temp1a" do not.
    static const QRegularExpression pattern(QStringLiteral("^Temp\\d+$"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(table).hasMatch();
}
}  // namespace

QString tableFilePath(const QString& folder, const QString& table)
{
    if (isTempTableName(table))
        return QDir(folder).filePath(table + QStringLiteral(".dat"));
    // Any other name, including an unknown one, maps to the shared database file.
    return QDir(folder).filePath(QString::fromUtf16(DatabaseFileName));
}

Status deleteTempTable(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    bool failed = false;
    // Compared without regard to case: folders copied from Windows keep
    // whatever case the files had there.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        const QString fileName = file.fileName();
        const bool same = fileName.compare(name, Qt::CaseInsensitive) == 0;
        // "Temp1" matches "Temp1.dat" and "temp1.DAT-wal", whose next character is a dot, but not
        // "Temp10.dat". The size test keeps at() in range.
        const bool withExtension = fileName.size() > name.size() && fileName.at(name.size()) == u'.' &&
                                   fileName.startsWith(name, Qt::CaseInsensitive);
        // Removal goes on after a failure so that as many files as possible go; a single failure
        // makes the result an error.
        if ((same || withExtension) && !QFile::remove(file.absoluteFilePath()))
            failed = true;
    }
    // An empty or missing folder yields no files, so it succeeds.
    if (!failed)
        return {};
    return makeError(ErrorCode::Io, QStringLiteral("Unable to delete temporary table \"%1\"\n"
                                                   "Please close down Tarwell Pro and try again.")
                                        .arg(QDir::toNativeSeparators(dir.filePath(name))));
}

QStringList withJournalFiles(const QString& databaseFile)
{
    return {databaseFile, databaseFile + QStringLiteral("-wal"), databaseFile + QStringLiteral("-shm"),
            databaseFile + QStringLiteral("-journal")};
}

void removeDatabaseFile(const QString& databaseFile)
{
    // Failures are ignored: journal files are often absent.
    for (const QString& file : withJournalFiles(databaseFile))
        QFile::remove(file);
}

Status clearReadOnly(const QString& folder, const QString& table)
{
    QStringList files = withJournalFiles(tableFilePath(folder, table));
    // Only the shared database file has a restructure backup.
    if (!isTempTableName(table))
        files << QDir(folder).filePath(QString::fromUtf16(DatabaseBackupFileName));
    for (const QString& path : files) {
        QFile file(path);
        if (!file.exists())
            continue;
        const QFileDevice::Permissions p = file.permissions();
        // Files the owner can already write are left unchanged.
        if (p.testFlag(QFileDevice::WriteOwner))
            continue;
        // Write bits are added to the existing permissions. The first failure stops the loop,
        // leaving later files as they were.
        if (!file.setPermissions(p | QFileDevice::WriteOwner | QFileDevice::WriteUser))
            return makeError(ErrorCode::ReadOnly,
                             QStringLiteral("Unable to make %1 writable.").arg(QDir::toNativeSeparators(path)), table);
    }
    return {};
}

}  // namespace tw::db
