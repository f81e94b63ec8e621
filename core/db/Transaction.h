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

}  // namespace tw::db
