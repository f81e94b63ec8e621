#pragma once
// Internal to the engine: the only header besides the .cpp files that sees sqlite3.h.

#include "base/Result.h"
#include "core/db/DbValue.h"

#include <QByteArray>
#include <QHash>

#include <sqlite3.h>

#include <vector>

namespace tw::db {

class Database;

// Prepared statements, kept for reuse and lent out one user at a time, so
// that two cursors walking with the same SQL never share a statement.
class StatementCache {
public:
    explicit StatementCache(sqlite3* db)
        : m_db(db)
    {}
    ~StatementCache();

    // Prepares or reuses; returns the engine's result code on failure.
    int borrow(const QByteArray& sql, sqlite3_stmt** out);
    void giveBack(const QByteArray& sql, sqlite3_stmt* stmt);
    void clear();

private:
    struct Entry {
        std::vector<sqlite3_stmt*> free;
        quint64 lastUse = 0;
    };
    void evictIfFull();

    sqlite3* m_db;
    QHash<QByteArray, Entry> m_entries;
    quint64 m_tick = 0;
    int m_freeCount = 0;
    static constexpr int Capacity = 200;
};

// A borrowed statement, returned to the cache when it goes away.
class Stmt {
public:
    Stmt() = default;
    Stmt(Stmt&& other) noexcept { *this = std::move(other); }
    Stmt& operator=(Stmt&& other) noexcept;
    ~Stmt() { release(); }

    // Prepares (or reuses) the statement for this SQL text.
    Status prepare(const Database& db, const QByteArray& sql);
    void release();
    bool isValid() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }

    void bind(int index1, const DbValue& value);  // 1-based, as SQLite counts
    void bindAll(const std::vector<DbValue>& values, int first1 = 1);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    void reset();

    bool isNull(int col) const { return sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }
    qint64 int64(int col) const { return sqlite3_column_int64(m_stmt, col); }
    double real(int col) const { return sqlite3_column_double(m_stmt, col); }
    QString text(int col) const;
    QByteArray blob(int col) const;
    DbValue value(int col) const;

private:
    StatementCache* m_cache = nullptr;
    QByteArray m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

// The text of a NULL-free DbValue bound or read as SQLite does.
void bindValue(sqlite3_stmt* stmt, int index1, const DbValue& value);
DbValue columnValue(sqlite3_stmt* stmt, int col);

}  // namespace tw::db
