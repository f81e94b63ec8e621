#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/RecordRules.h"

namespace tw {

class Progress;

// The most people one run makes: far more than any test or benchmark needs,
// and a bound on the disk a mistyped count can fill (about 12 GB).
inline constexpr qint64 MaxGeneratedPeople = 10'000'000;

struct GeneratedTree {
    qint64 people = 0;
    qint64 families = 0;
    qint64 links = 0;
    int generations = 0;
};

// Fills an empty database with a plausible made-up family history of about
// `people` persons: founding couples and generation after generation of
// children (0 to 12 per family), marriages and remarriages with spouses from
// outside, dates of every kind (complete, partial, qualified, phrases, none),
// places, nameless people, aliases, notes and citations on a few, and family
// rectangles laid out generation by generation. Derived fields are set by
// the record rules. The same seed gives the same database. One transaction.
// More than MaxGeneratedPeople is refused before anything is written.
Result<GeneratedTree> generateTree(db::Database& db, qint64 people, quint64 seed, const RecordRulesConfig& config,
                                   Progress* progress = nullptr);

}  // namespace tw
