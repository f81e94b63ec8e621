/*
 * Scans SQL text character by character to split it at clause keywords and top-level separators,
 * list the tables of a FROM clause, quote literals and replace JDATE calls with day numbers. The
 * scanners use skipQuoted to jump over '...', "..." and [...] spans as units, so keywords, commas
 * and parentheses inside them are passed over. They track parenthesis depth so that subqueries and
 * function arguments stay inside their clause or item. No function keeps state between calls.
 */
#include "search/SqlText.h"

namespace tw {

namespace {

// Only these words start a clause; JOIN, ON and the like stay inside the FROM clause's text.
const QStringList& clauseKeywords()
{
    static const QStringList words = {QStringLiteral("SELECT"), QStringLiteral("FROM"),   QStringLiteral("WHERE"),
                                      QStringLiteral("ORDER"),  QStringLiteral("GROUP"),  QStringLiteral("HAVING"),
                                      QStringLiteral("UNION"),  QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
                                      QStringLiteral("LIMIT")};
    return words;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Moves i past a quoted string or a bracketed name that starts at i.
qsizetype skipQuoted(const QString& s, qsizetype i)
{
    // A single or double quote closes on the same character, and a doubled one is an escape, as in
    // 'it''s'; a bracket closes on ']' with no escape. When no close is found, the rest of the
    // text counts as quoted and s.size() is returned.
    const QChar open = s[i];
    const QChar close = open == u'[' ? u']' : open;
    for (++i; i < s.size(); ++i) {
        if (s[i] == close) {
            // A doubled quote stays inside the string.
            if (close != u']' && i + 1 < s.size() && s[i + 1] == close) {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    return s.size();
}

bool opensQuote(QChar c)
{
    return c == u'\'' || c == u'"' || c == u'[';
}

}  // namespace

// Keywords are recognised only at depth 0 and at a word's start. Each new keyword closes the
// clause before it, and a clause with neither keyword nor text is dropped. Example: "SELECT Name
// FROM People WHERE Note='FROM'" gives SELECT "Name", FROM "People" and WHERE "Note='FROM'", with
// no empty leading clause.
QList<SqlClause> splitClauses(const QString& sql)
{
    QList<SqlClause> clauses;
    SqlClause current;
    qsizetype start = 0;
    int depth = 0;
    qsizetype i = 0;
    const auto close = [&](qsizetype end) {
        current.text = sql.mid(start, end - start).trimmed();
        if (!current.keyword.isEmpty() || !current.text.isEmpty())
            clauses << current;
    };
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (opensQuote(c)) {
            i = skipQuoted(sql, i);
            continue;
        }
        // A stray ')' keeps the depth at zero rather than letting it go negative.
        if (c == u'(')
            ++depth;
        else if (c == u')')
            depth = std::max(0, depth - 1);
        if (depth == 0 && c.isLetter() && (i == 0 || !isWordChar(sql[i - 1]))) {
            qsizetype end = i;
            while (end < sql.size() && isWordChar(sql[end]))
                ++end;
            const QString word = sql.mid(i, end - i).toUpper();
            // A word after a dot is part of a qualified name such as T.Order, not a clause
            // keyword.
            const bool afterDot = i > 0 && sql[i - 1] == u'.';
            if (!afterDot && clauseKeywords().contains(word)) {
                close(i);
                current = SqlClause{word, {}};
                start = end;
            }
            // The whole word is skipped, so its tail is never tested as a word start.
            i = end;
            continue;
        }
        ++i;
    }
    close(sql.size());
    return clauses;
}

// Rebuilds text from splitClauses' output with single blanks between parts. Spacing inside each
// clause text is kept, but whitespace around it is not, so the result need not equal the input.
QString joinClauses(const QList<SqlClause>& clauses)
{
    QStringList parts;
    for (const SqlClause& c : clauses)
        parts << (c.keyword.isEmpty() ? c.text : c.keyword + u' ' + c.text);
    return parts.join(u' ');
}

// Example: "a, f(b,c), 'x,y'" split at ',' gives "a", "f(b,c)" and "'x,y'". The list always holds
// at least one part, so empty text gives one empty string.
QStringList splitTopLevel(const QString& text, QChar separator)
{
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (opensQuote(c)) {
            i = skipQuoted(text, i);
            continue;
        }
        if (c == u'(')
            ++depth;
        else if (c == u')')
            depth = std::max(0, depth - 1);
        else if (c == separator && depth == 0) {
            parts << text.mid(start, i - start).trimmed();
            start = i + 1;
        }
        ++i;
    }
    parts << text.mid(start).trimmed();
    return parts;
}

// Each comma item is cut into words at blanks outside parentheses, and parenthesised text such as
// an ON (...) condition is dropped. The first word at the start or after JOIN is a table; the next
// non-join word becomes its alias unless it already has one. Example: "People P LEFT JOIN Families
// AS F ON (P.ID = F.ID)" gives People/P and Families/F.
QList<FromTable> fromTables(const QString& fromText)
{
    static const QStringList joinWords = {QStringLiteral("LEFT"),  QStringLiteral("RIGHT"), QStringLiteral("INNER"),
                                          QStringLiteral("OUTER"), QStringLiteral("CROSS"), QStringLiteral("JOIN"),
                                          QStringLiteral("ON"),    QStringLiteral("AS"),    QStringLiteral("NATURAL"),
                                          QStringLiteral("USING")};
    // Strips the first and last characters from a bracketed or double-quoted name.
    const auto name = [](QString word) {
        if (word.startsWith(u'[') || word.startsWith(u'"'))
            word = word.mid(1, word.size() - 2);
        return word;
    };
    QList<FromTable> tables;
    for (const QString& item : splitTopLevel(fromText, u',')) {
        // Words outside parentheses: table [AS] alias [... JOIN table [AS] alias ON (...)]
        QStringList words;
        int depth = 0;
        QString word;
        for (qsizetype i = 0; i < item.size();) {
            const QChar c = item[i];
            // A quoted name outside parentheses joins the current word whole, blanks included.
            if (depth == 0 && opensQuote(c)) {
                const qsizetype end = skipQuoted(item, i);
                word += item.mid(i, end - i);
                i = end;
                continue;
            }
            if (c == u'(')
                ++depth;
            if (depth == 0 && !c.isSpace() && c != u')')
                word += c;
            else if (!word.isEmpty()) {
                words << word;
                word.clear();
            }
            if (c == u')')
                depth = std::max(0, depth - 1);
            ++i;
        }
        if (!word.isEmpty())
            words << word;
        bool expectTable = true;
        for (qsizetype w = 0; w < words.size(); ++w) {
            const QString upper = words[w].toUpper();
            if (upper == u"JOIN") {
                expectTable = true;
                continue;
            }
            if (joinWords.contains(upper))
                continue;
            if (expectTable) {
                tables << FromTable{name(words[w]), name(words[w])};
                expectTable = false;
            } else if (!tables.isEmpty() && tables.last().alias == tables.last().table) {
                tables.last().alias = name(words[w]);
            }
        }
    }
    return tables;
}

// Example: O'Brien becomes 'O''Brien'.
QString sqlLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

// Quoted spans are copied unchanged, so a JDATE inside a string stays as it is. The name matches
// in any case but only as a whole word (jdate matches; MYJDATE and JDATES do not). It must be
// followed by optional blanks, '(', a quoted date and ')'. The first error ends the scan, and only
// the message is returned.
Result<QString> replaceJdates(const QString& sql, const DateConfig& dates)
{
    QString out;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const qsizetype end = skipQuoted(sql, i);
            out += sql.mid(i, end - i);
            i = end;
            continue;
        }
        const bool wordStart = i == 0 || !isWordChar(sql[i - 1]);
        if (!wordStart || sql.mid(i, 5).compare(u"JDATE", Qt::CaseInsensitive) != 0 ||
            (i + 5 < sql.size() && isWordChar(sql[i + 5]))) {
            out += c;
            ++i;
            continue;
        }
        qsizetype p = i + 5;
        while (p < sql.size() && sql[p].isSpace())
            ++p;
        if (p >= sql.size() || sql[p] != u'(')
            return makeError(ErrorCode::BadValue, QStringLiteral("JDATE format invalid: ") + sql.mid(p, 1));
        ++p;
        while (p < sql.size() && sql[p].isSpace())
            ++p;
        if (p >= sql.size() || (sql[p] != u'\'' && sql[p] != u'"'))
            return makeError(ErrorCode::BadValue, QStringLiteral("JDATE format invalid: ") + sql.mid(p, 1));
        const QChar quote = sql[p];
        // The date text ends at the next occurrence of the same quote character.
        const qsizetype closing = sql.indexOf(quote, p + 1);
        if (closing < 0)
            return makeError(ErrorCode::BadValue, QStringLiteral("JDATE format invalid: no closing '"));
        const QString text = sql.mid(p + 1, closing - p - 1);
        p = closing + 1;
        while (p < sql.size() && sql[p].isSpace())
            ++p;
        if (p >= sql.size() || sql[p] != u')')
            return makeError(ErrorCode::BadValue, QStringLiteral("JDATE format invalid: ") + sql.mid(p, 1));
        const DateParse parse = StrToGenDate(text, dates.input, EmptyDate::Refused, dates.rules);
        if (!parse.ok)
            return makeError(ErrorCode::BadValue, parse.message + QStringLiteral(" in ") + text);
        // Phrases are refused, because the call must be replaced by a single day number.
        if (parse.date.phraseLength > 0 || parse.date.dayNumber == TGenDate::PhraseDayNumber)
            return makeError(ErrorCode::BadValue, QStringLiteral("Can't use a date phrase with JDATE:") + text);
        out += QString::number(parse.date.dayNumber);
        i = p + 1;
    }
    return out;
}

}  // namespace tw
