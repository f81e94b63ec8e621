/*
 * Shared pieces for the source windows. makeSourceGrid builds a read-only single-row-selection
 * grid, and fillSourceGrid fills it from SourceListEntry lists while keeping a chosen code
 * current. The tell and help functions report through RecordWindowContext, whose prompts and help
 * members may be absent, in which case nothing is shown.
 */
#include "sources/ui/SourceWindowHelpers.h"

#include "core/UserPrompts.h"

#include <QHeaderView>
#include <QTableWidget>

namespace tw {

QTableWidget* makeSourceGrid(QWidget* parent, const QString& objectName, const QStringList& headings,
                             const QList<int>& widths)
{
    // The grid gets one column per heading and starts with no rows.
    auto* grid = new QTableWidget(0, int(headings.size()), parent);
    grid->setObjectName(objectName);
    grid->setHorizontalHeaderLabels(headings);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    // Rows are sized from the font height plus 6 pixels, since the vertical header is hidden.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setStretchLastSection(true);
    // There may be fewer widths than headings; the remaining columns keep their default width, and
    // the last one stretches.
    for (int c = 0; c < int(widths.size()); ++c)
        grid->setColumnWidth(c, widths[c]);
    return grid;
}

int fillSourceGrid(QTableWidget* grid, const QList<SourceListEntry>& entries, qint64 positionOn)
{
    // Signals are blocked so that clearing and refilling does not fire current-cell handlers once
    // per row.
    const QSignalBlocker quiet(grid);
    grid->clearContents();
    grid->setRowCount(int(entries.size()));
    // Example: with codes 3, 7, 9 and positionOn 7 the current row is 1; with positionOn 0 it
    // stays 0; an empty list gives -1.
    int current = entries.isEmpty() ? -1 : 0;
    for (int r = 0; r < int(entries.size()); ++r) {
        const SourceListEntry& e = entries[r];
        auto* code = new QTableWidgetItem(QString::number(e.code));
        code->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, 0, code);
        grid->setItem(r, 1, new QTableWidgetItem(e.title));
        if (grid->columnCount() > 2)
            grid->setItem(r, 2, new QTableWidgetItem(e.author));
        // If codes repeat, the last matching row wins.
        if (e.code == positionOn)
            current = r;
    }
    // With no entries this passes row -1, which leaves the grid without a current cell.
    grid->setCurrentCell(current, 0);
    if (current >= 0)
        grid->scrollToItem(grid->item(current, 0), QAbstractItemView::PositionAtCenter);
    return current;
}

void tellDatabaseError(const RecordWindowContext& context, const Error& error)
{
    if (context.prompts)
        context.prompts->tell(QStringLiteral("Database error\n") + error.message, MessageKind::Error);
}

void tellSaveError(const RecordWindowContext& context, const Error& error)
{
    // BadValue is a refused entry (a missing title or name) and is shown as a warning without the
    // "Database error" heading.
    if (error.code != ErrorCode::BadValue)
        tellDatabaseError(context, error);
    else if (context.prompts)
        context.prompts->tell(error.message, MessageKind::Warning);
}

void showHelp(const RecordWindowContext& context, int topic)
{
    if (context.help)
        context.help(topic);
}

}  // namespace tw
