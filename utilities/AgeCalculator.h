#pragma once

#include "core/db/Database.h"
#include "core/GenDate.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tw {

// The edits of the age calculator a failure points at.
enum class AgeEntry {
    Birth,
    Death,
    Event
};

// The outcome of "Calculate": the age text, or the message for the error
// box and, for a date that does not read, the edit to put the focus on.
struct AgeCalculation {
    bool ok = false;
    QString text;
    QString message;
    std::optional<AgeEntry> focus;
};

// Birth and event are required, an empty death is no death. A death known
// to fall before the birth is refused before the age is worked out.
AgeCalculation calculateAge(QStringView birth, QStringView death, QStringView event, const DateConfig& dates);

// Whether a text reads as a date (empty reads as no date), as the
// calculator asks before it enables "Click event" or calculates by itself.
bool readsAsDate(QStringView text, const DateConfig& dates, EmptyDate empty);

// A clicked text as the event edit takes it: a real date (not a phrase),
// written for editing in the input format; nothing otherwise.
std::optional<QString> clickedEventDate(QStringView text, const DateConfig& dates);

// Today's date written for editing in the input format.
QString todayEditText(QDate today, const DateConfig& dates);

// The person the calculator shows: description, birth (the search date),
// death (else burial) for editing, and the Dead flag.
struct AgePerson {
    qint64 code = 0;
    QString description;
    QString birth;
    QString death;
    bool dead = false;
};

// The person whose code is the number in `codeText`; nothing when the text
// is no number, no such person exists or the table cannot be read.
std::optional<AgePerson> lookUpAgePerson(db::Database& db, QStringView codeText, const DateConfig& dates);

}  // namespace tw
