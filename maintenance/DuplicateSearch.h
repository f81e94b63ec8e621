#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "maintenance/Duplicates.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace tw {

// The records that may be the same as the kept one, found one at a time,
// so that a window can list each at once and stop whenever it likes.
// - People, documents, repositories: the key field equal in upper case,
//   read as one range of the kind's index; people also need the same sex
//   and, when both have first names, the same first names (exactly).
// - Families: the fathers' full names ("FIRST NAMES SURNAME") are equal or
//   either family has no father, and the same for the mothers; one query
//   walks every family with its parents' names.
// Nothing may write to the database while a search is under way.
class DuplicateSearch {
public:
    DuplicateSearch(db::Database& db, DuplicateKind kind, qint64 kept);
    ~DuplicateSearch();
    DuplicateSearch(const DuplicateSearch&) = delete;
    DuplicateSearch& operator=(const DuplicateSearch&) = delete;

    // The next candidate; nothing at the end or on a failure (see status()).
    std::optional<DuplicateCandidate> next();
    // A missing kept record or an engine failure.
    const Status& status() const { return m_status; }

private:
    Status start();

    db::Database& m_db;
    DuplicateKind m_kind;
    qint64 m_kept;
    struct Walk;
    std::unique_ptr<Walk> m_walk;
    Status m_status;
    bool m_done = false;
};

// Every candidate at once.
Result<QList<DuplicateCandidate>> findDuplicates(db::Database& db, DuplicateKind kind, qint64 kept);

// The candidates of a whole table as groups of records that may all be the
// same: every candidate pair is in at least one group, and every group
// holds only records that are candidates of one another. Records are
// grouped by their keys in one pass, so the cost follows the size of the
// table and of the groups found. Groups in the order their first record is
// read (index order; families by code), entries likewise.
Status listDuplicateGroups(db::Database& db, DuplicateKind kind,
                           const std::function<void(const QList<DuplicateCandidate>& group)>& found);

}  // namespace tw
