/*
 * Lists a record's notes in a four-column grid, one row each in stored order, where the code and
 * first-line columns are read-only and description and privacy can be edited in place. A filter on
 * the grid's viewport turns a left-button drag that starts in a read-only column into moveRow
 * calls, so rows are reordered as the mouse moves. On OK, rows() reads the grid top to bottom,
 * each row is checked, and organiseNotes writes them as the new order; the dialog closes only when
 * that write succeeds.
 */
#include "notes/ui/TSortNotesForm.h"

#include "core/UserPrompts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

namespace {

constexpr int kHelpTopic = 59;
// Same limit as the notes panel's description box.
constexpr int kDescriptionLength = 60;

// The order matches the header labels set in the constructor, and ColumnCount sizes the grid and
// the loops over cells.
enum Column {
    CodeColumn,
    NoteColumn,
    DescriptionColumn,
    PrivacyColumn,
    ColumnCount
};

// The description cell takes no more than the field holds.
class DescriptionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Caps the default line edit at the field's length; an editor of any other type is returned
    // unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(kDescriptionLength);
        return editor;
    }
};

// Keeps text up to the first line feed and drops a trailing carriage return, so "Born
// here\r\nMore" gives "Born here"; text without a line feed comes back whole.
QString firstLine(const QString& text)
{
    QString line = text.section(QLatin1Char('\n'), 0, 0);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

// Leaves out ItemIsEditable, so the cell can be selected but not edited; the code and note columns
// use it, and they are also where a drag may start.
QTableWidgetItem* fixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

TSortNotesForm::TSortNotesForm(const RecordWindowContext& context, RecordKind kind, qint64 owner,
                               const QString& recordText, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_kind(kind)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("SortNotesForm"));
    setWindowTitle(QStringLiteral("Organise notes for ") + recordText);
    setSizeGripEnabled(true);

    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("NotesGrid"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("#"), QStringLiteral("Note"), QStringLiteral("Description"), QStringLiteral("Priv")});
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are a fixed 1.2 font heights, e.g. a 15-pixel font gives qRound(18.0) = 18-pixel rows.
    m_grid->verticalHeader()->setDefaultSectionSize(qRound(1.2 * m_grid->fontMetrics().height()));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setItemDelegateForColumn(DescriptionColumn, new DescriptionDelegate(m_grid));
    m_grid->setColumnWidth(CodeColumn, 50);
    m_grid->setColumnWidth(NoteColumn, 200);
    m_grid->setColumnWidth(DescriptionColumn, 200);
    m_grid->setColumnWidth(PrivacyColumn, 45);
    m_grid->horizontalHeader()->setSectionResizeMode(NoteColumn, QHeaderView::Stretch);
    // Mouse events arrive at the viewport, not at the table widget, so that is where the filter
    // goes.
    m_grid->viewport()->installEventFilter(this);

    auto* hint = new QLabel(QStringLiteral("Click and drag in the # or Note column to move a note up or down."), this);
    hint->setObjectName(QStringLiteral("HintLabel"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    for (QPushButton* b : {cancel, help})
        b->setAutoDefault(false);
    // OK goes to the overridden accept, which may keep the window open.
    connect(m_ok, &QPushButton::clicked, this, &TSortNotesForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TSortNotesForm::reject);
    // Help does nothing when the context gives no handler.
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_context.help)
            m_context.help(kHelpTopic);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    resize(560, 320);

    fill();
}

bool TSortNotesForm::organise(const RecordWindowContext& context, RecordKind kind, qint64 owner,
                              const QString& recordText, QWidget* parent)
{
    TSortNotesForm form(context, kind, owner, recordText, parent);
    // Accepted comes only from accept() after the order has been written.
    return form.exec() == QDialog::Accepted;
}

void TSortNotesForm::fill()
{
    // Without a database the grid is filled from an empty list. On a load error OK is disabled, so
    // the empty grid can't be written as the order.
    Result<QList<NoteRow>> notes =
        m_context.db ? loadNotes(*m_context.db, m_kind, m_owner) : Result<QList<NoteRow>>(QList<NoteRow>());
    if (!notes) {
        if (m_context.prompts)
            m_context.prompts->tell(QStringLiteral("Database error\n") + notes.message(), MessageKind::Error);
        m_ok->setEnabled(false);
        return;
    }
    m_grid->setRowCount(int(notes->size()));
    for (int r = 0; r < int(notes->size()); ++r) {
        const NoteRow& note = notes->at(r);
        QTableWidgetItem* code = fixedItem(QString::number(note.code));
        // The code is also stored as a number, which rows() reads instead of parsing the cell
        // text.
        code->setData(Qt::UserRole, note.code);
        m_grid->setItem(r, CodeColumn, code);
        m_grid->setItem(r, NoteColumn, fixedItem(firstLine(note.text)));
        m_grid->setItem(r, DescriptionColumn, new QTableWidgetItem(note.description));
        // The level goes in as editable text; accept() checks it before writing.
        m_grid->setItem(r, PrivacyColumn, new QTableWidgetItem(QString::number(note.privacyLevel)));
    }
}

void TSortNotesForm::moveRow(int from, int to)
{
    const int count = m_grid->rowCount();
    // Equal or out-of-range rows do nothing.
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    // The items are taken out before removeRow so they are not deleted with the row, then set into
    // the new one. Moving row 0 to 2 of A, B, C removes A to leave B, C, inserts an empty row at 2
    // and fills it, giving B, C, A.
    QList<QTableWidgetItem*> items;
    for (int c = 0; c < ColumnCount; ++c)
        items << m_grid->takeItem(from, c);
    m_grid->removeRow(from);
    m_grid->insertRow(to);
    for (int c = 0; c < ColumnCount; ++c)
        m_grid->setItem(to, c, items[c]);
    // Keeps the moved row current, in column 0 when no column was current.
    m_grid->setCurrentCell(to, std::max(m_grid->currentColumn(), 0));
}

QList<NoteOrderRow> TSortNotesForm::rows() const
{
    QList<NoteOrderRow> rows;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        auto text = [&](int column) {
            const QTableWidgetItem* item = m_grid->item(r, column);
            return item ? item->text() : QString();
        };
        const QTableWidgetItem* code = m_grid->item(r, CodeColumn);
        // A missing code item gives 0 and a missing cell empty text; privacy is passed as text.
        rows.append({code ? code->data(Qt::UserRole).toLongLong() : 0, text(DescriptionColumn), text(PrivacyColumn)});
    }
    return rows;
}

void TSortNotesForm::accept()
{
    const QList<NoteOrderRow> order = rows();
    // Each row is checked alone; the first that fails is made current in the privacy column and
    // the dialog stays open with the grid focused.
    for (int r = 0; r < int(order.size()); ++r) {
        if (std::optional<QString> invalid = checkNoteOrder({order[r]})) {
            if (m_context.prompts)
                m_context.prompts->tell(*invalid, MessageKind::Warning);
            m_grid->setCurrentCell(r, PrivacyColumn);
            m_grid->setFocus();
            return;
        }
    }
    // Without a database, or when the write fails, the dialog stays open.
    if (!m_context.db)
        return;
    if (Status s = organiseNotes(*m_context.db, m_kind, m_owner, order); !s) {
        if (m_context.prompts)
            m_context.prompts->tell(QStringLiteral("Database error\n") + s.message(), MessageKind::Error);
        return;
    }
    QDialog::accept();
}

bool TSortNotesForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grid->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_grid->indexAt(mouse->position().toPoint());
        const bool fixedColumn = index.column() == CodeColumn || index.column() == NoteColumn;
        // A drag starts only with a left-button press on a valid cell in the code or note column;
        // anything else sets -1, so later moves pass through.
        m_dragRow = mouse->button() == Qt::LeftButton && index.isValid() && fixedColumn ? index.row() : -1;
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragRow < 0 || !(mouse->buttons() & Qt::LeftButton))
            break;
        const int y = mouse->position().toPoint().y();
        // rowAt gives -1 outside the rows: above the top the first row is used, below the last the
        // last, e.g. row 4 of five.
        int target = m_grid->rowAt(y);
        if (target < 0)
            target = y < 0 ? 0 : m_grid->rowCount() - 1;
        if (target != m_dragRow) {
            moveRow(m_dragRow, target);
            // The drag row follows the moved row, so further movement continues from its new
            // place.
            m_dragRow = target;
        }
        // Moves are consumed only during a drag; other events reach the grid as usual.
        return true;  // a drag moves the row rather than extending a selection
    }
    case QEvent::MouseButtonRelease:
        // Release ends any drag and still reaches the grid.
        m_dragRow = -1;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tw
