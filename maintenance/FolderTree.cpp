/*
 * Provides file-system helpers for database folders: recursive copy, recursive delete and rename,
 * each guarded by path checks. isSameOrInside and isFileSystemRoot compare canonical paths, and
 * fall back to absolute ones for paths that do not exist yet. The public operations call these
 * checks first, to refuse copying a folder into itself and deleting or renaming a root.
 * copyEntries and deleteEntries do the recursive work and skip symbolic links or only unlink them.
 * Deletion collects whatever it could not remove instead of stopping.
 */
#include "maintenance/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tw {

namespace {

QString canonicalOrAbsolute(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A path that does not exist yet: resolve the part that does.
    const QString parent = info.absoluteDir().canonicalPath();
    // If the parent is missing too, the cleaned absolute path is returned without resolving any
    // links.
    return parent.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(parent).filePath(info.fileName());
}

Error ioError(const QString& text)
{
    return Error{ErrorCode::Io, text, {}};
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Hidden and system entries are included so a copy or deletion misses none of them. "." and ".."
// are excluded so the walk never recurses into the folder itself or into its parent.
constexpr QDir::Filters EveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

Status copyEntries(const QString& source, const QString& destination, PicturesInCopy pictures,
                   const QStringList& leaveOut)
{
    if (!QDir().mkpath(destination))
        return ioError(QStringLiteral("Unable to create the folder %1.").arg(native(destination)));
    const QFileInfoList entries = QDir(source).entryInfoList(EveryEntry, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // leaveOut applies only at the top level. Deeper calls get an empty list, so a file of the
        // same name lower down is still copied.
        if (entry.isSymLink() || leaveOut.contains(entry.fileName()))
            continue;
        const QString target = QDir(destination).filePath(entry.fileName());
        if (entry.isDir()) {
            // The match ignores letter case and applies at every depth, so "pictures" is skipped
            // too.
            if (pictures == PicturesInCopy::Skipped && entry.fileName().toUpper() == u"PICTURES")
                continue;
            if (Status s = copyEntries(entry.filePath(), target, pictures, {}); !s)
                return s;
            continue;
        }
        // QFile::copy does not overwrite an existing file, so the target is removed first.
        QFile::remove(target);
        if (!QFile::copy(entry.filePath(), target))
            return ioError(QStringLiteral("Unable to copy %1 to %2.").arg(native(entry.filePath()), native(target)));
        // A copy from read-only media stays editable.
        QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    }
    return {};
}

void deleteEntries(const QString& folder, QStringList& notDeleted)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(EveryEntry);
    for (const QFileInfo& entry : entries) {
        // A link to a folder falls to QFile::remove, which removes the link and leaves the
        // target's contents alone.
        if (entry.isDir() && !entry.isSymLink()) {
            // A folder is removed only when nothing below it failed, which shows as notDeleted not
            // growing during its recursion.
            const qsizetype before = notDeleted.size();
            deleteEntries(entry.filePath(), notDeleted);
            if (notDeleted.size() == before && !QDir().rmdir(entry.filePath()))
                notDeleted << entry.filePath();
        } else if (!QFile::remove(entry.filePath())) {
            notDeleted << entry.filePath();
        }
    }
}

}  // namespace

bool isSameOrInside(const QString& path, const QString& folder)
{
    const QString p = canonicalOrAbsolute(path);
    const QString f = canonicalOrAbsolute(folder);
    // Appending "/" stops /data/db2 from counting as inside /data/db. A folder that already ends
    // in "/", such as the root, is used as it is.
    return p == f || p.startsWith(f.endsWith(u'/') ? f : f + u'/');
}

bool isFileSystemRoot(const QString& folder)
{
    const QString canonical = canonicalOrAbsolute(folder);
    if (canonical == u"/")
        return true;
    const QStorageInfo storage(canonical);
    // A folder is a mount root when it equals the root path of the storage that holds it.
    return storage.isValid() && QDir::cleanPath(storage.rootPath()) == canonical;
}

Status copyFolderTree(const QString& source, const QString& destination, PicturesInCopy pictures,
                      const QStringList& leaveOut)
{
    if (!QFileInfo(source).isDir())
        return ioError(QStringLiteral("The folder %1 does not exist.").arg(native(source)));
    // This is checked before anything is created, as the recursive copy would otherwise keep
    // finding its own output.
    if (isSameOrInside(destination, source))
        return ioError(QStringLiteral("A database cannot be copied into its own folder %1.").arg(native(source)));
    return copyEntries(QFileInfo(source).absoluteFilePath(), QFileInfo(destination).absoluteFilePath(), pictures,
                       leaveOut);
}

Result<FolderDeletion> deleteFolderTree(const QString& folder)
{
    if (isFileSystemRoot(folder))
        return ioError(QStringLiteral("%1 is the root of a file system and cannot be deleted.").arg(native(folder)));
    const QFileInfo info(folder);
    FolderDeletion result;
    // A link given as the folder is unlinked and never followed, so its target's contents stay
    // untouched.
    if (info.isSymLink()) {
        if (!QFile::remove(info.absoluteFilePath()))
            result.notDeleted << info.absoluteFilePath();
        return result;
    }
    if (!info.isDir())
        return ioError(QStringLiteral("The folder %1 does not exist.").arg(native(folder)));
    deleteEntries(info.absoluteFilePath(), result.notDeleted);
    // The top folder is removed only after every entry below it went.
    if (result.ok() && !QDir().rmdir(info.absoluteFilePath()))
        result.notDeleted << info.absoluteFilePath();
    return result;
}

Status renameFolder(const QString& from, const QString& to)
{
    if (isFileSystemRoot(from))
        return ioError(QStringLiteral("%1 is the root of a file system.").arg(native(from)));
    if (QFileInfo::exists(to))
        return ioError(QStringLiteral("%1 exists already.").arg(native(to)));
    const QByteArray f = QFile::encodeName(QFileInfo(from).absoluteFilePath());
    const QByteArray t = QFile::encodeName(QFileInfo(to).absoluteFilePath());
    // std::rename moves rather than copies, so it works only within one file system. The text for
    // errno becomes the error.
    if (std::rename(f.constData(), t.constData()) != 0)
        return ioError(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

}  // namespace tw
