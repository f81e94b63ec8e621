/*
 * Checks the From and To texts of a record range and returns the first failing field with its
 * message, or nothing when both ends are usable.
 */
#include "reports/ReportRequest.h"

namespace tw {

namespace {

std::optional<qint64> positiveNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // The text is trimmed first, so " 12 " gives 12; text that does not parse, and 0 or a negative
    // number, give no value.
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<ReportProblem> checkRange(const QString& from, const QString& to)
{
    const std::optional<qint64> first = positiveNumber(from);
    if (!first)
        return ReportProblem{ReportField::From, QStringLiteral("\"From\" must be a number greater than 0")};
    const std::optional<qint64> last = positiveNumber(to);
    if (!last)
        return ReportProblem{ReportField::To, QStringLiteral("\"To\" must be a number greater than 0")};
    // Equal ends pass, so From 5 and To 5 select one record; this problem is tied to the From
    // field.
    if (*last < *first)
        return ReportProblem{ReportField::From, QStringLiteral("\"To\" must not be less than \"From\"")};
    return std::nullopt;
}

}  // namespace tw
