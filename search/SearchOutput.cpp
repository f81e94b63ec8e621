/*
 * Writes a search result's columns either onto a print job's pages or into a comma-separated text
 * file. Both go through shownColumns, so only the columns whose shown flag is set reach paper or
 * disk. Printing first measures every column (headings in bold, cells in the base font) and caps
 * each width. It then prints the headings and the rows, and prints the headings again whenever the
 * job has moved to a new page. Exporting builds the whole text in memory and writes it in one go.
 */
#include "search/SearchOutput.h"

#include "print/PrintJob.h"

#include <QSaveFile>

#include <algorithm>

namespace tw {

namespace {

// Indexes of the columns to output, in their order. A column with no entry in the shown list
// counts as shown, because value() falls back to true.
QList<int> shownColumns(const SearchResult& r)
{
    QList<int> shown;
    for (int c = 0; c < int(r.columns.size()); ++c)
        if (r.shown.value(c, true))
            shown << c;
    return shown;
}

// The longest start of the text that fits the width.
QString cutToWidth(const PrintJob& job, const QString& text, int width)
{
    if (job.textWidth(text) <= width)
        return text;
    // Binary search for the longest prefix that fits. low always fits, since zero characters do,
    // and high is the largest length not yet ruled out. Rounding mid up makes every step move low
    // or high, so the loop ends. For a 10-character text it first tries 5, then 8 if that fits or
    // 2 if not.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (job.textWidth(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(low);
}

QString quoted(QString value)
{
    // CSV quoting: the value ab"c is written as "ab""c".
    value.replace(u'"', QStringLiteral("\"\""));
    return u'"' + value + u'"';
}

}  // namespace

Status printSearchResult(PrintJob& job, const SearchResult& r)
{
    const QList<int> columns = shownColumns(r);
    if (columns.isEmpty())
        return {};
    // Clamped to 1 so the width limits below stay positive even on a degenerate page.
    const int pageWidth = std::max(1, job.right() - job.left());
    const int gap = std::max(1, job.textWidth(QStringLiteral("  ")));

    // The headings are measured in bold, as they are printed.
    QFont bold = job.baseFont();
    bold.setBold(true);
    job.setFont(bold);
    QList<int> widths;
    for (const int c : columns)
        widths << job.textWidth(r.columns[c]);
    job.setFont(job.baseFont());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const bool description = r.columns[columns[i]].compare(u"Description", Qt::CaseInsensitive) == 0;
        // On a 1000-unit page, a Description column may take up to 400 units and any other column
        // up to 200. A column whose content is narrower keeps its own width.
        const int limit = description ? pageWidth * 2 / 5 : pageWidth / 5;
        int widest = widths[i];
        for (const auto& row : r.rows)
            widest = std::max(widest, job.textWidth(row.value(columns[i]).toString()));
        widths[i] = std::min(widest, limit);
    }

    // A column that would pass the right margin is cut at it; the ones
    // after it are left out.
    const auto printRow = [&](const auto& cellText) {
        int x = job.left();
        for (qsizetype i = 0; i < columns.size() && x < job.right(); ++i) {
            const int width = std::min(widths[i], job.right() - x);
            job.drawTextAt(x, cutToWidth(job, cellText(columns[i]), width));
            x += widths[i] + gap;
        }
        job.newLine();
    };
    // The headings begin every page.
    const auto printHeadings = [&] {
        job.setFont(bold);
        printRow([&r](int c) { return r.columns[c]; });
        job.setFont(job.baseFont());
    };
    printHeadings();
    int page = job.pageNumber();
    for (const auto& row : r.rows) {
        // Checked before each row, so an abort stops between rows and the rows already printed
        // stay on the job.
        if (job.abortRequested())
            return Error{ErrorCode::Aborted, QStringLiteral("Printing was aborted."), {}};
        // A change in the job's page number since the previous row means that row ended a page, so
        // the headings go above the first row of the new one.
        if (job.pageNumber() != page) {
            page = job.pageNumber();
            printHeadings();
        }
        printRow([&row](int c) { return row.value(c).toString(); });
    }
    return {};
}

Status exportSearchResult(const QString& path, const SearchResult& r)
{
    const QList<int> columns = shownColumns(r);
    QString text;
    const auto addLine = [&](const auto& cellText) {
        QStringList cells;
        for (const int c : columns)
            cells << quoted(cellText(c));
        text += cells.join(u',') + u'\n';
    };
    addLine([&r](int c) { return r.columns[c]; });
    for (const auto& row : r.rows)
        addLine([&row](int c) { return row.value(c).toString(); });

    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return Error{
            ErrorCode::Io, QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString(), {}};
    return {};
}

}  // namespace tw
