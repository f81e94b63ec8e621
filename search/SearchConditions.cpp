/*
 * Builds the SQL condition text and query lines for the search forms. textCondition, dateCondition
 * and nameCondition each return a parenthesised condition ending in a space, and Conditions joins
 * them with the options' joiner. gridSearch validates a form's criteria, collects their conditions
 * and the extra columns to show, and sets aside a memo criterion for the notes. personQuery first
 * runs sub-searches for alias and note matches, turns their results into inline lists of person
 * codes, and then assembles the final SELECT lines.
 */
#include "search/SearchConditions.h"

#include "core/Phonetics.h"
#include "search/SearchRunner.h"
#include "search/SqlText.h"

#include <QRegularExpression>
#include <QSet>

namespace tw {

namespace {

bool isNumber(const QString& text)
{
    // Accepts an optional minus, digits and an optional fraction. "-3.5" matches, while "3.",
    // "1e5" and "+2" do not.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return number.match(text.trimmed()).hasMatch();
}

// LIKE's wildcards in a value match themselves.
QString likePattern(const QString& value, bool& escaped)
{
    QString out;
    escaped = false;
    for (const QChar c : value) {
        if (c == u'%' || c == u'_' || c == u'\\') {
            out += u'\\';
            escaped = true;
        }
        out += c;
    }
    return out;
}

// GLOB's wildcards in a value match themselves.
QString globPattern(const QString& value)
{
    // Each GLOB wildcard is wrapped in a one-character class, so "a*b" becomes "a[*]b".
    QString out;
    for (const QChar c : value) {
        if (c == u'*' || c == u'?' || c == u'[')
            out += u'[' + QString(c) + u']';
        else
            out += c;
    }
    return out;
}

QString likeCondition(const QString& field, const QString& pattern, bool escaped)
{
    // The ESCAPE '\' clause is added only when likePattern reported an escape.
    return u'(' + field + QStringLiteral(" LIKE ") + sqlLiteral(pattern) +
           (escaped ? QStringLiteral(" ESCAPE '\\'") : QString()) + QStringLiteral(") ");
}

}  // namespace

// Empty conditions are skipped. The joiner is put in front only once the text is longer than two
// characters, so the first condition goes in without one.
void Conditions::add(const QString& condition)
{
    if (condition.isEmpty())
        return;
    if (m_text.size() > 2)
        m_text += m_options.joiner() + u' ';
    m_text += condition;
}

QString textCondition(const QString& field, const QString& value, CriterionType type, const SearchOptions& options)
{
    // Non-text types are compared with =. Numbers and TRUE/FALSE are inlined in upper case, so
    // "true" becomes TRUE, and anything else is quoted as a literal.
    if (type != CriterionType::String && type != CriterionType::Memo) {
        // Checked values are numbers or TRUE/FALSE; anything else is a literal.
        const QString v = value.trimmed();
        const bool plain = isNumber(v) || v.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
                           v.compare(u"FALSE", Qt::CaseInsensitive) == 0;
        return u'(' + field + QStringLiteral(" = ") + (plain ? v.toUpper() : sqlLiteral(v)) + QStringLiteral(") ");
    }
    // Case-sensitive searches use GLOB with * on both sides for partial matches, or = with BINARY
    // collation for whole matches.
    if (options.caseSensitive) {
        if (options.partial)
            return u'(' + field + QStringLiteral(" GLOB ") + sqlLiteral(u'*' + globPattern(value) + u'*') +
                   QStringLiteral(") ");
        return u'(' + field + QStringLiteral(" = ") + sqlLiteral(value) + QStringLiteral(" COLLATE BINARY) ");
    }
    // Case-insensitive searches compare UPPER of the field with the upper-cased value, using LIKE
    // with % on both sides when partial.
    const QString upperField = QStringLiteral("UPPER(") + field + u')';
    if (options.partial) {
        bool escaped = false;
        const QString pattern = likePattern(value.toUpper(), escaped);
        return likeCondition(upperField, u'%' + pattern + u'%', escaped);
    }
    return u'(' + upperField + QStringLiteral(" = ") + sqlLiteral(value.toUpper()) + QStringLiteral(") ");
}

Result<QString> dateCondition(const QString& field, const QString& value, const DateConfig& dates)
{
    // "a..b" gives a range, and a single value is used for both ends. Each end must parse as a
    // non-empty date and have a day span. The condition runs from the first end's first day to the
    // second end's last day. For example, spans 100..130 and 200..230 give >= 100 AND <= 230,
    // while a one-day span gives a plain =.
    const qsizetype dots = value.indexOf(QStringLiteral(".."));
    const QString firstText = dots >= 0 ? value.left(dots).trimmed() : value.trimmed();
    const QString lastText = dots >= 0 ? value.mid(dots + 2).trimmed() : firstText;
    std::optional<DaySpan> spans[2];
    const QString texts[2] = {firstText, lastText};
    for (int i = 0; i < 2; ++i) {
        const DateParse parse = StrToGenDate(texts[i], dates.input, EmptyDate::Refused, dates.rules);
        if (!parse.ok)
            return makeError(ErrorCode::BadValue, parse.message);
        spans[i] = GenDateSpan(parse.date, dates.rules.calendar);
        if (!spans[i])
            return makeError(ErrorCode::BadValue, QStringLiteral("Can't use a date phrase with JDATE:") + texts[i]);
    }
    const qint32 first = spans[0]->first;
    const qint32 last = spans[1]->last;
    if (first == last)
        return u'(' + field + QStringLiteral(" = ") + QString::number(first) + QStringLiteral(") ");
    return QStringLiteral("((") + field + QStringLiteral(" >= ") + QString::number(first) + QStringLiteral(") AND (") +
           field + QStringLiteral(" <= ") + QString::number(last) + QStringLiteral(") ) ");
}

// Returns an error message for an invalid value, or nullopt when the value is usable. String and
// Memo values always pass. A date is checked by building its condition and discarding the text.
// The message quotes the value untrimmed.
std::optional<QString> checkCriterion(const QString& field, const QString& value, CriterionType type,
                                      const DateConfig& dates)
{
    const QString v = value.trimmed();
    QString reason;
    bool ok = true;
    switch (type) {
    case CriterionType::Integer:
        v.toLongLong(&ok);
        reason = QStringLiteral("Must be a whole number");
        break;
    case CriterionType::Boolean:
        ok = v.compare(u"TRUE", Qt::CaseInsensitive) == 0 || v.compare(u"FALSE", Qt::CaseInsensitive) == 0;
        reason = QStringLiteral("Must be True or False");
        break;
    case CriterionType::Float:
        ok = isNumber(v);
        reason = QStringLiteral("Must be a decimal number");
        break;
    case CriterionType::Currency:
        ok = isNumber(v);
        reason = QStringLiteral("Must be a currency amount");
        break;
    case CriterionType::Date:
        if (Result<QString> c = dateCondition(field, v, dates); !c) {
            ok = false;
            reason = c.message();
        }
        break;
    case CriterionType::String:
    case CriterionType::Memo:
        break;
    }
    if (ok)
        return std::nullopt;
    return QStringLiteral("Invalid search string for field ") + field + QStringLiteral(".\n\"") + value +
           QStringLiteral("\" = ") + reason;
}

QString nameCondition(const QString& alias, const NameCriteria& name, const SearchOptions& options)
{
    // Returns empty text when no name is given, so callers can test isEmpty to see whether a name
    // was searched.
    if (name.surname.isEmpty() && name.firstnames.isEmpty())
        return {};
    QString text = QStringLiteral("(");
    // The surname matches as text, OR on its metaphone key, OR on its soundex key, as enabled.
    // These alternatives form one group, which is then joined to the firstnames condition with the
    // options' joiner.
    if (!name.surname.isEmpty()) {
        text +=
            u'(' + textCondition(alias + QStringLiteral(".[Surname]"), name.surname, CriterionType::String, options);
        if (name.metaphone) {
            // Only the first ten characters of the key are compared. For partial searches the key
            // is used as a LIKE prefix, otherwise it must be equal.
            const QString key = MetaphoneKey(name.surname).left(10);
            text += QStringLiteral(" OR ") +
                    (options.partial ? likeCondition(QStringLiteral("UPPER(") + alias + QStringLiteral(".[Metaphone])"),
                                                     key + u'%', false)
                                     : u'(' + QStringLiteral("UPPER(") + alias + QStringLiteral(".[Metaphone]) = ") +
                                           sqlLiteral(key) + QStringLiteral(") "));
        }
        if (name.soundex)
            text += QStringLiteral(" OR (UPPER(") + alias + QStringLiteral(".[Soundex]) = ") +
                    sqlLiteral(SoundexKey(name.surname)) + QStringLiteral(") ");
        text += QStringLiteral(") ");
    }
    if (!name.firstnames.isEmpty()) {
        if (!name.surname.isEmpty())
            text += u' ' + options.joiner() + u' ';
        text += textCondition(alias + QStringLiteral(".[Firstnames]"), name.firstnames, CriterionType::String, options);
    }
    return text + QStringLiteral(") ");
}

// The first column of a sub-search's rows, without repeats, joined by ", ".
Result<QString> subSearchCodes(db::Database& db, const QStringList& lines, const DateConfig& dates)
{
    // Any failure of the sub-search aborts the caller's search. The QSet keeps the first
    // occurrence of each code in result order.
    Result<SearchResult> found = runSearchQuery(db, lines.join(u'\n'), dates);
    if (!found)
        return found.error();
    QStringList codes;
    QSet<qint64> seen;
    for (const auto& row : std::as_const(found->rows)) {
        const qint64 code = row.value(0).toInt();
        if (!seen.contains(code)) {
            seen.insert(code);
            codes << QString::number(code);
        }
    }
    // "-1" stands in when nothing was found, so the resulting IN (...) list is never empty and
    // stays valid SQL.
    return codes.isEmpty() ? QStringLiteral("-1") : codes.join(QStringLiteral(", "));
}

Result<QString> notesCodes(db::Database& db, const QString& recordType, const QString& text,
                           const SearchOptions& options)
{
    SearchOptions notesOptions = options;
    // The notes are always matched as text, under the same case and partial options as the rest of
    // the search. Only notes whose RecordType equals recordType are included.
    const QString condition = textCondition(QStringLiteral("N.[Notes]"), text, CriterionType::Memo, notesOptions);
    return subSearchCodes(db,
                          {QStringLiteral("SELECT DISTINCT N.[RecordCode]"), QStringLiteral("FROM Notes N"),
                           QStringLiteral("WHERE (N.[RecordType] = ") + sqlLiteral(recordType) + u')',
                           QStringLiteral("AND ") + condition},
                          DateConfig());
}

Result<GridSearch> gridSearch(const QString& alias, const QList<Criterion>& fields, const QString& keyField,
                              const SearchOptions& options, const DateConfig& dates)
{
    GridSearch found;
    Conditions conditions(options);
    for (const Criterion& c : fields) {
        // Blank criteria are skipped before validation, so they never cause an error.
        if (c.value.trimmed().isEmpty())
            continue;
        // One invalid criterion aborts the whole search with its message.
        if (std::optional<QString> problem = checkCriterion(c.field, c.value, c.type, dates))
            return makeError(ErrorCode::BadValue, *problem);
        // A memo of a person or a family is searched in the notes.
        if (c.type == CriterionType::Memo) {
            // Only the last memo criterion is kept; it becomes notes text and adds no condition of
            // its own.
            found.notes = c.value;
            continue;
        }
        const QString field = alias + QStringLiteral(".[") + c.field + u']';
        // The dereference relies on checkCriterion having just built the same date condition
        // successfully.
        conditions.add(c.type == CriterionType::Date ? *dateCondition(field, c.value, dates)
                                                     : textCondition(field, c.value, c.type, options));
        // Each searched field except keyField is added as a result column, so the grid shows the
        // values that were searched.
        if (c.field != keyField)
            found.columns += QStringLiteral(", ") + field;
    }
    found.conditions = conditions.text();
    return found;
}

Result<QStringList> personQuery(db::Database& db, const PersonCriteria& criteria, const SearchOptions& options,
                                const DateConfig& dates)
{
    const QString name = nameCondition(QStringLiteral("P"), criteria.name, options);
    Result<GridSearch> found =
        gridSearch(QStringLiteral("P"), criteria.fields, QStringLiteral("Description"), options, dates);
    if (!found)
        return found.error();
    Conditions grid(options);
    grid.add(found->conditions);
    const QString columns = found->columns;
    // A memo criterion from the grid overrides the form's own notes text.
    const QString notesText = found->notes.isEmpty() ? criteria.notes : found->notes;
    QString aliasCodes;
    // This alias sub-search returns the codes of people who have a matching alias and also meet
    // the grid conditions. Its result is never empty: when no alias matches, it is "-1".
    if (!name.isEmpty() && criteria.name.aliases) {
        QString where = QStringLiteral("AND (") + nameCondition(QStringLiteral("A"), criteria.name, options);
        where += grid.isEmpty() ? QStringLiteral(")")
                                : u' ' + options.joiner() + QStringLiteral(" (") + grid.text() + QStringLiteral("))");
        Result<QString> codes = subSearchCodes(db,
                                               {QStringLiteral("SELECT DISTINCT A.[PersonCode]"),
                                                QStringLiteral("FROM Aliases A, People P"),
                                                QStringLiteral("WHERE (A.[PersonCode] = P.[Code])"), where},
                                               dates);
        if (!codes)
            return codes.error();
        aliasCodes = *codes;
    }
    QString noteCodes;
    if (!notesText.trimmed().isEmpty()) {
        Result<QString> codes = notesCodes(db, QStringLiteral("P"), notesText, options);
        if (!codes)
            return codes.error();
        noteCodes = *codes;
    }
    // With nothing to filter on, the query asks for Code = -1 rather than returning every person.
    if (name.isEmpty() && grid.isEmpty() && noteCodes.isEmpty())
        return QStringList{QStringLiteral("SELECT P.[Code]"), QStringLiteral("FROM People P"),
                           QStringLiteral("WHERE P.[Code] = -1")};

    QStringList lines{QStringLiteral("SELECT P.[Description]") + columns, QStringLiteral("FROM People P")};
    // When both the name and the alias codes are present, the parenthesis opened here is closed at
    // the end of the alias line. Name OR alias then forms one group before the grid and note
    // conditions are joined on.
    lines << (!name.isEmpty() && !aliasCodes.isEmpty() ? QStringLiteral("WHERE (") : QStringLiteral("WHERE"));
    const QString join = u' ' + options.joiner() + u' ';
    bool any = false;
    if (!name.isEmpty()) {
        lines << u'(' + name + u')';
        any = true;
    }
    if (!aliasCodes.isEmpty())
        lines << QStringLiteral("OR (P.[Code] IN (") + aliasCodes + QStringLiteral(")) )");
    if (!grid.isEmpty()) {
        lines << (any ? join : QString()) + u'(' + grid.text() + u')';
        any = true;
    }
    // The note codes are joined with the same joiner as the other conditions; with an OR joiner
    // they widen the result rather than narrow it.
    if (!noteCodes.isEmpty())
        lines << (any ? join : QString()) + QStringLiteral("(P.[Code] IN (") + noteCodes + QStringLiteral("))");
    return lines;
}

}  // namespace tw
