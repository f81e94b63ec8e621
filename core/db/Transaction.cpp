/*
 * Maps nested Transaction objects onto SQLite. Depth 1 is a real BEGIN IMMEDIATE and COMMIT, and
 * deeper levels are savepoints named by their depth. Each object reads the Database's transaction
 * depth when it is built and sets it back to its own depth minus one when it ends, so objects must
 * end in the reverse order of their creation. ReadSnapshot opens a plain BEGIN only at depth 0 and
 * marks depth 1, so transactions started inside it become savepoints that its final COMMIT keeps.
 */
#include "core/db/Transaction.h"

#include "core/db/Database.h"

#include <sqlite3.h>

namespace tw::db {

namespace {
// The name comes from the depth alone, for example depth 2 gives tw_sp2, so the savepoint
// releasing and rolling back always matches the one its own level opened.
QByteArray savepointName(int depth)
{
    return "tw_sp" + QByteArray::number(depth);
}
}  // namespace

Transaction::Transaction(Database& db)
    : m_db(&db)
{
    m_depth = db.transactionDepth() + 1;
    // The outermost level takes the write lock at once, so that a second
    // process cannot make our first write fail half-way.
    const QByteArray sql = m_depth == 1 ? QByteArray("BEGIN IMMEDIATE") : "SAVEPOINT " + savepointName(m_depth);
    const int rc = sqlite3_exec(db.handle(), sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // On failure the object stays inactive and the depth is left untouched, so commit()
        // returns this error and the destructor does nothing.
        m_beginError = db.engineError(rc);
        return;
    }
    m_active = true;
    db.setTransactionDepth(m_depth);
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

Status Transaction::commit()
{
    if (m_beginError)
        return *m_beginError;
    if (!m_active)
        return makeError(ErrorCode::WrongState, QStringLiteral("The transaction has already ended."));
    const QByteArray sql = m_depth == 1 ? QByteArray("COMMIT") : "RELEASE " + savepointName(m_depth);
    const int rc = sqlite3_exec(m_db->handle(), sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Error error = m_db->engineError(rc);
        // A refused COMMIT or RELEASE undoes this level, so nothing of it remains when the error
        // is returned.
        rollback();
        return error;
    }
    m_active = false;
    m_db->setTransactionDepth(m_depth - 1);
    return {};
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    // Cursors leave their statements first: their rows may be about to vanish.
    m_db->aboutToWrite();
    const QByteArray sql = m_depth == 1
                               ? QByteArray("ROLLBACK")
                               : "ROLLBACK TO " + savepointName(m_depth) + "; RELEASE " + savepointName(m_depth);
    sqlite3_exec(m_db->handle(), sql.constData(), nullptr, nullptr, nullptr);
    m_active = false;
    m_db->setTransactionDepth(m_depth - 1);
    m_db->schemaChanged();
}

ReadSnapshot::ReadSnapshot(Database& db)
    : m_db(&db)
{
    if (db.transactionDepth() > 0 || sqlite3_exec(db.handle(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    m_active = true;
    db.setTransactionDepth(1);
}

ReadSnapshot::~ReadSnapshot()
{
    if (!m_active)
        return;
    if (sqlite3_exec(m_db->handle(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(m_db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    m_db->setTransactionDepth(0);
}

}  // namespace tw::db
