#pragma once

#include "base/Result.h"
#include "core/db/DbValue.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tw::db {

class Database;

// An SQL statement with bound parameters ('?' in the text, bound in order
// or by position). Prepared statements are reused through the Database.
//
//   Query q(db, "SELECT Code FROM People WHERE Surname = ?");
//   q.bind(0, surname);
//   while (q.next()) use(q.integer(0));
//   if (!q.status()) report(q.status().message());
class Query {
public:
    Query(Database& db, const QString& sql);
    ~Query();
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;

    // Whether preparing and stepping went well so far.
    const Status& status() const { return m_status; }

    Query& bind(int position, const DbValue& value);  // 0-based
    Query& addBind(const DbValue& value);             // the next position

    // Steps to the next row; false at the end or on an error (see status()).
    bool next();
    // Runs the statement to its end (for INSERT, UPDATE, DELETE, DDL).
    Status exec();
    // Back to before the first row, keeping the bound values.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(QStringView name) const;  // -1 when absent

    DbValue value(int column) const;
    bool isNull(int column) const;
    QString string(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QByteArray bytes(int column) const;
    DbValue value(QStringView column) const { return value(columnIndex(column)); }
    QString string(QStringView column) const { return string(columnIndex(column)); }
    qint64 integer(QStringView column) const { return integer(columnIndex(column)); }

    qint64 lastInsertRowId() const;
    int changes() const;  // rows changed by the last exec()

    // Runs one query and returns the first column of its first row (NULL
    // when there is none).
    static Result<DbValue> scalar(Database& db, const QString& sql, const QList<DbValue>& values = {});
    // Runs one statement that returns no rows (INSERT, UPDATE, DELETE).
    static Status run(Database& db, const QString& sql, const QList<DbValue>& values = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    Status m_status;
};

}  // namespace tw::db
