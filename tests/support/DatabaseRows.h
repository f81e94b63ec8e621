#pragma once

#include "core/db/Query.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tw::test {

// The rows of a query as one text: cells joined by "|", rows by " / ".
// For test programs that link the storage engine.
inline QString queryRows(db::Database& db, const QString& sql)
{
    QStringList rows;
    db::Query q(db, sql);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i)
            cells << q.value(i).toString();
        rows << cells.join(u'|');
    }
    EXPECT_TRUE(q.status().ok()) << q.status().message().toStdString();
    return rows.join(QStringLiteral(" / "));
}

}  // namespace tw::test
