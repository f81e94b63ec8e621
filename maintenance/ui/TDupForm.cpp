/*
 * A dialog for choosing a record to keep, gathering records that may duplicate it, and merging
 * selected ones into it. select and addByHand both use choose, which runs a chooser set by
 * setChooser or else the picker for the kind; setKept shows the kept record and clears the list
 * when it changes. toggleSearch creates a DuplicateSearch, and a zero-delay single-shot timer
 * drives searchSlice, which restarts the timer until the search ends or stopSearch drops it.
 * mergeSelected merges list entries one by one, and updateControls sets the buttons from m_search,
 * m_kept and the selection.
 */
#include "maintenance/ui/TDupForm.h"

#include "core/UserPrompts.h"
#include "maintenance/DuplicateMerge.h"
#include "maintenance/DuplicateSearch.h"
#include "records/ui/DataForms.h"
#include "records/ui/TRecordPickers.h"
#include "sources/ui/TDocumentsForm.h"
#include "sources/ui/TRepoSelForm.h"
#include "sources/ui/TRepositoriesForm.h"
#include "sources/ui/TSourceSelForm.h"
#include "widgets/ui/NamedButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

namespace {

// The topic the Help button sends with helpRequested.
constexpr int kHelpTopic = 6;
// A search slice ends after this long, so that the window paints the
// candidates found and answers the mouse.
constexpr int kSliceMs = 40;

const QString& searchText()
{
    static const QString text = QStringLiteral("Click on the search button to find possible duplicates");
    return text;
}

const QString& deleteText()
{
    static const QString text =
        QStringLiteral("Click on the delete button to merge the items selected in the above list into the item at "
                       "the top. The items will then be deleted from the database.");
    return text;
}

}  // namespace

TDupForm::TDupForm(DuplicateKind kind, const DataFormContext& context, QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_context(context)
{
    setObjectName(QStringLiteral("DupForm"));
    setWindowTitle(duplicatesCaption(kind));
    const DuplicateKindInfo& info = duplicateKindInfo(kind);

    // Every button of the dialog is built here, with its name, its role and its tool tip.
    auto button = [this](const QString& text, const QString& name, const QString& hint) {
        QPushButton* b = namedButton(text, name, this, ButtonRole::NeverDefault);
        b->setToolTip(hint);
        return b;
    };
    auto* keptLabel = new QLabel(QStringLiteral("Selected ") + info.singular, this);
    m_keptEdit = new QLineEdit(this);
    m_keptEdit->setObjectName(QStringLiteral("SelectedEdit"));
    m_keptEdit->setReadOnly(true);
    keptLabel->setBuddy(m_keptEdit);
    m_select = button(QStringLiteral("S&elect"), QStringLiteral("SelectButton"),
                      QStringLiteral("Select new ") + info.singular);
    m_detailsButton =
        button(QStringLiteral("&Details"), QStringLiteral("DetailsButton"), QStringLiteral("Show more details"));
    m_searchButton = button(QStringLiteral("&Search"), QStringLiteral("SearchButton"), QStringLiteral("Start search"));

    m_listLabel = new QLabel(this);
    m_listLabel->setObjectName(QStringLiteral("CandidatesLabel"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("CandidateList"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listLabel->setBuddy(m_list);
    m_delete =
        button(QStringLiteral("De&lete"), QStringLiteral("DeleteButton"), QStringLiteral("Delete selected items"));
    m_add = button(QStringLiteral("&Add"), QStringLiteral("AddButton"), QStringLiteral("Add to list"));
    m_info = new QLabel(searchText(), this);
    m_info->setObjectName(QStringLiteral("InfoLabel"));
    m_info->setWordWrap(true);
    QPushButton* close = button(QStringLiteral("&Close"), QStringLiteral("CloseButton"), {});
    QPushButton* help = button(QStringLiteral("&Help"), QStringLiteral("HelpButton"), {});

    auto* top = new QGridLayout;
    top->addWidget(keptLabel, 0, 0);
    top->addWidget(m_keptEdit, 0, 1);
    top->addWidget(m_select, 0, 2);
    top->addWidget(m_detailsButton, 0, 3);
    top->addWidget(m_searchButton, 1, 3);
    top->setColumnStretch(1, 1);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(m_delete);
    listButtons->addWidget(m_add);
    listButtons->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(listButtons);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    bottom->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_listLabel);
    layout->addLayout(middle, 1);
    layout->addWidget(m_info);
    layout->addLayout(bottom);
    resize(620, 420);

    // People and families open as data forms beside this window;
    // documents and repositories have windows of their own.
    if (kind == DuplicateKind::People || kind == DuplicateKind::Families) {
        // Only people and families get a DataForms; for the other kinds m_details stays null, and
        // every use checks for that.
        m_details = new DataForms(m_context, this);
        connect(m_details, &DataForms::chartChanged, this, &TDupForm::chartChanged);
        connect(m_details, &DataForms::helpRequested, this, &TDupForm::helpRequested);
    }
    // Single-shot and restarted by each slice, so a new slice never begins while one is still
    // running.
    m_slices.setSingleShot(true);
    connect(&m_slices, &QTimer::timeout, this, &TDupForm::searchSlice);
    connect(m_select, &QPushButton::clicked, this, &TDupForm::select);
    connect(m_detailsButton, &QPushButton::clicked, this, &TDupForm::showDetails);
    connect(m_searchButton, &QPushButton::clicked, this, &TDupForm::toggleSearch);
    connect(m_delete, &QPushButton::clicked, this, &TDupForm::mergeSelected);
    connect(m_add, &QPushButton::clicked, this, &TDupForm::addByHand);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &TDupForm::updateControls);
    connect(close, &QPushButton::clicked, this, &TDupForm::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    updateControls();
    m_select->setFocus();  // nothing to do before a record is chosen
}

TDupForm::~TDupForm() = default;

std::optional<qint64> TDupForm::choose()
{
    // A chooser set with setChooser takes precedence over the built-in pickers.
    if (m_chooser)
        return m_chooser();
    db::Database& db = *m_context.db;
    if (m_kind == DuplicateKind::People) {
        // People and families get their pickers with 0 passed, while documents and repositories
        // open theirs at the kept record.
        TPersonSelForm picker(db, *m_context.prefs, m_context.prompts, 0, this);
        return picker.choose();
    }
    if (m_kind == DuplicateKind::Families) {
        TFamilySelForm picker(db, *m_context.prefs, m_context.prompts, 0, this);
        return picker.choose();
    }
    const RecordWindowContext windows = recordWindows();
    if (m_kind == DuplicateKind::Documents) {
        TSourceSelForm picker(windows, this);
        return picker.choose(m_kept);
    }
    TRepoSelForm picker(windows, this);
    return picker.choose(m_kept);
}

RecordWindowContext TDupForm::recordWindows()
{
    // The record windows of a duplicate comparison show no pictures.
    return {m_context.db, m_context.prefs, m_context.prompts, [this](int topic) { emit helpRequested(topic); }, {}};
}

bool TDupForm::setKept(qint64 code)
{
    // The entry is read before anything changes, so on failure the kept record, list and texts
    // stay as they were.
    Result<QString> entry = listEntry(*m_context.db, m_kind, code);
    if (!entry) {
        m_context.prompts->tell(entry.message(), MessageKind::Error);
        return false;
    }
    // Setting the same code again, as after Details or a merge, keeps the list and only refreshes
    // the shown text.
    if (code != m_kept) {
        // The list was found for the record kept before.
        clearCandidates();
        m_info->setText(searchText());
    }
    m_kept = code;
    m_keptEdit->setText(*entry);
    // Moves the cursor to the start, so a long entry shows its beginning.
    m_keptEdit->setCursorPosition(0);
    updateControls();
    return true;
}

void TDupForm::select()
{
    if (const std::optional<qint64> code = choose())
        setKept(*code);
}

void TDupForm::showDetails()
{
    if (m_kept == 0)
        return;
    switch (m_kind) {
    case DuplicateKind::People:
        // Data forms open beside the dialog and are not waited for; the kept entry is not reread
        // here.
        if (m_details)
            m_details->openPerson(m_kept);
        break;
    case DuplicateKind::Families:
        if (m_details)
            m_details->openFamily(m_kept);
        break;
    case DuplicateKind::Documents: {
        // Document and repository windows run modally, and the kept entry is reread afterwards.
        TDocumentsForm form(recordWindows(), this);
        form.showAt(m_kept);
        form.exec();
        setKept(m_kept);  // its title may have changed
        break;
    }
    case DuplicateKind::Repositories: {
        TRepositoriesForm form(recordWindows(), this);
        form.showAt(m_kept);
        form.exec();
        setKept(m_kept);
        break;
    }
    }
}

void TDupForm::toggleSearch()
{
    // The same button starts and stops the search; while a search runs, a click stops it.
    if (m_search) {
        stopSearch();
        return;
    }
    if (m_kept == 0)
        return;
    // A new search always starts from an empty list, so entries added by hand are dropped too.
    clearCandidates();
    m_info->setText(deleteText());
    m_search = std::make_unique<DuplicateSearch>(*m_context.db, m_kind, m_kept);
    m_foundBySearch = 0;
    m_searchButton->setText(QStringLiteral("&Stop"));
    m_searchButton->setToolTip(QStringLiteral("Stop searching"));
    updateControls();
    // A delay of 0 runs the first slice from the event loop after this click handler returns.
    m_slices.start(0);
}

void TDupForm::searchSlice()
{
    if (!m_search)
        return;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSliceMs) {
        std::optional<DuplicateCandidate> found = m_search->next();
        if (!found) {
            const Status status = m_search->status();
            // The count is read before stopSearch resets it for the next run. An empty search ends
            // with a beep, and a failed one shows its status message.
            const bool none = m_foundBySearch == 0;
            stopSearch();
            if (!status)
                m_context.prompts->tell(status.message(), MessageKind::Error);
            else if (none)
                QApplication::beep();
            return;
        }
        // Each candidate shows at once, and updateControls keeps the label's count current while
        // searching.
        m_list->addItem(found->entry);
        ++m_foundBySearch;
        updateControls();
    }
    // Restarting the timer returns control to the event loop between slices, so Stop can be
    // clicked.
    m_slices.start(0);
}

void TDupForm::stopSearch()
{
    // Also called when no search is running, as from reject; then it only resets the button.
    m_slices.stop();
    // A null m_search is what updateControls, isSearching and mergeSelected treat as not
    // searching.
    m_search.reset();
    m_searchButton->setText(QStringLiteral("&Search"));
    m_searchButton->setToolTip(QStringLiteral("Start search"));
    updateControls();
}

void TDupForm::addByHand()
{
    if (m_kept == 0)
        return;
    const std::optional<qint64> code = choose();
    if (!code)
        return;
    // An error result means the check itself failed; otherwise only AddRefusal::None lets the
    // record into the list.
    Result<AddRefusal> refusal = checkAddByHand(*m_context.db, m_kind, m_kept, *code);
    if (!refusal) {
        m_context.prompts->tell(refusal.message(), MessageKind::Error);
        return;
    }
    if (*refusal != AddRefusal::None) {
        m_context.prompts->tell(addRefusalText(m_kind, *refusal), MessageKind::Warning);
        return;
    }
    // Entries are compared by the code listEntryCode reads back from their text, so a record
    // appears once and the existing row is selected instead.
    for (int row = 0; row < m_list->count(); ++row)
        if (listEntryCode(m_list->item(row)->text()) == *code) {
            m_list->setCurrentRow(row);  // listed already
            return;
        }
    Result<QString> entry = listEntry(*m_context.db, m_kind, *code);
    if (!entry) {
        m_context.prompts->tell(entry.message(), MessageKind::Error);
        return;
    }
    m_list->addItem(*entry);
    m_list->setCurrentRow(m_list->count() - 1);
    m_info->setText(deleteText());
    updateControls();
}

void TDupForm::mergeSelected()
{
    // Merging needs a kept record and no running search.
    if (m_search || m_kept == 0)
        return;
    QList<QListWidgetItem*> chosen;
    // Selected items are collected in list order before any is deleted, because deleting shifts
    // the rows.
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected())
            chosen << m_list->item(row);
    if (chosen.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Rules and chart observer are read once for all merges; without their providers, default
    // rules and no observer are used.
    const RecordRulesConfig rules = m_context.options ? m_context.options().rules : RecordRulesConfig();
    RecordChangeObserver* chart = m_context.chartObserver ? m_context.chartObserver() : nullptr;
    std::optional<Error> failure;
    for (QListWidgetItem* item : std::as_const(chosen)) {
        // One duplicate at a time, each its own transaction: what is done stays done.
        Result<DuplicateMerge> merged = MergeDuplicate(*m_context.db, m_kind, m_kept, listEntryCode(item->text()),
                                                       rules, chart, m_context.databaseSettings);
        if (!merged) {
            failure = merged.error();
            // The first failure stops the loop, and items merged before it are already gone from
            // the list.
            break;
        }
        // Deleting a QListWidgetItem also removes it from its list widget.
        delete item;
        emit chartChanged({});
    }
    // The wait cursor is restored before any message is shown.
    QApplication::restoreOverrideCursor();
    // Open data forms are refreshed, since merged records are deleted from the database.
    if (m_details)
        m_details->refreshAll();
    setKept(m_kept);  // a family's description follows its new parents
    if (failure)
        m_context.prompts->tell(failure->message, MessageKind::Error);
}

void TDupForm::clearCandidates()
{
    m_list->clear();
    updateControls();
}

void TDupForm::updateControls()
{
    // Search stays enabled while searching, because it acts as Stop then; Delete needs a selection
    // and no running search.
    const bool searching = m_search != nullptr, kept = m_kept != 0;
    m_select->setEnabled(!searching);
    m_detailsButton->setEnabled(kept && !searching);
    m_searchButton->setEnabled(kept);
    m_delete->setEnabled(!searching && !m_list->selectedItems().isEmpty());
    m_add->setEnabled(kept && !searching);
    // The label's count follows the list after every change.
    m_listLabel->setText(candidatesLabel(m_kind, m_list->count()));
}

void TDupForm::reject()
{
    // The search stops even if a data form then refuses to close and the dialog stays open.
    stopSearch();
    // Data forms opened from here close with it, asking about their changes.
    if (m_details && !m_details->closeAll())
        return;
    QDialog::reject();
}

}  // namespace tw
