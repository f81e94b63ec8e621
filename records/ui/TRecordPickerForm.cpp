/*
 * A modal chooser that lists records from a PickerList in a table and lets the user pick one by
 * typing its code, by a quick search in the current sort column, or by moving through the rows.
 * PickerKind supplies the headings, the query for a layer filter and column, the search rules and
 * the setting keys. Changing the sort column reloads the PickerList from the database and resets
 * PickerTableModel, which reads rows directly from it. The code box and the current row follow
 * each other, and m_moving stops a move caused by the code box from rewriting that box. done
 * writes sizes, sort and column widths to Preferences for any result.
 */
#include "records/ui/TRecordPickerForm.h"

#include "core/UserPrompts.h"
#include "settings/Preferences.h"
#include "tree/Layers.h"
#include "widgets/ui/NamedButton.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tw {

// The list's rows, read from the PickerList as the view asks for them.
class PickerTableModel : public QAbstractTableModel {
public:
    PickerTableModel(const PickerList& records, QStringList headings, QObject* parent)
        : QAbstractTableModel(parent)
        , m_records(records)
        , m_headings(std::move(headings))
    {}
    void reload(int sortColumn)
    {
        // The model holds a reference to the PickerList, so a reset after each load is all it
        // takes for the view to read the new rows; the sort column only decides which heading is
        // bold.
        beginResetModel();
        m_sortColumn = sortColumn;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_records.count(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_headings.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // value() gives an empty QVariant for a column that this row's texts lack.
        return m_records.texts(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return m_headings.value(section);
        if (role == Qt::ToolTipRole)
            return QStringLiteral("Change sort field");
        if (role == Qt::FontRole && section == m_sortColumn) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }

private:
    const PickerList& m_records;
    QStringList m_headings;
    int m_sortColumn = 0;
};

namespace {
constexpr int kMinimumHeadingWidth = 50;
}

TRecordPickerForm::TRecordPickerForm(const PickerKind& kind, db::Database& db, Preferences& prefs, UserPrompts* prompts,
                                     int layerFilter, QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_db(db)
    , m_prefs(prefs)
    , m_prompts(prompts)
    , m_layerFilter(layerFilter)
{
    setObjectName(QStringLiteral("RecordPickerForm"));
    setSizeGripEnabled(true);
    // The caption names the layer as the status bar does.
    if (layerFilter != AllLayers) {
        const Result<std::optional<QString>> name = findLayerName(db, layerFilter);
        // The status text loses its first character and keeps at most 70 of the rest; a failed
        // name lookup passes no name.
        m_layerSuffix =
            QStringLiteral(" (") + layerStatusText(layerFilter, name ? *name : std::nullopt).mid(1).left(70) + u')';
    }
    setCaption(QString());

    // The model refers to m_records before anything is loaded; the rows appear when setSortColumn
    // loads them below.
    m_model = new PickerTableModel(m_records, kind.headings, this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("RecordList"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    m_list->horizontalHeader()->setSectionsClickable(true);
    m_list->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < int(kind.headings.size()); ++c) {
        // Widths share one map keyed by firstColumnNumber plus the column; a missing or zero saved
        // width falls back to the kind's default, then to 100.
        const int width = prefs.pickerColumnWidths().value(kind.firstColumnNumber + c, 0);
        m_list->setColumnWidth(c, width > 0 ? width : kind.columnWidths.value(c, 100));
    }

    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("CodeEdit"));
    auto* codeLabel = new QLabel(QStringLiteral("C&ode"), this);
    codeLabel->setBuddy(m_code);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("QuickSearchEdit"));
    m_searchLabel = new QLabel(this);
    m_searchLabel->setBuddy(m_search);
    auto* ok = namedButton(QStringLiteral("OK"), QStringLiteral("OKButton"), this, ButtonRole::Default);
    auto* cancel = namedButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    auto* help = namedButton(QStringLiteral("&Help"), QStringLiteral("HelpButton"), this, ButtonRole::NeverDefault);

    auto* bar = new QHBoxLayout;
    bar->addWidget(codeLabel);
    bar->addWidget(m_code);
    bar->addSpacing(12);
    bar->addWidget(m_searchLabel);
    bar->addWidget(m_search, 1);
    bar->addSpacing(12);
    bar->addWidget(ok);
    bar->addWidget(cancel);
    bar->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(bar);

    // 640 x 180 at 96 dots per inch, scaled to the screen.
    const double scale = logicalDpiX() / 96.0;
    // For example, 120 dots per inch gives a scale of 1.25 and a minimum of 800 x 225.
    setMinimumSize(int(640 * scale), int(180 * scale));
    // A saved size is never allowed below the minimum.
    resize(std::max(prefs.integer(kind.widthKey), minimumWidth()),
           std::max(prefs.integer(kind.heightKey), minimumHeight()));

    connect(ok, &QPushButton::clicked, this, &TRecordPickerForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TRecordPickerForm::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(m_kind.helpTopic); });
    connect(m_list, &QTableView::doubleClicked, this, &TRecordPickerForm::accept);
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, &TRecordPickerForm::setSortColumn);
    connect(m_code, &QLineEdit::textEdited, this, &TRecordPickerForm::codeEdited);
    connect(m_search, &QLineEdit::textEdited, this, &TRecordPickerForm::searchEdited);

    const int sort = prefs.integer(kind.sortKey);
    // A saved sort outside the headings falls back to column 1; this call also does the first load
    // of the records.
    setSortColumn(sort >= 0 && sort < int(kind.headings.size()) ? sort : 1);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // When m_moving is set, the code box caused the move, so its text, such as " 12",
                // is not rewritten under the user's cursor.
                if (!m_moving && current.isValid())
                    m_code->setText(QString::number(m_records.code(current.row())));
            });
    // A last code of -1 means no record yet, so the first row is taken; a row that goToRow finds
    // out of range is ignored. Either move fills the code box through the handler above.
    if (kind.lastCode && *kind.lastCode >= 0)
        goToRow(m_records.rowOfCode(*kind.lastCode));
    else if (m_records.count() > 0)
        goToRow(0);
    // Selecting the text lets typing replace it.
    m_code->selectAll();
    m_code->setFocus();
}

TRecordPickerForm::~TRecordPickerForm() = default;

void TRecordPickerForm::setCaption(const QString& caption)
{
    setWindowTitle((caption.isEmpty() ? m_kind.defaultCaption : caption) + m_layerSuffix);
}

std::optional<qint64> TRecordPickerForm::choose()
{
    // Only accept, after checking the code box, reaches Accepted; every other close gives nothing.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return currentCode();
}

qint64 TRecordPickerForm::currentCode() const
{
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? m_records.code(current.row()) : -1;
}

void TRecordPickerForm::setSortColumn(int column)
{
    // The code is kept before the reload so the same record stays current in the new order.
    const qint64 code = currentCode();
    m_sortColumn = column;
    // A load error is reported only when there is a prompts object; the model is reset in any case
    // and lists whatever the PickerList holds.
    if (Status s = m_records.load(m_db, m_kind.query(m_layerFilter, column)); !s && m_prompts)
        m_prompts->tell(QStringLiteral("Database error") + u'\n' + s.message(), MessageKind::Error);
    m_model->reload(column);
    const bool search = m_kind.quickSearch(column);
    m_search->clear();
    m_search->setEnabled(search);
    m_searchLabel->setEnabled(search);
    // The "&" makes the heading's first letter the shortcut to the search box through the label's
    // buddy.
    m_searchLabel->setText(search ? QStringLiteral("&") + m_kind.headings.value(column) : QString());
    if (code >= 0)
        goToRow(m_records.rowOfCode(code));
    if (search)
        m_search->setFocus();
}

void TRecordPickerForm::goToRow(int row)
{
    // This check makes -1 and out-of-range rows do nothing.
    if (row < 0 || row >= m_records.count())
        return;
    const QModelIndex index = m_model->index(row, 0);
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TRecordPickerForm::codeEdited(const QString& text)
{
    bool number = false;
    // Text that is not a number, the empty box included, leaves the list where it is.
    const qint64 code = text.trimmed().toLongLong(&number);
    if (!number)
        return;
    m_moving = true;
    goToRow(m_records.rowOfCode(code));
    m_moving = false;
}

void TRecordPickerForm::searchEdited(const QString& text)
{
    // Without the prefix rule the nearest key is clamped to the last row: with 10 rows, a result
    // of 10 or more goes to row 9, and with no rows the -1 is ignored by goToRow.
    const int row = m_kind.searchNeedsPrefix ? m_records.firstWithPrefix(text)
                                             : std::min(m_records.nearestKey(text), m_records.count() - 1);
    goToRow(row);
}

void TRecordPickerForm::accept()
{
    bool number = false;
    const qint64 code = m_code->text().trimmed().toLongLong(&number);
    // The code box decides, not the selection; a double click has already written the current
    // row's code into it.
    const int row = number ? m_records.rowOfCode(code) : -1;
    if (row < 0) {
        if (m_prompts)
            m_prompts->tell(QStringLiteral("Invalid code number"), MessageKind::Warning);
        m_code->selectAll();
        m_code->setFocus();
        return;
    }
    // m_moving keeps this move from rewriting the box the user typed.
    m_moving = true;
    goToRow(row);
    m_moving = false;
    QDialog::accept();
}

void TRecordPickerForm::done(int result)
{
    // done runs for OK and Cancel alike, so the last code and the layout are saved either way.
    if (m_kind.lastCode)
        *m_kind.lastCode = currentCode();
    m_prefs.setInteger(m_kind.widthKey, width());
    m_prefs.setInteger(m_kind.heightKey, height());
    m_prefs.setInteger(m_kind.sortKey, m_sortColumn);
    QMap<int, int> widths = m_prefs.pickerColumnWidths();
    // Only this kind's keys are replaced, so the other kind's saved widths stay in the map.
    for (int c = 0; c < m_model->columnCount({}); ++c)
        widths.insert(m_kind.firstColumnNumber + c, m_list->columnWidth(c));
    m_prefs.setPickerColumnWidths(widths);
    QDialog::done(result);
}

void TRecordPickerForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (isVisible())  // before showing, the list has no real width yet
        fitHeadings();
}

void TRecordPickerForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitHeadings();  // the list's width is known only now
}

void TRecordPickerForm::fitHeadings()
{
    // Narrow the headings from the last one backwards (none below 50
    // pixels) until they fit, or widen the last one to fill the width.
    QHeaderView* header = m_list->horizontalHeader();
    const int available = m_list->viewport()->width();
    const int count = header->count();
    if (count == 0 || available <= 0)
        return;
    int total = header->length();
    for (int c = count - 1; c >= 0 && total > available; --c) {
        // Example: with 500 pixels available, a total of 560 and a last column of 80, the last
        // shrinks by min(60, 30) to 50, then a 120-pixel column gives up the remaining 30; columns
        // already at 50 or less are skipped.
        const int shrink = std::min(total - available, header->sectionSize(c) - kMinimumHeadingWidth);
        if (shrink > 0) {
            header->resizeSection(c, header->sectionSize(c) - shrink);
            total -= shrink;
        }
    }
    // Space left over, such as 50 pixels when the total is 450 of 500, all goes to the last
    // column.
    if (total < available)
        header->resizeSection(count - 1, header->sectionSize(count - 1) + available - total);
}

}  // namespace tw
