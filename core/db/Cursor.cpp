/*
 * Implements a record cursor over one SQLite table: it moves through records in the order of a
 * chosen index (its key fields, then the row id), limited by an optional key range and SQL filter,
 * and buffers edits and inserts until post writes them. The position is the current row id plus,
 * computed lazily, its key values. A Walk is a live query standing on the current record: moving
 * on steps that query, or, when none runs in the wanted direction, starts a fresh one after the
 * saved key. Values come from the walk's statement when it selected the column, otherwise from a
 * one-row cache keyed by row id. Field objects send their reads and writes back to their cursor,
 * and a failed write during Edit or Insert is held so that post refuses.
 */
#include "core/db/Cursor.h"

#include "core/db/Database.h"
#include "core/db/FieldValue.h"
#include "core/db/Statement.h"
#include "core/db/TableSql.h"
#include "core/db/Transaction.h"

#include <cmath>
#include <deque>

namespace tw::db {

// One stretch of a walk: a query whose rows follow those of the previous
// stretch in index order. Finding one's place again after a write needs a
// few of them, because SQLite's row-value comparisons treat NULL keys as
// unknown rather than as the smallest value the index orders them as.
struct Cursor::Segment {
    // The full SELECT of this stretch as UTF-8; binds follows the order of its ? marks: base
    // conditions first, then one equality per leading key value, then the comparison value, if
    // any.
    QByteArray sql;
    std::vector<DbValue> binds;
};

// column maps each field to its result column; column 0 is always the row id. pending holds the
// stretches not yet run, front first.
struct Cursor::Walk {
    bool forward = true;
    std::vector<int> column;  // field index -> result column, -1 when not selected
    std::deque<Segment> pending;
    // Counts the stretches prepared so far; findKey reads it to tell a match from the first
    // stretch apart from a later, merely following record.
    int segmentsStarted = 0;
    Stmt stmt;  // positioned on the current record while the walk owns it
};

// A statement stepped onto one row that selects the row id and then every field, so field i is
// result column i + 1. valid is cleared whenever the position changes, so the next read queries
// again.
struct Cursor::RowCache {
    Stmt stmt;
    qint64 rowId = 0;
    bool valid = false;
};

namespace {

QString recNo()
{
    return quoteIdentifier(QString::fromUtf16(RecNoColumn));
}

// The smallest non-NULL value of a column: every text is >= '' under any
// collation; everything else (numbers, and text or bytes beyond them in
// SQLite's order of storage classes) is >= -infinity.
DbValue smallestValue(bool textColumn)
{
    // Example: moving forward from a NULL text key binds "Surname >= ''", which yields every
    // non-NULL surname, all of which the index orders after NULL.
    return textColumn ? DbValue(QString()) : DbValue(-INFINITY);
}

}  // namespace

// ---------------------------------------------------------------- Field

const FieldDef& Field::def() const
{
    return m_cursor->m_def.fields[m_index];
}

bool Field::isNull() const
{
    // A Field made for an unknown name reads as NULL.
    return !isValid() || m_cursor->readField(m_index).isNull();
}

QString Field::asString() const
{
    if (!isValid())
        return {};
    const DbValue v = m_cursor->readField(m_index);
    // A Boolean reads as "True" or "False" rather than the stored number; a NULL Boolean takes the
    // generic conversion.
    if (def().type == FieldType::Boolean && !v.isNull())
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

qint64 Field::asInt() const
{
    // Each typed reader gives its neutral value (0, false, 0.0, empty bytes, NULL) for an unknown
    // field.
    return isValid() ? m_cursor->readField(m_index).toInt() : 0;
}
bool Field::asBool() const
{
    return isValid() && m_cursor->readField(m_index).toBool();
}
double Field::asFloat() const
{
    return isValid() ? m_cursor->readField(m_index).toFloat() : 0.0;
}
QByteArray Field::asBytes() const
{
    return isValid() ? m_cursor->readField(m_index).toBytes() : QByteArray();
}
DbValue Field::value() const
{
    return isValid() ? m_cursor->readField(m_index) : DbValue();
}

// The setters go through setValue, so a failure is recorded on the cursor and not returned; assign
// is the variant that returns a Status.
void Field::setString(const QString& value)
{
    setValue(DbValue(value));
}
void Field::setInt(qint64 value)
{
    setValue(DbValue(value));
}
void Field::setBool(bool value)
{
    setValue(DbValue(value));
}
void Field::setFloat(double value)
{
    setValue(DbValue(value));
}
void Field::setBytes(const QByteArray& value)
{
    setValue(DbValue(value));
}
void Field::clear()
{
    setValue(DbValue());
}

Status Field::assign(const DbValue& value)
{
    // A Field with no cursor at all can only report a generic no-such-field error.
    if (!isValid())
        return m_cursor ? m_cursor->unknownFieldError(m_unknownName)
                        : makeError(ErrorCode::NoSuchField, QStringLiteral("No such field."));
    return m_cursor->tryWriteField(m_index, value);
}

void Field::setValue(const DbValue& value)
{
    // A write to an unknown field goes through refuseWrite, so during Edit or Insert the next post
    // fails with that error.
    if (isValid())
        m_cursor->writeField(m_index, value);
    else if (m_cursor)
        m_cursor->refuseWrite(m_cursor->unknownFieldError(m_unknownName));
}

// ---------------------------------------------------------------- Cursor

Cursor::Cursor(Database& db, QString table)
    : m_db(&db)
    , m_table(std::move(table))
{
    // The matching unregisterCursor runs in the destructor, unless databaseGone has already
    // cleared m_db.
    db.registerCursor(this);
}

Cursor::~Cursor()
{
    close();
    if (m_db)
        m_db->unregisterCursor(this);
}

// The row cache is dropped along with the walk, since its statement belongs to the database being
// dropped; with m_db null, open then fails with WrongState and the destructor skips unregistering.
void Cursor::databaseGone()
{
    close();
    m_row.reset();
    m_db = nullptr;
}

void Cursor::setTableName(const QString& table)
{
    // Renaming is only allowed while closed, because the definition, SQL texts and position all
    // belong to the old table.
    Q_ASSERT(!isOpen());
    m_table = table;
}

// Reads the table definition anew on every open, so fields added or changed since the last open
// are seen. It takes the table name as the definition spells it, chooses the primary index, builds
// the full select list and the INSERT text, and ends on the first record, returning any error from
// that first move.
Status Cursor::open()
{
    close();
    if (!m_db)
        return makeError(ErrorCode::WrongState, QStringLiteral("The database of the %1 table is closed.").arg(m_table),
                         m_table);
    Result<TableDef> def = m_db->tableDef(m_table);
    if (!def)
        return def.error();
    m_def = std::move(def).value();
    m_table = m_def.name;
    const IndexDef* primary = m_def.primaryIndex();
    // -1 when the table has no primary index; the order is then by row id alone.
    m_index = primary ? int(primary - m_def.indexes.constData()) : -1;
    QStringList columns{recNo()};
    for (const FieldDef& f : m_def.fields)
        columns << quoteIdentifier(f.name);
    m_selectList = columns.join(u", ");
    // Marks which fields walks select; all start unmarked, key fields are added in startWalk and
    // other fields once they are read.
    m_wanted.assign(m_def.fields.size(), false);
    QStringList marks(m_def.fields.size(), QStringLiteral("?"));
    // The row id is left out of the INSERT so that SQLite assigns it.
    columns.removeFirst();
    m_insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(fromClause(), columns.join(u", "), marks.join(u", "))
                      .toUtf8();
    m_hasAutoInc = std::any_of(m_def.fields.begin(), m_def.fields.end(),
                               [](const FieldDef& f) { return f.type == FieldType::AutoInc; });
    m_state = State::Browse;
    m_error.reset();
    first();
    return m_error ? Status(*m_error) : Status();
}

void Cursor::close()
{
    // A pending edit or insert is discarded here, not posted; range and filter are forgotten as
    // well.
    resetPosition();
    m_row.reset();
    m_state = State::Closed;
    m_rangeFrom.clear();
    m_rangeTo.clear();
    m_filter.clear();
    m_filterValues.clear();
    m_buffer.clear();
    m_modified.clear();
    m_pendingError.reset();
}

// Leaves no current record, which is shown by eof and bof both being true.
void Cursor::resetPosition()
{
    m_walk.reset();
    m_rowId.reset();
    m_key.reset();
    if (m_row)
        m_row->valid = false;
    m_eof = m_bof = true;
}

// An empty name selects the primary index. The range is cleared because its values belonged to the
// old index's fields; the filter is kept. The cursor then moves to the first record.
Status Cursor::setIndex(const QString& indexName)
{
    if (!isOpen())
        return makeError(ErrorCode::WrongState, QStringLiteral("The %1 table is not open.").arg(m_table), m_table);
    int index = -1;
    if (indexName.isEmpty()) {
        const IndexDef* primary = m_def.primaryIndex();
        index = primary ? int(primary - m_def.indexes.constData()) : -1;
    } else {
        const IndexDef* found = m_def.index(indexName);
        if (!found)
            return makeError(ErrorCode::NoSuchIndex,
                             QStringLiteral("The %1 table has no index %2.").arg(m_table, indexName), m_table);
        index = int(found - m_def.indexes.constData());
    }
    m_index = index;
    m_rangeFrom.clear();
    m_rangeTo.clear();
    first();
    return {};
}

QString Cursor::indexName() const
{
    return m_index >= 0 ? m_def.indexes[m_index].name : QString();
}

Status Cursor::setRange(const QList<DbValue>& from, const QList<DbValue>& to)
{
    // Either end may be shorter than the key, bounding only its leading fields.
    const qsizetype n = keyFields().size();
    if (from.size() > n || to.size() > n)
        return makeError(ErrorCode::NoSuchIndex,
                         QStringLiteral("The range has more values than the index %1 has fields.").arg(indexName()),
                         m_table);
    m_rangeFrom = from;
    m_rangeTo = to;
    first();
    return m_error ? Status(*m_error) : Status();
}

void Cursor::clearRange()
{
    m_rangeFrom.clear();
    m_rangeTo.clear();
    if (isOpen())
        first();
}

// The condition is SQL text placed in parentheses inside the WHERE clause; its values are bound
// after the range values, so its plain ? marks follow those of the range.
void Cursor::setFilter(const QString& condition, const QList<DbValue>& values)
{
    m_filter = condition;
    m_filterValues = values;
    if (isOpen())
        first();
}

void Cursor::clearFilter()
{
    setFilter({}, {});
}

QStringList Cursor::keyFields() const
{
    return m_index >= 0 ? m_def.indexes[m_index].fields : QStringList();
}

bool Cursor::keyCaseInsensitive() const
{
    return m_index >= 0 && m_def.indexes[m_index].isCaseInsensitive();
}

QString Cursor::fromClause() const
{
    return m_db->qualifiedName(m_table);
}

// The row id is always the last term, which makes the order total; moveFromCurrent relies on that
// to resume just past one exact record.
QString Cursor::orderBy(bool forward) const
{
    const bool ci = keyCaseInsensitive();
    const QString direction = forward ? QString() : QStringLiteral(" DESC");
    QStringList terms;
    for (const QString& f : keyFields())
        terms << keyTerm(f, ci) + direction;
    terms << recNo() + direction;
    return QStringLiteral(" ORDER BY ") + terms.join(u", ");
}

// Example on key (Surname, Given): from ["Smith", "A"] and to ["Smith", "K"] give "Surname IS ?"
// bound to Smith, then "Given >= ?" to A and "Given <= ?" to K; from ["A"] and to ["C", "m"] share
// no prefix and give "Surname >= ?" and "(Surname, Given) <= (?, ?)". IS is used so that a NULL
// bound matches NULL keys.
QString Cursor::baseConditions(std::vector<DbValue>& binds) const
{
    QStringList conditions;
    const QStringList fields = keyFields();
    const bool ci = keyCaseInsensitive();
    // Leading fields where both ends agree become equalities, which the
    // index serves best; the rest are row-value bounds.
    qsizetype common = 0;
    // Stops at the first value that differs or at the end of the shorter list.
    while (common < m_rangeFrom.size() && common < m_rangeTo.size() && m_rangeFrom[common] == m_rangeTo[common]) {
        conditions << keyTerm(fields[common], ci) + QStringLiteral(" IS ?");
        binds.push_back(m_rangeFrom[common]);
        ++common;
    }
    auto bound = [&](const QList<DbValue>& values, const char16_t* op) {
        if (values.size() <= common)
            return;
        QStringList terms, marks;
        for (qsizetype i = common; i < values.size(); ++i) {
            terms << keyTerm(fields[i], ci);
            marks << QStringLiteral("?");
            binds.push_back(values[i]);
        }
        if (terms.size() == 1)
            conditions << terms[0] + u' ' + QString::fromUtf16(op) + QStringLiteral(" ?");
        else
            conditions << u'(' + terms.join(u", ") + QStringLiteral(") ") + QString::fromUtf16(op) +
                              QStringLiteral(" (") + marks.join(u", ") + u')';
    };
    bound(m_rangeFrom, u">=");
    bound(m_rangeTo, u"<=");
    if (!m_filter.isEmpty()) {
        conditions << u'(' + m_filter + u')';
        for (const DbValue& v : m_filterValues)
            binds.push_back(v);
    }
    return conditions.join(QStringLiteral(" AND "));
}

// Builds a walk as a queue of stretches whose rows, taken one after another, follow the key in
// index order, then steps to the first row. Forward from (Smith, John, 42) with the row id
// included, the stretches are: Surname IS Smith AND Given IS John AND row id > 42; Surname IS
// Smith AND Given > John; Surname > Smith. When inclusive, an equality on the whole key comes
// first. Backward, each level gives "< value" and then "IS NULL", since NULLs come last in
// descending order.
bool Cursor::startWalk(bool forward, const std::vector<DbValue>& key, bool inclusive, bool keyHasRowId)
{
    auto walk = std::make_unique<Walk>();
    walk->forward = forward;

    QStringList fields = keyFields();
    std::vector<bool> textColumn;
    for (const QString& f : fields) {
        const FieldDef* def = m_def.field(f);
        textColumn.push_back(def && isTextType(def->type));
    }
    const bool ci = keyCaseInsensitive();
    std::vector<QString> terms;
    for (const QString& f : fields)
        terms.push_back(keyTerm(f, ci));
    if (keyHasRowId) {
        terms.push_back(recNo());
        // The row id is never NULL, so its entry in textColumn only has to keep the vectors the
        // same length.
        textColumn.push_back(false);
    }

    walk->column.assign(m_def.fields.size(), -1);
    QStringList selected{recNo()};
    for (const QString& f : fields)
        m_wanted[size_t(m_def.fieldIndex(f))] = true;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        if (!m_wanted[size_t(i)])
            continue;
        walk->column[size_t(i)] = int(selected.size());
        selected << quoteIdentifier(m_def.fields[i].name);
    }

    std::vector<DbValue> baseBinds;
    const QString base = baseConditions(baseBinds);
    const QString head = QStringLiteral("SELECT ") + selected.join(u", ") + QStringLiteral(" FROM ") + fromClause();
    const QString order = orderBy(forward);

    // prefix: how many leading key values must be equal; cmp: the condition
    // on the next key field, if any.
    auto addSegment = [&](size_t prefix, const QString& cmp, const std::optional<DbValue>& cmpValue) {
        Segment segment;
        QStringList conditions;
        if (!base.isEmpty())
            conditions << base;
        segment.binds = baseBinds;
        for (size_t i = 0; i < prefix; ++i) {
            conditions << terms[i] + QStringLiteral(" IS ?");
            segment.binds.push_back(key[i]);
        }
        if (!cmp.isEmpty()) {
            conditions << terms[prefix] + u' ' + cmp;
            if (cmpValue)
                segment.binds.push_back(*cmpValue);
        }
        QString sql = head;
        if (!conditions.isEmpty())
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        sql += order;
        segment.sql = sql.toUtf8();
        walk->pending.push_back(std::move(segment));
    };

    const size_t m = key.size();
    if (m == 0 || inclusive)
        addSegment(m, {}, std::nullopt);
    // The deepest field is handled first, so stretches come out in index order.
    for (size_t j = m; j-- > 0;) {
        if (forward) {
            if (key[j].isNull())
                addSegment(j, QStringLiteral(">= ?"), smallestValue(textColumn[j]));
            else
                addSegment(j, QStringLiteral("> ?"), key[j]);
        } else if (!key[j].isNull()) {
            addSegment(j, QStringLiteral("< ?"), key[j]);
            addSegment(j, QStringLiteral("IS NULL"), std::nullopt);
        }
    }
    m_walk = std::move(walk);
    return stepWalk();
}

// Returns true when the statement stands on a row. A finished stretch releases its statement and
// the next one is prepared; a prepare or engine error is recorded and the remaining stretches are
// dropped, so the walk reports its end.
bool Cursor::stepWalk()
{
    Walk& walk = *m_walk;
    for (;;) {
        if (!walk.stmt.isValid()) {
            if (walk.pending.empty())
                return false;
            Segment segment = std::move(walk.pending.front());
            walk.pending.pop_front();
            ++walk.segmentsStarted;
            if (Status s = walk.stmt.prepare(*m_db, segment.sql); !s) {
                setError(s.error());
                walk.pending.clear();
                return false;
            }
            walk.stmt.bindAll(segment.binds);
        }
        const int rc = walk.stmt.step();
        if (rc == SQLITE_ROW)
            return true;
        walk.stmt.release();
        if (rc != SQLITE_DONE) {
            setError(m_db->engineError(rc, m_table));
            walk.pending.clear();
            return false;
        }
    }
}

// Takes a walk standing on a row; the row id is result column 0, and the key is left to be read
// lazily.
bool Cursor::landOn(std::unique_ptr<Walk> walk)
{
    m_walk = std::move(walk);
    m_rowId = m_walk->stmt.int64(0);
    m_key.reset();
    if (m_row)
        m_row->valid = false;
    m_eof = m_bof = false;
    return true;
}

bool Cursor::first()
{
    return walkFrom(true, {});
}

bool Cursor::last()
{
    return walkFrom(false, {});
}

bool Cursor::findNearest(const QList<DbValue>& key)
{
    return walkFrom(true, std::vector<DbValue>(key.begin(), key.end()));
}

// With an empty key the walk starts at an end; otherwise it is inclusive, so a record equal to the
// key is landed on. When nothing is found, the position stays reset.
bool Cursor::walkFrom(bool forward, const std::vector<DbValue>& key)
{
    if (!isOpen())
        return false;
    resetPosition();
    if (!startWalk(forward, key, !key.empty(), false)) {
        m_walk.reset();
        return false;
    }
    return landOn(std::move(m_walk));
}

// The key carries the row id, so the walk starts strictly after (or before) this one record, and
// records with equal key values but other row ids are neither skipped nor repeated. On failure
// only the flag for that direction is set; the row id stays, so the record stays current.
bool Cursor::moveFromCurrent(bool forward)
{
    std::vector<DbValue> key = currentKey();
    if (key.empty()) {
        // The record vanished before its key was known: start afresh.
        return forward ? first() : last();
    }
    if (!startWalk(forward, key, false, true)) {
        m_walk.reset();
        if (forward)
            m_eof = true;
        else
            m_bof = true;
        return false;
    }
    return landOn(std::move(m_walk));
}

bool Cursor::next()
{
    // Moving forward leaves the beginning, so bof is cleared further down before seeking again.
    if (!isOpen() || !hasRecord()) {
        m_eof = true;
        return false;
    }
    // Only a live forward walk can simply be stepped; after a backward walk or a write, the cursor
    // seeks again from the saved key.
    if (m_walk && m_walk->forward) {
        if (stepWalk())
            return landOn(std::move(m_walk));
        // The current record stays current; its key is read back when needed.
        m_walk.reset();
        m_key.reset();
        m_eof = true;
        return false;
    }
    m_bof = false;
    return moveFromCurrent(true);
}

bool Cursor::prior()
{
    if (!isOpen() || !hasRecord()) {
        m_bof = true;
        return false;
    }
    if (m_walk && !m_walk->forward) {
        if (stepWalk())
            return landOn(std::move(m_walk));
        m_walk.reset();
        m_key.reset();
        m_bof = true;
        return false;
    }
    m_eof = false;
    return moveFromCurrent(false);
}

// Accepts only an exact match: the first stretch is the equality on every given value, so a row
// from it (segmentsStarted == 1) matches, while a row from a later stretch only follows the key.
// Example: ["Smith"] on (Surname, Given) matches only when some Surname IS 'Smith'.
bool Cursor::findKey(const QList<DbValue>& key)
{
    if (!isOpen() || key.isEmpty() || key.size() > keyFields().size())
        return false;
    // Built aside, so that a miss leaves the cursor where it was.
    std::unique_ptr<Walk> current = std::move(m_walk);
    const std::vector<DbValue> values(key.begin(), key.end());
    const bool found = startWalk(true, values, true, false) && m_walk->segmentsStarted == 1;
    if (!found) {
        m_walk = std::move(current);
        return false;
    }
    return landOn(std::move(m_walk));
}

// Jumps by row id alone, without checking the range, filter or index; on failure the previous
// position comes back and the error is cleared.
bool Cursor::gotoRowId(qint64 rowId)
{
    if (!isOpen())
        return false;
    const std::optional<qint64> previous = m_rowId;
    std::unique_ptr<Walk> walk = std::move(m_walk);
    m_rowId = rowId;
    if (m_row)
        m_row->valid = false;
    if (!loadCurrentRow()) {
        m_rowId = previous;
        m_walk = std::move(walk);
        m_error.reset();
        return false;
    }
    m_key.reset();
    m_eof = m_bof = false;
    return true;
}

// Counts the records within the range and filter, whatever the position.
Result<qint64> Cursor::recordCount()
{
    if (!isOpen())
        return makeError(ErrorCode::WrongState, QStringLiteral("The %1 table is not open.").arg(m_table), m_table);
    std::vector<DbValue> binds;
    const QString where = baseConditions(binds);
    QString sql = QStringLiteral("SELECT count(*) FROM ") + fromClause();
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    Stmt stmt;
    if (Status s = stmt.prepare(*m_db, sql.toUtf8()); !s)
        return s.error();
    stmt.bindAll(binds);
    if (stmt.step() != SQLITE_ROW)
        return m_db->engineError(m_table);
    return stmt.int64(0);
}

// Fills the row cache through a const method; the query runs only when the cached row is missing
// or belongs to another row id. A row that no longer exists records NoCurrentRecord.
bool Cursor::loadCurrentRow() const
{
    if (!m_rowId)
        return false;
    if (m_row && m_row->valid && m_row->rowId == *m_rowId)
        return true;
    if (!m_row)
        m_row = std::make_unique<RowCache>();
    m_row->valid = false;
    const QByteArray sql = (QStringLiteral("SELECT ") + m_selectList + QStringLiteral(" FROM ") + fromClause() +
                            QStringLiteral(" WHERE ") + recNo() + QStringLiteral(" = ?1"))
                               .toUtf8();
    if (Status s = m_row->stmt.prepare(*m_db, sql); !s) {
        setError(s.error());
        return false;
    }
    m_row->stmt.bind(1, *m_rowId);
    const int rc = m_row->stmt.step();
    if (rc != SQLITE_ROW) {
        setError(rc == SQLITE_DONE
                     ? makeError(ErrorCode::NoCurrentRecord, QStringLiteral("The record no longer exists."), m_table)
                     : m_db->engineError(rc, m_table));
        m_row->stmt.release();
        return false;
    }
    m_row->rowId = *m_rowId;
    m_row->valid = true;
    return true;
}

DbValue Cursor::readField(int index) const
{
    if (index < 0 || index >= int(m_def.fields.size()))
        return {};
    // During Edit or Insert, reads see the buffer, so values set but not yet posted read back.
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer[size_t(index)];
    return storedValue(index, true);
}

DbValue Cursor::storedValue(int index, bool widenWalk) const
{
    if (m_walk && m_walk->stmt.isValid()) {
        const int column = m_walk->column[size_t(index)];
        if (column >= 0)
            return m_walk->stmt.value(column);
        // The key is saved before the walk is dropped, because its statement is where the key is
        // read from; the next move then seeks again, now selecting this field too.
        if (widenWalk) {
            // From the next move on, the walk selects this field too.
            m_wanted[size_t(index)] = true;
            currentKey();
            m_walk.reset();
        }
    }
    if (loadCurrentRow())
        return m_row->stmt.value(index + 1);
    return {};
}

// Returns the key field values followed by the row id, cached in m_key; it is empty when there is
// no current row or the row cannot be read.
std::vector<DbValue> Cursor::currentKey() const
{
    if (m_key)
        return *m_key;
    if (!m_rowId)
        return {};
    const bool fromWalk = m_walk && m_walk->stmt.isValid();
    if (!fromWalk && !loadCurrentRow())
        return {};
    std::vector<DbValue> key;
    for (const QString& f : keyFields()) {
        const int index = m_def.fieldIndex(f);
        key.push_back(fromWalk ? m_walk->stmt.value(m_walk->column[size_t(index)]) : m_row->stmt.value(index + 1));
    }
    key.push_back(*m_rowId);
    m_key = key;
    return key;
}

void Cursor::leaveStatements()
{
    if (!isOpen())
        return;
    // Saves the key while the walk can still supply it; afterwards the position lives on as row id
    // and key only, and the next move seeks again.
    if (m_walk && m_walk->stmt.isValid() && m_rowId)
        currentKey();
    m_walk.reset();
    if (m_row) {
        m_row->stmt.release();
        m_row->valid = false;
    }
}

Error Cursor::unknownFieldError(const QString& name) const
{
    return makeError(ErrorCode::NoSuchField, QStringLiteral("The %1 table has no field %2.").arg(m_table, name),
                     m_table);
}

// An unknown name gives an invalid Field that keeps the name. During Edit or Insert the error is
// held so that post fails; otherwise it is only recorded.
Field Cursor::field(QStringView name)
{
    const int index = m_def.fieldIndex(name);
    if (index < 0) {
        const QString unknown = name.toString();
        if (m_state == State::Edit || m_state == State::Insert)
            refuseWrite(unknownFieldError(unknown));
        else
            setError(unknownFieldError(unknown));
        return Field(this, unknown);
    }
    return Field(this, index);
}

void Cursor::refuseWrite(Error error)
{
    // Only the first held error is kept, but every one is still recorded through setError.
    if (!m_pendingError && (m_state == State::Edit || m_state == State::Insert))
        m_pendingError = error;
    setError(std::move(error));
}

// The value is stored only after normalizeFieldValue accepts it; the modified mark limits the
// UPDATE in post to changed fields.
Status Cursor::tryWriteField(int index, DbValue value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        return makeError(ErrorCode::WrongState,
                         QStringLiteral("The %1 table is not in edit or insert mode.").arg(m_table), m_table);
    QString error;
    if (!normalizeFieldValue(m_def.fields[index], value, &error))
        return makeError(ErrorCode::BadValue, error, m_table);
    m_buffer[size_t(index)] = std::move(value);
    m_modified[size_t(index)] = true;
    return {};
}

void Cursor::writeField(int index, DbValue value)
{
    if (Status s = tryWriteField(index, std::move(value)); !s) {
        // A wrong-state error is only recorded, since there is no edit for it to spoil; a rejected
        // value is held so that post fails.
        if (s.error().code == ErrorCode::WrongState)
            setError(s.error());
        else
            refuseWrite(s.error());
    }
}

Status Cursor::append()
{
    if (!isOpen())
        return makeError(ErrorCode::WrongState, QStringLiteral("The %1 table is not open.").arg(m_table), m_table);
    // Posts any pending edit or insert first; if that fails, no new insert begins.
    if (m_state != State::Browse)
        if (Status s = post(); !s)
            return s;
    m_buffer.assign(m_def.fields.size(), DbValue());
    m_modified.assign(m_def.fields.size(), false);
    m_pendingError.reset();
    m_state = State::Insert;
    return {};
}

Status Cursor::edit()
{
    if (!isOpen())
        return makeError(ErrorCode::WrongState, QStringLiteral("The %1 table is not open.").arg(m_table), m_table);
    if (m_state == State::Edit)
        return {};
    if (m_state == State::Insert)
        if (Status s = post(); !s)
            return s;
    if (!hasRecord())
        return makeError(ErrorCode::NoCurrentRecord, QStringLiteral("The %1 table has no current record.").arg(m_table),
                         m_table);
    // storedValue is called without widening, so copying every field into the buffer keeps the
    // walk alive.
    std::vector<DbValue> buffer;
    buffer.reserve(m_def.fields.size());
    for (int i = 0; i < m_def.fields.size(); ++i)
        buffer.push_back(storedValue(i, false));
    // With neither a walk nor a loaded row, the record could not be read, which usually means it
    // was deleted.
    if (!m_walk && !(m_row && m_row->valid))
        return m_error ? Status(*m_error)
                       : Status(makeError(ErrorCode::NoCurrentRecord, QStringLiteral("The record no longer exists."),
                                          m_table));
    m_buffer = std::move(buffer);
    m_modified.assign(m_def.fields.size(), false);
    m_pendingError.reset();
    m_state = State::Edit;
    return {};
}

// Drops the buffer; the position is unchanged.
void Cursor::cancel()
{
    if (m_state == State::Edit || m_state == State::Insert)
        m_state = State::Browse;
    m_buffer.clear();
    m_modified.clear();
    m_pendingError.reset();
}

// A held write error is returned, and the state stays Edit or Insert, so the caller can correct
// the values or cancel. An insert writes every field, an edit only the modified ones, and an edit
// with no changes just returns to Browse.
Status Cursor::post()
{
    if (m_state == State::Browse)
        return {};
    if (m_state == State::Closed)
        return makeError(ErrorCode::WrongState, QStringLiteral("The %1 table is not open.").arg(m_table), m_table);
    if (m_pendingError)
        return *m_pendingError;
    const bool inserting = m_state == State::Insert;
    std::vector<int> columns;
    for (int i = 0; i < m_def.fields.size(); ++i)
        if (inserting || m_modified[size_t(i)])
            columns.push_back(i);
    if (columns.empty()) {
        cancel();
        return {};
    }

    // The AutoInc counter and the record go in together or not at all.
    std::optional<Transaction> transaction;
    if (inserting && m_hasAutoInc) {
        transaction.emplace(*m_db);
        for (int i = 0; i < m_def.fields.size(); ++i) {
            if (m_def.fields[i].type != FieldType::AutoInc)
                continue;
            // The buffered value, or 0 when it is NULL, goes to nextAutoInc, and its result
            // replaces the buffered value.
            Result<qint64> v =
                m_db->nextAutoInc(m_table, m_buffer[size_t(i)].isNull() ? 0 : m_buffer[size_t(i)].toInt());
            if (!v)
                return v.error();
            m_buffer[size_t(i)] = DbValue(*v);
        }
    }
    QByteArray sql = m_insertSql;
    if (!inserting) {
        QStringList sets;
        for (int i : columns)
            sets << quoteIdentifier(m_def.fields[i].name) + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(fromClause(), sets.join(u", "), recNo()).toUtf8();
    }
    // Called before the statement is prepared or run.
    m_db->aboutToWrite(m_table);
    Stmt stmt;
    if (Status s = stmt.prepare(*m_db, sql); !s)
        return s;
    int bindIndex = 1;
    for (int i : columns)
        stmt.bind(bindIndex++, m_buffer[size_t(i)]);
    // The row id fills the last ?, after the SET values.
    if (!inserting)
        stmt.bind(bindIndex, *m_rowId);
    const int rc = stmt.step();
    if (rc != SQLITE_DONE)
        return m_db->engineError(rc, m_table);
    // For an insert, the new row id is the one SQLite last assigned on this connection.
    const qint64 rowId = inserting ? sqlite3_last_insert_rowid(m_db->handle()) : *m_rowId;
    stmt.release();
    if (transaction)
        if (Status s = transaction->commit(); !s)
            return s;

    // Stand on the record just written; the next move finds its neighbours
    // by this key.
    std::vector<DbValue> key;
    // The key comes from the buffer, so no query is needed; the cursor stands on the written
    // record even when it now lies outside the range or filter.
    for (const QString& f : keyFields())
        key.push_back(m_buffer[size_t(m_def.fieldIndex(f))]);
    key.push_back(rowId);
    m_walk.reset();
    m_rowId = rowId;
    m_key = std::move(key);
    if (m_row)
        m_row->valid = false;
    m_eof = m_bof = false;
    m_state = State::Browse;
    m_buffer.clear();
    m_modified.clear();
    return {};
}

Status Cursor::remove()
{
    // A pending edit or insert is discarded, not posted, before deleting.
    if (m_state == State::Insert || m_state == State::Edit)
        cancel();
    if (!isOpen() || !hasRecord())
        return makeError(ErrorCode::NoCurrentRecord,
                         QStringLiteral("The %1 table has no current record to delete.").arg(m_table), m_table);
    // The key is read before the row goes, because afterwards it can no longer be loaded.
    const std::vector<DbValue> key = currentKey();
    m_db->aboutToWrite(m_table);
    Stmt stmt;
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(fromClause(), recNo());
    if (Status s = stmt.prepare(*m_db, sql.toUtf8()); !s)
        return s;
    stmt.bind(1, *m_rowId);
    const int rc = stmt.step();
    if (rc != SQLITE_DONE)
        return m_db->engineError(rc, m_table);
    stmt.release();

    // Like the original engine: the next record becomes current, or the
    // previous one when the last was deleted.
    m_walk.reset();
    if (m_row)
        m_row->valid = false;
    if (!key.empty()) {
        // m_key is set, so currentKey returns the deleted record's key without reading the row;
        // the seek then finds the following record, or failing that the preceding one, with eof
        // set.
        m_key = key;
        if (moveFromCurrent(true))
            return {};
        m_key = key;
        if (moveFromCurrent(false)) {
            m_eof = true;
            return {};
        }
    }
    // Nothing lies on either side within the range and filter, so no record is current.
    resetPosition();
    return {};
}

}  // namespace tw::db
