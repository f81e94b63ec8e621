/*
 * Holds one cursor per declared key in a std::map, so bind() builds them in key order. Cursors
 * exist only between bind() and close(); cursor() returns null outside that span and for an
 * unknown key.
 */
#include "core/FormTables.h"

namespace tw {

void FormTables::declare(const QString& key, const QString& table, OpenAtStart open)
{
    m_entries[key] = Entry{table, open, nullptr};
}

Status FormTables::bind(db::Database& db, Opening opening)
{
    close();
    for (auto& [key, entry] : m_entries) {
        entry.cursor = std::make_unique<db::Cursor>(db, entry.table);
        if (opening == Opening::MarkedAtStart && entry.open == OpenAtStart::Yes)
            if (Status s = entry.cursor->open(); !s)
                return makeError(s.error().code, QStringLiteral("Database error\n") + s.message(), entry.table);
    }
    return {};
}

void FormTables::close()
{
    for (auto& [key, entry] : m_entries)
        entry.cursor.reset();
}

db::Cursor* FormTables::cursor(const QString& key) const
{
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : it->second.cursor.get();
}

}  // namespace tw
