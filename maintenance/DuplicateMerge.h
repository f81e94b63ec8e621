#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/RecordRules.h"
#include "maintenance/Duplicates.h"

#include <QList>

namespace tw {

class DatabaseSettings;
class RecordChangeObserver;

// What merging one duplicate into the kept record moved.
struct DuplicateMerge {
    int aliases = 0, notes = 0, citations = 0, objects = 0, pictures = 0;
    int marriages = 0;     // a person's links as a spouse
    int parentage = 0;     // a person's links as a child (only when the kept person had none)
    int children = 0;      // a family's children
    int parents = 0;       // a family's parents (only where the kept family had none of that sex)
    int documents = 0;     // a repository's documents
    int droppedLinks = 0;  // links the kept record already had, deleted with the duplicate
    // Families whose descriptions were rebuilt and which the chart draws again.
    QList<qint64> familiesRedrawn;
};

// Merges a duplicate into the kept record, all in one transaction:
// - a person's aliases, notes, citations, objects and pictures, and the
//   marriages, after the kept person's own (Order in steps of 10); the
//   duplicate's parentage when the kept person has none. Links the kept
//   person already has are not doubled. The kept person's layers are made
//   again;
// - a family's notes, citations, objects, pictures and children (after the
//   kept family's, in steps of 10), and a parent of a sex the kept family
//   lacks;
// - a document's citations and pictures; a repository's documents.
// Then the duplicate is deleted with whatever is still attached to it, and
// the families concerned get their descriptions rebuilt. The observer
// (the chart) hears of it only after the commit, so a failure leaves both
// as they were. A start family merged away becomes the kept family
// (`settings` may be null; the caller writes them).
Result<DuplicateMerge> MergeDuplicate(db::Database& db, DuplicateKind kind, qint64 kept, qint64 duplicate,
                                      const RecordRulesConfig& config, RecordChangeObserver* observer = nullptr,
                                      DatabaseSettings* settings = nullptr);

}  // namespace tw
