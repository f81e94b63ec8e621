#pragma once

#include "base/Result.h"
#include "core/db/DbValue.h"
#include "core/GenDate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tw {

namespace db {
class Database;
}

// What the rows of a result are, from the first table of its FROM clause.
enum class SearchKind {
    Other = 0,
    People = 1,
    Families = 2,
    Documents = 3,
    Repositories = 4,
    Sources = 5,
    Aliases = 6,
    Pictures = 7,
    Objects = 8,
    Notes = 9
};
SearchKind searchKindOf(const QString& table);

// The rows a query found. Columns whose name holds "~" (the hidden
// "DblClick~" keys) and memo and graphic columns are not shown.
struct SearchResult {
    SearchKind kind = SearchKind::Other;
    QString statement;  // as it was run
    QStringList columns;
    QList<bool> shown;
    // The table and field each column reads, when it reads one (the cells
    // an edit may write).
    QStringList sourceTables;
    QStringList sourceFields;
    QList<QList<db::DbValue>> rows;
    // The table whose records the rows are, when each row is one record of
    // it (see PreparedSearch); its record numbers are the hidden "EditRow~".
    QString rowTable;
    // The hidden key columns: "DblClick~", "DblClick1~", ... (-1 when absent).
    int keyColumn(int n = 0) const;
    int rowIdColumn() const;
};

// A query as it is run, and what its rows are.
struct PreparedSearch {
    QString statement;
    SearchKind kind = SearchKind::Other;
    // The first table of the FROM clause when each row stands for one of its
    // records: empty for GROUP, UNION and DISTINCT, for a table named twice
    // (its columns could come from either), and for a table no window opens.
    QString rowTable;
};

// Prepares the query as the search window shows it for running: "*"
// expanded, date fields read as their text in the select list and as day
// numbers elsewhere, the hidden key columns added, JDATE literals
// replaced. The messages of the checks are the window's.
Result<PreparedSearch> prepareSearchQuery(db::Database& db, const QString& query, const DateConfig& dates);

// Prepares and runs a query: one SELECT that only reads.
Result<SearchResult> runSearchQuery(db::Database& db, const QString& query, const DateConfig& dates);

}  // namespace tw
