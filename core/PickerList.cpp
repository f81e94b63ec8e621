/*
 * Keeps one chooser order in memory. load walks the order query once, storing each row id, its
 * search key and a map from id back to row. It then prepares the statements that texts and
 * rowOfCode reuse on every call. texts fetches a row's columns by id on demand and caches them.
 * Quick search is a binary search over the stored keys, so they must arrive sorted as the
 * database's case-insensitive compare sorts them.
 */
#include "core/PickerList.h"

#include "core/db/Query.h"

#include <algorithm>

namespace tw {

namespace {
// Rows kept after they were read; a screenful is a few dozen.
constexpr qsizetype kCachedRows = 2000;
}  // namespace

PickerList::PickerList() = default;
PickerList::~PickerList() = default;

Status PickerList::load(db::Database& db, const PickerQuery& query)
{
    m_db = &db;
    m_ids.clear();
    m_keys.clear();
    m_rowOfId.clear();
    m_cache.clear();
    db::Query order(db, query.orderSql);
    for (const db::DbValue& v : query.orderValues)
        order.addBind(v);
    while (order.next()) {
        m_rowOfId.insert(order.integer(0), int(m_ids.size()));
        m_ids.push_back(order.integer(0));
        m_keys.push_back(order.isNull(1) ? QString() : order.string(1));
    }
    // A failed walk returns here, before the row and code statements are prepared.
    if (!order.status())
        return order.status();
    m_row = std::make_unique<db::Query>(db, query.rowSql);
    m_idOfCode = std::make_unique<db::Query>(db, query.codeSql);
    return m_row->status() ? m_idOfCode->status() : m_row->status();
}

qint64 PickerList::code(int row) const
{
    return texts(row).value(0).toLongLong();
}

int PickerList::rowOfCode(qint64 code) const
{
    m_idOfCode->reset();
    m_idOfCode->bind(0, code);
    // An id found by code but absent from this order, such as a record of another layer, gives -1.
    const int row = m_idOfCode->next() ? m_rowOfId.value(m_idOfCode->integer(0), -1) : -1;
    m_idOfCode->reset();
    return row;
}

QStringList PickerList::texts(int row) const
{
    const qint64 id = m_ids[size_t(row)];
    if (const auto it = m_cache.constFind(id); it != m_cache.constEnd())
        return *it;
    QStringList texts;
    m_row->reset();
    m_row->bind(0, id);
    if (m_row->next())
        for (int i = 0; i < m_row->columnCount(); ++i)
            texts << m_row->string(i);
    m_row->reset();
    // A full cache is emptied at once rather than trimmed; an empty result from a failed read is
    // cached too.
    if (m_cache.size() >= kCachedRows)
        m_cache.clear();
    m_cache.insert(id, texts);
    return texts;
}

int PickerList::nearestKey(const QString& text) const
{
    // Null keys count as less than any text, matching their place at the front of the order.
    const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), text, [this](const QString& key, const QString& t) {
        return key.isNull() || m_db->compareNoCase(key, t) < 0;
    });
    return int(at - m_keys.begin());
}

int PickerList::firstWithPrefix(const QString& text) const
{
    const int row = nearestKey(text);
    if (row < count() && m_keys[size_t(row)].startsWith(text, Qt::CaseInsensitive))
        return row;
    return -1;
}

}  // namespace tw
