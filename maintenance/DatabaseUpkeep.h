#pragma once

#include "base/Progress.h"
#include "base/Result.h"

#include <QString>

namespace tw {

// Compacts the database file and refreshes the statistics the engine plans
// its queries with, a status line per table. The database must be closed.
Status packDatabase(const QString& folder, Progress* progress = nullptr);

// Removes every record but the user-defined field definitions, in one
// transaction, then every file (not sub-folder) of the pictures folder.
// The database must be closed.
Status clearDatabase(const QString& folder);

}  // namespace tw
