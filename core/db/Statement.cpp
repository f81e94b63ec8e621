/*
 * Keeps prepared statements by SQL text and lends each one to a single Stmt at a time. A borrow
 * takes a free statement for that exact text or prepares a new one. Giving a statement back resets
 * it, clears its bindings and keeps it for reuse, up to 4 per text. When more than 200 statements
 * sit free, whole entries are dropped, least recently used first. A Stmt holds its borrowed
 * statement until release, a move or its destruction hands the statement back.
 */
#include "core/db/Statement.h"

#include "core/db/Database.h"

namespace tw::db {

StatementCache::~StatementCache()
{
    clear();
}

int StatementCache::borrow(const QByteArray& sql, sqlite3_stmt** out)
{
    auto it = m_entries.find(sql);
    if (it != m_entries.end() && !it->free.empty()) {
        *out = it->free.back();
        it->free.pop_back();
        it->lastUse = ++m_tick;
        --m_freeCount;
        return SQLITE_OK;
    }
    *out = nullptr;
    // A freshly prepared statement is recorded in the cache only when it is given back; the
    // persistent flag tells the engine it will be kept a long time.
    return sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, out, nullptr);
}

void StatementCache::giveBack(const QByteArray& sql, sqlite3_stmt* stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    Entry& entry = m_entries[sql];
    // A fifth free copy of the same text is finalized rather than kept.
    if (entry.free.size() >= 4) {
        sqlite3_finalize(stmt);
        return;
    }
    entry.free.push_back(stmt);
    entry.lastUse = ++m_tick;
    ++m_freeCount;
    evictIfFull();
}

void StatementCache::evictIfFull()
{
    // Evicts by entry, not by statement: the entry with the oldest lastUse loses all its free
    // statements at once. The loop stops if no entry holds any.
    while (m_freeCount > Capacity) {
        auto oldest = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (!it->free.empty() && (oldest == m_entries.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        }
        if (oldest == m_entries.end())
            return;
        for (sqlite3_stmt* s : oldest->free)
            sqlite3_finalize(s);
        m_freeCount -= int(oldest->free.size());
        m_entries.erase(oldest);
    }
}

void StatementCache::clear()
{
    for (auto& entry : m_entries)
        for (sqlite3_stmt* s : entry.free)
            sqlite3_finalize(s);
    m_entries.clear();
    m_freeCount = 0;
}

Stmt& Stmt::operator=(Stmt&& other) noexcept
{
    if (this != &other) {
        // Hands back this Stmt's own statement before taking the other's, which leaves the other
        // empty.
        release();
        m_cache = std::exchange(other.m_cache, nullptr);
        m_sql = std::move(other.m_sql);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

Status Stmt::prepare(const Database& db, const QByteArray& sql)
{
    release();
    StatementCache& cache = db.statements();
    sqlite3_stmt* stmt = nullptr;
    const int rc = cache.borrow(sql, &stmt);
    if (rc != SQLITE_OK) {
        // A statement left behind by a failed prepare is finalized, not cached, and this Stmt
        // stays empty after the release above.
        if (stmt)
            sqlite3_finalize(stmt);
        return db.engineError(rc);
    }
    m_cache = &cache;
    m_sql = sql;
    m_stmt = stmt;
    return {};
}

void Stmt::release()
{
    if (m_stmt)
        m_cache->giveBack(m_sql, m_stmt);
    m_stmt = nullptr;
    m_cache = nullptr;
}

void Stmt::bind(int index1, const DbValue& value)
{
    bindValue(m_stmt, index1, value);
}

void Stmt::bindAll(const std::vector<DbValue>& values, int first1)
{
    for (size_t i = 0; i < values.size(); ++i)
        bindValue(m_stmt, first1 + int(i), values[i]);
}

int Stmt::step()
{
    return sqlite3_step(m_stmt);
}

void Stmt::reset()
{
    sqlite3_reset(m_stmt);
}

QString Stmt::text(int col) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
    // The byte count is read after the text, so it is the UTF-8 length; a NULL column gives a null
    // pointer and so an empty QString.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, col)) : QString();
}

QByteArray Stmt::blob(int col) const
{
    const void* p = sqlite3_column_blob(m_stmt, col);
    return p ? QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(m_stmt, col)) : QByteArray();
}

DbValue Stmt::value(int col) const
{
    return columnValue(m_stmt, col);
}

void bindValue(sqlite3_stmt* stmt, int index1, const DbValue& value)
{
    if (value.isNull()) {
        sqlite3_bind_null(stmt, index1);
    } else if (value.isInteger()) {
        sqlite3_bind_int64(stmt, index1, value.toInt());
    } else if (value.isFloat()) {
        sqlite3_bind_double(stmt, index1, value.toFloat());
    } else if (const QString* s = value.text()) {
        const QByteArray utf8 = s->toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes, which is needed because utf8 is
        // destroyed when this branch ends.
        sqlite3_bind_text(stmt, index1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else if (const QByteArray* b = value.bytes()) {
        sqlite3_bind_blob(stmt, index1, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    }
}

DbValue columnValue(sqlite3_stmt* stmt, int col)
{
    // NULL and any other storage class give a default DbValue.
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return DbValue(qint64(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT:
        return DbValue(sqlite3_column_double(stmt, col));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return DbValue(QString::fromUtf8(p, sqlite3_column_bytes(stmt, col)));
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(stmt, col);
        return DbValue(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt, col)));
    }
    default:
        return {};
    }
}

}  // namespace tw::db
