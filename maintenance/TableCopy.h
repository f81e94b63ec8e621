#pragma once
// Internal to the maintenance library: copying rows of one table of a
// database into the same table of another, field by field by name.

#include "base/Result.h"
#include "core/db/Cursor.h"
#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/GenDate.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tw {

// The fields a row copy reads from the source table and where they go in
// the target table: every source field whose name the target table has,
// except the target's AutoInc fields (the target counts those itself).
struct TableCopyPlan {
    QString table;
    QString selectSql;                          // every planned field, in the source's primary order
    QStringList sourceFields;                   // the SELECT's columns
    std::vector<int> targetFields;              // per column, the target field index
    int column(QStringView sourceField) const;  // -1 when not read
};

Result<TableCopyPlan> planTableCopy(const db::TableDef& source, const db::TableDef& target);

// Appends a row to `to` (which must be open) with the values of the
// current row of `from` as the plan says. A value the target field refuses
// (text where a number is wanted, a number out of range) leaves it empty.
Status appendCopiedRow(db::Cursor& to, const db::Query& from, const TableCopyPlan& plan);

// The date groups of a table (their ~D, ~B fields) for rebuilding the ~D
// texts of a row being written from its ~B values.
class DateTextRebuilder {
public:
    DateTextRebuilder(db::Cursor& cursor, const DateConfig& config);
    void rebuild();

private:
    db::Cursor& m_cursor;
    const DateConfig& m_config;
    std::vector<int> m_texts, m_bytes;
};

}  // namespace tw
