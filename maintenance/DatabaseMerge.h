#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/RecordRules.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace tw {

class Progress;

// How many rows of one table of the other database were merged, and how many
// were left out (an owner or reference that could not be translated, a
// citation of a field the current database lacks, a duplicate key).
struct MergeTableCount {
    QString table;
    qint64 added = 0;
    qint64 dropped = 0;
};

struct MergeReport {
    // In merge order: Layers, People, Families, Repositories, Documents,
    // Sources (citations), Links, PLayers, Aliases, Notes, Objects, Pictures.
    QList<MergeTableCount> tables;
    QList<qint64> newFamilies;  // the families made, ascending: the chart selects them
    QList<qint64> newLayers;    // the layers made: each gets its menu entry
    qint64 pictureFilesCopied = 0;
    // Pictures rows kept without their file: a Filename that leads outside
    // the other database's Pictures folder (never read), or whose file is
    // not there. Their Filename is emptied.
    qint64 pictureFilesUnsafe = 0;
    qint64 pictureFilesMissing = 0;

    qint64 added(QStringView table) const;
    qint64 dropped(QStringView table) const;
};

// For tests: called before each row of the other database is merged, with
// the table and the rows of it done so far. An error returned stops the
// merge with that error (everything is rolled back), as a failure half-way
// would.
struct MergeHooks {
    std::function<Status(const QString& table, qint64 rowsDone)> beforeRow;
};

// Opens the database of the folder to merge, read-only, on a connection of
// its own. Only the People table is required; tables missing from an older
// database merge as empty. Errors: NoFolder, MissingTable (no People table:
// "Part of the database is missing. The People table does not exist."),
// NotADatabase, Engine.
Result<std::unique_ptr<db::Database>> openMergeSource(const QString& otherFolder);

// Whether a failed merge means "choose another database" (the window shows
// the chooser again): the folder does not exist, holds no database or no
// People table, or is not one of ours.
bool mergeChooserAgain(const Error& error);

// Merge: every record of the database in `otherFolder` is added to
// `current` under a new code, its references translated, in this order
// (each group needs the codes of the ones before): Layers, People, Families, Repositories, Documents, citations; then
// Links, PLayers, Aliases, Notes, Objects, Pictures. New codes of each table
// start at its highest code + 1 (codes are never re-used here, whatever the
// preference says, so the new records form one range above the old ones).
// Date texts (~D) of new people, families and aliases are rebuilt from
// their ~B values with `config.dates`; the descriptions and phonetic keys of
// the new people and the descriptions of the new families are rebuilt with
// `config` (only those records). A layer's description becomes
// "<other folder's name> - <description>", with " (1)", " (2)", ... when
// taken. The field check (mergeFieldDifferences) is the caller's: fields the
// current tables lack are ignored here.
//
// All or nothing: one transaction on `current`; the other database is read
// on its own read-only connection. Each merged picture's file is copied from
// the other Pictures folder to a free name in the current one (an existing
// file is never overwritten) and Filename follows; a Filename that leads
// outside the other Pictures folder is never read. Any failure, an abort
// through `progress` (ErrorCode::Aborted) or an error from `hooks` rolls the
// database back and removes the files copied so far. A merge of a database
// into itself is refused (WrongState).
Result<MergeReport> mergeDatabase(db::Database& current, const QString& otherFolder, const RecordRulesConfig& config,
                                  Progress* progress, const MergeHooks* hooks = nullptr);

}  // namespace tw
