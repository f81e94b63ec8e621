#pragma once

#include "base/Result.h"
#include "core/db/Cursor.h"
#include "core/db/Database.h"
#include "core/RecordKind.h"

#include <QString>

#include <optional>

namespace tw {

// The citation being read during the import: a Sources row appended for a
// SOUR line and kept open while the lines under it (page, quality) fill it,
// written when a line at the SOUR line's level or above comes, or when the
// next citation or record starts.
class GedcomCitationBuilder {
public:
    explicit GedcomCitationBuilder(db::Database& db);

    // Opens the table and takes the first free citation number.
    Status open();

    struct Row {
        RecordKind owner = RecordKind::Person;
        qint64 recordCode = 0;
        QString fieldName;
        std::optional<qint64> document;
        QString page;
        std::optional<int> quality;
        QString notes;
    };
    // Appends a row (writing the one before first) and leaves it open.
    Status add(const Row& row);
    // The row just added is the citation of a SOUR line at `level`: the
    // lines below it belong to it. Its number (Order) is current().
    void follow(int level);
    // The number of the citation the lines belong to; 0 for none.
    qint64 current() const { return m_current; }
    bool isOpen() const { return m_sources.state() == db::Cursor::State::Insert; }

    // A line at `level`: a line at the citation's level or above ends it.
    Status lineAt(int level);
    // Writes the open row, if any.
    Status write();

    // Page and quality of the current citation (nothing when none is open).
    enum class Occurrence {
        First,  // a page already given stays
        Last
    };
    void setPage(const QString& page, Occurrence occurrence);
    void setQuality(int quality);

private:
    db::Cursor m_sources;
    qint64 m_next = 1;
    qint64 m_current = 0;
    int m_level = 0;
};

}  // namespace tw
