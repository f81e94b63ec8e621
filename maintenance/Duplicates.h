#pragma once

#include "base/Result.h"
#include "core/db/Database.h"

#include <QChar>
#include <QList>
#include <QString>

namespace tw {

// The records whose duplicates can be found and merged, numbered as the
// menu has always numbered them.
enum class DuplicateKind {
    People = 1,
    Families,
    Documents,
    Repositories
};
inline constexpr DuplicateKind AllDuplicateKinds[] = {DuplicateKind::People, DuplicateKind::Families,
                                                      DuplicateKind::Documents, DuplicateKind::Repositories};

// What a kind is searched and shown by.
struct DuplicateKindInfo {
    QString table;
    QString singular, plural;  // "person", "people"
    QString index;             // the index the search walks; empty for the primary one
    QString keyField;          // compared in upper case; empty for families (compared by parents)
    QString secondField;       // empty when there is none
    QChar letter;              // of the codes in list entries: P, F, S, R
};
const DuplicateKindInfo& duplicateKindInfo(DuplicateKind kind);

// "Identify and remove duplicate people", ...
QString duplicatesCaption(DuplicateKind kind);
// The label over the list of candidates, for that many entries.
QString candidatesLabel(DuplicateKind kind, int count);
// "Person 12 does not exist.", ...
Error missingRecordError(DuplicateKind kind, qint64 code);

// A record as the window lists it.
struct DuplicateCandidate {
    qint64 code = 0;
    QString entry;
    bool operator==(const DuplicateCandidate&) const = default;
};

// A person's or family's description ("[P12] John Smith "), a document's
// "[S4] " + title and author, a repository's "[R2] " + name.
Result<QString> listEntry(db::Database& db, DuplicateKind kind, qint64 code);
// The entry of a document or repository from its fields.
QString documentEntry(qint64 code, const QString& title, const QString& author);
QString repositoryEntry(qint64 code, const QString& name);
// The code written in an entry, between its third character and the "]";
// 0 when there is none.
qint64 listEntryCode(const QString& entry);

// Why a record picked by hand cannot join the list.
enum class AddRefusal {
    None,
    SameRecord,  // the kept record itself
    OtherSex     // a person of the other sex
};
Result<AddRefusal> checkAddByHand(db::Database& db, DuplicateKind kind, qint64 kept, qint64 picked);
// "You can't add the same person that's selected in the top list.", ...
QString addRefusalText(DuplicateKind kind, AddRefusal refusal);

}  // namespace tw
