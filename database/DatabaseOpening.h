#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "database/DatabaseUpgrade.h"

#include <memory>

namespace tw {

class Progress;
class UserPrompts;

// How every database folder is opened, by the program's session and by
// the command line alike: files to be written are made writable (after a
// copy from read-only media), the upgrade check runs (CheckForConversion:
// a later version, structure updates, a just-converted database), and
// then the tables are opened with the request's access. The error text is
// what the caller shows.
Result<std::unique_ptr<db::Database>> openDatabase(const ConversionRequest& request, UserPrompts& prompts,
                                                   Progress* progress);

}  // namespace tw
