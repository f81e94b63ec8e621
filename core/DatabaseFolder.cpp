/*
 * Locates, creates and opens the one database file of a database folder. createDatabaseTables
 * opens the file or makes it, creates the standard tables in one transaction, can replace the
 * People and Families fields and copy the UFields rows of another folder, and afterwards aligns
 * the file's locale with the tables. openDatabaseFolder refuses a folder without the file and
 * checks each standard table with requireTable before returning the database.
 */
#include "core/DatabaseFolder.h"

#include "core/db/Cursor.h"
#include "core/db/FolderFiles.h"
#include "core/db/Transaction.h"
#include "core/Schema.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

using namespace db;

QString databaseFilePath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromUtf16(DatabaseFileName));
}

bool isDatabaseFolder(const QString& folder)
{
    return QFileInfo(databaseFilePath(folder)).isFile();
}

namespace {

Status copyUserFieldRows(Database& target, const QString& sourceFolder)
{
    Result<std::unique_ptr<Database>> source =
        Database::open(databaseFilePath(sourceFolder), Database::Access::ReadOnly);
    if (!source)
        return source.error();
    Cursor from(**source, table::UFields);
    if (Status s = from.open(); !s)
        return s;
    Cursor to(target, table::UFields);
    if (Status s = to.open(); !s)
        return s;
    // Fields are copied by position up to the shorter field list, so tables with different field
    // counts still share their leading fields.
    const int fields = std::min(from.fieldCount(), to.fieldCount());
    // first() and next() return false at the end of the rows or on an error; lastError after the
    // loop tells the two apart.
    for (bool more = from.first(); more; more = from.next()) {
        if (Status s = to.append(); !s)
            return s;
        for (int i = 0; i < fields; ++i)
            to.field(i).setValue(from.field(i).value());
        if (Status s = to.post(); !s)
            return s;
    }
    if (from.lastError())
        return *from.lastError();
    return {};
}

}  // namespace

Status createDatabaseTables(const QString& folder, const CreateTablesOptions& options)
{
    if (!QFileInfo(folder).isDir())
        return makeError(ErrorCode::NoFolder,
                         QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
    const QString file = databaseFilePath(folder);
    // An existing file is opened so the tables are added to it; otherwise a new file is created.
    Result<std::unique_ptr<Database>> opened = QFileInfo::exists(file) ? Database::open(file) : Database::create(file);
    if (!opened)
        return opened.error();
    Database& db = **opened;

    Transaction transaction(db);
    // def is a copy, so overriding its fields and properties leaves the standard definitions
    // unchanged.
    for (TableDef def : standardTables()) {
        if (def.name == table::People && options.peopleFields)
            def.fields = *options.peopleFields;
        if (def.name == table::Families && options.familiesFields)
            def.fields = *options.familiesFields;
        def.properties.majorVersion = options.majorVersion;
        def.properties.minorVersion = options.minorVersion;
        def.properties.locale = options.locale;
        if (Status s = db.createTable(def); !s)
            return s;
        // The rows are copied right after UFields is created, inside the same transaction as the
        // tables.
        if (def.name == table::UFields && !options.sourceFolder.isEmpty())
            if (Status s = copyUserFieldRows(db, options.sourceFolder); !s)
                return s;
    }
    if (Status s = transaction.commit(); !s)
        return s;
    // The collation of a new file follows the locale of its tables.
    if (db.locale() != options.locale)
        return db.setLocale(options.locale);
    return {};
}

Result<std::unique_ptr<Database>> openDatabaseFolder(const QString& folder, Database::Access access)
{
    if (!QFileInfo(folder).isDir())
        return makeError(ErrorCode::NoFolder, QStringLiteral("Database does not exist."));
    const QString file = databaseFilePath(folder);
    // A missing file is reported as a missing People table, with table::People passed along in the
    // error.
    if (!QFileInfo::exists(file))
        return makeError(
            ErrorCode::MissingTable,
            QStringLiteral("Part of the database is missing. The %1 table does not exist.").arg(table::People),
            table::People);
    Result<std::unique_ptr<Database>> db = Database::open(file, access);
    if (!db)
        return db;
    // The first missing table stops the loop and its error is returned.
    for (const QString& name : standardTableNames())
        if (Status s = (*db)->requireTable(name); !s)
            return s.error();
    return db;
}

}  // namespace tw
