/*
 * Shared helpers for database tests: TestDatabase creates a fresh database file inside its own
 * temporary folder and exposes it through * and ->, textField and intField build field
 * definitions, and EXPECT_OK and ASSERT_OK check any result type that has ok() and message(). Each
 * check streams the result's message only when it failed, so a passing check never formats text.
 */
#pragma once

#include "core/db/Cursor.h"
#include "core/db/Database.h"
#include "core/db/Query.h"
#include "TestSupport.h"

#include <QDir>

#include <memory>

namespace tw::test {

// A new database file in a temporary folder.
struct TestDatabase {
    // Declared before db so the folder exists when the constructor creates the file, and, since
    // members are destroyed in reverse order, the database is destroyed before the folder.
    TempFolder folder;
    std::unique_ptr<db::Database> db;

    TestDatabase()
    {
        auto created = db::Database::create(QDir(folder.path()).filePath(QStringLiteral("Tarwell.db")));
        EXPECT_TRUE(created.ok()) << (created.ok() ? "" : created.message().toStdString());
        if (created)
            db = std::move(created).value();
    }
    db::Database& operator*() { return *db; }
    db::Database* operator->() { return db.get(); }

    qint64 scalar(const QString& sql, const QList<db::DbValue>& values = {})
    {
        auto r = db::Query::scalar(*db, sql, values);
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.message().toStdString());
        // Returns -1 when the query fails, after the failed expectation has already been recorded.
        return r.ok() ? r->toInt() : -1;
    }
};

inline db::FieldDef textField(const QString& name, int size)
{
    return {name, db::FieldType::String, size};
}
inline db::FieldDef intField(const QString& name)
{
    return {name, db::FieldType::Integer, 0};
}

#define EXPECT_OK(expr)                                                                                                \
    do {                                                                                                               \
        const auto& result_ = (expr);                                                                                  \
        EXPECT_TRUE(result_.ok()) << (result_.ok() ? std::string() : result_.message().toStdString());                 \
    } while (0)
#define ASSERT_OK(expr)                                                                                                \
    do {                                                                                                               \
        const auto& result_ = (expr);                                                                                  \
        ASSERT_TRUE(result_.ok()) << (result_.ok() ? std::string() : result_.message().toStdString());                 \
    } while (0)

}  // namespace tw::test
