/*
 * Checks the zip backups of a database folder: how archive names are made, that a restore puts
 * every row back, and that bad archives are refused before anything changes. Tests generate a
 * database, back it up, change the folder, then restore and compare rows, file contents and
 * leftover folders. writeZip builds archives with chosen entries. These cover traversal names,
 * absolute paths, symbolic links, a missing or damaged database, and a database one folder down.
 */
#include "maintenance/DatabaseBackup.h"

#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "MaintenanceFixtures.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace tw {
namespace {

using test::TempFolder;

// The folder's whole state: every file with its contents, the database
// file too.
QStringList folderState(const QString& folder)
{
    // Appends the database file's bytes as Base64, so any change to them shows up when two states
    // are compared as string lists.
    return test::listFiles(folder) << QString::fromLatin1(test::readFile(databaseFilePath(folder)).toBase64());
}

// The rows of every table of a closed database.
QStringList databaseRows(const QString& folder)
{
    // The opened handle is a temporary, so the database is closed again once the snapshot is
    // taken.
    return test::snapshot(*test::openFolder(folder));
}

// An archive with the entries given; a null value stands for a symbolic link.
void writeZip(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    int error = 0;
    // ZIP_TRUNCATE empties an existing file of that name instead of adding to it.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(z);
    for (const auto& [name, bytes] : entries) {
        // At least one byte is allocated, so an empty entry still has a buffer to hand over.
        void* copy = malloc(size_t(std::max<qsizetype>(bytes.size(), 1)));
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        // The last argument gives libzip ownership of the copy, which it frees itself.
        zip_source_t* source = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1);
        // ZIP_FL_OVERWRITE lets a later entry of the same name replace an earlier one.
        const zip_int64_t index = zip_file_add(z, name.constData(), source, ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0);
        // The upper 16 bits of the external attributes hold the Unix file mode. The mode set here
        // has the symbolic-link type, so tools read the entry as a link.
        if (bytes.isNull())
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
    // libzip writes the archive only at zip_close, so its result shows whether the file was made.
    ASSERT_EQ(zip_close(z), 0);
}

TEST(DatabaseBackup, NamesCountDaysAndSecondsAndNeverOverwrite)
{
    // The second number counts seconds since midnight: 12:00 gives 43200.
    EXPECT_EQ(backupFileName(QStringLiteral("/data/Smith"), QDateTime(QDate(2009, 6, 1), QTime(12, 0))),
              QStringLiteral("Smith_39965_43200.zip"));
    // Spaces and the trailing slash around the folder name are dropped. Both numbers are padded to
    // five digits: the first of January 1900 is day 2, and 5 seconds become 00005.
    EXPECT_EQ(backupFileName(QStringLiteral("/data/ Jones /"), QDateTime(QDate(1900, 1, 1), QTime(0, 0, 5))),
              QStringLiteral("Jones_00002_00005.zip"));

    TempFolder root;
    const QString folder = test::generatedDatabase(root, QStringLiteral("Smith"), 20);
    QDateTime now(QDate(2026, 12, 14), QTime(9, 30, 0));
    int pauses = 0;
    // A clock whose pause moves the time on by one second, so a retry after a name clash gets the
    // next name.
    const BackupClock clock{[&] { return now; },
                            [&] {
                                ++pauses;
                                now = now.addSecs(1);
                            }};
    const Result<QString> first = backupDatabase(folder, root.filePath(QStringLiteral("backups")), nullptr, clock);
    const Result<QString> second = backupDatabase(folder, root.filePath(QStringLiteral("backups")), nullptr, clock);
    ASSERT_TRUE(first && second) << first.message().toStdString() << second.message().toStdString();
    EXPECT_TRUE(first->endsWith(QStringLiteral("Smith_46370_34200.zip"))) << first->toStdString();
    EXPECT_TRUE(second->endsWith(QStringLiteral("Smith_46370_34201.zip"))) << second->toStdString();
    // Only the second call found its name taken, and one pause was enough: 9:30 is 34200 seconds,
    // and the retry got 34201.
    EXPECT_EQ(pauses, 1);
}

TEST(DatabaseBackup, RestoreBringsBackEveryRowAndKeepsFilesTheBackupLacks)
{
    TempFolder root;
    const QString folder = test::generatedDatabase(root, QStringLiteral("Smith"), 300);
    // Written before the backup, so the archive holds this first content.
    root.write(QStringLiteral("Smith/Pictures/old.jpg"), "old picture");
    const QStringList before = databaseRows(folder);
    const Result<QString> archive = backupDatabase(folder, root.filePath(QStringLiteral("backups")), nullptr);
    ASSERT_TRUE(archive) << archive.message().toStdString();

    {
        auto db = openDatabaseFolder(folder);
        ASSERT_TRUE(db);
        // Rows are deleted through a handle that closes at the end of the block, before the
        // restore runs.
        ASSERT_TRUE((*db)->exec(QStringLiteral("DELETE FROM People WHERE Code > 100; DELETE FROM Links")));
    }
    // One file changes and one is added after the backup, to tell restored files from files the
    // archive lacks.
    root.write(QStringLiteral("Smith/Pictures/old.jpg"), "changed");
    root.write(QStringLiteral("Smith/Pictures/new.jpg"), "added after the backup");
    ASSERT_NE(databaseRows(folder), before);

    const Result<BackupArchive> info = inspectBackup(*archive);
    ASSERT_TRUE(info) << info.message().toStdString();
    EXPECT_EQ(info->databaseName, QStringLiteral("Smith"));
    EXPECT_TRUE(info->created.has_value());
    ASSERT_TRUE(restoreDatabase(folder, *archive, nullptr));

    // The rows are back as before, and old.jpg has its archived content again. new.jpg is absent
    // from the archive, so it survives.
    EXPECT_EQ(databaseRows(folder), before);
    EXPECT_EQ(root.read(QStringLiteral("Smith/Pictures/old.jpg")), "old picture");
    EXPECT_EQ(root.read(QStringLiteral("Smith/Pictures/new.jpg")), "added after the backup");
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("Smith"), QStringLiteral("backups")}))
        << "no work folder is left behind";
}

TEST(DatabaseBackup, UnsafeOrUnusableArchivesAreRefusedAndChangeNothing)
{
    TempFolder root;
    const QString folder = test::generatedDatabase(root, QStringLiteral("Jones"), 50);
    const Result<QString> good = backupDatabase(folder, root.filePath(QStringLiteral("b")), nullptr);
    ASSERT_TRUE(good);
    const QByteArray goodBytes = test::readFile(*good);
    const QByteArray database = test::readFile(databaseFilePath(folder));
    // Half of a good archive, which cuts away its central directory at the end.
    root.write(QStringLiteral("truncated.zip"), goodBytes.left(goodBytes.size() / 2));
    root.write(QStringLiteral("text.zip"), "not an archive at all");
    // The slip, absolute and link archives each carry a valid database, so only the bad entry
    // beside it can cause the refusal.
    writeZip(root.filePath(QStringLiteral("slip.zip")), {{"Tarwell.db", database}, {"../evil.txt", "x"}});
    writeZip(root.filePath(QStringLiteral("absolute.zip")), {{"Tarwell.db", database}, {"/tmp/evil.txt", "x"}});
    writeZip(root.filePath(QStringLiteral("link.zip")), {{"Tarwell.db", database}, {"Pictures/p.jpg", QByteArray()}});
    // No database file at all, only other files.
    writeZip(root.filePath(QStringLiteral("nodb.zip")), {{"People.txt", "x"}, {"DB.ini", "[Prefs]"}});
    // A database entry whose bytes are not a database.
    writeZip(root.filePath(QStringLiteral("damaged.zip")), {{"Tarwell.db", QByteArray(8192, 'x')}});

    // Captured once: every refusal must leave the folder exactly like this, database bytes
    // included.
    const QStringList state = folderState(folder);
    for (const char* name :
         {"truncated.zip", "text.zip", "slip.zip", "absolute.zip", "link.zip", "nodb.zip", "damaged.zip"}) {
        const QString archive = root.filePath(QString::fromLatin1(name));
        const Status s = restoreDatabase(folder, archive, nullptr);
        EXPECT_FALSE(s) << name;
        EXPECT_FALSE(s.message().isEmpty()) << name;
        EXPECT_EQ(folderState(folder), state) << name;
    }
    // inspectBackup reports an archive without a database with the shared not-a-backup message.
    EXPECT_EQ(inspectBackup(root.filePath(QStringLiteral("nodb.zip"))).message(), notABackupMessage());
    // The ../evil.txt entry would have landed here, beside the database folder.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("evil.txt"))));
    // No work folder from any of the failed restores remains.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("Jones"), QStringLiteral("b")}));
}

// An archive made by another tool with the database one folder down still
// restores: its folder is the root, not a sub-folder of the database.
TEST(DatabaseBackup, ADatabaseInASubFolderOfTheArchiveLandsInTheDatabaseFolder)
{
    TempFolder root;
    const QString folder = test::generatedDatabase(root, QStringLiteral("Lee"), 30);
    const QByteArray database = test::readFile(databaseFilePath(folder));
    {
        auto db = openDatabaseFolder(folder);
        ASSERT_TRUE((*db)->exec(QStringLiteral("DELETE FROM People")));
    }
    // The database entries sit under Lee/, and readme.txt lies outside that root.
    writeZip(root.filePath(QStringLiteral("other.zip")),
             {{"Lee/Tarwell.db", database}, {"Lee/Pictures/a.jpg", "a"}, {"readme.txt", "outside the root"}});
    ASSERT_TRUE(restoreDatabase(folder, root.filePath(QStringLiteral("other.zip")), nullptr));
    EXPECT_EQ(root.read(QStringLiteral("Lee/Pictures/a.jpg")), "a");
    // Lee/ is taken as the root, so it is not nested a second time inside the database folder.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("Lee/Lee"))));
    auto db = openDatabaseFolder(folder);
    ASSERT_TRUE(db);
    // The people deleted above are back.
    EXPECT_GT(db::Query::scalar(**db, QStringLiteral("SELECT count(*) FROM People"))->toInt(), 0);
}

}  // namespace
}  // namespace tw
