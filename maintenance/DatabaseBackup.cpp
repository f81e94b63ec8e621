/*
 * Writes a database folder into a new zip archive, and restores a database folder from such an
 * archive. A backup lists the folder's tree, writes a snapshot of the database file through the
 * database's own backup, then adds every file to a libzip archive. The archive's real work happens
 * inside zip_close, where the progress and cancel callbacks run. A restore opens the archive and
 * vets every entry's name and type in readContents, which also finds the folder that holds the
 * database. It extracts everything below that folder into a hidden work folder beside the live
 * one, checks the extracted database, carries over live files the archive lacks, and then swaps
 * the two folders.
 */
#include "maintenance/DatabaseBackup.h"

#include "core/DatabaseCheck.h"
#include "core/DatabaseFolder.h"
#include "core/db/Database.h"
#include "core/db/FolderFiles.h"
#include "maintenance/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace tw {

namespace {

// Number of steps the compression phase is divided into. libzip reports a fraction from 0 to 1, so
// a report of 0.5 becomes step 500.
constexpr qint64 ProgressSteps = 1000;

Error ioError(const QString& text)
{
    return Error{ErrorCode::Io, text, {}};
}

Error badFile(const QString& text)
{
    return Error{ErrorCode::BadFile, text, {}};
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString zipErrorText(zip_t* archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

QString databaseFileName()
{
    return QString::fromUtf16(db::DatabaseFileName);
}

// The database's own journal files: they belong to the live file and are
// folded into the snapshot, never archived or carried beside another file.
bool isJournalOf(const QString& relative, const QString& databaseName)
{
    // Every entry of the list after the first counts as a journal name, and the comparison ignores
    // letter case.
    const QStringList files = db::withJournalFiles(databaseName).mid(1);
    return files.contains(relative, Qt::CaseInsensitive);
}

// Deleter for the archive handle. zip_discard closes the archive without writing its changes, so
// an archive abandoned on an early return writes nothing.
struct ZipCloser {
    void operator()(zip_t* archive) const
    {
        if (archive)
            zip_discard(archive);
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// Passed as the user pointer to both libzip callbacks. The progress callback sets aborted, the
// cancel callback reads it, and backupDatabase reads it afterwards to tell a stop from a failure.
struct ProgressState {
    Progress* progress = nullptr;
    bool aborted = false;
};

// Files and folders below `folder`, relative paths, links left out.
void listTree(const QString& folder, const QString& prefix, const QString& skip, QStringList& folders,
              QStringList& files)
{
    // Entries come sorted by name, with hidden and system ones included. A link is skipped whether
    // it points to a file or a folder, and so is anything at or below `skip`. Each folder is
    // appended before its contents, so a parent always precedes its children in `folders`.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || (!skip.isEmpty() && isSameOrInside(entry.absoluteFilePath(), skip)))
            continue;
        const QString relative = prefix + entry.fileName();
        if (entry.isDir()) {
            folders << relative;
            listTree(entry.absoluteFilePath(), relative + u'/', skip, folders, files);
        } else if (entry.isFile()) {
            files << relative;
        }
    }
}

QDateTime systemNow()
{
    return QDateTime::currentDateTime();
}

}  // namespace

QString backupDatabaseName(const QString& databaseFolder)
{
    // cleanPath drops a trailing separator, so "/data/Tree/" and "/data/Tree" both give "Tree".
    const QString name = QFileInfo(QDir::cleanPath(databaseFolder)).fileName().trimmed();
    return name.isEmpty() ? QStringLiteral("FNPro3") : name;
}

QString backupFileName(const QString& databaseFolder, const QDateTime& when)
{
    // Example: a time of 01:00:00 gives 3600 s, written as "03600". The day count is zero-padded
    // to five digits in the same way.
    static const QDate Epoch(1899, 12, 30);
    const qint64 days = Epoch.daysTo(when.date());
    // Milliseconds are cut off, so two calls within the same second give the same name.
    // backupDatabase waits and builds the name again in that case.
    const int seconds = when.time().msecsSinceStartOfDay() / 1000;
    return backupDatabaseName(databaseFolder) +
           QStringLiteral("_%1_%2.zip").arg(days, 5, 10, QLatin1Char('0')).arg(seconds, 5, 10, QLatin1Char('0'));
}

QString notABackupMessage()
{
    return QStringLiteral("This file does not appear to be a Tarwell Pro V3 backup file.");
}

Result<QString> backupDatabase(const QString& databaseFolder, const QString& backupFolder, Progress* progress,
                               const BackupClock& clock)
{
    // Made absolute before it is tested, compared with the backup folder and used for every path
    // below.
    const QString folder = QFileInfo(databaseFolder).absoluteFilePath();
    if (!isDatabaseFolder(folder))
        return ioError(QStringLiteral("%1 holds no database.").arg(native(folder)));
    if (!QDir().mkpath(backupFolder))
        return ioError(QStringLiteral("Unable to create the backup folder %1.").arg(native(backupFolder)));
    // A clock with no now function falls back to the system time. With no pause function, each
    // retry waits 100 ms.
    const auto now = clock.now ? clock.now : systemNow;
    QString target = QDir(backupFolder).filePath(backupFileName(folder, now()));
    while (QFileInfo::exists(target)) {
        if (clock.pause)
            clock.pause();
        else
            QThread::msleep(100);
        target = QDir(backupFolder).filePath(backupFileName(folder, now()));
    }

    // A consistent copy of the database, even if another program writes to it.
    QTemporaryDir snapshotDir(QDir(backupFolder).filePath(QStringLiteral(".snapshot-XXXXXX")));
    // The snapshot folder sits in the backup folder, and QTemporaryDir removes it together with
    // the snapshot on every return from this function.
    if (!snapshotDir.isValid())
        return ioError(QStringLiteral("Unable to write in the backup folder %1.").arg(native(backupFolder)));
    const QString snapshot = snapshotDir.filePath(databaseFileName());
    {
        // The block closes the read-only connection as soon as the snapshot is written, before the
        // slower archiving starts.
        auto db = db::Database::open(databaseFilePath(folder), db::Database::Access::ReadOnly);
        if (!db)
            return db.error();
        if (Status s = (*db)->backupTo(snapshot); !s)
            return s.error();
    }

    QStringList folders;
    QStringList files;
    // When the backup folder lies inside the database folder, it is left out of the listing, so
    // earlier backups and the snapshot folder are not archived.
    listTree(folder, QString(), isSameOrInside(backupFolder, folder) ? backupFolder : QString(), folders, files);

    int zipError = 0;
    // ZIP_EXCL makes the open fail if a file with this name appeared after the name was chosen, so
    // no existing file is overwritten.
    ZipHandle archive(zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_EXCL, &zipError));
    if (!archive)
        return ioError(QStringLiteral("Unable to create %1.").arg(native(target)));
    for (const QString& relative : std::as_const(folders))
        if (zip_dir_add(archive.get(), relative.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
            return ioError(zipErrorText(archive.get()));
    for (const QString& relative : std::as_const(files)) {
        // The database file is read from the snapshot, and every other file from the live folder.
        if (isJournalOf(relative, databaseFileName()))
            continue;
        const QString source = relative == databaseFileName() ? snapshot : QDir(folder).filePath(relative);
        zip_source_t* data = zip_source_file_create(QFile::encodeName(source).constData(), 0, 0, nullptr);
        if (!data)
            return ioError(QStringLiteral("Unable to read %1.").arg(native(source)));
        const zip_int64_t index = zip_file_add(archive.get(), relative.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
        // After a failed add, the source still belongs to this code and is freed here. After a
        // successful add, the archive owns it.
        if (index < 0) {
            zip_source_free(data);
            return ioError(zipErrorText(archive.get()));
        }
        // Compression is set per entry after the entry is added, through the index that
        // zip_file_add returned.
        zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }

    ProgressState state{progress, false};
    if (progress) {
        progress->start(QStringLiteral("Compressing data"), ProgressSteps, Progress::Abort::Offered);
        // A step of 0.001 asks libzip for a report every tenth of a percent, which is one report
        // per ProgressSteps step.
        zip_register_progress_callback_with_state(
            archive.get(), 0.001,
            [](zip_t*, double done, void* p) {
                auto* s = static_cast<ProgressState*>(p);
                // Once aborted is true, the short-circuit means Progress is no longer asked.
                s->aborted = s->aborted || s->progress->aborted(qint64(done * ProgressSteps));
            },
            nullptr, &state);
        // A nonzero return tells libzip to stop writing, and zip_close then fails.
        zip_register_cancel_callback_with_state(
            archive.get(), [](zip_t*, void* p) { return static_cast<ProgressState*>(p)->aborted ? 1 : 0; }, nullptr,
            &state);
    }
    // All reading, compressing and writing happens in this call, and the callbacks above run
    // inside it.
    const int closed = zip_close(archive.get());
    if (progress)
        progress->finish();
    // On failure the handle is still open. The message is read before reset discards the handle,
    // and any partly written file is then removed.
    if (closed != 0) {
        const QString reason = zipErrorText(archive.get());
        archive.reset();
        QFile::remove(target);
        if (state.aborted)
            return Error{ErrorCode::Aborted, QStringLiteral("The backup was stopped."), {}};
        return ioError(reason);
    }
    (void)archive.release();  // zip_close freed it
    return target;
}

namespace {

// One entry of the archive's directory as read by readContents. size is the uncompressed size,
// which extractEntry compares with the bytes it actually extracts.
struct ArchiveEntry {
    zip_uint64_t index = 0;
    QString path;  // relative, '/' separated, no trailing '/'
    bool folder = false;
    zip_uint64_t size = 0;
};

struct ArchiveContents {
    QList<ArchiveEntry> entries;
    QString root;  // the folder holding the database ("" or "Name/")
    QString databaseEntry;
};

// Why an entry may not be extracted, or nothing when it is safe.
QString unsafeReason(const QString& rawName, zip_t* archive, zip_uint64_t index)
{
    // Backslashes count as separators, so a name written on Windows is judged like one with
    // slashes. Examples: "C:x" fails the drive test, "/x" the root test, and "a/../b" the parent
    // test.
    const QString name = QString(rawName).replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/') || (name.size() > 1 && name[1] == u':'))
        return QStringLiteral("an absolute path");
    if (name.contains(QChar(0)))
        return QStringLiteral("an invalid name");
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts))
        if (part == u"..")
            return QStringLiteral("a path leading out of the folder");
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // Types are checked only when the entry says it was made on Unix, where the upper 16 bits of
    // the external attributes hold the file mode. A mode of 0 carries no type and is allowed.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
        const mode_t mode = mode_t(attributes >> 16);
        if (S_ISLNK(mode))
            return QStringLiteral("a symbolic link");
        if (mode != 0 && !S_ISREG(mode) && !S_ISDIR(mode))
            return QStringLiteral("a special file");
    }
    return {};
}

Result<ArchiveContents> readContents(zip_t* archive, const QString& fileName)
{
    ArchiveContents contents;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // A single unreadable or unsafe entry stops the whole read, so nothing at all is restored
        // from such an archive.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return badFile(zipErrorText(archive));
        const QString raw = QString::fromUtf8(st.name);
        if (const QString why = unsafeReason(raw, archive, zip_uint64_t(i)); !why.isEmpty())
            return badFile(QStringLiteral("The file %1 holds an entry with %2 (\"%3\"); nothing was restored.")
                               .arg(native(fileName), why, raw));
        ArchiveEntry entry;
        entry.index = zip_uint64_t(i);
        QString path = QString(raw).replace(u'\\', u'/');
        entry.folder = path.endsWith(u'/');
        // cleanPath removes the trailing slash and "." parts. Example: "Name/./sub/" becomes
        // "Name/sub" with folder set. An entry naming the top itself, such as "./", becomes "."
        // and is skipped.
        entry.path = QDir::cleanPath(path);
        if (entry.path == u".")
            continue;
        entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        contents.entries << entry;
        // The shallowest database file decides where the backup's root is.
        if (!entry.folder && QFileInfo(entry.path).fileName().compare(databaseFileName(), Qt::CaseInsensitive) == 0 &&
            (contents.databaseEntry.isEmpty() || entry.path.count(u'/') < contents.databaseEntry.count(u'/')))
            contents.databaseEntry = entry.path;
    }
    if (contents.databaseEntry.isEmpty())
        return badFile(notABackupMessage());
    // Example: a shallowest database file at "Tree/sub/" plus the file name gives root
    // "Tree/sub/". A database file at the top gives an empty root, so every entry lies under it.
    const qsizetype slash = contents.databaseEntry.lastIndexOf(u'/');
    contents.root = slash < 0 ? QString() : contents.databaseEntry.left(slash + 1);
    return contents;
}

struct ArchiveReader {
    ZipHandle archive;
    ArchiveContents contents;
};

Result<ArchiveReader> openArchive(const QString& fileName)
{
    int zipError = 0;
    // ZIP_CHECKCONS asks libzip for stricter consistency checks while opening, so a damaged
    // directory is reported before anything is extracted.
    ZipHandle archive(zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
    if (!archive) {
        // These three codes mean the file itself could not be read and are reported as I/O errors.
        // Every other open error reports the file as not a backup.
        if (zipError == ZIP_ER_NOENT || zipError == ZIP_ER_OPEN || zipError == ZIP_ER_READ)
            return ioError(QStringLiteral("Unable to read %1.").arg(native(fileName)));
        return badFile(notABackupMessage());
    }
    Result<ArchiveContents> contents = readContents(archive.get(), fileName);
    if (!contents)
        return contents.error();
    return ArchiveReader{std::move(archive), std::move(*contents)};
}

Status extractEntry(zip_t* archive, const ArchiveEntry& entry, const QString& target, qint64& done, Progress* progress)
{
    // Parent folders are created here because an archive need not list a folder entry before the
    // files inside it, or at all.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return ioError(QStringLiteral("Unable to create the folder %1.").arg(native(QFileInfo(target).absolutePath())));
    zip_file_t* in = zip_fopen_index(archive, entry.index, 0);
    if (!in)
        return badFile(zipErrorText(archive));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        zip_fclose(in);
        return ioError(QStringLiteral("Unable to write %1.").arg(native(target)));
    }
    // 64 KiB buffer. done is summed over all entries, so the progress runs across the whole
    // restore rather than restarting per file.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    zip_uint64_t total = 0;
    ProgressTicker ticker(progress);
    for (;;) {
        const zip_int64_t n = zip_fread(in, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            const QString reason = QString::fromUtf8(zip_file_strerror(in));
            zip_fclose(in);
            return badFile(QStringLiteral("The backup file is damaged (%1).").arg(reason));
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            zip_fclose(in);
            return ioError(QStringLiteral("Unable to write %1: %2").arg(native(target), out.errorString()));
        }
        total += zip_uint64_t(n);
        done += n;
        if (ticker.aborted(done)) {
            zip_fclose(in);
            return Error{ErrorCode::Aborted, QStringLiteral("The restore was stopped."), {}};
        }
    }
    const int closed = zip_fclose(in);
    // Fewer or more bytes than the directory's size, or an error on close, report the entry as
    // damaged.
    if (closed != 0 || total != entry.size)
        return badFile(QStringLiteral("The backup file is damaged (%1).").arg(entry.path));
    // fsync makes the data durable before the folders change places, so the swapped-in folder
    // holds what was written.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return ioError(QStringLiteral("Unable to write %1.").arg(native(target)));
    return {};
}

// The backup's own database: it must open and pass the check.
Status checkRestoredDatabase(const QString& folder)
{
    auto db = openDatabaseFolder(folder);
    if (!db)
        return badFile(QStringLiteral("The backup's database cannot be opened: %1").arg(db.message()));
    Result<QList<TableCheck>> checks = checkDatabaseTables(**db);
    if (!checks)
        return checks.error();
    // The first table with a problem decides the message, and only that table's first problem is
    // quoted.
    for (const TableCheck& check : *checks)
        if (!check.problems.isEmpty())
            return badFile(
                QStringLiteral("The backup's database is damaged (%1: %2).").arg(check.table, check.problems.first()));
    return {};
}

// Files of the live folder the backup does not hold stay: they are linked
// (or copied) into the restored folder. The live database's journal files
// are not, as they would be read as the restored file's.
Status carryOver(const QString& live, const QString& restored, const QString& prefix)
{
    const QFileInfoList entries =
        QDir(live).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        const QString relative = prefix + entry.fileName();
        const QString target = QDir(restored).filePath(entry.fileName());
        if (entry.isDir()) {
            if (Status s = carryOver(entry.absoluteFilePath(), target, relative + u'/'); !s)
                return s;
            continue;
        }
        // A file already in the restored folder came from the archive and is left as it is. The
        // database file and its journals are never taken from the live folder. Names compare
        // without letter case.
        if (QFileInfo::exists(target) || isJournalOf(relative, databaseFileName()) ||
            relative.compare(databaseFileName(), Qt::CaseInsensitive) == 0)
            continue;
        // Creates the folder in the restored tree when the archive lacked it. Its result is not
        // checked; a failure surfaces through the link and copy below.
        QDir().mkpath(restored);
        // A hard link shares the file's data without copying it and leaves the live file in place.
        // Where linking fails, the file is copied instead.
        if (::link(QFile::encodeName(entry.absoluteFilePath()).constData(), QFile::encodeName(target).constData()) !=
                0 &&
            !QFile::copy(entry.absoluteFilePath(), target))
            return ioError(QStringLiteral("Unable to keep %1.").arg(native(entry.absoluteFilePath())));
    }
    return {};
}

// Puts `restored` where `live` is, in one step where the file system allows.
Status exchangeFolders(const QString& live, const QString& restored, QString* oldFolder)
{
    const QByteArray a = QFile::encodeName(restored);
    const QByteArray b = QFile::encodeName(live);
    // RENAME_EXCHANGE swaps both names at once, so the live path always names a whole folder.
    // Afterwards the old contents sit at the restored path.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0) {
        *oldFolder = restored;
        return {};
    }
    // File systems without the exchange: two renames, undone on failure.
    const QString aside = restored + QStringLiteral(".old");
    const QByteArray c = QFile::encodeName(aside);
    // Example: live "/d/Tree" and restored "/d/.Tree.restore-abc123". Tree first becomes
    // ".Tree.restore-abc123.old", then the restored folder takes the name "Tree". If that second
    // step fails, the old folder is moved back.
    if (std::rename(b.constData(), c.constData()) != 0)
        return ioError(QStringLiteral("Unable to replace the folder %1.").arg(native(live)));
    if (std::rename(a.constData(), b.constData()) != 0) {
        std::rename(c.constData(), b.constData());
        return ioError(QStringLiteral("Unable to replace the folder %1.").arg(native(live)));
    }
    *oldFolder = aside;
    return {};
}

}  // namespace

Result<BackupArchive> inspectBackup(const QString& archive)
{
    // Opening the archive runs every check of readContents, although only the archive's file name
    // and time are used here.
    Result<ArchiveReader> reader = openArchive(archive);
    if (!reader)
        return reader.error();
    BackupArchive info;
    // Example: "Tree_45000_03600.zip" loses its last 16 characters, "_45000_03600.zip", which
    // leaves "Tree". A file name shorter than 16 characters gives an empty name.
    info.databaseName =
        QFileInfo(archive).fileName().chopped(std::min<qsizetype>(16, QFileInfo(archive).fileName().size()));
    const QDateTime modified = QFileInfo(archive).lastModified();
    // created stays empty when the file's modification time is not valid.
    if (modified.isValid())
        info.created = modified;
    return info;
}

Status restoreDatabase(const QString& databaseFolder, const QString& archiveFile, Progress* progress)
{
    // canonicalFilePath resolves links and is empty for a path that does not exist, so the work
    // folder is made beside the real folder.
    const QString live = QFileInfo(databaseFolder).canonicalFilePath();
    if (live.isEmpty() || !QFileInfo(live).isDir())
        return ioError(QStringLiteral("The folder %1 does not exist.").arg(native(databaseFolder)));
    // The work folder and the swap both need a parent folder beside the live one, which a root
    // does not have.
    if (isFileSystemRoot(live))
        return ioError(QStringLiteral("A database in the root folder %1 cannot be restored.").arg(native(live)));
    Result<ArchiveReader> reader = openArchive(archiveFile);
    if (!reader)
        return reader.error();
    const ArchiveContents& contents = reader->contents;

    const QString parent = QFileInfo(live).absolutePath();
    // Work folders an interrupted restore left behind.
    const QString workPrefix = u'.' + QFileInfo(live).fileName() + QStringLiteral(".restore-");
    // Only folders whose names match this database's hidden restore prefix are removed, links
    // among them skipped. Failures to delete are ignored.
    for (const QFileInfo& stale :
         QDir(parent).entryInfoList({workPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!stale.isSymLink())
            (void)deleteFolderTree(stale.absoluteFilePath());
    // Created in the same parent as the live folder, so the final rename stays within one file
    // system.
    QTemporaryDir work(QDir(parent).filePath(workPrefix + QStringLiteral("XXXXXX")));
    if (!work.isValid())
        return ioError(QStringLiteral("Unable to create a folder beside %1 to restore into.").arg(native(live)));
    const QString restored = work.path();

    // The total counts only entries under the root, which are the same entries the loop extracts.
    qint64 total = 0;
    for (const ArchiveEntry& entry : contents.entries)
        if (entry.path.startsWith(contents.root))
            total += qint64(entry.size);
    if (progress)
        progress->start(QStringLiteral("Extracting data"), total, Progress::Abort::NotOffered);
    // This name equals the program's database file name up to letter case.
    const QString dbEntryName = QFileInfo(contents.databaseEntry).fileName();
    qint64 done = 0;
    Status s;
    for (const ArchiveEntry& entry : contents.entries) {
        if (!s)
            break;
        // Entries outside the root are not restored. With root "Tree/", an entry "Other/x" is
        // skipped.
        if (!entry.path.startsWith(contents.root) || entry.path.size() == contents.root.size())
            continue;
        // The database file is stored under the exact name the program opens. Any top-level file
        // that starts with the database name and "-" keeps its ending after the new name.
        QString relative = entry.path.mid(contents.root.size());
        // The database file under the name this program opens.
        if (relative.compare(dbEntryName, Qt::CaseInsensitive) == 0)
            relative = databaseFileName();
        else if (relative.startsWith(dbEntryName + u'-', Qt::CaseInsensitive) && !relative.contains(u'/'))
            relative = databaseFileName() + relative.mid(dbEntryName.size());
        const QString target = QDir(restored).filePath(relative);
        if (entry.folder)
            s = QDir().mkpath(target) ? Status()
                                      : Status(ioError(QStringLiteral("Unable to create %1.").arg(native(target))));
        else
            s = extractEntry(reader->archive.get(), entry, target, done, progress);
    }
    if (progress)
        progress->finish();
    // Each step runs only if the earlier ones succeeded, so the live folder is replaced only after
    // the extraction, the check and the carry-over have all passed.
    if (s)
        s = checkRestoredDatabase(restored);
    if (s)
        s = carryOver(live, restored, QString());
    QString oldFolder;
    if (s)
        s = exchangeFolders(live, restored, &oldFolder);
    if (!s)
        return s;  // the work folder goes with `work`
    // The old contents now sit where the work folder was (or beside it).
    if (oldFolder != restored)
        (void)deleteFolderTree(oldFolder);
    return {};
}

}  // namespace tw
