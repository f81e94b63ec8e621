#pragma once

#include "base/Result.h"
#include "core/db/TableDef.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;

namespace tw::db {

class Cursor;
class StatementCache;
class UnicodeCollation;

// One open database file: a SQLite connection with our collation, UPPER and
// LIKE registered, a catalog of per-table properties, and the temporary
// tables attached to it. Cursors and queries borrow prepared statements
// from it. A Database must outlive every Cursor and Query made on it.
class Database {
public:
    enum class Access {
        ReadWrite,
        ReadOnly
    };

    // Opens an existing database file. Errors: NoDatabase (no file),
    // NotADatabase (not ours or damaged), ReadOnly (file or folder not
    // writable while ReadWrite was asked), Engine.
    static Result<std::unique_ptr<Database>> open(const QString& fileName, Access access = Access::ReadWrite);
    // Creates a new, empty database file; fails when the file exists.
    static Result<std::unique_ptr<Database>> create(const QString& fileName);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString fileName() const { return m_fileName; }
    QString folder() const;
    bool isReadOnly() const { return m_readOnly; }

    // Tables of the main file (temporary tables are listed by tempTables()).
    QStringList tableNames() const;
    bool hasTable(const QString& table) const;
    // MissingTable with "Part of the database is missing. The X table does not exist."
    Status requireTable(const QString& table) const;
    // The table's fields, indexes and catalog properties, as stored.
    Result<TableDef> tableDef(const QString& table) const;
    // Fields and indexes as the file declares them, without the catalog's
    // properties (which may be what is damaged).
    Result<TableDef> tableStructure(const QString& table) const;

    Result<qint64> rowCount(const QString& table) const;
    bool isTableInUse(const QString& table) const;  // a cursor has it open

    Status createTable(const TableDef& def);
    Status dropTable(const QString& table);
    // For loading many records at once, inside the caller's transaction: a
    // table's secondary indexes are dropped and later built again, each in
    // one sort instead of one insertion per record.
    Result<QList<IndexDef>> dropSecondaryIndexes(const QString& table);
    Status createIndexes(const QString& table, const QList<IndexDef>& indexes);

    Result<TableProperties> tableProperties(const QString& table) const;
    Status setTableProperties(const QString& table, const TableProperties& properties);
    // Version number = major * 100 + minor (330 for the current schema).
    Result<int> tableVersion(const QString& table) const;
    Status setTableVersion(const QString& table, int major, int minor);

    // The locale whose collation orders case-insensitive indexes and whose
    // rules UPPER and LIKE follow. Changing it rewrites every table's
    // catalog locale and rebuilds the indexes.
    int locale() const;
    Status setLocale(int locale);
    // Compares two texts as case-insensitive indexes order them.
    int compareNoCase(const QString& a, const QString& b) const;

    // Runs SQL without parameters (DDL, PRAGMA, scripts of several statements).
    Status exec(const QString& sql);

    // Temporary work tables: each is its own file `<name>.dat` in the
    // database folder, attached while it exists. deleteTempTable clears
    // leftovers of the same name first.
    Status createTempTable(const TableDef& def);
    Status dropTempTable(const QString& name);
    QStringList tempTables() const { return m_tempTables; }

    // Whole-file operations.
    Status vacuum();
    Status backupTo(const QString& fileName);  // a consistent copy of the file
    Status checkpoint();

    // --- for the engine's own classes ---
    sqlite3* handle() const { return m_db; }
    StatementCache& statements() const { return *m_statements; }
    // The schema-qualified, quoted name of a table ("main"."People").
    QString qualifiedName(const QString& table) const;
    QString schemaOf(const QString& table) const;
    // Every write first lets open cursors on that table (all cursors when
    // the table is unknown) leave the statements they walk with.
    void aboutToWrite(const QString& table = {});
    void registerCursor(Cursor* cursor);
    void unregisterCursor(Cursor* cursor);
    void schemaChanged();  // forget cached table definitions
    Error engineError(const QString& table = {}) const;
    Error engineError(int rc, const QString& table = {}) const;
    int transactionDepth() const { return m_transactionDepth; }
    void setTransactionDepth(int depth) { m_transactionDepth = depth; }
    // Where a search for a free code may start: every code below it was in
    // use when it was set. Forgotten whenever a row of the table may have
    // gone (deletes, updates, SQL writes, rollbacks), so it is never wrong.
    qint64 codeSearchStart(const QString& table) const { return m_codeSearchStart.value(table.toLower(), 1); }
    void setCodeSearchStart(const QString& table, qint64 code) { m_codeSearchStart.insert(table.toLower(), code); }
    void forgetCodeSearchStart(const QString& table) { m_codeSearchStart.remove(table.toLower()); }

    // Next value of the table's AutoInc counter, stored in the catalog.
    Result<qint64> nextAutoInc(const QString& table, qint64 atLeast);

private:
    Database(sqlite3* db, QString fileName, Access access);
    Status configure();
    Status createCatalog(const QString& schema);
    Status writeCatalogRow(const QString& schema, const QString& table, const TableProperties& p);
    Status reindexAll();

    sqlite3* m_db = nullptr;
    QString m_fileName;
    bool m_readOnly = false;
    int m_transactionDepth = 0;
    std::unique_ptr<StatementCache> m_statements;
    std::unique_ptr<UnicodeCollation> m_collation;
    QList<Cursor*> m_cursors;
    QStringList m_tempTables;
    mutable QHash<QString, TableDef> m_defCache;  // keyed by lower-case name
    QHash<QString, qint64> m_codeSearchStart;     // keyed by lower-case name
};

// Quotes an identifier for SQL text: Birth date~J -> "Birth date~J".
QString quoteIdentifier(const QString& name);

}  // namespace tw::db
