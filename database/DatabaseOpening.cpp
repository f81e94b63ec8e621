/*
 * The one path for opening a database folder: clear read-only, run the upgrade check, then open.
 */
#include "database/DatabaseOpening.h"

#include "core/DatabaseFolder.h"
#include "core/db/FolderFiles.h"
#include "core/Schema.h"
#include "database/DatabaseSession.h"

namespace tw {

Result<std::unique_ptr<db::Database>> openDatabase(const ConversionRequest& request, UserPrompts& prompts,
                                                   Progress* progress)
{
    // A failed clear gives the ReadOnly error that the session retries as a read-only open.
    if (request.access == db::Database::Access::ReadWrite && isDatabaseFolder(request.folder) &&
        !db::clearReadOnly(request.folder, table::People))
        return makeError(ErrorCode::ReadOnly, readOnlyDatabaseMessage());
    if (Status s = CheckForConversion(request, prompts, progress); !s)
        return s.error();
    return openDatabaseFolder(request.folder, request.access);
}

}  // namespace tw
