/*
 * Applies one rule for what each field type stores, both to values written from code and, through
 * the tw_convert SQL function, to columns retyped in SQL. normalizeFieldValue rewrites a DbValue
 * in place according to the field's type family. convertFunction turns SQLite arguments into a
 * DbValue, runs the same rule and hands the result back, so both paths store identical values.
 */
#include "core/db/FieldValue.h"

#include <sqlite3.h>

namespace tw::db {

QString cutToCharacters(const QString& text, int size)
{
    // A text no longer in UTF-16 units than `size` cannot hold more characters, so it is returned
    // without counting.
    if (text.size() <= size)
        return text;
    qsizetype i = 0;
    // Each pass takes one character: a surrogate pair advances two units. Example: size 2 on "a😀b"
    // (units a, high, low, b) moves i from 0 to 1 to 3, giving "a😀".
    for (int count = 0; i < text.size() && count < size; ++count)
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    return text.left(i);
}

bool normalizeFieldValue(const FieldDef& f, DbValue& value, QString* error)
{
    if (value.isNull())
        return true;
    if (isTextType(f.type)) {
        QString text = value.toString();
        if (f.type == FieldType::String)
            text = cutToCharacters(text, f.size);
        // Empty text, whether given or left by the cut, is stored as NULL, so text fields never
        // hold "".
        value = text.isEmpty() ? DbValue() : DbValue(text);
    } else if (isIntegerType(f.type)) {
        // Text is parsed strictly: " 12 " gives 12, blank text gives NULL, "12abc" fails. A
        // Boolean keeps only 0 or 1, so "5" gives 1.
        if (const QString* s = value.text()) {
            const QString trimmed = s->trimmed();
            bool ok = false;
            const qint64 v = trimmed.toLongLong(&ok);
            if (!ok && !trimmed.isEmpty()) {
                *error = QStringLiteral("'%1' is not a valid integer value for field '%2'.").arg(*s, f.name);
                return false;
            }
            value = ok ? DbValue(f.type == FieldType::Boolean ? qint64(v != 0) : v) : DbValue();
        } else {
            // Non-text values: a double is rounded (2.5 gives 3) and bytes give 0.
            value = f.type == FieldType::Boolean ? DbValue(value.toBool()) : DbValue(value.toInt());
        }
        // Smallint is 16 bits and Integer 32 in every file format the tables
        // are exchanged in; a wider value would be cut there without a word.
        if (!value.isNull() && f.type != FieldType::Boolean) {
            const qint64 v = value.toInt();
            // The lower bound is one below the negated limit: Smallint accepts -32768 but rejects
            // 40000.
            const qint64 limit = f.type == FieldType::Smallint ? 32767 : 2147483647;
            if (v > limit || v < -limit - 1) {
                *error = QStringLiteral("%1 is out of range for field '%2'.").arg(v).arg(f.name);
                return false;
            }
        }
    } else if (isFloatType(f.type)) {
        if (const QString* s = value.text()) {
            const QString trimmed = s->trimmed();
            bool ok = false;
            const double v = trimmed.toDouble(&ok);
            if (!ok && !trimmed.isEmpty()) {
                *error = QStringLiteral("'%1' is not a valid floating-point value for field '%2'.").arg(*s, f.name);
                return false;
            }
            value = ok ? DbValue(v) : DbValue();
        } else {
            // Bytes and other non-text values become 0.0 here instead of an error.
            value = DbValue(value.toFloat());
        }
    } else if (isBinaryType(f.type)) {
        QByteArray bytes = value.toBytes();
        // Bytes fields are fixed length: size 4 turns "ab" into "ab\0\0" and "abcdef" into "abcd".
        // Other binary types keep their length.
        if (f.type == FieldType::Bytes)
            bytes.resize(f.size, '\0');
        value = DbValue(bytes);
    }
    return true;
}

namespace {

// tw_convert(value, type name, size): the write rule of FieldValue.cpp as SQL.
void convertFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* typeText = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const std::optional<FieldType> type = fieldTypeFromName(QString::fromUtf8(typeText));
    if (!type) {
        // A type name that fieldTypeFromName does not recognize makes the SQL statement fail
        // instead of returning a value.
        sqlite3_result_error(ctx, "tw_convert: unknown type", -1);
        return;
    }
    // The name "?" only fills the field; the error text that would use it is discarded below.
    FieldDef field{QStringLiteral("?"), *type, sqlite3_value_int(argv[2])};
    sqlite3_value* v = argv[0];
    DbValue value;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        value = DbValue(qint64(sqlite3_value_int64(v)));
        break;
    case SQLITE_FLOAT:
        value = DbValue(sqlite3_value_double(v));
        break;
    case SQLITE_TEXT:
        // The text is fetched before its byte count, so the count is that of the UTF-8 form; the
        // explicit length keeps embedded NUL characters.
        value =
            DbValue(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
        break;
    case SQLITE_BLOB:
        value = DbValue(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
        break;
    // SQLITE_NULL leaves the value NULL, which the rule keeps as NULL.
    default:
        break;
    }
    QString error;
    // A value the new type cannot hold is dropped rather than failing the
    // whole restructure.
    if (!normalizeFieldValue(field, value, &error))
        value = DbValue();
    if (value.isNull()) {
        sqlite3_result_null(ctx);
    } else if (value.isInteger()) {
        sqlite3_result_int64(ctx, value.toInt());
    } else if (value.isFloat()) {
        sqlite3_result_double(ctx, value.toFloat());
    } else if (const QString* s = value.text()) {
        const QByteArray utf8 = s->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since `utf8` is destroyed when this branch
        // ends.
        sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else if (const QByteArray* b = value.bytes()) {
        sqlite3_result_blob(ctx, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    }
}

}  // namespace

int registerFieldValueFunctions(sqlite3* db)
{
    // Registered for exactly three arguments; SQLITE_DETERMINISTIC holds because equal inputs
    // always give equal results.
    return sqlite3_create_function(db, "tw_convert", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, convertFunction,
                                   nullptr, nullptr);
}

}  // namespace tw::db
