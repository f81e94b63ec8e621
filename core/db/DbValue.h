#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

namespace tw::db {

// One field value as the engine stores it: NULL, a whole number, a floating
// point number, text or bytes. Used for key values and record buffers.
class DbValue {
public:
    DbValue() = default;
    DbValue(int v)
        : m_v(qint64(v))
    {}
    DbValue(qint64 v)
        : m_v(v)
    {}
    DbValue(bool v)
        : m_v(qint64(v ? 1 : 0))
    {}
    DbValue(double v)
        : m_v(v)
    {}
    DbValue(QString v)
        : m_v(std::move(v))
    {}
    DbValue(QByteArray v)
        : m_v(std::move(v))
    {}
    DbValue(const char*) = delete;  // would silently become a bool

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isInteger() const { return std::holds_alternative<qint64>(m_v); }
    bool isFloat() const { return std::holds_alternative<double>(m_v); }
    bool isText() const { return std::holds_alternative<QString>(m_v); }
    bool isBytes() const { return std::holds_alternative<QByteArray>(m_v); }

    // Conversions in the manner of the original engine's AsString/AsInteger.
    QString toString() const;
    qint64 toInt() const;
    double toFloat() const;
    bool toBool() const { return toInt() != 0; }
    QByteArray toBytes() const;

    const QString* text() const { return std::get_if<QString>(&m_v); }
    const QByteArray* bytes() const { return std::get_if<QByteArray>(&m_v); }

    bool operator==(const DbValue&) const = default;

private:
    std::variant<std::monostate, qint64, double, QString, QByteArray> m_v;
};

}  // namespace tw::db
