#pragma once

#include "base/Result.h"
#include "core/db/Cursor.h"
#include "core/db/Database.h"
#include "core/GenDate.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tw {

class Progress;

// The companion field names of the date group X.
inline QString dateTextField(QStringView x)
{
    return x.toString() + QStringLiteral("~D");
}
inline QString dateDayField(QStringView x)
{
    return x.toString() + QStringLiteral("~J");
}
inline QString dateBytesField(QStringView x)
{
    return x.toString() + QStringLiteral("~B");
}

// The date groups of a table, found by their fields of type Date (user-
// defined date fields included), in field order.
QStringList dateGroups(const db::TableDef& def);

// Parses `text` with the input settings and writes the group X of the
// cursor's record, which must be in edit or insert mode: ~D the output
// text, ~J the day number (NULL for a phrase), ~B the stored form. An
// empty text clears the three fields. The X field itself is never written.
// On a parse failure nothing is written and the error carries the parse
// message, for the window to show.
Status StoreDateField(QStringView text, QStringView x, db::Cursor& record, const DateConfig& config);

// A stored date (the ~B bytes) as a data form's date box shows it for
// editing: the input format, phrases behind an apostrophe; empty for none.
QString dateEditText(QByteArrayView stored, const DateConfig& config);

// Writes an already parsed date into the group X.
void writeDateGroup(const TGenDate& date, QStringView x, db::Cursor& record, const DateConfig& config);

// Reads the date of group X from the current record (~B); the empty date
// when the field is NULL or damaged.
TGenDate readDateGroup(QStringView x, db::Cursor& record);

// Something else to redo for each record while the date texts are rebuilt
// (descriptions and phonetic keys, when they show dates). Returns whether
// it changed the record.
using RecordRebuild = std::function<bool(db::Cursor& record)>;

struct DateTextRebuild {
    QStringList tables;  // by default People, Aliases, Families
    QHash<QString, RecordRebuild> alsoPerTable;
};

// Rewrites every ~D field from its ~B field with the output settings, table
// by table, one transaction per table; progress counts records over all
// tables under "Updating date descriptions". Only changed records are
// written.
Status RebuildDateTexts(db::Database& db, const DateConfig& config, Progress* progress,
                        const DateTextRebuild& what = {});

}  // namespace tw
