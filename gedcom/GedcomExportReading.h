#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/db/DbValue.h"
#include "core/db/Query.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace tw {

// The rows of one query, which lists its key first and in ascending order,
// handed out key by key. The records are written in code order, so every
// table is read once, whatever the size of the export.
class RowsByKey {
public:
    // One row: its cells after the key.
    class Row {
    public:
        const db::DbValue& operator[](int i) const { return m_cells[i]; }

    private:
        friend class RowsByKey;
        explicit Row(const db::DbValue* cells)
            : m_cells(cells)
        {}
        const db::DbValue* m_cells;
    };
    // The rows of one key, in the order the query gave them.
    class Rows {
    public:
        class Iterator {
        public:
            Row operator*() const { return Row(m_at); }
            Iterator& operator++()
            {
                m_at += m_width;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

        private:
            friend class Rows;
            Iterator(const db::DbValue* at, int width)
                : m_at(at)
                , m_width(width)
            {}
            const db::DbValue* m_at;
            int m_width;
        };
        Iterator begin() const { return {m_cells, m_width}; }
        Iterator end() const { return {m_cells + m_count * m_width, m_width}; }
        bool empty() const { return m_count == 0; }

    private:
        friend class RowsByKey;
        const db::DbValue* m_cells = nullptr;
        int m_width = 0;
        qsizetype m_count = 0;
    };

    RowsByKey(db::Database& db, const QString& sql, const QList<db::DbValue>& binds = {})
        : m_query(db, sql)
    {
        for (const db::DbValue& v : binds)
            m_query.addBind(v);
        m_more = m_query.next();
        m_width = std::max(m_query.columnCount() - 1, 0);
    }

    // The rows of `key`; keys must be asked in ascending order. The cells
    // are kept in one array whose room is reused from key to key.
    Rows rowsOf(qint64 key)
    {
        m_cells.clear();
        while (m_more && m_query.integer(0) < key)
            m_more = m_query.next();
        while (m_more && m_query.integer(0) == key) {
            for (int c = 1; c <= m_width; ++c)
                m_cells.push_back(m_query.value(c));
            m_more = m_query.next();
        }
        Rows rows;
        rows.m_cells = m_cells.data();
        rows.m_width = m_width;
        rows.m_count = m_width ? qsizetype(m_cells.size()) / m_width : 0;
        return rows;
    }
    const Status& status() const { return m_query.status(); }

private:
    db::Query m_query;
    bool m_more = false;
    int m_width = 0;
    std::vector<db::DbValue> m_cells;
};

// A query over a table in code order, moved forward to the records asked
// for (in ascending order). Fields are read by name; the names asked come
// in the same order for every record, so each is found at once.
class RecordCursor {
public:
    RecordCursor(db::Database& db, const QString& table)
        : m_query(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY Code").arg(table))
    {
        m_more = m_query.next();
    }
    // False when the record no longer exists.
    bool moveTo(qint64 code)
    {
        const int c = column(u"Code");
        while (m_more && m_query.integer(c) < code)
            m_more = m_query.next();
        return m_more && m_query.integer(c) == code;
    }
    const Status& status() const { return m_query.status(); }

    QString string(QStringView name) const { return m_query.string(column(name)); }
    qint64 integer(QStringView name) const { return m_query.integer(column(name)); }
    bool isNull(QStringView name) const { return m_query.isNull(column(name)); }
    db::DbValue value(QStringView name) const { return m_query.value(column(name)); }

private:
    int column(QStringView name) const
    {
        for (size_t k = 0; k < m_columns.size(); ++k) {
            const size_t i = (m_next + k) % m_columns.size();
            if (m_columns[i].first == name) {
                m_next = i + 1;
                return m_columns[i].second;
            }
        }
        m_columns.emplace_back(name.toString(), m_query.columnIndex(name));
        m_next = 0;
        return m_columns.back().second;
    }

    db::Query m_query;
    bool m_more = false;
    mutable std::vector<std::pair<QString, int>> m_columns;
    mutable size_t m_next = 0;
};

}  // namespace tw
