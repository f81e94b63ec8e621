#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/RecordKind.h"
#include "core/RecordRules.h"

#include <QList>
#include <QStringList>

namespace tw {

class Progress;

// What the chart must hear when records go away, so that it can drop the
// links it draws and sketch the families again. The chart implements it;
// without a chart nothing needs to happen.
class RecordChangeObserver {
public:
    virtual ~RecordChangeObserver() = default;
    virtual void personLinksDropped(qint64 person) { Q_UNUSED(person) }
    virtual void familyRemoved(qint64 family) { Q_UNUSED(family) }
    virtual void familyNeedsRedraw(qint64 family) { Q_UNUSED(family) }
};

// Sorts a family's children (by birth, else christening) or a person's
// marriages (by marriage date).
// Orders the links by date: undated ones last, equal dates in their previous
// order; every Order ends up below the earliest day number so that the
// order survives dates changing later. Returns the codes in their new order.
// With an order list (the data form's items, "Y 12" or "N 12": definite
// flag and code), that list is what is sorted, and it is rewritten in the
// new order.
Result<QList<qint64>> SortLinks(db::Database& db, LinkKind kind, qint64 code, QStringList* orderList = nullptr);

// For a woman: an alias with each husband's surname (and her first names),
// dated with the marriage, unless she has one with that surname already.
Status AddWifeAliases(db::Database& db, qint64 person);

// Deletes a person or a family with everything that hangs on
// it: links (rebuilding the families a deleted spouse was part of), notes,
// citations (with their pictures), objects, pictures, aliases and person
// layers. One transaction.
Status DeleteRecord(db::Database& db, qint64 code, RecordKind kind, const RecordRulesConfig& config,
                    RecordChangeObserver* observer = nullptr);

// A person's PLayers rows made again: the layer of the first family the
// person is a child of, and the layer of each family the person is a spouse
// in (layers above 0, each once).
Status RebuildPersonLayers(db::Database& db, qint64 person);

// Every person's (family's) derived fields rebuilt, under "Updating person
// descriptions" ("Updating family descriptions"). Aborting keeps what was
// done and leaves the rest untouched.
Status RebuildPersonDescriptions(db::Database& db, const RecordRulesConfig& config, Progress* progress);
Status RebuildFamilyDescriptions(db::Database& db, const RecordRulesConfig& config, Progress* progress);
// Every person's search date and place, under "Updating person search fields".
Status RebuildPersonSearchFields(db::Database& db, const RecordRulesConfig& config, Progress* progress);

}  // namespace tw
