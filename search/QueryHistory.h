#pragma once

#include "base/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tw {

// A query of the SQL page: its description and its lines.
struct StoredSql {
    QString description;
    QStringList lines;
    bool operator==(const StoredSql&) const = default;
};

// The queries run this session, most recent first, at most 20: a query
// run again moves to the front.
class QueryHistory {
public:
    static constexpr int Capacity = 20;
    void add(const StoredSql& query);
    void remove(int index);
    const QList<StoredSql>& entries() const { return m_entries; }

private:
    QList<StoredSql> m_entries;
};

// An SQL file: "--" + description (when there is one), then the lines.
Status saveSqlFile(const QString& path, const StoredSql& query);
// The first "--" line is the description; the other lines the query.
Result<StoredSql> loadSqlFile(const QString& path);

}  // namespace tw
