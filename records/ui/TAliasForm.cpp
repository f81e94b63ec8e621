/*
 * A dialog that lists a person's aliases in a read-only grid, with the current alias's fields in
 * the boxes below. Typing into a box or pressing "New alias" starts editing. "Accept edit" sends
 * the boxes through SaveAlias and refills the grid with the saved alias selected by its returned
 * order; "Cancel edit" shows the current row again. m_loading counts the form's own text changes
 * so they are not taken as edits. m_newRow decides whether Accept passes order 0 or the current
 * row's order. Closing while editing asks whether to keep the changes.
 */
#include "records/ui/TAliasForm.h"

#include "core/SchemaFields.h"
#include "core/UserPrompts.h"
#include "records/ui/FormHelpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw {

namespace {
constexpr int kHelpTopic = 3;
}

TAliasForm::TAliasForm(const DataFormContext& context, qint64 person, const QString& personText, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_person(person)
{
    setObjectName(QStringLiteral("AliasForm"));
    setWindowTitle(QStringLiteral("Aliases of ") + personText);
    setAutoFillBackground(true);
    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("AliasGrid"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Date of change"), QStringLiteral("Surname"), QStringLiteral("Firstnames")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(0, 125);
    m_grid->setColumnWidth(1, 162);
    m_grid->setColumnWidth(2, 231);

    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("DateEdit"));
    reportClicks(m_date, m_context.clickedValue);
    m_surname = new QLineEdit(this);
    m_surname->setObjectName(QStringLiteral("SurnameEdit"));
    m_upper = new QToolButton(this);
    setUpUppercaseSwitch(m_upper, m_surname, m_context.prefs);
    m_firstnames = new QLineEdit(this);
    m_firstnames->setObjectName(QStringLiteral("FirstnamesEdit"));
    auto button = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    m_new = button(QStringLiteral("New alias"), QStringLiteral("AddButton"));
    m_delete = button(QStringLiteral("Delete this alias"), QStringLiteral("DeleteButton"));
    m_accept = button(QStringLiteral("Accept edit"), QStringLiteral("OKButton"));
    m_cancel = button(QStringLiteral("Cancel edit"), QStringLiteral("CancelButton"));
    m_close = button(QStringLiteral("&Close"), QStringLiteral("CloseButton"));
    QPushButton* help = button(QStringLiteral("&Help"), QStringLiteral("HelpButton"));

    auto* edit = new QGroupBox(this);
    auto* line = new QHBoxLayout;
    line->addWidget(m_date, 2);
    line->addWidget(m_upper);
    line->addWidget(m_surname, 3);
    line->addWidget(m_firstnames, 4);
    auto* editButtons = new QHBoxLayout;
    for (QPushButton* b : {m_new, m_delete, m_accept, m_cancel})
        editButtons->addWidget(b);
    auto* editLayout = new QVBoxLayout(edit);
    editLayout->addLayout(line);
    editLayout->addLayout(editButtons);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    bottom->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(edit);
    layout->addLayout(bottom);
    resize(560, 360);

    // While editing, selecting another row leaves the typed values in the boxes.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_editing)
            showRow(row);
    });
    for (QLineEdit* box : {m_date, m_surname, m_firstnames})
        connect(box, &QLineEdit::textEdited, this, &TAliasForm::edited);
    connect(m_new, &QPushButton::clicked, this, &TAliasForm::newAlias);
    connect(m_delete, &QPushButton::clicked, this, &TAliasForm::deleteAlias);
    connect(m_accept, &QPushButton::clicked, this, &TAliasForm::acceptEdit);
    connect(m_cancel, &QPushButton::clicked, this, &TAliasForm::cancelEdit);
    connect(m_close, &QPushButton::clicked, this, &TAliasForm::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    // Loads the aliases and selects the first one, if there is any.
    fill(-1);
}

void TAliasForm::fill(qint64 current)
{
    Result<QList<AliasRow>> rows = LoadAliases(*m_context.db, m_person, m_context.options().rules.dates);
    // A failed load shows an empty list, with no message.
    m_rows = rows ? *rows : QList<AliasRow>();
    // Raised while the grid is rebuilt, so changes made by the form itself are not counted as
    // edits.
    ++m_loading;
    m_grid->setRowCount(int(m_rows.size()));
    int select = m_rows.isEmpty() ? -1 : 0;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const AliasRow& a = m_rows[r];
        m_grid->setItem(r, 0, new QTableWidgetItem(a.dateShown));
        m_grid->setItem(r, 1, new QTableWidgetItem(a.surname));
        m_grid->setItem(r, 2, new QTableWidgetItem(a.firstnames));
        // The alias whose order equals `current` (the one just saved) becomes current; otherwise
        // row 0, or no row when the list is empty.
        if (a.order == current)
            select = r;
    }
    --m_loading;
    // Editing ends before selection, so the row handler fills the boxes. showRow is still called
    // directly because setCurrentCell emits nothing when the current cell stays the same.
    setEditing(false);
    m_grid->setCurrentCell(select, 0);
    showRow(select);
}

void TAliasForm::showAtRecord(qint64 order)
{
    // With fewer than two aliases, fill has already selected the only row there can be. Example:
    // orders 10, 20, 30 and a request for 25 select the last row.
    if (order < 0 || m_rows.size() < 2)
        return;
    int row = int(m_rows.size()) - 1;
    for (int r = 0; r < int(m_rows.size()); ++r)
        if (m_rows[r].order == order) {
            row = r;
            break;
        }
    m_grid->setCurrentCell(row, 0);
}

void TAliasForm::showRow(int row)
{
    ++m_loading;
    // A row outside the list shows empty boxes.
    const AliasRow a = row >= 0 && row < int(m_rows.size()) ? m_rows[row] : AliasRow{};
    m_date->setText(a.dateText);
    m_surname->setText(a.surname);
    m_firstnames->setText(a.firstnames);
    m_delete->setEnabled(!m_rows.isEmpty() && !m_editing);
    --m_loading;
}

void TAliasForm::edited()
{
    // An edit that is already in progress keeps the m_newRow that newAlias or the first keystroke
    // set.
    if (m_loading > 0 || m_editing)
        return;
    // Typing with no alias shown starts a new one.
    m_newRow = m_grid->currentRow() < 0;
    setEditing(true);
}

void TAliasForm::setEditing(bool editing)
{
    m_editing = editing;
    showEditing(this, m_context.prefs, editing);
    m_accept->setEnabled(editing);
    m_cancel->setEnabled(editing);
    // While editing, Enter triggers "Accept edit"; otherwise it triggers "Close".
    m_accept->setDefault(editing);
    m_close->setDefault(!editing);
    m_new->setEnabled(!editing);
    m_delete->setEnabled(!editing && !m_rows.isEmpty());
}

void TAliasForm::newAlias()
{
    m_newRow = true;
    ++m_loading;
    m_date->clear();
    m_surname->clear();
    m_firstnames->clear();
    --m_loading;
    setEditing(true);
    m_date->setFocus();
}

bool TAliasForm::acceptEdit()
{
    if (!m_editing)
        return true;
    AliasRow alias;
    const int row = m_grid->currentRow();
    // A new alias, or one typed with no row current, is passed with order 0; otherwise the current
    // row's order tells SaveAlias which alias changes, e.g. 20 for the row whose order is 20.
    alias.order = m_newRow || row < 0 ? 0 : m_rows[row].order;
    alias.dateText = m_date->text();
    alias.surname = m_surname->text();
    alias.firstnames = m_firstnames->text();
    SaveFailure failure;
    Result<qint64> order = SaveAlias(*m_context.db, m_person, alias, m_context.options().rules.dates, &failure);
    if (!order) {
        if (m_context.prompts)
            m_context.prompts->tell(failure.error.message, MessageKind::Warning);
        // A failure on the date of change selects the date box, and any other failure selects the
        // surname box; selectAll lets the next keystroke replace the refused text.
        QLineEdit* box = failure.field == AliasesField::DateOfChange ? m_date : m_surname;
        box->setFocus();
        box->selectAll();
        return false;
    }
    m_newRow = false;
    // fill also ends editing.
    fill(*order);
    return true;
}

void TAliasForm::cancelEdit()
{
    m_newRow = false;
    // Editing ends before showRow, because showRow enables Delete only when not editing.
    setEditing(false);
    showRow(m_grid->currentRow());
}

void TAliasForm::deleteAlias()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(m_rows.size()))
        return;
    if (!confirmRecordDeletion(this, QStringLiteral("alias"), m_context.prefs))
        return;
    // The grid is refilled even when the delete failed, so it shows what is actually stored.
    if (Status s = DeleteAlias(*m_context.db, m_person, m_rows[row].order); !s && m_context.prompts)
        m_context.prompts->tell(s.message(), MessageKind::Error);
    fill(-1);
}

void TAliasForm::reject()
{
    // An alias being edited is never written unchecked: it goes through the
    // same checks as "Accept edit", or is dropped.
    if (m_editing && m_context.prompts) {
        const MessageResult answer =
            m_context.prompts->ask({QStringLiteral("Do you want to keep the changes to ") + windowTitle(),
                                    {},
                                    {},
                                    0,
                                    YesButton | NoButton | CancelButton,
                                    MessageKind::Confirm});
        // Cancel keeps the dialog open, and so does Yes when the alias is refused, leaving its
        // message to be acted on.
        if (answer == MessageResult::Cancel || (answer == MessageResult::Yes && !acceptEdit()))
            return;
        if (answer == MessageResult::No)
            cancelEdit();
    } else if (m_editing) {
        cancelEdit();
    }
    QDialog::reject();
}

}  // namespace tw
