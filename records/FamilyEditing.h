#pragma once

#include "core/db/Database.h"
#include "records/RecordEditing.h"

namespace tw {

// What whoever asks for a new family sets.
struct FamilyPresets {
    qint64 father = 0;
    qint64 mother = 0;
    qint64 child = 0;
    qint64 parentOrder = 0;  // the Order of the parent's new marriage link; 0: after the last
    qint64 layer = 0;
};

// A family as the data form edits it.
struct FamilyEdit {
    qint64 code = 0;
    qint64 father = 0, mother = 0;
    bool fatherDefinite = true, motherDefinite = true;
    qint64 parentOrder = 0;  // for a new family's preset parent
    QString marriageDate, marriagePlace, divorceDate, divorcePlace;
    QList<UserFieldValue> userFields;
    QList<LinkEntry> children;
    // Shown, not edited.
    QString description;
    qint64 layer = 0;
    bool changed = false;
    QString changeDate;
    bool operator==(const FamilyEdit&) const = default;
};

// A child to take out of another family when this one is saved ("Identify"
// of a child who belongs elsewhere).
struct PendingRemoval {
    qint64 child = 0;
    qint64 family = 0;
};

struct FamilySaved {
    FamilyEdit family;  // as read back
    ChartChanges chart;
    PickListOffers offers;
};

Result<FamilyEdit> LoadFamily(db::Database& db, qint64 code, const DateConfig& dates);

// Saves the form in one transaction: the record with its dates and user
// fields, the parents' marriage links, the children's links in list order,
// the mother's aliases, the sorting of children (by `children`) and of
// the parents' marriages, the layer rows of everyone concerned, the derived
// fields, and a pending removal. A family without a place on the chart gets
// 10 × code when the chart is hidden; a placed family keeps its place.
Result<FamilySaved> SaveFamily(db::Database& db, const FamilyEdit& edit, const FamilyEdit& before, SaveOf saveOf,
                               LinkSorting children, const EditingOptions& options, const PendingRemoval& removal = {},
                               SaveFailure* failure = nullptr);

// Appends the family with the presets and saves it at once.
Result<FamilySaved> CreateFamily(db::Database& db, qint64 code, const FamilyPresets& presets,
                                 const EditingOptions& options);

// The person must be a man to be a father and a woman to be a mother:
// the message when not, else empty.
QString wrongParentMessage(db::Database& db, qint64 person, ParentRole role);

}  // namespace tw
