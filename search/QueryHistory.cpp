/*
 * Keeps a most-recent-first list of stored SQL queries and saves or loads a single query as a
 * UTF-8 text file. The history holds no duplicates, because add takes out an equal entry before
 * putting the query at the front. saveSqlFile writes an optional "--" description line followed by
 * the query lines, and loadSqlFile reads that layout back.
 */
#include "search/QueryHistory.h"

#include <QFile>
#include <QTextStream>

namespace tw {

void QueryHistory::add(const StoredSql& query)
{
    // Equality is the defaulted ==, so an entry counts as equal only when both its description and
    // all its lines match. Since add keeps no duplicates, at most one entry is removed here.
    m_entries.removeOne(query);
    m_entries.prepend(query);
    // With Capacity 20, adding a 21st distinct query drops the oldest one at the end.
    while (m_entries.size() > Capacity)
        m_entries.removeLast();
}

void QueryHistory::remove(int index)
{
    // An index out of range is ignored rather than reported.
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}

Status saveSqlFile(const QString& path, const StoredSql& query)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return makeError(ErrorCode::Io, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    QByteArray text;
    if (!query.description.isEmpty())
        text += "--" + query.description.toUtf8() + '\n';
    for (const QString& line : query.lines)
        text += line.toUtf8() + '\n';
    // A short write or a failed flush both count as an Io error, and the file may then hold
    // partial text.
    if (file.write(text) != text.size() || !file.flush())
        return makeError(ErrorCode::Io, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return {};
}

Result<StoredSql> loadSqlFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return makeError(ErrorCode::Io, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    StoredSql query;
    bool described = false;
    // The first line starting with "--", wherever it falls, becomes the description. Any later
    // "--" lines stay as query lines. A trailing '\r' is chopped so CRLF files read the same.
    for (QString line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!described && line.startsWith(QStringLiteral("--"))) {
            query.description = line.mid(2);
            described = true;
            continue;
        }
        query.lines << line;
    }
    // The final newline that saveSqlFile writes leaves an empty last element after split. For
    // example, "--d\nSELECT 1\n" splits into ["--d", "SELECT 1", ""], and this loop leaves lines
    // as ["SELECT 1"].
    while (!query.lines.isEmpty() && query.lines.last().trimmed().isEmpty())
        query.lines.removeLast();
    return query;
}

}  // namespace tw
