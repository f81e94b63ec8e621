/*
 * A dialog that edits the Layers table in a one-column grid; each item keeps its layer code in
 * Qt::UserRole. At most one row is in edit at a time, tracked by m_editRow (-1 for none),
 * m_nameBefore and m_inserting. post stores that row and cancelEdit restores or removes it.
 * Leaving the row, adding, and closing all go through post first. m_filling marks grid changes
 * made by the code so the current-cell handler ignores them. layerStored and layerDeleted report
 * each change.
 */
#include "tree/ui/TLayersForm.h"

#include "core/RecordRules.h"
#include "core/ui/RecordWindowRules.h"
#include "core/UserPrompts.h"
#include "tree/Layers.h"
#include "widgets/ui/NamedButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tw {

namespace {

constexpr int kLayerNameLength = 60;  // the size of the Layers table's name

// Tells the window when the user starts typing into a row, so that it
// shows the editing colour at once, as a database grid does.
class EditStartDelegate : public QStyledItemDelegate {
public:
    EditStartDelegate(std::function<void(int row)> started, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_started(std::move(started))
    {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Runs before the editor exists, so the row counts as in edit as soon as any editor opens,
        // typing included.
        m_started(index.row());
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Keeps typed names within the table column's size.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(kLayerNameLength);
        return editor;
    }

private:
    std::function<void(int row)> m_started;
};

}  // namespace

TLayersForm::TLayersForm(db::Database& db, Preferences* prefs, UserPrompts* prompts, TreeModel* model,
                         std::function<void(int topic)> help, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prefs(prefs)
    , m_prompts(prompts)
    , m_model(model)
{
    setObjectName(QStringLiteral("LayersForm"));
    setWindowTitle(QStringLiteral("Manage layers"));
    m_grid = new QTableWidget(0, 1, this);
    m_grid->setObjectName(QStringLiteral("LayerGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Layer name")});
    m_grid->setColumnWidth(0, 292);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Rows one text line plus 6 pixels high.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing or a double click edits a name; merely arriving on a row does not.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_grid->setItemDelegate(new EditStartDelegate([this](int row) { startEdit(row); }, m_grid));
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Leaving the row in edit stores it; a refused row keeps the cursor.
        if (m_editRow < 0 || row == m_editRow || m_filling)
            return;
        // On refusal the cursor is put back from a zero-delay timer, after the current cell change
        // has finished.
        if (!post())
            QTimer::singleShot(0, this, [this] {
                // Checked again, since the edit may have ended before the timer fires.
                if (m_editRow >= 0)
                    m_grid->setCurrentCell(m_editRow, 0);
            });
    });

    auto* add = namedButton(QStringLiteral("Add"), QStringLiteral("AddButton"), this);
    m_delete = namedButton(QStringLiteral("Delete"), QStringLiteral("DeleteButton"), this);
    m_update = namedButton(QStringLiteral("Update"), QStringLiteral("UpdateButton"), this);
    m_cancel = namedButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    auto* close = namedButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), this);
    auto* helpButton =
        namedButton(QStringLiteral("&Help"), QStringLiteral("HelpButton"), this, ButtonRole::NeverDefault);
    connect(add, &QPushButton::clicked, this, &TLayersForm::addRow);
    connect(m_delete, &QPushButton::clicked, this, &TLayersForm::deleteRow);
    connect(m_update, &QPushButton::clicked, this, [this] { post(); });
    connect(m_cancel, &QPushButton::clicked, this, &TLayersForm::cancelEdit);
    // Closing accepts, which runs done and so posts or drops a pending edit.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpButton, &QPushButton::clicked, this, [help] {
        if (help)
            help(kHelpTopic);
    });
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, m_delete, m_update, m_cancel, close, helpButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(440, 300);
    refresh();
}

bool TLayersForm::refresh()
{
    const Result<QList<LayerRow>> layers = loadLayers(m_db);
    if (!layers) {
        // prompts is used without a null test, so it must be given.
        m_prompts->tell(layers.message(), MessageKind::Warning);
        return false;
    }
    m_filling = true;
    m_grid->setRowCount(0);
    for (const LayerRow& layer : *layers) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        auto* item = new QTableWidgetItem(layer.name);
        item->setData(Qt::UserRole, layer.code);
        m_grid->setItem(row, 0, item);
    }
    m_filling = false;
    // Reloading discards any edit in progress.
    m_editRow = -1;
    m_inserting = false;
    setEditing(false);
    return true;
}

qint64 TLayersForm::codeAt(int row) const
{
    const QTableWidgetItem* item = m_grid->item(row, 0);
    // 0 for a row without an item, such as an index past the end.
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void TLayersForm::startEdit(int row)
{
    // Re-entering the row already in edit changes nothing, which absorbs the second call when
    // addRow opens the editor.
    if (m_editRow == row)
        return;
    // Switching rows stores the previous one first; if that fails the new row is not marked.
    if (m_editRow >= 0 && !post())
        return;
    m_editRow = row;
    m_nameBefore = m_grid->item(row, 0) ? m_grid->item(row, 0)->text() : QString();
    setEditing(true);
}

void TLayersForm::setEditing(bool editing)
{
    showEditing(this, m_prefs, editing);
    m_update->setEnabled(editing);
    m_cancel->setEnabled(editing);
    // Delete follows the row count, not the edit state.
    m_delete->setEnabled(m_grid->rowCount() > 0);
}

void TLayersForm::addRow()
{
    if (m_editRow >= 0 && !post())
        return;
    // The new row has its code from the start.
    const Result<qint64> code = NextCode(m_db, CodeKind::Layers, false);
    if (!code) {
        m_prompts->tell(code.message(), MessageKind::Warning);
        return;
    }
    m_filling = true;
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    auto* item = new QTableWidgetItem;
    item->setData(Qt::UserRole, *code);
    m_grid->setItem(row, 0, item);
    m_filling = false;
    // Set before startEdit so that Cancel removes this row rather than restoring a name.
    m_inserting = true;
    m_editRow = -1;
    startEdit(row);
    m_grid->setCurrentCell(row, 0);
    // Opening the editor calls createEditor and so startEdit again, which returns at once because
    // the row is already m_editRow.
    m_grid->editItem(item);
}

bool TLayersForm::post()
{
    if (m_editRow < 0)
        return true;
    // What is still in the cell editor counts.
    // (the only widget inside the grid that takes the focus is a cell editor)
    if (QWidget* editor = QApplication::focusWidget(); editor && m_grid->viewport()->isAncestorOf(editor))
        QMetaObject::invokeMethod(m_grid, "commitData", Q_ARG(QWidget*, editor));
    QTableWidgetItem* item = m_grid->item(m_editRow, 0);
    const QString name = item ? item->text().trimmed() : QString();
    // A refusal warns, returns focus to the grid and leaves the row in edit.
    auto stay = [this](const QString& text) {
        m_prompts->tell(text, MessageKind::Warning);
        m_grid->setFocus();
        return false;
    };
    if (isReservedLayerName(name))
        return stay(QStringLiteral("Please choose a different layer name"));
    const qint64 code = codeAt(m_editRow);
    if (Status s = storeLayer(m_db, code, name); !s)
        return stay(s.error().code == ErrorCode::DuplicateKey ? QStringLiteral("A layer with this name already exists.")
                                                              : s.message());
    m_filling = true;
    // The trimmed name replaces what was typed, under m_filling so no handler reacts.
    item->setText(name);
    m_filling = false;
    m_editRow = -1;
    m_inserting = false;
    setEditing(false);
    emit layerStored(code);
    return true;
}

void TLayersForm::cancelEdit()
{
    if (m_editRow < 0)
        return;
    // m_editRow is cleared before the row goes, so the current-cell handler does not try to post
    // it.
    const int row = m_editRow;
    m_editRow = -1;
    m_filling = true;
    if (m_inserting)
        m_grid->removeRow(row);
    else if (QTableWidgetItem* item = m_grid->item(row, 0))
        item->setText(m_nameBefore);
    m_filling = false;
    m_inserting = false;
    setEditing(false);
}

void TLayersForm::deleteRow()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    // An unsaved new row has nothing in the database, so deleting it is a cancel.
    if (m_inserting && row == m_editRow) {
        cancelEdit();
        return;
    }
    const qint64 code = codeAt(row);
    // For the row in edit, the stored name, not the typed one, appears in the prompt.
    const QString name = m_editRow == row ? m_nameBefore : m_grid->item(row, 0)->text();
    if (!m_prompts->confirm(QStringLiteral("Any families currently on the \"%1\" layer will be placed on the "
                                           "background.\nContinue?")
                                .arg(name)))
        return;
    if (Status s = deleteLayer(m_db, code, m_model); !s) {
        m_prompts->tell(s.message(), MessageKind::Warning);
        return;
    }
    if (m_editRow == row)
        m_editRow = -1;
    m_filling = true;
    m_grid->removeRow(row);
    m_filling = false;
    // Another row may still be in edit, so the buttons follow m_editRow.
    setEditing(m_editRow >= 0);
    emit layerDeleted(code);
}

void TLayersForm::done(int result)
{
    if (m_editRow >= 0) {
        const QTableWidgetItem* item = m_grid->item(m_editRow, 0);
        // A new row left blank is dropped quietly; any other edit must be stored, or the dialog
        // stays open.
        if (m_inserting && (!item || item->text().trimmed().isEmpty()))
            cancelEdit();
        else if (!post())
            return;
    }
    // Reached only when no edit is pending.
    QDialog::done(result);
}

}  // namespace tw
