/*
 * Creates a new database folder patterned on the current one. create checks the target, makes the
 * folder and its pictures sub-folder through Undo, and calls createDatabaseTables; it passes the
 * current People and Families field lists when user fields are wanted. Undo removes the database
 * file and the folders it made unless done() is reached. The two createDatabaseLike overloads
 * differ only in where the field lists come from: a read-only connection of their own, or the
 * caller's connection.
 */
#include "maintenance/NewDatabase.h"

#include "core/DatabaseFolder.h"
#include "core/db/FolderFiles.h"
#include "core/Schema.h"
#include "settings/DatabaseSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tw {

namespace {

// The field lists are read before anything is created, so a failed read leaves no folder behind.
struct FieldLists {
    QList<db::FieldDef> people, families;
};

Result<FieldLists> readFieldLists(db::Database& current)
{
    Result<db::TableDef> people = current.tableDef(table::People);
    if (!people)
        return people.error();
    Result<db::TableDef> families = current.tableDef(table::Families);
    if (!families)
        return families.error();
    return FieldLists{people->fields, families->fields};
}

// What this call made, removed again unless it succeeds.
class Undo {
public:
    explicit Undo(QString folder)
        : m_folder(std::move(folder))
    {}
    // Runs on every early return of create. Folders go deepest first, and rmdir leaves alone any
    // folder that holds other content.
    ~Undo()
    {
        if (m_done)
            return;
        db::removeDatabaseFile(databaseFilePath(m_folder));
        for (auto it = m_folders.crbegin(); it != m_folders.crend(); ++it)
            QDir().rmdir(*it);  // only when empty
    }
    // Makes the folder and the folders above it that are missing.
    bool makeFolders(const QString& path)
    {
        QStringList missing;
        // Walks up from the path and collects the missing ancestors, outermost first. It stops at
        // the file-system root, whose absolute path is itself. For example, for /a/b/c where only
        // /a exists, missing becomes [/a/b, /a/b/c].
        for (QString p = QDir::cleanPath(path); !QFileInfo::exists(p); p = QFileInfo(p).absolutePath()) {
            missing.prepend(p);
            if (QFileInfo(p).absolutePath() == p)
                break;
        }
        for (const QString& p : missing) {
            // Each folder is recorded as soon as it is made, so a failure part way through still
            // lets Undo remove the earlier ones.
            if (!QDir().mkdir(p))
                return false;
            m_folders << p;
        }
        return QFileInfo(path).isDir();
    }
    void done() { m_done = true; }

private:
    QString m_folder;
    QStringList m_folders;
    bool m_done = false;
};

Status create(const QString& currentFolder, const FieldLists* fields, const QString& newFolderIn, NewDatabaseKind kind,
              int locale, const QString& picturesFolderName)
{
    const QString newFolder = QDir::cleanPath(QFileInfo(newFolderIn).absoluteFilePath());
    // This is refused before Undo exists, so an existing database folder is never touched.
    if (isDatabaseFolder(newFolder))
        return makeError(ErrorCode::WrongState,
                         QStringLiteral("%1 already holds a database.").arg(QDir::toNativeSeparators(newFolder)));
    if (QFileInfo::exists(newFolder) && !QFileInfo(newFolder).isDir())
        return makeError(ErrorCode::Io,
                         QStringLiteral("%1 is a file, not a folder.").arg(QDir::toNativeSeparators(newFolder)));
    Undo undo(newFolder);
    QString pictures = DatabaseSettings::acceptedPicturesFolder(picturesFolderName);
    // The setting may use backslashes, which are turned into "/" so that QDir treats them as
    // separators.
    pictures.replace(u'\\', u'/');
    const QString picturesPath = QDir(newFolder).filePath(pictures);
    if (!undo.makeFolders(newFolder) || !undo.makeFolders(picturesPath))
        return makeError(ErrorCode::Io,
                         QStringLiteral("Unable to create the folder %1.").arg(QDir::toNativeSeparators(picturesPath)));

    CreateTablesOptions options;
    options.locale = locale;
    if (kind == NewDatabaseKind::WithUserFields) {
        // fields is non-null only for WithUserFields. The Clean path passes nullptr and never
        // reaches this line.
        options.peopleFields = fields->people;
        options.familiesFields = fields->families;
        options.sourceFolder = currentFolder;
    }
    if (Status s = createDatabaseTables(newFolder, options); !s)
        return s;
    // Only from here is the work kept; every return above leaves Undo to remove it.
    undo.done();
    return {};
}

}  // namespace

Status createDatabaseLike(const QString& currentFolder, const QString& newFolder, NewDatabaseKind kind, int locale,
                          const QString& picturesFolderName)
{
    // A clean database needs no field lists, so the current folder is not opened.
    if (kind == NewDatabaseKind::Clean)
        return create(currentFolder, nullptr, newFolder, kind, locale, picturesFolderName);
    Result<std::unique_ptr<db::Database>> current = openDatabaseFolder(currentFolder, db::Database::Access::ReadOnly);
    if (!current)
        return current.error();
    Result<FieldLists> fields = readFieldLists(**current);
    if (!fields)
        return fields.error();
    current->reset();  // the UFields rows are read by a connection of their own
    return create(currentFolder, &*fields, newFolder, kind, locale, picturesFolderName);
}

Status createDatabaseLike(db::Database& current, const QString& newFolder, NewDatabaseKind kind, int locale,
                          const QString& picturesFolderName)
{
    if (kind == NewDatabaseKind::Clean)
        return create(current.folder(), nullptr, newFolder, kind, locale, picturesFolderName);
    Result<FieldLists> fields = readFieldLists(current);
    if (!fields)
        return fields.error();
    return create(current.folder(), &*fields, newFolder, kind, locale, picturesFolderName);
}

}  // namespace tw
