/*
 * Wraps one borrowed prepared statement so callers can bind values, step through rows and read
 * columns. The status is sticky: once preparing, binding or stepping fails, later calls to bind,
 * next and exec return at once and keep that error. The first next() of a writing statement tells
 * the Database before the statement runs. The static scalar and run build a Query, bind their
 * values in order through addBind, and step it once or to its end.
 */
#include "core/db/Query.h"

#include "core/db/Database.h"
#include "core/db/Statement.h"

#include <vector>

namespace tw::db {

struct Query::Impl {
    Database* db = nullptr;
    Stmt stmt;
    // Set from the engine after a successful prepare; it decides whether next() must warn the
    // Database before the first step.
    bool readOnly = true;
    // True once the statement has been stepped since the last reset; bind resets first, because
    // the engine refuses new bindings midway through a run.
    bool started = false;
    // The 0-based position addBind uses next, one past the last bound position: bind(1, x) then
    // addBind(y) puts y at position 2.
    int nextBind = 0;
    // Column names as text, made on the first look-up by name: callers
    // that read by name ask once per field and row.
    std::vector<QString> names;
    // Taken only when a run reaches SQLITE_DONE, so a failed run leaves the previous count.
    int changes = 0;
};

Query::Query(Database& db, const QString& sql)
    : d(std::make_unique<Impl>())
{
    d->db = &db;
    m_status = d->stmt.prepare(db, sql.toUtf8());
    if (m_status)
        d->readOnly = sqlite3_stmt_readonly(d->stmt.get()) != 0;
}

Query::~Query() = default;
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;

Query& Query::bind(int position, const DbValue& value)
{
    if (!m_status)
        return *this;
    // Positions are 0-based here but 1-based in the engine and in the message: with two '?' in the
    // text, bind(2, v) fails with "no parameter 3".
    if (position < 0 || position >= sqlite3_bind_parameter_count(d->stmt.get())) {
        m_status = makeError(ErrorCode::Engine, QStringLiteral("The query has no parameter %1.").arg(position + 1));
        return *this;
    }
    if (d->started) {
        d->stmt.reset();
        d->started = false;
    }
    d->stmt.bind(position + 1, value);
    d->nextBind = position + 1;
    return *this;
}

Query& Query::addBind(const DbValue& value)
{
    return bind(d->nextBind, value);
}

bool Query::next()
{
    if (!m_status)
        return false;
    if (!d->started) {
        // Cursors on the tables this statement may change let go of their
        // statements first.
        if (!d->readOnly)
            d->db->aboutToWrite();
        d->started = true;
    }
    const int rc = d->stmt.step();
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_status = d->db->engineError(rc);
    else
        d->changes = sqlite3_changes(d->db->handle());
    return false;
}

Status Query::exec()
{
    if (!m_status)
        return m_status;
    // Starts over when the statement was already stepped, so exec always runs the whole statement.
    if (d->started)
        reset();
    while (next()) {
    }
    return m_status;
}

void Query::reset()
{
    if (d->stmt.isValid())
        d->stmt.reset();
    d->started = false;
}

int Query::columnCount() const
{
    return m_status || d->stmt.isValid() ? sqlite3_column_count(d->stmt.get()) : 0;
}

QString Query::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(d->stmt.get(), column));
}

int Query::columnIndex(QStringView name) const
{
    // The names are filled once and then reused; the first column whose name matches, ignoring
    // case, wins.
    if (d->names.empty())
        for (int i = 0; i < columnCount(); ++i)
            d->names.push_back(columnName(i));
    for (size_t i = 0; i < d->names.size(); ++i)
        if (d->names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

namespace {
// For a column out of range or an unprepared statement, the readers below return defaults: a
// default DbValue, true for isNull, 0, 0.0, or empty text and bytes.
bool validColumn(const Stmt& stmt, int column)
{
    return stmt.isValid() && column >= 0 && column < sqlite3_column_count(stmt.get());
}
}  // namespace

DbValue Query::value(int column) const
{
    return validColumn(d->stmt, column) ? d->stmt.value(column) : DbValue();
}
bool Query::isNull(int column) const
{
    return !validColumn(d->stmt, column) || d->stmt.isNull(column);
}
QString Query::string(int column) const
{
    return validColumn(d->stmt, column) ? d->stmt.text(column) : QString();
}
qint64 Query::integer(int column) const
{
    return validColumn(d->stmt, column) ? d->stmt.int64(column) : 0;
}
double Query::real(int column) const
{
    return validColumn(d->stmt, column) ? d->stmt.real(column) : 0.0;
}
QByteArray Query::bytes(int column) const
{
    return validColumn(d->stmt, column) ? d->stmt.blob(column) : QByteArray();
}

qint64 Query::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(d->db->handle());
}
int Query::changes() const
{
    return d->changes;
}

Result<DbValue> Query::scalar(Database& db, const QString& sql, const QList<DbValue>& values)
{
    Query q(db, sql);
    for (const DbValue& v : values)
        q.addBind(v);
    // A query with no rows gives a default DbValue; an error from preparing, binding or stepping
    // is returned in its place.
    const DbValue result = q.next() ? q.value(0) : DbValue();
    if (!q.status())
        return q.status().error();
    return result;
}

Status Query::run(Database& db, const QString& sql, const QList<DbValue>& values)
{
    Query q(db, sql);
    for (const DbValue& v : values)
        q.addBind(v);
    return q.exec();
}

}  // namespace tw::db
