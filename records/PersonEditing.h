#pragma once

#include "core/db/Database.h"
#include "core/PersonEvent.h"
#include "records/RecordEditing.h"

namespace tw {

// What whoever asks for a new person sets.
struct PersonPresets {
    bool male = true;
    bool dead = false;
    QString surname;
    qint64 childOf = 0;
    qint64 childOrder = 0;  // the child link's Order; 0: after the family's last child
    qint64 marriage = 0;
    qint64 layer = 0;
};

// A person as the data form edits it.
struct PersonEdit {
    qint64 code = 0;
    QString surname, firstnames;
    bool male = true;
    bool dead = false;
    PerEvent<QString> dates;  // editing texts
    PerEvent<QString> places;
    QList<UserFieldValue> userFields;
    qint64 childOf = 0;
    bool childDefinite = true;
    qint64 childOrder = 0;  // for a new person's child link (preset)
    QList<LinkEntry> marriages;
    // Shown, not edited.
    QString description;
    bool changed = false;
    QString changeDate;
    bool operator==(const PersonEdit&) const = default;
};

struct PersonSaved {
    PersonEdit person;  // as read back
    ChartChanges chart;
    PickListOffers offers;
};

// The person as stored; an error when there is none with the code.
Result<PersonEdit> LoadPerson(db::Database& db, qint64 code, const DateConfig& dates);

// Saves the form in one transaction: the record with its dates and
// user-defined fields (a value that cannot be stored stops the save, names
// the field in `failure` and leaves the database as it was), the derived
// fields and change stamp, the child link and the marriage links in list
// order, the wife's aliases, the sorting of marriages (by `marriages`)
// and of the family's children, the families' derived fields and the
// person's layer rows. `before` is the person as the edit began; `SaveOf::NewRecord`
// for the save that creates the person.
Result<PersonSaved> SavePerson(db::Database& db, const PersonEdit& edit, const PersonEdit& before, SaveOf saveOf,
                               LinkSorting marriages, const EditingOptions& options, SaveFailure* failure = nullptr);

// Appends the person with the presets and saves it at once.
Result<PersonSaved> CreatePerson(db::Database& db, qint64 code, const PersonPresets& presets,
                                 const EditingOptions& options);

// Whether Dead should be set: any death or burial date or place, when the
// preference asks for it.
bool deceasedByEvents(const PersonEdit& person, const EditingOptions& options);

}  // namespace tw
