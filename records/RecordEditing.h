#pragma once

#include "base/Result.h"
#include "core/db/DbValue.h"
#include "core/GenDate.h"
#include "core/RecordKind.h"
#include "core/RecordLinks.h"
#include "core/RecordRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tw {

namespace db {
class Cursor;
class Database;
}  // namespace db

class RecordChangeObserver;

// The preferences the data forms follow when they save.
struct EditingOptions {
    RecordRulesConfig rules;
    bool sortChildrenAndMarriages = true;  // "Sort chil&dren and marriages"
    bool wifeAliases = true;               // "Marriage produces &wife's alias"
    bool deadOnDeathOrBurial = true;       // "Make person deceased on death/burial"
    bool treeShown = true;                 // "Tree &Area"
    TGenDate today;                        // the change stamp of every save
};

// An entry of a children or marriages list: "Y 12" (definite) or "N 12".
struct LinkEntry {
    bool definite = true;
    qint64 code = 0;
    QString text() const { return (definite ? QStringLiteral("Y ") : QStringLiteral("N ")) + QString::number(code); }
    static LinkEntry parse(const QString& entry)
    {
        return {!entry.startsWith(u'N'), entry.mid(2).trimmed().toLongLong()};
    }
    bool operator==(const LinkEntry&) const = default;
};
QStringList entryTexts(const QList<LinkEntry>& entries);
QList<LinkEntry> entriesFrom(const QStringList& texts);

// A user-defined field's value as the grid shows and edits it: dates in
// their editing form, other values as text.
struct UserFieldValue {
    QString name;
    bool isDate = false;
    QString text;
    bool operator==(const UserFieldValue&) const = default;
};

// The user-defined fields of the person or family as the form's grid
// shows them, and their values written back (dates through
// StoreDateField); a value that cannot be stored names its field.
QList<UserFieldValue> readUserFields(db::Cursor& record, RecordKind kind, const DateConfig& dates);

// Runs a statement with bound values.
Status execSql(db::Database& db, const QString& sql, const QList<db::DbValue>& values);
// The first column of every row of a query.
Result<QList<qint64>> codesOf(db::Database& db, const QString& sql, const QList<db::DbValue>& values);

// Why a save stopped: the message, and which box to select ("Birth date",
// a user field's name, ...).
struct SaveFailure {
    Error error;
    QString field;  // the field (a date group by its name), as the schema names it; "" for none
};

// Whether a save finishes a record just created (so its links are all new)
// or changes one that was there.
enum class SaveOf {
    ExistingRecord,
    NewRecord
};
// Whether a save sorts the list it changed (marriages, children) by date.
enum class LinkSorting {
    AsListed,
    ByDate
};

// The part of a save that the person and family windows share: find the
// record, fill its own fields, store the user fields and the dates, stamp
// the change, derive what follows from the fields, post. A value that
// cannot be stored stops it and names its field in the failure.
struct RecordFieldsSave {
    QString table;
    qint64 code = 0;
    QString missingMessage;  // "Person %1 does not exist."
    QList<UserFieldValue> userFields;
    QList<std::pair<QStringView, QString>> dates;  // date group, editing text
    std::function<void(db::Cursor&)> fill;         // the record's own fields
    std::function<Status(db::Cursor&)> derive;     // after the change stamp; may be empty
};
Status saveRecordFields(db::Database& db, const RecordFieldsSave& save, const EditingOptions& options,
                        SaveFailure& failure);

// The texts a save offers to the pick lists (surnames, first names,
// places, user-field values).
struct PickListOffers {
    QStringList surnames, firstnames, places, userValues;
};

Status storeUserFields(db::Cursor& record, const QList<UserFieldValue>& values, const DateConfig& dates,
                       SaveFailure* failure);

// A family or person as a data form's line shows it: its description,
// "[F12] *Not found*", or (families) "[F12] Family is on layer: " + the
// layer's name when the chart's current layer hides it.
struct RecordLine {
    QString text;
    bool found = true;
    bool otherLayer = false;
    qint64 layer = 0;
};
RecordLine familyLine(db::Database& db, qint64 family, int layerFilter);
RecordLine personLine(db::Database& db, qint64 person);
// A layer's name; "Background" for none.
QString layerName(db::Database& db, qint64 layer);
// Whether the person has any alias.
bool hasAliases(db::Database& db, qint64 person);
// The person's surname; "" when there is no such person.
QString personSurname(db::Database& db, qint64 person);

// The Order of a new entry in a family's children (kind Children, owner the
// family) or a person's marriages (Marriages, owner the person): half-way
// between the entry at `beforeRow` and the one above it, or 10 after the
// last entry when `beforeRow` is outside the list.
Result<qint64> newLinkOrder(db::Database& db, LinkKind kind, qint64 owner, int beforeRow);

// What the chart must do after a save: drop these people's links, sketch
// these families again (and add their children's links), place these new
// families.
struct ChartChanges {
    QList<qint64> peopleLinksDropped;
    QList<qint64> familiesToSketch;
    QList<qint64> newFamilies;
};

// Whether a person ('P') or family ('F') exists and what names it: its
// links, aliases, notes, citations, objects and pictures. Taken when a
// window creates the record, so that closing it untouched can tell
// whether anything else came to use the record meanwhile.
Result<QStringList> recordFootprint(db::Database& db, RecordKind kind, qint64 code);

// A record a window created and closed without saving goes again, through
// DeleteRecord, so that its code is free for the next one; kept when its
// footprint is no longer the one taken at creation (another window linked
// it). True when it was deleted.
Result<bool> DiscardNewRecord(db::Database& db, RecordKind kind, qint64 code, const QStringList& createdFootprint,
                              const RecordRulesConfig& config, RecordChangeObserver* observer);

}  // namespace tw
