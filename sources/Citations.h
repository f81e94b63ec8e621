#pragma once

#include "base/Result.h"
#include "core/RecordKind.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tw {

namespace db {
class Database;
}

// The field names a citation can support besides user-defined fields.
namespace CitedField {
inline constexpr QStringView General = u"~General";
inline constexpr QStringView Name = u"~Name";
}  // namespace CitedField

// The quality of data of a citation (Quay): 0 primary evidence ... 3
// unreliable; none is stored as 4 (an empty column reads as none too).
inline constexpr int NoQuality = 4;
QStringList qualityNames();  // "Primary evidence", "Secondary evidence", "Questionable", "Unreliable"

// What a citation is about: the record (person, family or the import's
// general source) and the field.
struct CitationOwner {
    RecordKind kind = RecordKind::Person;
    qint64 code = 0;
    QString field;
};

// A row of the Sources table.
struct Citation {
    qint64 order = 0;  // unique over the table; 0 for a citation not yet written
    std::optional<qint64> document;
    QString page;
    int quality = NoQuality;
    QString notes;
    bool operator==(const Citation&) const = default;
};

// The citations of one field of one record, in their order.
Result<QList<Citation>> loadCitations(db::Database& db, const CitationOwner& owner);
// One citation by its order; nothing when there is none.
Result<std::optional<std::pair<CitationOwner, Citation>>> loadCitation(db::Database& db, qint64 order);

// Writes a citation of the owner: a new row with the next free citation
// number when its order is 0 (filled in), else the row with that order.
Status saveCitation(db::Database& db, const CitationOwner& owner, Citation& citation);
// Deletes the citation and its pictures, in one transaction. Its document stays.
Status deleteCitation(db::Database& db, qint64 order);

// The fields of a record that have at least one citation (as stored,
// compared case-insensitively by the callers).
Result<QSet<QString>> citedFields(db::Database& db, RecordKind kind, qint64 code);

// The general source of a GEDCOM import is filled in as a citation of
// this field of the ImportSource kind; the import takes it (the first
// one) and deletes every such row, whatever happened.
inline constexpr QStringView ImportSourceField = u"General";
Result<std::optional<Citation>> takeImportSource(db::Database& db);

// The count line of the citation window: "No source references", "Only
// source reference" or "2 of 5 source references", each + " for this field".
QString citationCountText(int position, int count);

// The window's caption: the field without its leading "~" + " data sources
// for " + the record's description.
QString citationCaption(const QString& field, const QString& description);

}  // namespace tw
