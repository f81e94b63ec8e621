#pragma once

#include "base/Result.h"
#include "core/db/DbValue.h"
#include "core/db/TableDef.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tw::db {

class Database;
class Cursor;

// A field of the cursor's current record, read and written by type.
// Reading NULL gives "", 0, false or empty bytes; isNull() tells. A field
// the table does not have reads as NULL, and writing it makes the next
// post() fail.
class Field {
public:
    Field() = default;
    Field(Cursor* cursor, int index)
        : m_cursor(cursor)
        , m_index(index)
    {}
    Field(Cursor* cursor, QString unknownName)
        : m_cursor(cursor)
        , m_unknownName(std::move(unknownName))
    {}

    bool isValid() const { return m_cursor && m_index >= 0; }
    const FieldDef& def() const;
    QString name() const { return def().name; }

    bool isNull() const;
    QString asString() const;
    qint64 asInt() const;
    bool asBool() const;
    double asFloat() const;
    QByteArray asBytes() const;
    DbValue value() const;

    // Setters work while the cursor edits or appends. A String value longer
    // than the field is cut to its size in characters; an empty string is
    // stored as NULL; Bytes values are cut or zero-padded to the size.
    void setString(const QString& value);
    void setInt(qint64 value);
    void setBool(bool value);
    void setFloat(double value);
    void setBytes(const QByteArray& value);
    void setValue(const DbValue& value);
    void clear();
    // For values from outside (a file being imported): writes the value or
    // returns why the field refuses it, leaving the record as it was and
    // its post() free to succeed.
    Status assign(const DbValue& value);

private:
    Cursor* m_cursor = nullptr;
    int m_index = -1;
    QString m_unknownName;
};

// A cursor over one table: walks the records in the order of one of the
// table's indexes (optionally within a range of the leading index fields and
// through a filter), finds keys, and appends, edits and deletes records
// field by field. Writes by anyone on the same Database are seen: after a
// write the cursor finds its place again by its key.
//
// Moves return whether the cursor stands on a record. An engine failure
// while moving ends the walk (eof) and is kept in lastError().
class Cursor {
public:
    enum class State {
        Closed,
        Browse,
        Edit,
        Insert
    };

    explicit Cursor(Database& db, QString table = {});
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    Database& database() const { return *m_db; }
    QString tableName() const { return m_table; }
    void setTableName(const QString& table);  // only while closed

    Status open();  // positions on the first record
    void close();
    bool isOpen() const { return m_state != State::Closed; }
    State state() const { return m_state; }
    const TableDef& def() const { return m_def; }

    // Index order; "" selects the primary index (insertion order without one).
    Status setIndex(const QString& indexName);
    QString indexName() const;
    // Records whose leading index fields lie between the two keys (inclusive).
    Status setRange(const QList<DbValue>& from, const QList<DbValue>& to);
    Status setRange(const QList<DbValue>& key) { return setRange(key, key); }
    void clearRange();
    // An SQL condition written by the program, with its values bound to
    // the '?' placeholders in order. Never put a value into the text.
    void setFilter(const QString& condition, const QList<DbValue>& values = {});
    void clearFilter();

    bool first();
    bool last();
    bool next();
    bool prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool hasRecord() const { return m_rowId.has_value(); }
    // Exact search on the leading index fields; stays put when not found.
    bool findKey(const QList<DbValue>& key);
    // The first record whose key is at or after the given key.
    bool findNearest(const QList<DbValue>& key);
    bool gotoRowId(qint64 rowId);
    qint64 rowId() const { return m_rowId.value_or(0); }
    // Records within the range and filter.
    Result<qint64> recordCount();

    // A write never fails silently: a value a field refuses, or a field the
    // table does not have, is kept as the pending error, and post() (also
    // the one that append() or edit() runs first) fails with the first one,
    // writing nothing; cancel() drops the record and its error.
    Status append();
    Status edit();
    Status post();
    void cancel();
    const std::optional<Error>& pendingError() const { return m_pendingError; }
    Status remove();

    int fieldIndex(QStringView name) const { return m_def.fieldIndex(name); }
    int fieldCount() const { return int(m_def.fields.size()); }
    // An invalid Field when the name is unknown; the error is in lastError()
    // and, while editing or appending, in pendingError().
    Field field(QStringView name);
    Field field(int index) { return Field(this, index); }
    Field operator[](QStringView name) { return field(name); }

    const std::optional<Error>& lastError() const { return m_error; }
    void clearError() { m_error.reset(); }

    // Called by the Database before a write on this table: let go of the
    // statement being walked, remembering the place by key.
    void leaveStatements();
    // Called by a Database that goes away while this cursor still exists.
    void databaseGone();

private:
    friend class Field;
    struct Walk;
    struct Segment;

    DbValue readField(int index) const;
    DbValue storedValue(int index, bool widenWalk) const;
    void writeField(int index, DbValue value);
    Status tryWriteField(int index, DbValue value);
    void refuseWrite(Error error);
    Error unknownFieldError(const QString& name) const;
    bool startWalk(bool forward, const std::vector<DbValue>& key, bool inclusive, bool keyHasRowId);
    bool stepWalk();
    bool landOn(std::unique_ptr<Walk> walk);
    bool moveFromCurrent(bool forward);
    // A fresh walk from either end, or from the first key at or after `key`.
    bool walkFrom(bool forward, const std::vector<DbValue>& key);
    bool loadCurrentRow() const;
    std::vector<DbValue> currentKey() const;
    void setError(Error error) const { m_error = std::move(error); }
    QStringList keyFields() const;
    bool keyCaseInsensitive() const;
    QString fromClause() const;
    QString baseConditions(std::vector<DbValue>& binds) const;
    QString orderBy(bool forward) const;
    void resetPosition();

    Database* m_db;
    QString m_table;
    TableDef m_def;
    State m_state = State::Closed;
    int m_index = -1;  // into m_def.indexes; -1 = insertion order
    QList<DbValue> m_rangeFrom, m_rangeTo;
    QString m_filter;
    QList<DbValue> m_filterValues;
    QString m_selectList;
    QByteArray m_insertSql;
    bool m_hasAutoInc = false;

    mutable std::unique_ptr<Walk> m_walk;  // the statement we are stepping, when any
    // Fields a walk selects besides the key: those read so far. Selecting
    // only these keeps a walk as cheap as a hand-written query.
    mutable std::vector<bool> m_wanted;
    std::optional<qint64> m_rowId;                      // the current record
    mutable std::optional<std::vector<DbValue>> m_key;  // its key, once known
    struct RowCache;
    mutable std::unique_ptr<RowCache> m_row;  // the current record read by rowid
    bool m_eof = true, m_bof = true;

    std::vector<DbValue> m_buffer;  // Edit/Insert
    std::vector<bool> m_modified;
    mutable std::optional<Error> m_error;
    std::optional<Error> m_pendingError;  // the first refused write of Edit/Insert
};

}  // namespace tw::db
