#pragma once

#include "base/Result.h"
#include "core/db/Cursor.h"

#include <QString>

#include <map>
#include <memory>

namespace tw {

// The table cursors a window owns. The window declares them once; when a
// database is opened they are made on it (and those marked so are opened),
// and when it closes they are closed.
class FormTables {
public:
    enum class OpenAtStart {
        No,
        Yes
    };

    // Which cursors bind() opens.
    enum class Opening {
        None,
        MarkedAtStart  // those declared OpenAtStart::Yes
    };

    void declare(const QString& key, const QString& table, OpenAtStart open = OpenAtStart::No);
    // Makes every declared cursor on the database and opens the chosen
    // ones. On an engine error the text is "Database error" + line break +
    // the engine's text.
    Status bind(db::Database& db, Opening opening);
    void close();
    db::Cursor* cursor(const QString& key) const;  // null before bind()

private:
    struct Entry {
        QString table;
        OpenAtStart open = OpenAtStart::No;
        std::unique_ptr<db::Cursor> cursor;
    };
    std::map<QString, Entry> m_entries;
};

}  // namespace tw
