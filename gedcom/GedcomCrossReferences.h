#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/RecordRules.h"
#include "gedcom/GedcomImportTables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tw {

class Progress;

using ImportLog = std::function<void(const QString& message)>;

// Once every record of a file exists: the pointers kept while reading
// become family links, citations' documents, documents' repositories and
// notes. Two passes, because a parent is linked only where the family's
// own list of children and spouses did not already link them. The
// header's submitter lines come back in `submitter`.
Status resolveCrossReferences(db::Database& db, ImportWorkTables& work, Progress* progress, const ImportLog& log,
                              QStringList& submitter);

// Leaves each child in one family and each family with one father and
// one mother (the first linked), logging every link it removes; then logs
// every loop of descent (a person or family that is its own ancestor).
Status checkLinkIntegrity(db::Database& db, Progress* progress, const ImportLog& log);

// The derived fields of every imported family, now that its parents are
// linked; returns the code of the last family in identifier order (-1 for
// none).
Result<qint64> updateImportedFamilies(db::Database& db, const ImportWorkTables& work, const RecordRulesConfig& rules,
                                      Progress* progress);

// Imported families that have no place on the chart yet, in identifier order.
Result<QList<qint32>> unplacedImportedFamilies(db::Database& db, const ImportWorkTables& work);

}  // namespace tw
