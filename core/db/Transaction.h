#pragma once

#include "base/Result.h"

#include <QByteArray>

#include <optional>

namespace tw::db {

class Database;

// One user action's writes: all of them or none. Nests (inner ones become
// savepoints). Abandoning it (destruction without commit) rolls back.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Fails when the transaction could not begin or the engine refuses to
    // commit; in both cases nothing of it remains.
    Status commit();
    void rollback();
    bool isActive() const { return m_active; }

private:
    Database* m_db;
    int m_depth = 0;
    bool m_active = false;
    std::optional<Error> m_beginError;
};

// One consistent view of the database for a long run of reads (a report):
// the engine takes its read lock once rather than for every statement.
// Inside a transaction it adds nothing; writes made while it lasts nest in
// it and are kept when it ends.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Database& db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    Database* m_db;
    bool m_active = false;
};

}  // namespace tw::db
