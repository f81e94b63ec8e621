/*
 * Runs a modal grid of one table's records for picking one. The Kind fixes the names, headings,
 * column widths, help topic and the function that lists the records. choose calls load, runs the
 * dialog and reads the code from the current row's first column; a double click accepts as OK
 * does.
 */
#include "sources/ui/TSourceChooser.h"

#include "sources/ui/SourceWindowHelpers.h"
#include "widgets/ui/NamedButton.h"

#include <QTableWidget>
#include <QVBoxLayout>

namespace tw {

TSourceChooser::TSourceChooser(const RecordWindowContext& context, Kind kind, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_kind(std::move(kind))
{
    setObjectName(m_kind.objectName);
    setWindowTitle(m_kind.title);
    setSizeGripEnabled(true);
    m_grid = makeSourceGrid(this, m_kind.gridName, m_kind.headings, m_kind.widths);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(acceptCancelHelpRow(this, [this] { showHelp(m_context, m_kind.helpTopic); }));
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    // Base 60 plus the column widths: the repositories chooser gets 60 + 60 + 300 = 420, by 360
    // high.
    int width = 60;
    for (int w : m_kind.widths)
        width += w;
    resize(width, 360);
}

bool TSourceChooser::load(qint64 positionOn)
{
    Result<QList<SourceListEntry>> entries = m_kind.list(*m_context.db);
    if (!entries)
        tellDatabaseError(m_context, entries.error());
    // A read error is shown and leaves the grid empty; a negative row means no row to choose.
    return fillSourceGrid(m_grid, entries ? *entries : QList<SourceListEntry>(), positionOn) >= 0;
}

std::optional<qint64> TSourceChooser::currentCode() const
{
    const QTableWidgetItem* code = m_grid->item(m_grid->currentRow(), 0);
    if (!code)
        return std::nullopt;
    // The code column's text is parsed; text that is not a number gives 0.
    return code->text().toLongLong();
}

std::optional<qint64> TSourceChooser::choose(qint64 positionOn)
{
    // An empty or unreadable table never shows the window.
    if (!load(positionOn))
        return std::nullopt;
    m_grid->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return currentCode();
}

}  // namespace tw
