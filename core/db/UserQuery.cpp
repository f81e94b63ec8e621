#include "core/db/UserQuery.h"

#include "core/db/Database.h"
#include "core/db/Statement.h"

#include <sqlite3.h>

#include <cstring>

namespace tw::db {

namespace {

// Reads only: the SELECT itself, reading columns, calling functions (the
// engine has no function that writes or loads code unless one is
// registered, and extension loading stays off) and recursive common table
// expressions. Everything else is denied while the statement is prepared.
int readOnlyAuthorizer(void*, int action, const char* arg1, const char*, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        return arg1 && std::strcmp(arg1, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

Error refused(const QString& why)
{
    return makeError(ErrorCode::BadValue, why);
}

}  // namespace

UserQuery::UserQuery(Database& db, sqlite3_stmt* stmt)
    : m_db(db)
    , m_stmt(stmt)
{}

UserQuery::~UserQuery()
{
    sqlite3_finalize(m_stmt);
}

Result<std::unique_ptr<UserQuery>> UserQuery::prepare(Database& db, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3* handle = db.handle();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_stmt* second = nullptr;
    const char* tail = nullptr;
    sqlite3_set_authorizer(handle, readOnlyAuthorizer, nullptr);
    const int rc = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, &tail);
    // What follows the first statement must be nothing but blanks and
    // comments: preparing it gives no statement then.
    int tailRc = SQLITE_OK;
    if (rc == SQLITE_OK && tail && *tail)
        tailRc = sqlite3_prepare_v2(handle, tail, -1, &second, nullptr);
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    std::unique_ptr<UserQuery> query(stmt ? new UserQuery(db, stmt) : nullptr);
    const bool more = tailRc != SQLITE_OK || second != nullptr;
    sqlite3_finalize(second);
    if (rc == SQLITE_AUTH)
        return refused(QStringLiteral("Only a query that reads the database (SELECT) can be run here."));
    if (rc != SQLITE_OK)
        return db.engineError(rc);
    if (!query)
        return refused(QStringLiteral("The query is empty."));
    if (more)
        return refused(QStringLiteral("Only one statement can be run at a time."));
    if (!sqlite3_stmt_readonly(stmt))
        return refused(QStringLiteral("Only a query that reads the database (SELECT) can be run here."));
    return query;
}

int UserQuery::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString UserQuery::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString UserQuery::sourceTable(int column) const
{
    return QString::fromUtf8(sqlite3_column_table_name(m_stmt, column));
}

QString UserQuery::sourceColumn(int column) const
{
    return QString::fromUtf8(sqlite3_column_origin_name(m_stmt, column));
}

bool UserQuery::next()
{
    if (!m_status)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_status = m_db.engineError(rc);
    return false;
}

DbValue UserQuery::value(int column) const
{
    return columnValue(m_stmt, column);
}

}  // namespace tw::db
