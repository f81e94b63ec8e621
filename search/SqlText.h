#pragma once

#include "base/Result.h"
#include "core/GenDate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tw {

// One clause of a query: its keyword (SELECT, FROM, WHERE, ORDER, GROUP,
// HAVING, UNION, EXCEPT, INTERSECT, LIMIT, upper-case) and the text after it.
struct SqlClause {
    QString keyword;
    QString text;
    bool operator==(const SqlClause&) const = default;
};

// Splits a query at its clause keywords, as whole words outside quoted
// strings, bracketed names and parentheses, and not after "." or ".[".
// Text before the first keyword is kept with an empty keyword.
QList<SqlClause> splitClauses(const QString& sql);
QString joinClauses(const QList<SqlClause>& clauses);

// A table of a FROM clause and the name the query calls it by (the
// table's own name when it has no alias); joined tables are listed too.
struct FromTable {
    QString table;
    QString alias;
    bool operator==(const FromTable&) const = default;
};
QList<FromTable> fromTables(const QString& fromText);

// Splits at commas outside quotes, brackets and parentheses.
QStringList splitTopLevel(const QString& text, QChar separator);

// A text as an SQL string literal: in single quotes, quotes doubled.
QString sqlLiteral(const QString& text);

// Every JDATE('date') (single or double quotes) replaced by the day
// number of the date read with the input settings. The messages:
// "JDATE format invalid: " + the unexpected character, "JDATE format
// invalid: no closing '", the parser's message + " in " + the date,
// "Can't use a date phrase with JDATE:" + the phrase.
Result<QString> replaceJdates(const QString& sql, const DateConfig& dates);

}  // namespace tw
