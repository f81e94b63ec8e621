#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/db/TableDef.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tw {

// The database file of a database folder.
QString databaseFilePath(const QString& folder);
// Whether the folder holds a database (what "People.dat exists" used to test).
bool isDatabaseFolder(const QString& folder);

struct CreateTablesOptions {
    // Field lists that replace the standard ones of People and Families
    // (carrying user-defined fields); the standard indexes stay.
    std::optional<QList<db::FieldDef>> peopleFields;
    std::optional<QList<db::FieldDef>> familiesFields;
    int majorVersion = 3;
    int minorVersion = 30;
    int locale = 0;
    // A database folder whose UFields rows are copied into the new table.
    QString sourceFolder;
};

// Creates the thirteen tables in the folder's database file (made when
// missing), in the standard order, in one transaction: on failure nothing
// is left of them. The folder itself (and its "Pictures" folder) is the
// caller's to make.
Status createDatabaseTables(const QString& folder, const CreateTablesOptions& options = {});

// Opens a database folder and checks that all thirteen tables are there.
// Errors: "Database does not exist." (no folder); "Part of the database is
// missing. The X table does not exist."; read-only and damaged files; the
// engine's own text otherwise.
Result<std::unique_ptr<db::Database>> openDatabaseFolder(const QString& folder,
                                                         db::Database::Access access = db::Database::Access::ReadWrite);

}  // namespace tw
