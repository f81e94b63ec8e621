#include "core/db/Database.h"

#include "core/db/Cursor.h"
#include "core/db/FieldValue.h"
#include "core/db/FolderFiles.h"
#include "core/db/Statement.h"
#include "core/db/TableSql.h"
#include "core/db/Transaction.h"
#include "core/db/UnicodeText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace tw::db {

namespace {
// "TwPr": marks files made by this engine, so that any other SQLite file is
// refused with a clear message instead of odd errors later.
constexpr int ApplicationId = 0x54775072;
// Stored as the file's `user_version` when a database is created.
constexpr int StorageLayoutVersion = 1;

// The catalog table's name as a `QString`, used by `configure` to check whether the catalog exists
// yet.
QString catalogName()
{
    return QString::fromUtf16(CatalogTable);
}
}  // namespace

// Doubles any embedded double quote and wraps the result in quotes, so a name can be spliced into
// SQL text as an identifier; for example `a"b` becomes `"a""b"`.
QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Takes over the handle: the destructor closes it. The statement cache is built on the same
// handle, and the read-only flag decides the wording of read-only errors and whether the
// write-ahead log is turned on.
Database::Database(sqlite3* db, QString fileName, Access access)
    : m_db(db)
    , m_fileName(std::move(fileName))
    , m_readOnly(access == Access::ReadOnly)
    , m_statements(std::make_unique<StatementCache>(db))
    , m_collation(std::make_unique<UnicodeCollation>())
{}

// The order matters: cursors are cut loose first, then work tables are detached and their files
// deleted, and only then are the cached statements finalized. Finalizing them before
// `sqlite3_close_v2` lets the handle close at once instead of lingering until the statements end.
Database::~Database()
{
    // Cursors still alive are closed and forget this database, so that their
    // own destruction later is harmless.
    const QList<Cursor*> cursors = m_cursors;
    for (Cursor* cursor : cursors)
        cursor->databaseGone();
    m_cursors.clear();
    // Iterates over a copy, because `dropTempTable` removes each name from `m_tempTables` while
    // the loop runs.
    const QStringList temps = m_tempTables;
    for (const QString& t : temps)
        (void)dropTempTable(t);
    m_statements->clear();
    sqlite3_close_v2(m_db);
}

// The folder of the database file; work table files are created and deleted there.
QString Database::folder() const
{
    return QFileInfo(m_fileName).absolutePath();
}

// Uses the extended code of the handle's most recent failure.
Error Database::engineError(const QString& table) const
{
    return engineError(sqlite3_extended_errcode(m_db), table);
}

Error Database::engineError(int rc, const QString& table) const
{
    // `sqlite3_errmsg` describes the handle's last call, which need not be the one that gave `rc`.
    // When the primary codes differ, the generic text for `rc` is used instead. `rc & 0xff` strips
    // the extended part: `SQLITE_CONSTRAINT_UNIQUE` (2067) becomes `SQLITE_CONSTRAINT` (19).
    QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (sqlite3_errcode(m_db) != (rc & 0xff))
        text = QString::fromUtf8(sqlite3_errstr(rc));
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: {
        // SQLite words these errors as "UNIQUE constraint failed: T.a, T.b", so the text after the
        // colon lists the clashing columns, here "T.a, T.b". Without a colon the whole text is
        // kept.
        const int colon = text.indexOf(u':');
        const QString keys = colon >= 0 ? text.mid(colon + 1).trimmed() : text;
        return makeError(ErrorCode::DuplicateKey,
                         QStringLiteral("Duplicate key: a record with the same %1 already exists.").arg(keys), table);
    }
    default:
        break;
    }
    // Matched on the primary code. Constraint failures other than unique and primary-key ones fall
    // through to a plain engine error.
    switch (rc & 0xff) {
    case SQLITE_READONLY:
        // The explanatory text replaces the engine's only for a connection opened read-only; a
        // writable one keeps SQLite's own message.
        if (m_readOnly)
            text = QStringLiteral("The database is open for reading only (it lies on read-only media or in a "
                                  "read-only folder), so changes cannot be saved.");
        return makeError(ErrorCode::ReadOnly, text, table);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return makeError(ErrorCode::NotADatabase, text, table);
    default:
        return makeError(ErrorCode::Engine, text, table);
    }
}

// Checks existence, file type and writability first, so that common problems give a plain message
// before SQLite is involved. Then it opens the file, checks the application id and configures the
// connection. Read-write access needs both the file and its folder to be writable, because the
// write-ahead log adds files beside the database.
Result<std::unique_ptr<Database>> Database::open(const QString& fileName, Access access)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return makeError(
            ErrorCode::NoDatabase,
            QStringLiteral("The database file %1 does not exist.").arg(QDir::toNativeSeparators(fileName)));
    if (!info.isFile())
        return makeError(ErrorCode::NotADatabase,
                         QStringLiteral("%1 is not a database file.").arg(QDir::toNativeSeparators(fileName)));
    const bool readOnly = access == Access::ReadOnly;
    // Writing needs the file and, for the write-ahead log, its folder. The
    // owner's write bit stands for the read-only attribute (root ignores it).
    if (!readOnly && (!info.permission(QFileDevice::WriteOwner) || !info.isWritable() ||
                      !QFileInfo(info.absolutePath()).isWritable()))
        return makeError(ErrorCode::ReadOnly,
                         QStringLiteral("The database file %1 is read-only.").arg(QDir::toNativeSeparators(fileName)));
    // A reader in a folder it cannot write to may be unable to make the
    // log's index file; the file is then read as it stands (immutable).
    const bool folderWritable = QFileInfo(info.absolutePath()).isWritable();
    // The state carried out of the loop: the last attempt's database, the application id read from
    // it, and the result code of its open or query.
    std::unique_ptr<Database> db;
    int id = 0;
    int check = SQLITE_OK;
    bool opened = false;
    // The first pass opens normally. A second pass, with the file marked immutable, runs only when
    // the first pass failed, the access is read-only, and the folder cannot be written.
    for (const bool immutable : {false, true}) {
        if (immutable && (!readOnly || folderWritable))
            break;
        sqlite3* handle = nullptr;
        const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX |
                          (immutable ? SQLITE_OPEN_URI : 0);
        // The immutable form needs a URI. The path is percent-encoded with '/' kept, so "/data/My
        // Files/x.db" becomes "file:/data/My%20Files/x.db?immutable=1".
        const QByteArray name = immutable
                                    ? "file:" + QUrl::toPercentEncoding(info.absoluteFilePath(), "/") + "?immutable=1"
                                    : QFile::encodeName(fileName);
        const int rc = sqlite3_open_v2(name.constData(), &handle, flags, nullptr);
        // Wrapped even when the open failed: `sqlite3_open_v2` normally returns a handle that
        // holds the error, which `engineError` reads, and the wrapper's destructor closes it.
        // Resetting also closes the previous pass's handle.
        db.reset(new Database(handle, info.absoluteFilePath(), access));
        opened = rc == SQLITE_OK;
        if (!opened) {
            check = rc;
            continue;
        }
        sqlite3_stmt* stmt = nullptr;
        // Reading `application_id` is the first statement that actually reads the file, so a file
        // that is not a database, or a log that cannot be used, fails here. Both `SQLITE_ROW` and
        // `SQLITE_DONE` count as a usable file.
        check = sqlite3_prepare_v2(handle, "PRAGMA application_id", -1, &stmt, nullptr);
        if (check == SQLITE_OK) {
            check = sqlite3_step(stmt);
            if (check == SQLITE_ROW)
                id = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
        if (check == SQLITE_ROW || check == SQLITE_DONE)
            break;
    }
    // `opened` is false only when the last attempt could not open the file at all.
    if (!opened)
        return db->engineError(check);
    const QString notOurs = QStringLiteral("The file %1 is not a Tarwell Pro database, or it is damaged.")
                                .arg(QDir::toNativeSeparators(fileName));
    // `id` stays 0 when the query failed, so a file that could not be queried and a file with any
    // other id both get the same message.
    if ((check != SQLITE_ROW && check != SQLITE_DONE) || id != ApplicationId)
        return makeError(ErrorCode::NotADatabase, notOurs);
    if (Status s = db->configure(); !s)
        return s.error();
    return db;
}

// Refuses to overwrite an existing file. On any failure after the file was opened, the database is
// destroyed, which closes the handle, before the file is removed, so no half-made database is left
// behind.
Result<std::unique_ptr<Database>> Database::create(const QString& fileName)
{
    if (QFileInfo::exists(fileName))
        return makeError(
            ErrorCode::Io,
            QStringLiteral("The database file %1 already exists.").arg(QDir::toNativeSeparators(fileName)));
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<Database> db(new Database(handle, QFileInfo(fileName).absoluteFilePath(), Access::ReadWrite));
    if (rc != SQLITE_OK)
        return db->engineError(rc);
    // Stamped first, so that `open` later recognizes the file as its own.
    Status s = db->exec(QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2")
                            .arg(ApplicationId)
                            .arg(StorageLayoutVersion));
    if (s)
        s = db->configure();
    if (s)
        s = db->createCatalog(QStringLiteral("main"));
    if (!s) {
        db.reset();
        QFile::remove(fileName);
        return s.error();
    }
    return db;
}

Status Database::configure()
{
    sqlite3_extended_result_codes(m_db, 1);
    if (int rc = registerUnicodeFunctions(m_db, m_collation.get()); rc != SQLITE_OK)
        return engineError(rc);
    if (int rc = registerFieldValueFunctions(m_db); rc != SQLITE_OK)
        return engineError(rc);
    // Rows that go or change may open gaps in the codes.
    sqlite3_update_hook(
        m_db,
        [](void* self, int op, const char*, const char* table, sqlite3_int64) {
            // Inserts are ignored; every row deleted or updated drops the remembered start of the
            // code search for its table. The hook fires once per row.
            if (op != SQLITE_INSERT)
                static_cast<Database*>(self)->forgetCodeSearchStart(QString::fromUtf8(table));
        },
        this);
    // Large sorts (an index built after an import, a long ordered list)
    // may use helper threads; the collations are safe to call from several.
    // Reading through a memory map spares a copy and a system call per page:
    // a search that walks a whole table runs in half the time.
    QString pragmas = QStringLiteral("PRAGMA foreign_keys = OFF; PRAGMA temp_store = MEMORY;"
                                     "PRAGMA cache_size = -32768; PRAGMA threads = 4;"
                                     "PRAGMA mmap_size = 268435456;");
    // A negative `cache_size` is in KiB, so -32768 gives a 32 MiB page cache, and `mmap_size`
    // allows 256 MiB. The log and sync mode are set only on writable connections, because changing
    // the journal mode writes to the file.
    if (!m_readOnly)
        pragmas += QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
    if (Status s = exec(pragmas); !s)
        return s;
    // The collation follows the locale of the first table made.
    Stmt stmt;
    // During `create` this runs before the catalog exists, so a new database keeps the collation's
    // default locale.
    if (hasTable(catalogName())) {
        if (Status s = stmt.prepare(*this, "SELECT Locale FROM main._Catalog ORDER BY rowid LIMIT 1"); !s)
            return s;
        if (stmt.step() == SQLITE_ROW) {
            QString error;
            if (!m_collation->setLocale(int(stmt.int64(0)), &error))
                return makeError(ErrorCode::Engine, error);
        }
    }
    return {};
}

// The catalog holds one row per table. Its `TableName` key uses `NOCASE`, so lookups match in any
// case, and `INSERT OR REPLACE` replaces the row for the same name whatever its case.
Status Database::createCatalog(const QString& schema)
{
    return exec(QStringLiteral("CREATE TABLE %1._Catalog (TableName TEXT PRIMARY KEY COLLATE NOCASE, "
                               "Description TEXT, MajorVersion INTEGER, MinorVersion INTEGER, Locale INTEGER, "
                               "IndexPageSize INTEGER, BlobBlockSize INTEGER, LastAutoInc INTEGER)")
                    .arg(quoteIdentifier(schema)));
}

// Runs any number of SQL statements. Since the reach of arbitrary SQL text is unknown, every
// cursor first lets go of its statements and every remembered code-search start is forgotten.
// SQLite's message is freed unused, because `engineError` reads the text from the handle.
Status Database::exec(const QString& sql)
{
    aboutToWrite();
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        return engineError(rc);
    return {};
}

// A work table is attached as a schema named after itself, so a match in `m_tempTables` (compared
// without case) returns the stored spelling as the schema name. Every other name belongs to
// `main`.
QString Database::schemaOf(const QString& table) const
{
    for (const QString& t : m_tempTables)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    return QStringLiteral("main");
}

QString Database::qualifiedName(const QString& table) const
{
    return quoteIdentifier(schemaOf(table)) + u'.' + quoteIdentifier(table);
}

// Lists tables of `main` only, in the order of their schema rows, leaving out names that start
// with '_' (such as the catalog) and SQLite's internal tables.
QStringList Database::tableNames() const
{
    QStringList names;
    Stmt stmt;
    if (!stmt.prepare(*this, "SELECT name FROM main.sqlite_schema WHERE type = 'table' ORDER BY rowid"))
        return names;
    while (stmt.step() == SQLITE_ROW) {
        const QString name = stmt.text(0);
        if (!name.startsWith(u'_') && !name.startsWith(u"sqlite_"))
            names << name;
    }
    return names;
}

// Looks only in the schema `schemaOf` picks for the name, and compares without case.
bool Database::hasTable(const QString& table) const
{
    Stmt stmt;
    const QByteArray sql = "SELECT 1 FROM " + quoteIdentifier(schemaOf(table)).toUtf8() +
                           ".sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE";
    if (!stmt.prepare(*this, sql))
        return false;
    stmt.bind(1, table);
    return stmt.step() == SQLITE_ROW;
}

Status Database::requireTable(const QString& table) const
{
    if (hasTable(table))
        return {};
    return makeError(ErrorCode::MissingTable,
                     QStringLiteral("Part of the database is missing. The %1 table does not exist.").arg(table), table);
}

// The cache key is lower-cased, so names differing only in case share one entry. A failed lookup
// is not cached, and callers receive a copy.
Result<TableDef> Database::tableDef(const QString& table) const
{
    const QString key = table.toLower();
    if (auto it = m_defCache.constFind(key); it != m_defCache.constEnd())
        return *it;
    Result<TableDef> def = tableStructure(table);
    if (!def)
        return def;
    Result<TableProperties> props = tableProperties(def->name);
    if (!props)
        return props.error();
    def->properties = *props;
    m_defCache.insert(key, *def);
    return def;
}

// Builds the definition from SQLite's schema: the stored spelling of the name, the fields in
// column order, and the indexes with their key columns and options.
Result<TableDef> Database::tableStructure(const QString& table) const
{
    if (Status s = requireTable(table); !s)
        return s.error();

    const QString schema = schemaOf(table);
    const QByteArray qSchema = quoteIdentifier(schema).toUtf8();
    TableDef def;
    Stmt stmt;
    if (Status s = stmt.prepare(*this, "SELECT name FROM " + qSchema +
                                           ".sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
        !s)
        return s.error();
    stmt.bind(1, table);
    if (stmt.step() != SQLITE_ROW)
        return engineError(table);
    // The name is read back so the definition carries the stored spelling, not the caller's.
    def.name = stmt.text(0);

    if (Status s = stmt.prepare(*this, "SELECT name, type FROM pragma_table_xinfo(?1, ?2) ORDER BY cid"); !s)
        return s.error();
    stmt.bind(1, def.name);
    stmt.bind(2, schema);
    while (stmt.step() == SQLITE_ROW) {
        const QString name = stmt.text(0);
        // The record-number column is internal and never becomes a field.
        if (name == QStringView(RecNoColumn))
            continue;
        const std::optional<FieldDef> field = fieldFromDeclaredType(name, stmt.text(1));
        // A declared type that `fieldFromDeclaredType` cannot map makes the whole table
        // unreadable, not just the field.
        if (!field)
            return makeError(ErrorCode::NotADatabase,
                             QStringLiteral("The field %1 of table %2 has an unknown type.").arg(name, def.name),
                             def.name);
        def.fields << *field;
    }

    // Ordered by schema row, so indexes appear in the order they were created.
    if (Status s = stmt.prepare(*this, "SELECT s.name, il.\"unique\" FROM " + qSchema +
                                           ".sqlite_schema s JOIN pragma_index_list(?1, ?2) il ON il.name = s.name"
                                           " WHERE s.type = 'index' ORDER BY s.rowid");
        !s)
        return s.error();
    stmt.bind(1, def.name);
    stmt.bind(2, schema);
    Stmt columns;
    if (Status s =
            columns.prepare(*this, "SELECT name, coll FROM pragma_index_xinfo(?1, ?2) WHERE key = 1 ORDER BY seqno");
        !s)
        return s.error();
    while (stmt.step() == SQLITE_ROW) {
        const QString sqliteName = stmt.text(0);
        IndexDef index;
        index.name = indexNameFromSqlite(def.name, sqliteName);
        // An SQLite index whose name `indexNameFromSqlite` cannot map back to this table yields an
        // empty name and is skipped.
        if (index.name.isEmpty())
            continue;
        // Among unique indexes, the one named "Primary" (in any case) becomes the primary index;
        // the others are marked unique.
        if (stmt.int64(1) != 0)
            index.options |=
                index.name.compare(u"Primary", Qt::CaseInsensitive) == 0 ? IndexOption::Primary : IndexOption::Unique;
        // The column query is prepared once and reset before it is rebound for each index. `key =
        // 1` keeps only the declared key columns.
        columns.reset();
        columns.bind(1, sqliteName);
        columns.bind(2, schema);
        bool caseInsensitive = false;
        while (columns.step() == SQLITE_ROW) {
            index.fields << columns.text(0);
            caseInsensitive = caseInsensitive || columns.text(1) == QLatin1StringView(CaseInsensitiveCollation);
        }
        // One case-insensitive column marks the whole index case-insensitive.
        if (caseInsensitive)
            index.options |= IndexOption::CaseInsensitive;
        def.indexes << index;
    }
    return def;
}

// No catalog row gives `MissingTable`, not an engine error. The stored integers are narrowed to
// `int`, except the auto-increment counter.
Result<TableProperties> Database::tableProperties(const QString& table) const
{
    Stmt stmt;
    const QByteArray sql = "SELECT Description, MajorVersion, MinorVersion, Locale, IndexPageSize, BlobBlockSize, "
                           "LastAutoInc FROM " +
                           quoteIdentifier(schemaOf(table)).toUtf8() + "._Catalog WHERE TableName = ?1";
    if (Status s = stmt.prepare(*this, sql); !s)
        return s.error();
    stmt.bind(1, table);
    const int rc = stmt.step();
    if (rc == SQLITE_DONE)
        return makeError(ErrorCode::MissingTable,
                         QStringLiteral("The catalog has no entry for the %1 table.").arg(table), table);
    if (rc != SQLITE_ROW)
        return engineError(rc, table);
    TableProperties p;
    p.description = stmt.text(0);
    p.majorVersion = int(stmt.int64(1));
    p.minorVersion = int(stmt.int64(2));
    p.locale = int(stmt.int64(3));
    p.indexPageSize = int(stmt.int64(4));
    p.blobBlockSize = int(stmt.int64(5));
    p.lastAutoInc = stmt.int64(6);
    return p;
}

// Inserts or replaces the table's catalog row. The cached definition is dropped whatever the
// outcome, so the next `tableDef` reads the catalog again.
Status Database::writeCatalogRow(const QString& schema, const QString& table, const TableProperties& p)
{
    Stmt stmt;
    const QByteArray sql = "INSERT OR REPLACE INTO " + quoteIdentifier(schema).toUtf8() +
                           "._Catalog (TableName, Description, MajorVersion, MinorVersion, Locale, "
                           "IndexPageSize, BlobBlockSize, LastAutoInc) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
    if (Status s = stmt.prepare(*this, sql); !s)
        return s;
    stmt.bindAll({table, p.description, p.majorVersion, p.minorVersion, p.locale, p.indexPageSize, p.blobBlockSize,
                  p.lastAutoInc});
    const int rc = stmt.step();
    m_defCache.remove(table.toLower());
    if (rc != SQLITE_DONE)
        return engineError(rc, table);
    return {};
}

Status Database::setTableProperties(const QString& table, const TableProperties& properties)
{
    if (Status s = requireTable(table); !s)
        return s;
    return writeCatalogRow(schemaOf(table), table, properties);
}

Result<int> Database::tableVersion(const QString& table) const
{
    if (Status s = requireTable(table); !s)
        return s.error();
    Result<TableProperties> p = tableProperties(table);
    if (!p)
        return p.error();
    return p->version();
}

// Reads, changes and writes back the whole row, so the other properties keep their values.
Status Database::setTableVersion(const QString& table, int major, int minor)
{
    Result<TableProperties> p = tableProperties(table);
    if (!p)
        return p.error();
    p->majorVersion = major;
    p->minorVersion = minor;
    return writeCatalogRow(schemaOf(table), table, *p);
}

// Creates the table, its indexes and its catalog row in one transaction; each step runs only if
// the ones before succeeded, and the commit only when all did. The cache is cleared even on
// failure. Any error is rebuilt to carry the table's name.
Status Database::createTable(const TableDef& def)
{
    if (Status s = validateDefinition(def); !s)
        return s;
    if (hasTable(def.name))
        return makeError(ErrorCode::Engine, QStringLiteral("The %1 table already exists.").arg(def.name), def.name);
    const QString schema = schemaOf(def.name);
    Transaction transaction(*this);
    Status s = exec(createTableSql(schema, def));
    for (const IndexDef& index : def.indexes)
        if (s)
            s = exec(createIndexSql(schema, def.name, index));
    if (s)
        s = writeCatalogRow(schema, def.name, def.properties);
    if (s)
        s = transaction.commit();
    schemaChanged();
    if (!s)
        return makeError(s.error().code, s.message(), def.name);
    return {};
}

// Drops every index except the primary one and returns their definitions, so that `createIndexes`
// can rebuild them after a bulk load.
Result<QList<IndexDef>> Database::dropSecondaryIndexes(const QString& table)
{
    Result<TableDef> def = tableDef(table);
    if (!def)
        return def.error();
    QList<IndexDef> dropped;
    for (const IndexDef& index : def->indexes) {
        if (index.options.testFlag(IndexOption::Primary))
            continue;
        aboutToWrite(table);
        if (Status s = exec(
                QStringLiteral("DROP INDEX %1.%2")
                    .arg(quoteIdentifier(schemaOf(table)), quoteIdentifier(sqliteIndexName(def->name, index.name))));
            !s) {
            schemaChanged();
            return s.error();
        }
        dropped << index;
    }
    schemaChanged();
    return dropped;
}

// Creates the given indexes in the table's schema, stopping at the first failure.
Status Database::createIndexes(const QString& table, const QList<IndexDef>& indexes)
{
    const QString schema = schemaOf(table);
    Status s;
    for (const IndexDef& index : indexes)
        if (s)
            s = exec(createIndexSql(schema, table, index));
    schemaChanged();
    return s;
}

// The table and its catalog row go together in one transaction.
Status Database::dropTable(const QString& table)
{
    if (Status s = requireTable(table); !s)
        return s;
    Transaction transaction(*this);
    Status s = exec(QStringLiteral("DROP TABLE %1").arg(qualifiedName(table)));
    if (s) {
        Stmt stmt;
        s = stmt.prepare(*this,
                         "DELETE FROM " + quoteIdentifier(schemaOf(table)).toUtf8() + "._Catalog WHERE TableName = ?1");
        if (s) {
            stmt.bind(1, table);
            if (stmt.step() != SQLITE_DONE)
                s = engineError(table);
        }
    }
    if (s)
        s = transaction.commit();
    schemaChanged();
    return s;
}

int Database::locale() const
{
    return m_collation->locale();
}

// Compares with the same collation as the case-insensitive indexes. The collation works on UTF-8
// bytes, hence the conversion.
int Database::compareNoCase(const QString& a, const QString& b) const
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return m_collation->compare(x.constData(), int(x.size()), y.constData(), int(y.size()));
}

// Writes the new locale into every catalog row, switches the collation, and rebuilds every index
// that uses it, all in one transaction. If a step fails after the collation has already switched,
// the transaction is rolled back and the previous locale is restored, so the collation and the
// index order stay in step.
Status Database::setLocale(int locale)
{
    const int previous = m_collation->locale();
    QString error;
    Transaction transaction(*this);
    Stmt stmt;
    Status s = stmt.prepare(*this, "UPDATE main._Catalog SET Locale = ?1");
    if (s) {
        stmt.bind(1, locale);
        if (stmt.step() != SQLITE_DONE)
            s = engineError();
        stmt.release();
    }
    if (s && !m_collation->setLocale(locale, &error))
        s = makeError(ErrorCode::Engine, error);
    // Every case-insensitive index was ordered by the old collation.
    if (s)
        s = exec(QStringLiteral("REINDEX ") + QLatin1StringView(CaseInsensitiveCollation));
    if (s)
        s = transaction.commit();
    if (!s && m_collation->locale() != previous) {
        transaction.rollback();
        m_collation->setLocale(previous, &error);
    }
    schemaChanged();
    return s;
}

Status Database::createTempTable(const TableDef& def)
{
    if (Status s = validateDefinition(def); !s)
        return s;
    if (Status s = deleteTempTable(folder(), def.name); !s)
        return s;
    // An existing database is open without leave to create files, and
    // ATTACH inherits that: the work table's file is made empty first (an
    // empty file is an empty database).
    const QString file = QDir(folder()).filePath(def.name + QStringLiteral(".dat"));
    if (QFile empty(file); !empty.open(QIODevice::WriteOnly))
        return makeError(ErrorCode::ReadOnly,
                         QStringLiteral("The work table %1 cannot be created.").arg(QDir::toNativeSeparators(file)),
                         def.name);
    Stmt attach;
    if (Status s = attach.prepare(*this, "ATTACH DATABASE ?1 AS " + quoteIdentifier(def.name).toUtf8()); !s)
        return s;
    attach.bind(1, file);
    if (attach.step() != SQLITE_DONE)
        return engineError(def.name);
    attach.release();
    m_tempTables << def.name;
    const QString q = quoteIdentifier(def.name);
    // Work tables are rebuilt from scratch when lost: no journal needed.
    Status s =
        exec(QStringLiteral("PRAGMA %1.journal_mode = OFF; PRAGMA %1.synchronous = OFF; PRAGMA %1.cache_size = -16384;"
                            "PRAGMA %1.application_id = %2")
                 .arg(q)
                 .arg(ApplicationId));
    if (s)
        s = createCatalog(def.name);
    if (s)
        s = createTable(def);
    if (!s)
        (void)dropTempTable(def.name);
    return s;
}

// Refuses names that resolve to `main`. Cursors on the table are closed and the cached statements
// finalized before `DETACH`, because statements prepared on the attached schema can keep it from
// detaching. The files are deleted only after a successful detach.
Status Database::dropTempTable(const QString& name)
{
    const QString schema = schemaOf(name);
    if (schema == u"main")
        return makeError(ErrorCode::MissingTable, QStringLiteral("%1 is not a temporary table.").arg(name), name);
    aboutToWrite(name);
    for (Cursor* cursor : std::as_const(m_cursors))
        if (cursor->tableName().compare(name, Qt::CaseInsensitive) == 0)
            cursor->close();
    m_statements->clear();
    Status s = exec(QStringLiteral("DETACH DATABASE %1").arg(quoteIdentifier(schema)));
    if (!s)
        return s;
    m_tempTables.removeAll(schema);
    schemaChanged();
    return deleteTempTable(folder(), name);
}

// `VACUUM` fails while other statements are active on the connection, so the cached ones are
// finalized first.
Status Database::vacuum()
{
    m_statements->clear();
    return exec(QStringLiteral("VACUUM main"));
}

// `VACUUM INTO` refuses a target file that already holds data, so an existing file is removed
// first. The copy is a compacted snapshot of `main` only.
Status Database::backupTo(const QString& fileName)
{
    if (QFileInfo::exists(fileName) && !QFile::remove(fileName))
        return makeError(ErrorCode::Io,
                         QStringLiteral("Unable to replace %1.").arg(QDir::toNativeSeparators(fileName)));
    Stmt stmt;
    if (Status s = stmt.prepare(*this, "VACUUM main INTO ?1"); !s)
        return s;
    stmt.bind(1, fileName);
    if (stmt.step() != SQLITE_DONE)
        return engineError();
    return {};
}

// The truncate mode copies the log back into the database and empties the log file. A read-only
// connection has no log to checkpoint.
Status Database::checkpoint()
{
    if (m_readOnly)
        return {};
    const int rc = sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return rc == SQLITE_OK ? Status() : Status(engineError(rc));
}

// An empty table name means any table: every cursor lets go of its statements.
void Database::aboutToWrite(const QString& table)
{
    // A write of unknown reach (SQL text) may delete rows without telling
    // the update hook (DELETE without WHERE).
    if (table.isEmpty())
        m_codeSearchStart.clear();
    for (Cursor* cursor : std::as_const(m_cursors))
        if (table.isEmpty() || cursor->tableName().compare(table, Qt::CaseInsensitive) == 0)
            cursor->leaveStatements();
}

// Counts every row in the table, ignoring any cursor's range or filter.
Result<qint64> Database::rowCount(const QString& table) const
{
    if (Status s = requireTable(table); !s)
        return s.error();
    Stmt stmt;
    if (Status s = stmt.prepare(*this, (QStringLiteral("SELECT count(*) FROM ") + qualifiedName(table)).toUtf8()); !s)
        return s.error();
    if (stmt.step() != SQLITE_ROW)
        return engineError(table);
    return stmt.int64(0);
}

// Only open cursors count, so a closed cursor on the table does not keep it in use.
bool Database::isTableInUse(const QString& table) const
{
    return std::any_of(m_cursors.begin(), m_cursors.end(), [&](const Cursor* c) {
        return c->isOpen() && c->tableName().compare(table, Qt::CaseInsensitive) == 0;
    });
}

// The list holds plain pointers and owns nothing. A cursor must unregister before it is destroyed,
// or the destructor and `aboutToWrite` would reach a dead cursor.
void Database::registerCursor(Cursor* cursor)
{
    m_cursors << cursor;
}
void Database::unregisterCursor(Cursor* cursor)
{
    m_cursors.removeOne(cursor);
}
void Database::schemaChanged()
{
    m_defCache.clear();
    m_codeSearchStart.clear();
}

// Returns the next auto-increment value, or `atLeast` when it is positive, and raises the stored
// counter only when the value is higher. New table: counter -1, `atLeast` 0 gives max(-1, 0) + 1 =
// 1, which is stored. Counter 5: `atLeast` 0 gives 6, stored; `atLeast` 3 gives 3, with the
// counter left at 5; `atLeast` 10 gives 10, stored.
Result<qint64> Database::nextAutoInc(const QString& table, qint64 atLeast)
{
    Result<TableProperties> p = tableProperties(table);
    if (!p)
        return p.error();
    // The counter starts below zero in new tables; the first value is 1.
    qint64 value = atLeast > 0 ? atLeast : std::max<qint64>(p->lastAutoInc, 0) + 1;
    if (value > p->lastAutoInc) {
        Stmt stmt;
        const QByteArray sql = "UPDATE " + quoteIdentifier(schemaOf(table)).toUtf8() +
                               "._Catalog SET LastAutoInc = ?1 WHERE TableName = ?2";
        if (Status s = stmt.prepare(*this, sql); !s)
            return s.error();
        stmt.bindAll({value, table});
        if (stmt.step() != SQLITE_DONE)
            return engineError(table);
        // The cached definition carries the properties, including the counter, so it is dropped
        // after the catalog changes.
        m_defCache.remove(table.toLower());
    }
    return value;
}

}  // namespace tw::db
