#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "gedcom/GedcomExport.h"

#include <vector>

namespace tw {

using Codes = std::vector<qint64>;

bool hasCode(const Codes& codes, qint64 code);

// What an export writes: people, families, documents and repositories,
// each by code. Kept in memory, sorted, rather than in a work table.
struct ExportSelectionSet {
    Codes people, families, documents, repositories;
};

// The records the options name: with all families every person, document
// and repository too; otherwise the families with their parents and
// children that exist, or the one person; then (with sources) the
// documents their citations name and those documents' repositories.
Result<ExportSelectionSet> selectForExport(db::Database& db, const GedcomExportOptions& options);

}  // namespace tw
