#pragma once

#include "base/Result.h"
#include "core/db/DbValue.h"

#include <QString>

#include <memory>

struct sqlite3_stmt;

namespace tw::db {

class Database;

// A statement the user wrote (the search window's SQL page, an SQL file, a
// stored query): only one SELECT that reads the database is run. Anything
// else, a second statement, a write, ATTACH, PRAGMA, a transaction, is
// refused before it runs, so a query can change nothing.
class UserQuery {
public:
    ~UserQuery();
    UserQuery(const UserQuery&) = delete;
    UserQuery& operator=(const UserQuery&) = delete;

    // Refusals are BadValue with a message saying what is allowed; a
    // statement the engine cannot read is Engine with the engine's text.
    static Result<std::unique_ptr<UserQuery>> prepare(Database& db, const QString& sql);

    int columnCount() const;
    QString columnName(int column) const;
    // The table and column a result column reads, when it reads one.
    QString sourceTable(int column) const;
    QString sourceColumn(int column) const;

    bool next();
    DbValue value(int column) const;
    const Status& status() const { return m_status; }

private:
    UserQuery(Database& db, sqlite3_stmt* stmt);

    Database& m_db;
    sqlite3_stmt* m_stmt;
    Status m_status;
};

}  // namespace tw::db
