#pragma once

#include "base/Result.h"
#include "core/db/Cursor.h"
#include "core/db/Database.h"
#include "core/GenDate.h"
#include "settings/ReportPhrases.h"

#include <QString>

namespace tw {

// The preferences and words the derived fields of records follow.
struct RecordRulesConfig {
    bool datesInPersonDescription = false;      // "Show dates in &person description"
    bool datesInFamilyDescription = false;      // "Show dates in &family description"
    bool birthDatesInFamilyDescription = true;  // "Show birth dates in family description"
    bool reuseCodes = false;                    // "Reuse P/F codes automatically"
    ReportPhrases phrases;
    DateConfig dates;
};

// The kinds of record that get codes, numbered as the program has always
// numbered them.
enum class CodeKind {
    People = 1,
    Families,
    Documents,
    Repositories,
    Pictures,
    Sources,
    Layers
};

// A new code: the first gap below the highest code for people and families
// when codes are reused, else the highest code + 1 (1 for an empty table).
Result<qint64> NextCode(db::Database& db, CodeKind kind, bool reuseCodes);

// The codes missing below the highest one, in ascending order.
Result<QList<qint64>> unusedCodes(db::Database& db, CodeKind kind);

// Which parts the texts below are built with.
enum class CodePart {
    Omitted,
    Included
};
enum class DatePart {
    Omitted,
    Included
};
enum class PlacePart {
    Omitted,
    Included
};
// Whether the dates of a person not marked dead are shown.
enum class LivingDates {
    Shown,
    Hidden
};
// What a marriage without date and place reads as.
enum class EmptyMarriage {
    Nothing,
    Label
};

// "[P12] " (with code) + first names + " " + surname + " " + the birth (or
// christening) event text (with dates).
QString PersonDescription(db::Cursor& person, CodePart code, DatePart dates, const ReportPhrases& phrases);
// Description, Metaphone and Soundex of the person being edited.
void SetPersonDerived(db::Cursor& person, const RecordRulesConfig& config);
// Description, "Fathers name", "Mothers name" and FamRectName of the family
// being edited, from its parents' records.
Status SetFamilyDerived(db::Database& db, db::Cursor& family, const RecordRulesConfig& config);
// The search date group and place from birth, else christening.
void SetSearchDate(db::Cursor& person, const ReportPhrases& phrases);
// The Changed flag of a record: set by every edit, cleared where a record
// is made by the program (generated, converted).
enum class ChangedFlag {
    Cleared,
    Set
};
// The change date group and the Changed flag.
void StampChange(db::Cursor& record, const TGenDate& date, ChangedFlag changed, const DateConfig& dates);

// "b. 12 Mar 1850, London": the event (or the alternative one) of a record.
QString EventText(db::Cursor& record, const QString& event, const QString& alternativeEvent, LivingDates living,
                  PlacePart place, const QString& alternativeLabel, const QString& label);
// "1850-1910" from birth (or christening) and death (or burial) years; a
// living person's birth year may be hidden.
QString LifeSpanText(db::Cursor& person, LivingDates living, const CalendarSwitch& calendar);
// The first of the birth, christening, death and burial places.
QString FirstPlaceText(db::Cursor& person);
// "m. 1 Jan 1870, London"; without the date part just "m. ".
QString MarriageText(db::Cursor& family, EmptyMarriage empty, DatePart date, PlacePart place,
                     const ReportPhrases& phrases);

// The first parent of that sex in a family (by the order the links were
// made) and whether that parentage is definite; code 0 when there is none
// or a lookup fails. Every part of the program uses this rule, so a second
// man linked as a parent is never taken for the father.
struct ParentLink {
    qint64 code = 0;
    bool definite = false;
};
enum class ParentRole {
    Father,
    Mother
};
ParentLink FindParent(db::Database& db, qint64 family, ParentRole role);
// The same rule for callers that must tell a failed lookup from no parent
// (code 0).
Result<ParentLink> FindParentLink(db::Database& db, qint64 family, ParentRole role);
// The family the person is a child of (the first such), 0 when none.
qint64 ChildOfFamily(db::Database& db, qint64 person);

// The year of a date as the life span and the family rectangle show it:
// "1870", "50BC", or a phrase's text; empty for no date.
QString yearText(const TGenDate& date, const CalendarSwitch& calendar);

}  // namespace tw
