#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/db/DbValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tw {

namespace db {
class Query;
}

// What a chooser lists and in which order.
// Records are held by their row ids, so that an order is read from its
// index alone, without visiting the table.
struct PickerQuery {
    // Two columns, in list order: the record's row id, and the key the quick
    // search compares (NULL when the order has no searchable key).
    QString orderSql;
    QList<db::DbValue> orderValues;
    // The texts shown for one record, the code first, by its row id.
    QString rowSql;
    // The row id of the record with a code.
    QString codeSql;
};

// A chooser's records in one order. The codes and search keys are read once
// per order (an index walk); the texts of a row only when it is shown, with
// one prepared statement; a quick search is a binary search in that order.
class PickerList {
public:
    PickerList();
    ~PickerList();

    Status load(db::Database& db, const PickerQuery& query);
    int count() const { return int(m_ids.size()); }
    qint64 code(int row) const;
    // -1 when the record is not in the list.
    int rowOfCode(qint64 code) const;
    // The row's texts as rowSql gives them; empty ones when it failed.
    QStringList texts(int row) const;

    // The first row whose key is at or after the text (as case-insensitive
    // indexes compare); count() when none.
    int nearestKey(const QString& text) const;
    // The first row whose key begins with the text, ignoring case; -1 when none.
    int firstWithPrefix(const QString& text) const;

private:
    db::Database* m_db = nullptr;
    std::vector<qint64> m_ids;
    std::vector<QString> m_keys;  // null strings for NULL keys, which sort first
    QHash<qint64, int> m_rowOfId;
    std::unique_ptr<db::Query> m_row, m_idOfCode;
    mutable QHash<qint64, QStringList> m_cache;
};

}  // namespace tw
