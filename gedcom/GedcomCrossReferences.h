#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/RecordRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tw {

class Progress;

using ImportLog = std::function<void(const QString& message)>;

// Once every record of a file exists: the pointers of the work tables
// become family links, citations' documents, documents' repositories and
// notes. Two passes, because a parent is linked only where the family's
// own list of children and spouses did not already link them. The
// header's submitter lines come back in `submitter`.
Status resolveCrossReferences(db::Database& db, Progress* progress, const ImportLog& log, QStringList& submitter);

// Leaves each child in one family and each family with one father and
// one mother (the first linked), logging every link it removes; then logs
// every loop of descent (a person or family that is its own ancestor).
Status checkLinkIntegrity(db::Database& db, Progress* progress, const ImportLog& log);

// The derived fields of every imported family, now that its parents are
// linked; returns the code of the last family in identifier order (-1 for
// none).
Result<qint64> updateImportedFamilies(db::Database& db, const RecordRulesConfig& rules, Progress* progress);

// Imported families that have no place on the chart yet, in identifier order.
Result<QList<qint32>> unplacedImportedFamilies(db::Database& db);

// The code a record of the file got ("FAM", "F12"); none when the file had
// no such record.
Result<std::optional<qint64>> importedCode(db::Database& db, const QString& tag, const QString& identifier);

}  // namespace tw
