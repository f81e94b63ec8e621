/*
 * Shows the people or family records whose changed flag is set in a read-only grid, and lets the
 * user clear the flags of the selected rows. ModifiedRecordsModel holds the list that
 * modifiedRecords returns. reload fetches that list again each time the window is shown, each time
 * the table or sort choice changes, and after each unflag. The count label and the Unflag button
 * follow the grid's selection through selectionChanged. The database is held by reference and must
 * outlive the window. When prompts is null, errors are not shown.
 */
#include "utilities/ui/TModsForm.h"

#include "core/UserPrompts.h"
#include "widgets/ui/NamedButton.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace tw {

// The flagged records as the grid shows them: code, description, date.
class ModifiedRecordsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the whole list inside a model reset, so the view drops its rows, selection and
    // current index together rather than keeping ones that point at old rows.
    void setRecords(QList<ModifiedRecord> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }
    // Takes a model row as the view reports it. The grid never turns sorting on, so model rows and
    // view rows match.
    qint64 codeAt(int row) const { return m_records[row].code; }

    // The table is flat: only the invisible root has rows, and no row has children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    // Only display text is given, and every other role falls back to the view's defaults. Column
    // 2, or any column beyond it, shows the change date.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const ModifiedRecord& r = m_records[index.row()];
        switch (index.column()) {
        case 0:
            return r.code;
        case 1:
            return r.description;
        default:
            return r.changeDate;
        }
    }
    // Titles are given only for horizontal sections, because the form hides the vertical header.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char16_t* const titles[] = {u"Code", u"Description", u"Date changed"};
        return QString::fromUtf16(titles[section]);
    }

private:
    QList<ModifiedRecord> m_records;
};

TModsForm::TModsForm(db::Database& db, UserPrompts* prompts, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("ModsForm"));
    setWindowTitle(QStringLiteral("Modified records"));
    setSizeGripEnabled(true);
    // Scales the minimum size from a 96-dpi layout. At 144 logical dpi the factor is 1.5, so the
    // minimum becomes 949 by 270 pixels. Without a screen the size is not scaled.
    const qreal scale = screen() ? screen()->logicalDotsPerInch() / 96.0 : 1.0;
    setMinimumSize(int(633 * scale), int(180 * scale));

    m_model = new ModifiedRecordsModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("ModsGrid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->verticalHeader()->hide();
    // Fixed starting widths in pixels, not scaled, for the code and date columns.
    m_grid->setColumnWidth(0, 50);
    m_grid->setColumnWidth(2, 135);
    // The description takes what the other two columns leave.
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    // Makes a radio button owned by the form, named so it can be looked up, and placed in the
    // group that makes its pair exclusive.
    auto radio = [this](const QString& text, const QString& name, QButtonGroup* group) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(name);
        group->addButton(r);
        return r;
    };
    auto* records = new QGroupBox(QStringLiteral("Records"), this);
    auto* tables = new QButtonGroup(this);
    m_people = radio(QStringLiteral("&People"), QStringLiteral("PeopleRadio"), tables);
    QRadioButton* families = radio(QStringLiteral("&Families"), QStringLiteral("FamiliesRadio"), tables);
    // The button is checked before the toggled signals are connected below, so building the form
    // fetches nothing; the first fetch happens in showEvent.
    m_people->setChecked(true);
    auto* recordsLayout = new QVBoxLayout(records);
    recordsLayout->addWidget(m_people);
    recordsLayout->addWidget(families);

    auto* sortBy = new QGroupBox(QStringLiteral("Sort by"), this);
    auto* orders = new QButtonGroup(this);
    m_byCode = radio(QStringLiteral("C&ode"), QStringLiteral("CodeRadio"), orders);
    QRadioButton* byDate = radio(QStringLiteral("&Date changed"), QStringLiteral("DateRadio"), orders);
    m_byCode->setChecked(true);
    auto* sortLayout = new QVBoxLayout(sortBy);
    sortLayout->addWidget(m_byCode);
    sortLayout->addWidget(byDate);

    auto* selection = new QGroupBox(QStringLiteral("Selection"), this);
    auto* selectAll = namedButton(QStringLiteral("Select all"), QStringLiteral("SelectAllButton"), this);
    m_selected = new QLabel(this);
    m_selected->setObjectName(QStringLiteral("SelectedLabel"));
    m_selected->setAlignment(Qt::AlignCenter);
    auto* selectNone = namedButton(QStringLiteral("Select none"), QStringLiteral("SelectNoneButton"), this);
    m_unflag = namedButton(QStringLiteral("&Unflag"), QStringLiteral("UnflagButton"), this);
    m_unflag->setToolTip(QStringLiteral("Clear selected flags"));
    auto* selectionLayout = new QHBoxLayout(selection);
    selectionLayout->addWidget(selectAll);
    selectionLayout->addWidget(m_selected, 1);
    selectionLayout->addWidget(selectNone);
    selectionLayout->addWidget(m_unflag);

    // Close is the default button, so Enter closes the window; Help never responds to Enter.
    auto* close = namedButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), this, ButtonRole::Default);
    auto* help = namedButton(QStringLiteral("&Help"), QStringLiteral("HelpButton"), this, ButtonRole::NeverDefault);
    auto* closing = new QVBoxLayout;
    closing->addWidget(close);
    closing->addWidget(help);
    closing->addStretch(1);

    auto* controls = new QHBoxLayout;
    controls->addWidget(records);
    controls->addWidget(sortBy);
    controls->addWidget(selection, 1);
    controls->addLayout(closing);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(controls);
    // The starting width is 40 pixels more than the minimum width, which may be scaled.
    resize(minimumSize().width() + 40, 360);

    // Only one button of each pair is connected. toggled fires on it both when it becomes checked
    // and when its partner takes the check, so each change of choice reloads exactly once.
    connect(m_people, &QRadioButton::toggled, this, &TModsForm::reload);
    connect(m_byCode, &QRadioButton::toggled, this, &TModsForm::reload);
    // The selection model exists only after setModel above, so this connection has to come after
    // it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TModsForm::selectionChanged);
    connect(selectAll, &QPushButton::clicked, m_grid, &QTableView::selectAll);
    connect(selectNone, &QPushButton::clicked, m_grid, &QTableView::clearSelection);
    connect(m_unflag, &QPushButton::clicked, this, &TModsForm::unflag);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    // Shows "0 selected" and disables Unflag until the first fetch.
    selectionChanged();
}

// Families whenever People is not checked.
ModifiedTable TModsForm::table() const
{
    return m_people->isChecked() ? ModifiedTable::People : ModifiedTable::Families;
}

// The data is fetched again on each showing, so a reused dialog shows changes made since it was
// last open.
void TModsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    reload();
}

// A failed fetch is reported and leaves the grid empty rather than showing the previous rows, so
// old rows cannot be unflagged.
void TModsForm::reload()
{
    Result<QList<ModifiedRecord>> records =
        modifiedRecords(m_db, table(), m_byCode->isChecked() ? ModifiedOrder::Code : ModifiedOrder::ChangeDate);
    if (!records && m_prompts)
        m_prompts->tell(records.message(), MessageKind::Error);
    m_model->setRecords(records ? std::move(*records) : QList<ModifiedRecord>());
    setWindowTitle(modifiedCaption(m_model->rowCount()));
    // A model reset clears the selection without emitting selectionChanged, so the count and the
    // button are refreshed here.
    selectionChanged();
}

void TModsForm::selectionChanged()
{
    // selectedRows counts rows in which every column is selected, which whole-row selection
    // ensures for each selected row.
    const int count = int(m_grid->selectionModel()->selectedRows().size());
    m_selected->setText(QStringLiteral("%1 selected").arg(count));
    m_unflag->setEnabled(count > 0);
}

void TModsForm::unflag()
{
    // Codes are read from the model before the database changes, because the rows are reloaded
    // afterwards.
    QList<qint64> codes;
    for (const QModelIndex& row : m_grid->selectionModel()->selectedRows())
        codes.append(m_model->codeAt(row.row()));
    if (Result<int> done = unflagRecords(m_db, table(), codes); !done && m_prompts)
        m_prompts->tell(done.message(), MessageKind::Error);
    // Reloads even when unflagging fails, so the grid shows what the database now holds.
    reload();
}

}  // namespace tw
