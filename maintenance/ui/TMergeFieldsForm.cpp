/*
 * Shows the fields of an incoming database that differ from the current one, in a dialog with two
 * read-only grids of table, field name, type and size. Each difference always adds a row to the
 * upper grid. It adds a row to the lower grid only when it carries a current field, so the two
 * grids can differ in row count and their rows need not line up. The caller's help callback goes
 * to the button row, whose accept button reads "Continue".
 */
#include "maintenance/ui/TMergeFieldsForm.h"

#include "widgets/ui/NamedButton.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tw {

namespace {

QTableWidget* fieldGrid(const QString& name, QWidget* parent)
{
    // Starts with no rows and four columns, matching the four header labels and the four cells
    // addRow writes per row.
    auto* grid = new QTableWidget(0, 4, parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("Table"), QStringLiteral("Field name"), QStringLiteral("Type"), QStringLiteral("Size")});
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With Tab navigation off, Tab moves focus out of the grid instead of from cell to cell.
    grid->setTabKeyNavigation(false);
    return grid;
}

void addRow(QTableWidget* grid, const MergeFieldInfo& field)
{
    // Rows are appended at the end, so they keep the order of the differences.
    const int row = grid->rowCount();
    grid->insertRow(row);
    const QStringList cells{field.table, field.field, field.typeName,
                            field.size ? QString::number(*field.size) : QString()};
    for (int c = 0; c < cells.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells[c]));
}

}  // namespace

TMergeFieldsForm::TMergeFieldsForm(const QList<MergeFieldDifference>& differences, std::function<void()> help,
                                   QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TMergeFieldsForm"));
    setWindowTitle(QStringLiteral("Merge database - Different fields"));
    auto* layout = new QVBoxLayout(this);

    QTableWidget* incoming = fieldGrid(QStringLiteral("IncomingFieldsGrid"), this);
    QTableWidget* current = fieldGrid(QStringLiteral("CurrentFieldsGrid"), this);
    for (const MergeFieldDifference& d : differences) {
        addRow(incoming, d.incoming);
        if (d.current)
            addRow(current, *d.current);
    }
    // Widths are fitted only after every row is in, so the longest entry of each column counts.
    for (QTableWidget* grid : {incoming, current})
        grid->resizeColumnsToContents();

    auto* upper = new QLabel(QStringLiteral("These fields from the incoming database may cause &problems"), this);
    // The buddies let the mnemonic in each label's text move focus to the grid below it.
    upper->setBuddy(incoming);
    auto* lower = new QLabel(QStringLiteral("C&orresponding fields in current database"), this);
    lower->setBuddy(current);
    auto* warning = new QLabel(QStringLiteral("If you continue, any extra fields will be ignored and any matching "
                                              "fields with different types or sizes may have their data truncated."),
                               this);
    warning->setWordWrap(true);
    layout->addWidget(upper);
    layout->addWidget(incoming);
    layout->addWidget(lower);
    layout->addWidget(current);
    layout->addWidget(warning);
    layout->addLayout(
        acceptCancelHelpRow(this, std::move(help), QStringLiteral("&Continue"), QStringLiteral("ContinueButton")));
    resize(560, 420);
}

}  // namespace tw
