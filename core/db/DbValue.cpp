/*
 * Converts a stored field value to each plain type without failing: NULL, and text that does not
 * parse, give zero or empty, so callers can read any value without first checking which kind it
 * holds.
 */
#include "core/db/DbValue.h"

#include <cmath>

namespace tw::db {

QString DbValue::toString() const
{
    if (const auto* i = std::get_if<qint64>(&m_v))
        return QString::number(*i);
    if (const auto* d = std::get_if<double>(&m_v))
        return QString::number(*d, 'g', 15);
    if (const auto* s = std::get_if<QString>(&m_v))
        return *s;
    if (const auto* b = std::get_if<QByteArray>(&m_v))
        return QString::fromUtf8(*b);
    return {};
}

qint64 DbValue::toInt() const
{
    if (const auto* i = std::get_if<qint64>(&m_v))
        return *i;
    if (const auto* d = std::get_if<double>(&m_v))
        return std::isfinite(*d) ? qint64(std::llround(*d)) : 0;
    if (const auto* s = std::get_if<QString>(&m_v)) {
        bool ok = false;
        // Trimming lets " 42 " give 42, while "4.5" or "abc" give 0, as bytes do below.
        const qint64 v = s->trimmed().toLongLong(&ok);
        return ok ? v : 0;
    }
    return 0;
}

double DbValue::toFloat() const
{
    if (const auto* i = std::get_if<qint64>(&m_v))
        return double(*i);
    if (const auto* d = std::get_if<double>(&m_v))
        return *d;
    if (const auto* s = std::get_if<QString>(&m_v)) {
        bool ok = false;
        const double v = s->trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    }
    return 0.0;
}

QByteArray DbValue::toBytes() const
{
    if (const auto* b = std::get_if<QByteArray>(&m_v))
        return *b;
    if (const auto* s = std::get_if<QString>(&m_v))
        return s->toUtf8();
    // NULL gives empty bytes; numbers become their text, so 42 gives "42".
    if (isNull())
        return {};
    return toString().toUtf8();
}

}  // namespace tw::db
