/*
 * Provides a non-modal search window with Person, Family, Source and SQL Query pages, and the
 * model that shows a search's rows. The non-SQL pages turn their fields and grids into query lines
 * through personQuery, familyQuery or sourceQuery. The SQL page regenerates its editor text from
 * the chosen table, the marked fields and the criteria rows. search() runs the text through
 * runSearchQuery on a second, read-only connection and hands the rows to SearchResultModel.
 * openRow uses the result's hidden key columns to call the host's open callbacks, and editing,
 * printing, export and refresh all work on the model's current result.
 */
#include "search/ui/TSearchForm.h"

#include "core/UserPrompts.h"
#include "print/PrintSettings.h"
#include "print/ui/PrintDestination.h"
#include "print/ui/TPrintProgressForm.h"
#include "search/ResultEditing.h"
#include "search/SearchOutput.h"
#include "settings/Preferences.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

namespace {

// Item data roles: a field's CriterionType, its plain name, and whether it is marked for the
// select list.
constexpr int TypeRole = Qt::UserRole;
constexpr int NameRole = Qt::UserRole + 1;
constexpr int MarkedRole = Qt::UserRole + 2;
constexpr int SearchHelpTopic = 25;
// Prefix shown before a marked field's name in the field list.
const QChar FieldMark(0xBB);

const QStringList& sqlTables()
{
    static const QStringList tables = {
        QStringLiteral("Aliases"),  QStringLiteral("Documents"),    QStringLiteral("Families"),
        QStringLiteral("Notes"),    QStringLiteral("Objects"),      QStringLiteral("People"),
        QStringLiteral("Pictures"), QStringLiteral("Repositories"), QStringLiteral("Sources"),
    };
    return tables;
}

// The Op cell's entries; the operator is the text before the blank.
const QStringList& sqlOperators()
{
    // rebuildSqlText keeps the first blank-separated token of an entry, so " =  Equal" gives "="
    // and "#   Empty" gives "#".
    static const QStringList ops = {
        QStringLiteral(" =  Equal"),        QStringLiteral(" <  Less than"),       QStringLiteral(" >  Greater than"),
        QStringLiteral("<= Less or equal"), QStringLiteral(">= Greater or equal"), QStringLiteral("<> Not equal"),
        QStringLiteral("#   Empty"),        QStringLiteral("## Not empty"),
    };
    return ops;
}

// With autoDefault off, a focused button does not take over Enter from the default Search button.
QPushButton* button(const QString& text, const QString& name, const QString& hint = {})
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* lineEdit(const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

// A two-column name/value grid; fillGrid fills its rows and gridCriteria reads them back.
QTableWidget* criteriaGrid(const QString& name)
{
    auto* grid = new QTableWidget(0, 2);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels({QStringLiteral("Field name"), QStringLiteral("Search text")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setColumnWidth(0, 140);
    return grid;
}

// The field list hands a field's name over when it is dragged.
class FieldList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Only the first dragged item's name is handed over, as plain text, which is what
    // CriteriaTable accepts.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        auto* data = new QMimeData;
        if (!items.isEmpty())
            data->setText(items.first()->data(NameRole).toString());
        return data;
    }
};

// The SQL page's criteria grid takes the fields dropped on it.
class CriteriaTable : public QTableWidget {
public:
    // Drop events arrive at the viewport of an item view, so the viewport must accept drops as
    // well as the table.
    CriteriaTable(std::function<void(const QString&)> dropped)
        : QTableWidget(0, 4)
        , m_dropped(std::move(dropped))
    {
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DropOnly);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasText())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (event->mimeData()->hasText())
            event->acceptProposedAction();
    }
    // Any text drop is passed to the callback as a field name; it is not checked against the field
    // list.
    void dropEvent(QDropEvent* event) override
    {
        if (!event->mimeData()->hasText())
            return;
        event->acceptProposedAction();
        m_dropped(event->mimeData()->text());
    }

private:
    std::function<void(const QString&)> m_dropped;
};

}  // namespace

// m_columns maps view columns to result columns and skips the hidden ones; a column missing from
// shown counts as shown. Example: shown {true, false, true} gives m_columns {0, 2}.
void SearchResultModel::setResult(SearchResult result)
{
    beginResetModel();
    m_result = std::move(result);
    m_columns.clear();
    for (int c = 0; c < int(m_result.columns.size()); ++c)
        if (m_result.shown.value(c, true))
            m_columns << c;
    endResetModel();
}

int SearchResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_result.rows.size());
}

int SearchResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Converts the view column to a result column; every lookup below uses the result column.
    const int column = m_columns.value(index.column());
    // While editing, the edit text comes from the access callback and may differ from the
    // displayed value.
    if (role == Qt::EditRole && m_access.editText)
        return m_access.editText(index.row(), column);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // QList::value keeps an out-of-range row or column from failing.
    return m_result.rows.value(index.row()).value(column).toString();
}

// Both lists are indexed by result column, not by view column.
void SearchResultModel::setEditing(QList<bool> editable, ResultCellAccess access)
{
    m_editable = std::move(editable);
    m_access = std::move(access);
}

void SearchResultModel::stopEditing()
{
    m_editable.clear();
    m_access = {};
}

Qt::ItemFlags SearchResultModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Columns past the end of m_editable are not editable.
    if (index.isValid() && m_editable.value(m_columns.value(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

bool SearchResultModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The write goes through the access callback. Unchanged text is skipped. A failed write
    // returns false and leaves the row untouched. On success, the row stores the value the
    // callback returns, which may differ from the typed text.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !m_access.write)
        return false;
    const int column = m_columns.value(index.column());
    if (m_access.editText && m_access.editText(index.row(), column) == value.toString())
        return false;  // left as it was: nothing to store
    const std::optional<db::DbValue> shown = m_access.write(index.row(), column, value.toString());
    if (!shown)
        return false;
    m_result.rows[index.row()][column] = *shown;
    emit dataChanged(index, index);
    return true;
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers number the rows from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_result.columns.value(m_columns.value(section));
}

TSearchForm::TSearchForm(SearchFormHost host, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("SearchForm"));
    setWindowTitle(QStringLiteral("Search"));
    setModal(false);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("SearchPages"));
    m_tabs->addTab(personPage(), QStringLiteral("Person"));
    m_tabs->addTab(familyPage(), QStringLiteral("Family"));
    m_tabs->addTab(sourcePage(), QStringLiteral("Source"));
    m_tabs->addTab(sqlPage(), QStringLiteral("SQL Query"));

    m_partial = new QCheckBox(QStringLiteral("Partial match"));
    m_partial->setObjectName(QStringLiteral("PartialCB"));
    m_partial->setChecked(true);
    m_caseSensitive = new QCheckBox(QStringLiteral("Case sensitive"));
    m_caseSensitive->setObjectName(QStringLiteral("CaseCB"));
    m_matchAll = new QRadioButton(QStringLiteral("Match all fields"));
    m_matchAll->setObjectName(QStringLiteral("MatchAllRB"));
    m_matchAll->setChecked(true);
    m_matchAny = new QRadioButton(QStringLiteral("Match any field"));
    m_matchAny->setObjectName(QStringLiteral("MatchAnyRB"));
    // Changing any match option regenerates the SQL page's text only while that page is current.
    for (QWidget* w : {static_cast<QWidget*>(m_partial), static_cast<QWidget*>(m_caseSensitive),
                       static_cast<QWidget*>(m_matchAll), static_cast<QWidget*>(m_matchAny)})
        connect(qobject_cast<QAbstractButton*>(w), &QAbstractButton::toggled, this, [this] {
            if (m_tabs->currentIndex() == SqlPage)
                rebuildSqlText();
        });

    // The Search button is the dialog's default, so Enter runs a search.
    QPushButton* searchButton =
        button(QStringLiteral("&Search"), QStringLiteral("SearchButton"), QStringLiteral("Perform search"));
    searchButton->setDefault(true);
    searchButton->setAutoDefault(true);
    connect(searchButton, &QPushButton::clicked, this, [this] { search(); });
    QPushButton* close = button(QStringLiteral("&Close"), QStringLiteral("CloseButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    QPushButton* help = button(QStringLiteral("&Help"), QStringLiteral("HelpButton"));
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_host.help)
            m_host.help(SearchHelpTopic);
    });

    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(m_partial);
    optionsRow->addWidget(m_caseSensitive);
    optionsRow->addWidget(m_matchAll);
    optionsRow->addWidget(m_matchAny);
    optionsRow->addStretch(1);
    optionsRow->addWidget(searchButton);
    optionsRow->addWidget(close);
    optionsRow->addWidget(help);

    m_records = new QLabel(QStringLiteral("Records found"));
    m_records->setObjectName(QStringLiteral("RecordsLabel"));
    m_editing = button(QStringLiteral("Enable editing below"), QStringLiteral("EditingButton"));
    m_editing->setCheckable(true);
    m_editing->setEnabled(false);
    m_editing->setToolTip(QStringLiteral("Enable editing"));
    connect(m_editing, &QPushButton::toggled, this, &TSearchForm::setEditing);

    m_model = new SearchResultModel(this);
    m_resultView = new QTableView;
    m_resultView->setObjectName(QStringLiteral("ResultGrid"));
    m_resultView->setModel(m_model);
    m_resultView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_resultView->verticalHeader()->setDefaultSectionSize(m_resultView->fontMetrics().height() + 8);
    // Column widths come from the first rows: measuring every row of a large
    // result would cost more than finding it.
    m_resultView->horizontalHeader()->setResizeContentsPrecision(200);
    // While editing, a double-click on a cell that can be edited edits it.
    connect(m_resultView, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double-click on a cell that can't be edited opens the row's record; with editing off,
        // this applies to every cell.
        if (!(m_model->flags(index) & Qt::ItemIsEditable))
            openRow(index.row());
    });
    connect(m_resultView, &QTableView::customContextMenuRequested, this, &TSearchForm::showResultMenu);

    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(m_records);
    resultRow->addStretch(1);
    resultRow->addWidget(m_editing);

    auto* top = new QWidget;
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(m_tabs, 1);
    topLayout->addLayout(optionsRow);
    auto* bottom = new QWidget;
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addLayout(resultRow);
    bottomLayout->addWidget(m_resultView, 1);
    // The splitter shares height 3:2 between the pages and the results.
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(top);
    splitter->addWidget(bottom);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    resize(900, 760);
    // Sets the history position text and the button states before any query has run.
    updateHistoryLabel();
}

TSearchForm::~TSearchForm() = default;

// Builds one name group and returns its widgets through the reference parameters; prefix keeps the
// object names of the person, father and mother groups distinct.
QWidget* TSearchForm::nameBox(const QString& title, const QString& prefix, QLineEdit*& surname, QLineEdit*& firstnames,
                              QCheckBox*& aliases, QCheckBox*& metaphone, QCheckBox*& soundex)
{
    auto* box = new QGroupBox(title);
    surname = lineEdit(prefix + QStringLiteral("SurnameEdit"));
    firstnames = lineEdit(prefix + QStringLiteral("FirstnamesEdit"));
    auto* surnameLabel = new QLabel(QStringLiteral("Surname"));
    surnameLabel->setBuddy(surname);
    auto* firstnamesLabel = new QLabel(QStringLiteral("Firstnames"));
    firstnamesLabel->setBuddy(firstnames);
    aliases = new QCheckBox(QStringLiteral("Search aliases"));
    aliases->setObjectName(prefix + QStringLiteral("AliasesCB"));
    metaphone = new QCheckBox(QStringLiteral("Metaphone"));
    metaphone->setObjectName(prefix + QStringLiteral("MetaphoneCB"));
    soundex = new QCheckBox(QStringLiteral("Soundex"));
    soundex->setObjectName(prefix + QStringLiteral("SoundexCB"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(surnameLabel, 0, 0);
    grid->addWidget(surname, 0, 1);
    grid->addWidget(firstnamesLabel, 1, 0);
    grid->addWidget(firstnames, 1, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(aliases);
    checks->addWidget(metaphone);
    checks->addWidget(soundex);
    checks->addStretch(1);
    grid->addLayout(checks, 2, 1);
    return box;
}

QWidget* TSearchForm::personPage()
{
    auto* page = new QWidget;
    m_personGrid = criteriaGrid(QStringLiteral("PersonGrid"));
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(nameBox(QStringLiteral("Name"), QStringLiteral("Person"), m_surname, m_firstnames, m_aliases,
                            m_metaphone, m_soundex));
    left->addStretch(1);
    layout->addLayout(left, 1);
    layout->addWidget(m_personGrid, 1);
    return page;
}

QWidget* TSearchForm::familyPage()
{
    auto* page = new QWidget;
    m_familyGrid = criteriaGrid(QStringLiteral("FamilyGrid"));
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(nameBox(QStringLiteral("Father"), QStringLiteral("Father"), m_fatherSurname, m_fatherFirstnames,
                            m_fatherAliases, m_fatherMetaphone, m_fatherSoundex));
    left->addWidget(nameBox(QStringLiteral("Mother"), QStringLiteral("Mother"), m_motherSurname, m_motherFirstnames,
                            m_motherAliases, m_motherMetaphone, m_motherSoundex));
    left->addStretch(1);
    layout->addLayout(left, 1);
    layout->addWidget(m_familyGrid, 1);
    return page;
}

QWidget* TSearchForm::sourcePage()
{
    auto* page = new QWidget;
    auto* reference = new QGroupBox(QStringLiteral("Source reference"));
    m_page = lineEdit(QStringLiteral("PageEdit"));
    m_quality = new QComboBox;
    m_quality->setObjectName(QStringLiteral("QualityCombo"));
    // Index 0 is an empty entry for no quality; pageQuery subtracts one from the other indexes.
    m_quality->addItems({QString(), QStringLiteral("Primary evidence"), QStringLiteral("Secondary evidence"),
                         QStringLiteral("Questionable"), QStringLiteral("Unreliable")});
    m_notes = lineEdit(QStringLiteral("NotesEdit"));
    auto* pageLabel = new QLabel(QStringLiteral("&Page"));
    pageLabel->setBuddy(m_page);
    auto* qualityLabel = new QLabel(QStringLiteral("&Quality of data"));
    qualityLabel->setBuddy(m_quality);
    auto* notesLabel = new QLabel(QStringLiteral("&Notes"));
    notesLabel->setBuddy(m_notes);
    m_inPeople = new QCheckBox(QStringLiteral("In people"));
    m_inPeople->setObjectName(QStringLiteral("InPeopleCB"));
    m_inFamilies = new QCheckBox(QStringLiteral("In families"));
    m_inFamilies->setObjectName(QStringLiteral("InFamiliesCB"));
    m_fieldTree = new QTreeWidget;
    m_fieldTree->setObjectName(QStringLiteral("FieldsTree"));
    m_fieldTree->setHeaderHidden(true);
    m_fieldTree->setVisible(false);
    auto* fieldsLabel = new QLabel(QStringLiteral("&Fields"));
    fieldsLabel->setBuddy(m_fieldTree);
    fieldsLabel->setVisible(false);
    // The field tree and its label show only while In people or In families is checked.
    const auto treeShown = [this, fieldsLabel] {
        const bool shown = m_inPeople->isChecked() || m_inFamilies->isChecked();
        m_fieldTree->setVisible(shown);
        fieldsLabel->setVisible(shown);
    };
    connect(m_inPeople, &QCheckBox::toggled, this, treeShown);
    connect(m_inFamilies, &QCheckBox::toggled, this, treeShown);

    auto* referenceLayout = new QGridLayout(reference);
    referenceLayout->addWidget(pageLabel, 0, 0);
    referenceLayout->addWidget(m_page, 0, 1);
    referenceLayout->addWidget(qualityLabel, 1, 0);
    referenceLayout->addWidget(m_quality, 1, 1);
    referenceLayout->addWidget(notesLabel, 2, 0);
    referenceLayout->addWidget(m_notes, 2, 1);
    auto* inRow = new QHBoxLayout;
    inRow->addWidget(m_inPeople);
    inRow->addWidget(m_inFamilies);
    inRow->addStretch(1);
    referenceLayout->addLayout(inRow, 3, 1);
    referenceLayout->addWidget(fieldsLabel, 4, 0, 1, 2);
    referenceLayout->addWidget(m_fieldTree, 5, 0, 1, 2);
    referenceLayout->setRowStretch(5, 1);

    m_documentGrid = criteriaGrid(QStringLiteral("DocumentGrid"));
    m_repositoryGrid = criteriaGrid(QStringLiteral("RepositoryGrid"));
    auto* documents = new QGroupBox(QStringLiteral("Source document"));
    (new QVBoxLayout(documents))->addWidget(m_documentGrid);
    auto* repositories = new QGroupBox(QStringLiteral("Source document repository"));
    (new QVBoxLayout(repositories))->addWidget(m_repositoryGrid);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(reference, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(documents, 3);
    right->addWidget(repositories, 2);
    layout->addLayout(right, 1);
    return page;
}

// Wires the SQL page so that choosing a table, marking fields, dropping a field on the criteria
// grid, editing a criterion or choosing an operator each calls rebuildSqlText. That call
// overwrites the editor.
QWidget* TSearchForm::sqlPage()
{
    auto* page = new QWidget;
    m_tables = new QListWidget;
    m_tables->setObjectName(QStringLiteral("TableList"));
    m_tables->addItems(sqlTables());
    auto* tablesLabel = new QLabel(QStringLiteral("Database &table"));
    tablesLabel->setBuddy(m_tables);
    connect(m_tables, &QListWidget::currentRowChanged, this, [this] { tableChosen(); });

    m_fields = new FieldList;
    m_fields->setObjectName(QStringLiteral("FieldList"));
    m_fields->setDragEnabled(true);
    m_fields->setDragDropMode(QAbstractItemView::DragOnly);
    auto* fieldsLabel = new QLabel(QStringLiteral("Selected &fields"));
    fieldsLabel->setBuddy(m_fields);
    connect(m_fields, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { toggleSqlField(m_fields->row(item)); });
    QPushButton* all = button(QStringLiteral("Select all"), QStringLiteral("SelectAllButton"));
    QPushButton* none = button(QStringLiteral("Select none"), QStringLiteral("SelectNoneButton"));
    // Marks or unmarks every field, then regenerates the text once rather than once per field.
    const auto markAll = [this](bool marked) {
        for (int i = 0; i < m_fields->count(); ++i) {
            QListWidgetItem* item = m_fields->item(i);
            item->setData(MarkedRole, marked);
            item->setText((marked ? QString(FieldMark) : QStringLiteral(" ")) + u' ' + item->data(NameRole).toString());
        }
        rebuildSqlText();
    };
    connect(all, &QPushButton::clicked, this, [markAll] { markAll(true); });
    connect(none, &QPushButton::clicked, this, [markAll] { markAll(false); });

    m_sqlCriteria = new CriteriaTable([this](const QString& field) { addSqlCriterion(field); });
    m_sqlCriteria->setObjectName(QStringLiteral("SqlCriteria"));
    m_sqlCriteria->setHorizontalHeaderLabels(
        {QStringLiteral("Field name"), QStringLiteral("Op"), QStringLiteral("Search text"), QStringLiteral("Exclude")});
    m_sqlCriteria->verticalHeader()->hide();
    m_sqlCriteria->horizontalHeader()->setStretchLastSection(false);
    m_sqlCriteria->setColumnWidth(0, 130);
    m_sqlCriteria->setColumnWidth(1, 140);
    m_sqlCriteria->setColumnWidth(2, 160);
    m_sqlCriteria->setColumnWidth(3, 60);
    connect(m_sqlCriteria, &QTableWidget::itemChanged, this, [this] { rebuildSqlText(); });
    auto* criteriaLabel = new QLabel(QStringLiteral("C&riteria"));
    criteriaLabel->setBuddy(m_sqlCriteria);
    QPushButton* clear = button(QStringLiteral("Cl&ear"), QStringLiteral("ClearButton"));
    connect(clear, &QPushButton::clicked, this, &TSearchForm::clearSqlPage);

    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(QStringLiteral("SqlEditor"));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_description = lineEdit(QStringLiteral("DescriptionEdit"));
    auto* descriptionLabel = new QLabel(QStringLiteral("&Description"));
    descriptionLabel->setBuddy(m_description);
    m_previous = button(QStringLiteral("Previous query"), QStringLiteral("PreviousButton"));
    m_next = button(QStringLiteral("Next query"), QStringLiteral("NextButton"));
    m_position = new QLabel;
    m_position->setObjectName(QStringLiteral("PositionLabel"));
    m_delete = button(QStringLiteral("Delete this query"), QStringLiteral("DeleteQueryButton"));
    QPushButton* load = button(QStringLiteral("Load from file"), QStringLiteral("LoadButton"));
    QPushButton* save = button(QStringLiteral("Save to file"), QStringLiteral("SaveButton"));
    // Previous steps to index + 1 and Next to index - 1; search() sets the index to 0 after adding
    // a query.
    connect(m_previous, &QPushButton::clicked, this, [this] { showHistory(m_historyIndex + 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showHistory(m_historyIndex - 1); });
    connect(m_delete, &QPushButton::clicked, this, &TSearchForm::deleteQuery);
    const QString filter = QStringLiteral("SQL files (*.sql);;All files (*)");
    connect(load, &QPushButton::clicked, this, [this, filter] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Load from file"), QString(), filter);
        if (!path.isEmpty())
            loadQuery(path);
    });
    connect(save, &QPushButton::clicked, this, [this, filter] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save to file"), QString(), filter);
        if (!path.isEmpty())
            saveQuery(path);
    });

    auto* lists = new QGridLayout;
    lists->addWidget(tablesLabel, 0, 0);
    lists->addWidget(m_tables, 1, 0);
    lists->addWidget(fieldsLabel, 0, 1);
    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->addWidget(m_fields, 1);
    auto* markRow = new QHBoxLayout;
    markRow->addWidget(all);
    markRow->addWidget(none);
    fieldColumn->addLayout(markRow);
    lists->addLayout(fieldColumn, 1, 1);
    auto* criteriaTop = new QHBoxLayout;
    criteriaTop->addWidget(criteriaLabel);
    criteriaTop->addStretch(1);
    criteriaTop->addWidget(clear);
    lists->addLayout(criteriaTop, 0, 2);
    lists->addWidget(m_sqlCriteria, 1, 2);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 2);
    lists->setColumnStretch(2, 4);

    auto* descriptionRow = new QHBoxLayout;
    descriptionRow->addWidget(descriptionLabel);
    descriptionRow->addWidget(m_description, 1);
    auto* historyRow = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_position),
                       static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_delete)})
        historyRow->addWidget(w);
    historyRow->addStretch(1);
    historyRow->addWidget(load);
    historyRow->addWidget(save);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(lists, 3);
    layout->addWidget(m_editor, 2);
    layout->addLayout(descriptionRow);
    layout->addLayout(historyRow);
    return page;
}

// Text typed against a field name survives a reload when that field still exists; text for a field
// that is gone is lost. withNotes adds a Notes memo row when the table has no memo field, and
// gridCriteria sends that row's value to its notes argument. A failed field lookup leaves only
// that Notes row, or no rows.
void TSearchForm::fillGrid(QTableWidget* grid, db::Database& db, const QString& table, bool withNotes)
{
    // What was typed stays with its field when the list is read again.
    QMap<QString, QString> typed;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 1))
            typed.insert(grid->item(r, 0)->text(), grid->item(r, 1)->text());
    Result<QList<SearchField>> fields = searchFields(db, table);
    QList<SearchField> list = fields ? *fields : QList<SearchField>();
    if (withNotes &&
        std::none_of(list.begin(), list.end(), [](const SearchField& f) { return f.type == CriterionType::Memo; }))
        list << SearchField{QStringLiteral("Notes"), CriterionType::Memo};
    grid->setRowCount(int(list.size()));
    for (int r = 0; r < int(list.size()); ++r) {
        auto* name = new QTableWidgetItem(list[r].name);
        // The name cell can't be edited; its TypeRole carries the CriterionType for gridCriteria.
        name->setFlags(Qt::ItemIsEnabled);
        name->setData(TypeRole, int(list[r].type));
        grid->setItem(r, 0, name);
        grid->setItem(r, 1, new QTableWidgetItem(typed.value(list[r].name)));
    }
}

// m_fieldsOf records which database filled the grids, and showEvent compares it with the host's
// current database to decide whether to reload. With no database, it is cleared and the grids keep
// their old rows.
void TSearchForm::reloadFields()
{
    db::Database* db = m_host.database ? m_host.database() : nullptr;
    m_fieldsOf = db;
    if (!db)
        return;
    fillGrid(m_personGrid, *db, QStringLiteral("People"), true);
    fillGrid(m_familyGrid, *db, QStringLiteral("Families"), true);
    fillGrid(m_documentGrid, *db, QStringLiteral("Documents"), false);
    fillGrid(m_repositoryGrid, *db, QStringLiteral("Repositories"), false);

    m_fieldTree->clear();
    const auto branch = [this](const QString& caption, const QStringList& fields) {
        auto* top = new QTreeWidgetItem(m_fieldTree, {caption});
        for (const QString& f : fields) {
            auto* item = new QTreeWidgetItem(top, {f});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Every cited field starts checked; pageQuery clears allFields when any one is
            // unchecked.
            item->setCheckState(0, Qt::Checked);
        }
        top->setExpanded(true);
    };
    branch(QStringLiteral("Person"), citedPersonFields(*db));
    branch(QStringLiteral("Family"), citedFamilyFields(*db));
    // A list without a current row takes its first one when it gets the
    // focus, which would replace the query in the editor.
    if (!m_tables->currentItem()) {
        const QSignalBlocker blocker(m_tables);
        m_tables->setCurrentRow(0);
    }
    // Runs even when the current row did not change, so the field list is read from the database
    // just loaded.
    tableChosen();
}

SearchOptions TSearchForm::options() const
{
    SearchOptions o;
    o.partial = m_partial->isChecked();
    o.caseSensitive = m_caseSensitive->isChecked();
    o.matchAll = m_matchAll->isChecked();
    return o;
}

// Without a host callback, default date settings are used.
DateConfig TSearchForm::dates() const
{
    return m_host.dates ? m_host.dates() : DateConfig();
}

// Rows with a blank value are skipped. When notes is given, a memo row's value goes there instead
// of into the list, and the last such row wins. Every other row is checked with checkCriterion,
// and the first problem ends the read with its message.
Result<QList<Criterion>> TSearchForm::gridCriteria(const QTableWidget* grid, QString* notes) const
{
    QList<Criterion> list;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QTableWidgetItem* name = grid->item(r, 0);
        const QTableWidgetItem* value = grid->item(r, 1);
        if (!name || !value || value->text().trimmed().isEmpty())
            continue;
        const Criterion c{name->text(), value->text().trimmed(), CriterionType(name->data(TypeRole).toInt())};
        if (notes && c.type == CriterionType::Memo) {
            *notes = c.value;
            continue;
        }
        if (const std::optional<QString> problem = checkCriterion(c.field, c.value, c.type, dates()))
            return makeError(ErrorCode::BadValue, *problem);
        list << c;
    }
    return list;
}

Result<QStringList> TSearchForm::pageQuery(db::Database& db)
{
    // The SQL page returns the editor text split at newlines; the other pages build their lines
    // from their criteria.
    switch (m_tabs->currentIndex()) {
    case PersonPage: {
        PersonCriteria c;
        c.name = {m_surname->text().trimmed(), m_firstnames->text().trimmed(), m_soundex->isChecked(),
                  m_metaphone->isChecked(), m_aliases->isChecked()};
        Result<QList<Criterion>> fields = gridCriteria(m_personGrid, &c.notes);
        if (!fields)
            return fields.error();
        c.fields = *fields;
        return personQuery(db, c, options(), dates());
    }
    case FamilyPage: {
        FamilyCriteria c;
        c.father = {m_fatherSurname->text().trimmed(), m_fatherFirstnames->text().trimmed(),
                    m_fatherSoundex->isChecked(), m_fatherMetaphone->isChecked(), m_fatherAliases->isChecked()};
        c.mother = {m_motherSurname->text().trimmed(), m_motherFirstnames->text().trimmed(),
                    m_motherSoundex->isChecked(), m_motherMetaphone->isChecked(), m_motherAliases->isChecked()};
        Result<QList<Criterion>> fields = gridCriteria(m_familyGrid, &c.notes);
        if (!fields)
            return fields.error();
        c.fields = *fields;
        return familyQuery(db, c, options(), dates());
    }
    case SourcePage: {
        SourceCriteria c;
        c.page = m_page->text().trimmed();
        // Entry 1 becomes quality 0, and so on; the empty entry leaves quality at SourceCriteria's
        // default.
        if (m_quality->currentIndex() > 0)
            c.quality = m_quality->currentIndex() - 1;
        c.notes = m_notes->text().trimmed();
        c.inPeople = m_inPeople->isChecked();
        c.inFamilies = m_inFamilies->isChecked();
        // allFields is cleared as soon as one cited field in either branch is unchecked.
        for (int t = 0; t < m_fieldTree->topLevelItemCount(); ++t) {
            const QTreeWidgetItem* top = m_fieldTree->topLevelItem(t);
            for (int i = 0; i < top->childCount(); ++i) {
                if (top->child(i)->checkState(0) == Qt::Checked)
                    c.fields << top->child(i)->text(0);
                else
                    c.allFields = false;
            }
        }
        Result<QList<Criterion>> documents = gridCriteria(m_documentGrid, nullptr);
        if (!documents)
            return documents.error();
        Result<QList<Criterion>> repositories = gridCriteria(m_repositoryGrid, nullptr);
        if (!repositories)
            return repositories.error();
        c.document = *documents;
        c.repository = *repositories;
        return sourceQuery(db, c, options(), dates());
    }
    default:
        return m_editor->toPlainText().split(u'\n');
    }
}

// Builds the query, runs it on the read-only connection and shows the rows. Only a successful
// SQL-page run is added to the history, and m_lastQuery keeps the text for refreshPictureResults.
// Returns false when there is no database, when building or running fails, or when the reader
// can't be opened.
bool TSearchForm::search()
{
    db::Database* db = m_host.database ? m_host.database() : nullptr;
    if (!db)
        return false;
    const Result<QStringList> query = pageQuery(*db);
    if (!query) {
        warn(query.message());
        return false;
    }
    const QString text = query->join(u'\n');
    if (m_tabs->currentIndex() != SqlPage) {
        // Shows a generated query on the SQL page, so it can be changed and run again from there.
        const QSignalBlocker blocker(m_editor);
        m_editor->setPlainText(text);
    }
    db::Database* reader = queryDatabase(*db);
    if (!reader)
        return false;
    // The wait cursor covers only the run and is restored before any message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Result<SearchResult> found = runSearchQuery(*reader, text, dates());
    QApplication::restoreOverrideCursor();
    if (!found) {
        warn(found.message(), true);
        return false;
    }
    if (m_tabs->currentIndex() == SqlPage) {
        m_history.add({m_description->text(), *query});
        m_historyIndex = 0;
        updateHistoryLabel();
    }
    m_lastQuery = text;
    showResult(std::move(*found));
    return true;
}

// Editing is switched off before the model is replaced, and the editing button is offered only
// when there are rows. Columns are fitted to content from the first rows, then capped at 150
// pixels, except a column headed Description, which gets 400.
void TSearchForm::showResult(SearchResult found)
{
    const qsizetype count = found.rows.size();
    m_editing->setChecked(false);
    m_editing->setEnabled(count > 0);
    m_model->setResult(std::move(found));
    m_records->setText(QString::number(count) + (count == 1 ? QStringLiteral(" record") : QStringLiteral(" records")) +
                       QStringLiteral(" found"));
    m_resultView->resizeColumnsToContents();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const bool description = m_model->headerData(c, Qt::Horizontal).toString() == u"Description";
        m_resultView->setColumnWidth(c, description ? 400 : std::min(m_resultView->columnWidth(c), 150));
    }
}

void TSearchForm::refreshPictureResults()
{
    const SearchKind kind = m_model->result().kind;
    db::Database* db = m_host.database ? m_host.database() : nullptr;
    // Reruns the last query only when a database is open and the rows were pictures or objects.
    if (!db || m_lastQuery.isEmpty() || (kind != SearchKind::Pictures && kind != SearchKind::Objects))
        return;
    // The query ran before: a failure now leaves the rows as they were.
    if (db::Database* reader = queryDatabase(*db))
        if (Result<SearchResult> found = runSearchQuery(*reader, m_lastQuery, dates()))
            showResult(std::move(*found));
}

// The hidden key columns identify a row's record: key 0 always, plus further keys for Sources,
// Aliases, Pictures, Objects and Notes. An out-of-range row does nothing. A missing or null key,
// or an Other result, beeps. A host callback that isn't set is skipped.
void TSearchForm::openRow(int row)
{
    const SearchResult& r = m_model->result();
    if (row < 0 || row >= int(r.rows.size()))
        return;
    const QList<db::DbValue>& values = r.rows[row];
    const auto key = [&](int n) -> std::optional<db::DbValue> {
        const int column = r.keyColumn(n);
        if (column < 0 || column >= int(values.size()) || values[column].isNull())
            return std::nullopt;
        return values[column];
    };
    const std::optional<db::DbValue> k0 = key(0);
    const auto call = [&](const auto& callback, auto... args) {
        if (callback)
            callback(args...);
    };
    if (!k0 || r.kind == SearchKind::Other) {
        QApplication::beep();
        return;
    }
    switch (r.kind) {
    case SearchKind::People:
        call(m_host.openPerson, k0->toInt());
        return;
    case SearchKind::Families:
        call(m_host.openFamily, k0->toInt());
        return;
    case SearchKind::Documents:
        call(m_host.openDocument, k0->toInt());
        return;
    case SearchKind::Repositories:
        call(m_host.openRepository, k0->toInt());
        return;
    case SearchKind::Sources: {
        // Keys 1 to 3 must all be present along with key 0.
        const auto type = key(1);
        const auto field = key(2);
        const auto order = key(3);
        if (!type || !field || !order) {
            QApplication::beep();
            return;
        }
        call(m_host.openCitation, type->toString(), k0->toInt(), field->toString(), order->toInt());
        return;
    }
    case SearchKind::Aliases: {
        const auto person = key(1);
        if (!person) {
            QApplication::beep();
            return;
        }
        // openAlias takes key 1 first and key 0 second.
        call(m_host.openAlias, person->toInt(), k0->toInt());
        return;
    }
    case SearchKind::Pictures:
    case SearchKind::Objects:
    case SearchKind::Notes: {
        const auto type = key(1);
        const auto code = key(2);
        if (!type || !code || (r.kind != SearchKind::Notes && !k0)) {
            QApplication::beep();
            return;
        }
        // Notes open their owner from keys 1 and 2; pictures and objects also pass key 0 and
        // whether the result is Objects.
        if (r.kind == SearchKind::Notes)
            call(m_host.openOwner, type->toString(), code->toInt());
        else
            call(m_host.openPicture, r.kind == SearchKind::Objects, type->toString(), code->toInt(), k0->toInt());
        return;
    }
    case SearchKind::Other:
        return;
    }
}

void TSearchForm::showResultMenu(const QPoint& pos)
{
    QMenu menu(this);
    const int row = m_resultView->indexAt(pos).row();
    menu.addAction(QStringLiteral("&Open data form..."), this,
                   [this, row] { openRow(row >= 0 ? row : m_resultView->currentIndex().row()); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("&Print..."), this, [this] { print(PrintTarget::Printer); });
    menu.addAction(QStringLiteral("Print pre&view..."), this, [this] { print(PrintTarget::Preview); });
    menu.addAction(QStringLiteral("Print &setup..."), this, [this] {
        if (m_host.prefs)
            runPrinterSetup(this, *m_host.prefs);
    });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Export to te&xt file..."), this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export to text file"), QString(),
                                                          QStringLiteral("Text files (*.txt);;All files (*)"));
        if (!path.isEmpty())
            exportTo(path);
    });
    menu.exec(m_resultView->viewport()->mapToGlobal(pos));
}

// Printing needs preferences. A failure while printing aborts the job, but finish() still runs.
void TSearchForm::print(PrintTarget target)
{
    if (!m_host.prefs)
        return;
    PrintJobSetup setup = printJobSetupFromSettings(*m_host.prefs, target);
    setup.title = QStringLiteral("F&N query");
    TPrintProgressForm progress(this);
    std::unique_ptr<PrintDestination> destination =
        PrintDestination::choose(this, *m_host.prefs, setup, &progress, PdfOptionsAsk());
    if (!destination)
        return;
    Status outcome = destination->begin();
    if (outcome) {
        const Status printed = printSearchResult(destination->job(), m_model->result());
        if (!printed)
            destination->job().abort();
        const Status finished = destination->finish();
        // The printing error, when there is one, is reported ahead of any error from finish().
        outcome = printed ? finished : printed;
    }
    // An abort is the user's own choice and needs no message.
    if (!outcome && outcome.error().code != ErrorCode::Aborted)
        warn(outcome.message(), true);
}

bool TSearchForm::exportTo(const QString& path)
{
    const Status written = exportSearchResult(path, m_model->result());
    if (!written)
        warn(written.message(), true);
    return bool(written);
}

// A failed load leaves the description and the editor as they were.
bool TSearchForm::loadQuery(const QString& path)
{
    const Result<StoredSql> loaded = loadSqlFile(path);
    if (!loaded) {
        warn(loaded.message(), true);
        return false;
    }
    m_description->setText(loaded->description);
    m_editor->setPlainText(loaded->lines.join(u'\n'));
    return true;
}

bool TSearchForm::saveQuery(const QString& path)
{
    // Stores the editor's text as lines split at newlines, the form loadQuery joins back.
    const Status saved = saveSqlFile(path, {m_description->text(), m_editor->toPlainText().split(u'\n')});
    if (!saved)
        warn(saved.message(), true);
    return bool(saved);
}

void TSearchForm::showHistory(int index)
{
    const QList<StoredSql>& entries = m_history.entries();
    // Indexes outside the history are ignored, which keeps Previous and Next at its ends.
    if (index < 0 || index >= int(entries.size()))
        return;
    m_historyIndex = index;
    m_description->setText(entries[index].description);
    m_editor->setPlainText(entries[index].lines.join(u'\n'));
    updateHistoryLabel();
}

void TSearchForm::deleteQuery()
{
    if (m_historyIndex < 0 || m_historyIndex >= int(m_history.entries().size()))
        return;
    // Deletion needs a prompt interface and the user's confirmation; without prompts nothing is
    // deleted.
    if (!m_host.prompts || !m_host.prompts->confirm(
                               QStringLiteral("Are you sure you want to delete this SQL query from the history list?")))
        return;
    m_history.remove(m_historyIndex);
    const int count = int(m_history.entries().size());
    if (count == 0) {
        m_historyIndex = -1;
        updateHistoryLabel();
        return;
    }
    // Shows the same index again, or the last entry when the removed one was last.
    showHistory(std::min(m_historyIndex, count - 1));
}

void TSearchForm::updateHistoryLabel()
{
    const int count = int(m_history.entries().size());
    // An index of -1 shows "0 of n"; Previous needs a higher index to exist and Next a lower one.
    m_position->setText(QString::number(m_historyIndex + 1) + QStringLiteral(" of ") + QString::number(count));
    m_previous->setEnabled(m_historyIndex + 1 < count);
    m_next->setEnabled(m_historyIndex > 0);
    m_delete->setEnabled(m_historyIndex >= 0 && m_historyIndex < count);
}

// Rebuilds the field list for the current table and empties the criteria. m_building keeps
// rebuildSqlText from running for each change along the way, and a single regeneration follows at
// the end. A failed field lookup warns and leaves the list empty.
void TSearchForm::tableChosen()
{
    db::Database* db = m_host.database ? m_host.database() : nullptr;
    QListWidgetItem* current = m_tables->currentItem();
    m_building = true;
    m_fields->clear();
    m_sqlCriteria->setRowCount(0);
    if (db && current) {
        const Result<QList<SearchField>> fields = searchFields(*db, current->text());
        if (!fields)
            warn(fields.message(), true);
        else
            for (const SearchField& f : *fields) {
                // Two leading blanks keep unmarked names aligned with marked ones, which start
                // with the mark and a blank.
                auto* item = new QListWidgetItem(QStringLiteral("  ") + f.name, m_fields);
                item->setData(NameRole, f.name);
                item->setData(TypeRole, int(f.type));
                item->setData(MarkedRole, false);
            }
    }
    m_building = false;
    rebuildSqlText();
}

void TSearchForm::toggleSqlField(int row)
{
    QListWidgetItem* item = m_fields->item(row);
    if (!item)
        return;
    const bool marked = !item->data(MarkedRole).toBool();
    item->setData(MarkedRole, marked);
    item->setText((marked ? QString(FieldMark) : QStringLiteral(" ")) + u' ' + item->data(NameRole).toString());
    rebuildSqlText();
}

// The dropped name's type comes from the field list, and the last match wins. It defaults to
// String when the name isn't found. Every drop adds a new row, even for a field already listed.
void TSearchForm::addSqlCriterion(const QString& field)
{
    int type = int(CriterionType::String);
    for (int i = 0; i < m_fields->count(); ++i)
        if (m_fields->item(i)->data(NameRole).toString() == field)
            type = m_fields->item(i)->data(TypeRole).toInt();
    // Filling the new row's cells emits itemChanged; m_building keeps each signal from
    // regenerating the text.
    m_building = true;
    const int row = m_sqlCriteria->rowCount();
    m_sqlCriteria->insertRow(row);
    auto* name = new QTableWidgetItem(field);
    name->setFlags(Qt::ItemIsEnabled);
    name->setData(TypeRole, type);
    m_sqlCriteria->setItem(row, 0, name);
    auto* op = new QComboBox;
    op->addItems(sqlOperators());
    connect(op, &QComboBox::currentIndexChanged, this, [this] { rebuildSqlText(); });
    m_sqlCriteria->setCellWidget(row, 1, op);
    m_sqlCriteria->setItem(row, 2, new QTableWidgetItem);
    auto* exclude = new QTableWidgetItem;
    exclude->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    exclude->setCheckState(Qt::Unchecked);
    m_sqlCriteria->setItem(row, 3, exclude);
    m_building = false;
    rebuildSqlText();
}

void TSearchForm::clearSqlPage()
{
    m_description->clear();
    // Choosing the current table again empties the marks and criteria and regenerates the query.
    tableChosen();
}

void TSearchForm::rebuildSqlText()
{
    // Skipped while widgets are being filled or before a table is chosen; the generated text
    // replaces anything typed in the editor.
    if (m_building || !m_tables || !m_tables->currentItem())
        return;
    QStringList marked;
    // all holds only when the list has fields and every one is marked, so an empty list never
    // counts as all.
    bool all = m_fields->count() > 0;
    for (int i = 0; i < m_fields->count(); ++i) {
        if (m_fields->item(i)->data(MarkedRole).toBool())
            marked << m_fields->item(i)->data(NameRole).toString();
        else
            all = false;
    }
    QList<SqlCriterion> criteria;
    for (int r = 0; r < m_sqlCriteria->rowCount(); ++r) {
        const QTableWidgetItem* name = m_sqlCriteria->item(r, 0);
        const auto* op = qobject_cast<const QComboBox*>(m_sqlCriteria->cellWidget(r, 1));
        if (!name || !op)
            continue;
        SqlCriterion c;
        c.field = name->text();
        c.op = op->currentText().section(u' ', 0, 0, QString::SectionSkipEmpty);
        c.value = m_sqlCriteria->item(r, 2) ? m_sqlCriteria->item(r, 2)->text() : QString();
        c.exclude = m_sqlCriteria->item(r, 3) && m_sqlCriteria->item(r, 3)->checkState() == Qt::Checked;
        c.type = CriterionType(name->data(TypeRole).toInt());
        criteria << c;
    }
    m_editor->setPlainText(sqlPageQuery(m_tables->currentItem()->text(), marked, all, criteria, options()).join(u'\n'));
}

// Searches run on a separate read-only connection to the same file. It is opened on first use and
// reopened when the host's database object changes. The old connection is released before the
// open, so a failed open warns, returns null, and the next call tries again.
db::Database* TSearchForm::queryDatabase(db::Database& db)
{
    if (m_readerOf != &db || !m_reader) {
        m_reader.reset();
        m_readerOf = nullptr;
        Result<std::unique_ptr<db::Database>> reader =
            db::Database::open(db.fileName(), db::Database::Access::ReadOnly);
        if (!reader) {
            warn(reader.message(), true);
            return nullptr;
        }
        m_reader = std::move(*reader);
        m_readerOf = &db;
    }
    return m_reader.get();
}

// Drops the results, the last query and the read-only connection. It also forgets which database
// filled the grids, so a later show with a database reloads them.
void TSearchForm::databaseClosing()
{
    setEditing(false);
    m_editing->setEnabled(false);
    m_model->setResult({});
    m_lastQuery.clear();
    m_records->setText(QStringLiteral("Records found"));
    m_reader.reset();
    m_readerOf = nullptr;
    m_fieldsOf = nullptr;
}

// Calls from the button and from code both come through here. A call that disagrees with the
// button flips the button, and its toggled signal calls back with the matching state. Turning
// editing on needs a writable database and, when the WarnQuery preference is set and prompts
// exist, the user's confirmation; otherwise the button is unchecked again.
void TSearchForm::setEditing(bool on)
{
    if (m_editing->isChecked() != on) {
        m_editing->setChecked(on);  // comes back here through toggled
        return;
    }
    db::Database* db = m_host.database ? m_host.database() : nullptr;
    if (on && (!db || db->isReadOnly())) {
        m_editing->setChecked(false);
        return;
    }
    if (on && m_host.prefs && m_host.prefs->flag(SettingKey::WarnQuery) && m_host.prompts &&
        !m_host.prompts->confirm(
            QStringLiteral("Editing record codes and other internal fields may result in errors in the database"),
            MessageKind::Warning)) {
        m_editing->setChecked(false);
        return;
    }
    m_editing->setToolTip(on ? QStringLiteral("Disable editing") : QStringLiteral("Enable editing"));
    if (!on) {
        // A cell being typed in is written before editing ends.
        if (QWidget* editor = QApplication::focusWidget();
            editor && editor != m_resultView && m_resultView->isAncestorOf(editor)) {
            // Committing before stopEditing lets the write callback still store that cell.
            emit m_resultView->itemDelegate()->commitData(editor);
            emit m_resultView->itemDelegate()->closeEditor(editor);
        }
        m_model->stopEditing();
        m_resultView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Whole-row selection returns once cells can no longer be edited.
        m_resultView->setSelectionBehavior(QAbstractItemView::SelectRows);
        return;
    }
    const SearchResult& result = m_model->result();
    QList<bool> editable;
    // Editability is decided once per result column, when editing starts.
    for (int c = 0; c < int(result.columns.size()); ++c)
        editable << isEditableColumn(*db, result, c);
    ResultCellAccess access;
    // Falls back to the shown value when no edit text can be made.
    access.editText = [this](int row, int column) {
        db::Database* db = m_host.database ? m_host.database() : nullptr;
        if (!db)
            return QString();
        Result<QString> text = resultCellEditText(*db, m_model->result(), row, column, dates());
        return text ? *text : m_model->result().rows.value(row).value(column).toString();
    };
    // A write needs a database and editing options. A failure is reported with the column name. A
    // success reports the chart change to the host before returning the value to show.
    access.write = [this](int row, int column, const QString& text) -> std::optional<db::DbValue> {
        db::Database* db = m_host.database ? m_host.database() : nullptr;
        if (!db || !m_host.editingOptions)
            return std::nullopt;
        Result<CellWritten> written =
            writeResultCell(*db, m_model->result(), row, column, text, m_host.editingOptions());
        if (!written) {
            warn(m_model->result().columns.value(column) + QStringLiteral(": ") + written.message(), true);
            return std::nullopt;
        }
        if (m_host.chartChanged)
            m_host.chartChanged(written->chart);
        return written->shown;
    };
    m_model->setEditing(std::move(editable), std::move(access));
    // Single cells rather than rows are selected, so one cell can be edited.
    m_resultView->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_resultView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                  QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
}

void TSearchForm::warn(const QString& message, bool error)
{
    // Without a prompt interface, messages are dropped.
    if (m_host.prompts)
        m_host.prompts->tell(message, error ? MessageKind::Error : MessageKind::Warning);
}

void TSearchForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Another database may have been opened while the window was hidden.
    if (m_host.database && m_host.database() != m_fieldsOf)
        reloadFields();
}

void TSearchForm::hideEvent(QHideEvent* event)
{
    // Each hide switches editing off, which commits any open cell, before closed() is emitted.
    setEditing(false);
    QDialog::hideEvent(event);
    emit closed();
}

}  // namespace tw
