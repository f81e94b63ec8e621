/*
 * Runs the browse and edit states the source windows share; subclasses supply the boxes and the
 * record access through listRecords, showRecord, saveRecord and removeRecord. fill rereads the
 * list, positions the grid, leaves the edit state and shows the chosen row. Accepting, cancelling
 * and deleting all end in fill. m_loading counts fills in progress, so cursor moves and box
 * changes made by the code itself neither show rows twice nor mark edits.
 */
#include "sources/ui/TSourceRecordForm.h"

#include "core/UserPrompts.h"
#include "notes/ui/TMemoEdit.h"
#include "notes/ui/TNotesForm.h"
#include "sources/ui/SourceWindowHelpers.h"
#include "widgets/ui/NamedButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tw {

TSourceRecordForm::TSourceRecordForm(const RecordWindowContext& context, Words words, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_words(std::move(words))
{
    setAutoFillBackground(true);
    setSizeGripEnabled(true);
    m_grid = makeSourceGrid(this, m_words.gridName, m_words.headings, m_words.columnWidths);
    m_new = namedButton(m_words.newText, m_words.newName, this);
    m_delete = namedButton(m_words.deleteText, m_words.deleteName, this);
    m_accept = namedButton(QStringLiteral("Accept edit"), QStringLiteral("AcceptButton"), this);
    m_cancel = namedButton(QStringLiteral("Cancel edit"), QStringLiteral("CancelButton"), this);
    m_close = namedButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), this);

    // Ignored while fillSourceGrid moves the cursor, since fill shows the row itself afterwards,
    // and while editing.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_editing && m_loading == 0)
            showRow(row);
    });
    connect(m_new, &QPushButton::clicked, this, &TSourceRecordForm::newRecord);
    connect(m_delete, &QPushButton::clicked, this, &TSourceRecordForm::deleteRecord);
    connect(m_accept, &QPushButton::clicked, this, &TSourceRecordForm::acceptEdit);
    connect(m_cancel, &QPushButton::clicked, this, &TSourceRecordForm::cancelEdit);
    connect(m_close, &QPushButton::clicked, this, &TSourceRecordForm::reject);
}

void TSourceRecordForm::finishSetUp(QWidget* details, const QList<QPushButton*>& extraButtons)
{
    QPushButton* help =
        namedButton(QStringLiteral("&Help"), QStringLiteral("HelpButton"), this, ButtonRole::NeverDefault);
    connect(help, &QPushButton::clicked, this, [this] { showHelp(m_context, m_words.helpTopic); });
    auto* editButtons = new QHBoxLayout;
    for (QPushButton* b : extraButtons)
        editButtons->addWidget(b);
    editButtons->addStretch(1);
    for (QPushButton* b : {m_new, m_delete, m_accept, m_cancel})
        editButtons->addWidget(b);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    bottom->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(details);
    layout->addLayout(editButtons);
    layout->addLayout(bottom);
    fill(0);
}

void TSourceRecordForm::fill(qint64 positionOn)
{
    Result<QList<SourceListEntry>> entries = listRecords();
    if (!entries)
        reportError(entries.error());
    // On a read error the grid empties rather than keeping stale rows.
    m_entries = entries ? *entries : QList<SourceListEntry>();
    ++m_loading;
    const int row = fillSourceGrid(m_grid, m_entries, positionOn);
    --m_loading;
    // After a fill the boxes hold a stored record or none, never an unwritten one.
    m_adding = false;
    setEditing(false);
    showRow(row);
}

void TSourceRecordForm::showAt(qint64 code)
{
    if (m_editing)
        return;
    // Code 0 picks the first row; an unknown code leaves the cursor where it is. setCurrentCell
    // reaches showRow through currentCellChanged.
    for (int r = 0; r < int(m_entries.size()); ++r)
        if (m_entries[r].code == code || (code == 0 && r == 0)) {
            m_grid->setCurrentCell(r, 0);
            return;
        }
}

void TSourceRecordForm::showRow(int row)
{
    // Row -1 (an empty grid) gives code 0 and so empty boxes.
    m_code = row >= 0 && row < int(m_entries.size()) ? m_entries[row].code : 0;
    ++m_loading;
    const Status shown = showRecord(m_code);
    --m_loading;
    if (!shown)
        reportError(shown.error());
    // Reapplied so Delete follows the new m_code.
    setEditing(m_editing);
}

void TSourceRecordForm::markEdited()
{
    if (m_loading > 0 || m_editing)
        return;
    // Typing into the empty boxes of an empty table starts a new record.
    m_adding = m_code == 0;
    setEditing(true);
}

void TSourceRecordForm::setEditing(bool editing)
{
    m_editing = editing;
    showEditing(this, m_context.prefs, editing);
    m_accept->setEnabled(editing);
    m_cancel->setEnabled(editing);
    m_accept->setDefault(editing);
    m_close->setDefault(!editing);
    m_new->setEnabled(!editing);
    // Delete needs a stored record; the empty boxes of an empty table have code 0.
    m_delete->setEnabled(!editing && m_code != 0);
    m_close->setEnabled(!editing);
    // The grid would move to another record under the changes.
    m_grid->setEnabled(!editing);
    editStateChanged();
}

void TSourceRecordForm::newRecord()
{
    if (m_editing)
        return;
    m_adding = true;
    ++m_loading;
    // m_loading keeps the clearing of the boxes from calling markEdited.
    const Status blank = showRecord(0);
    --m_loading;
    if (!blank)
        reportError(blank.error());
    setEditing(true);
    firstBox()->setFocus();
}

bool TSourceRecordForm::acceptEdit()
{
    if (!m_editing)
        return true;
    // m_code still holds the record browsed before "New", so 0 must be passed for a new one.
    Result<qint64> saved = saveRecord(m_adding ? 0 : m_code);
    if (!saved) {
        tellSaveError(m_context, saved.error());
        // A BadValue refusal selects the first box, the one that must not be empty.
        if (saved.error().code == ErrorCode::BadValue) {
            firstBox()->setFocus();
            firstBox()->selectAll();
        }
        return false;
    }
    // m_added is only set for a new record accepted in add mode.
    if (m_adding && m_addMode)
        m_added = *saved;
    leaveAddMode();
    fill(*saved);
    return true;
}

void TSourceRecordForm::cancelEdit()
{
    if (!m_editing)
        return;
    leaveAddMode();
    // Read again: the record may have changed or gone meanwhile (a
    // repository deleted from a document's window).
    fill(m_code);
}

void TSourceRecordForm::deleteRecord()
{
    const int row = m_grid->currentRow();
    if (m_editing || m_code == 0 || row < 0 || row >= int(m_entries.size()))
        return;
    // Nobody to ask, no delete.
    if (!m_context.prompts || !m_context.prompts->confirm(m_words.deleteQuestion))
        return;
    // The cursor goes to the next row, else the previous one: codes 5, 9, 12 with 9 deleted go to
    // 12, with 12 deleted to 9; a lone row gives 0, the first row.
    const qint64 after = row + 1 < int(m_entries.size()) ? m_entries[row + 1].code
                         : row > 0                       ? m_entries[row - 1].code
                                                         : 0;
    if (Status s = removeRecord(m_code); !s) {
        reportError(s.error());
        return;
    }
    // A deleted added record must not be handed back by addedCode.
    if (m_added == m_code)
        m_added.reset();
    fill(after);
}

void TSourceRecordForm::reject()
{
    if (m_editing) {
        const PendingEdit pending = askKeepChanges(m_context.prompts, m_words.what);
        // Stay, or Keep with a refused accept, leaves the window open and editing; Drop cancels
        // and then closes.
        if (pending == PendingEdit::Stay || (pending == PendingEdit::Keep && !acceptEdit()))
            return;
        if (pending == PendingEdit::Drop)
            cancelEdit();
    }
    QDialog::reject();
}

void TSourceRecordForm::connectMemo(TMemoEdit* memo, const QString& captionStart, std::function<QString()> whose)
{
    connect(memo, &TMemoEdit::edited, this, &TSourceRecordForm::markEdited);
    connect(memo, &TMemoEdit::editorRequested, this, [this, memo, captionStart, whose = std::move(whose)] {
        // When saveBeforeEditor returns false the larger editor does not open.
        if (!saveBeforeEditor(this, m_context.prefs, m_editing, [this] { return acceptEdit(); }))
            return;
        const std::optional<QString> text =
            TNotesForm::editText(m_context, captionStart + whose(), memo->toPlainText(), this);
        if (!text)
            return;
        // The new text is set under m_loading, then markEdited is called once after the count
        // drops, so a browsing window enters the edit state.
        ++m_loading;
        memo->setPlainText(*text);
        --m_loading;
        markEdited();
    });
}

void TSourceRecordForm::startAddMode()
{
    if (m_editing)
        return;
    m_addMode = true;
    // Escape still reaches reject, which asks about the pending record.
    m_close->hide();
    newRecord();
}

void TSourceRecordForm::leaveAddMode()
{
    // m_addMode stays set, so a later new record accepted in this window replaces m_added.
    if (m_addMode)
        m_close->show();
}

void TSourceRecordForm::reportError(const Error& error)
{
    tellDatabaseError(m_context, error);
}

}  // namespace tw
