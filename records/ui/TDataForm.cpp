/*
 * Shared behaviour of the record windows: browse and edit modes, the user-field grid, citation and
 * picture marks, and the close question. edited() enters edit mode only when no Loading guard is
 * alive. setEditing() keeps Update, Undo, Delete and Close in step once createButtonRow has made
 * them. A record this window created is remembered in m_newRecord by its footprint. A save, a
 * citation or note change, or a deletion clears it; otherwise closing the window hands the
 * footprint to DiscardNewRecord. Subclasses supply save, reload and deleteRecord and build their
 * controls from the create* helpers.
 */
#include "records/ui/TDataForm.h"

#include "core/UserPrompts.h"
#include "notes/ui/TNotesPanel.h"
#include "pictures/PictureStore.h"
#include "records/ui/FormHelpers.h"
#include "records/ui/TPickListForm.h"
#include "settings/Preferences.h"
#include "sources/Citations.h"
#include "sources/ui/TCitationForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

namespace tw {

namespace {

// The column of the user-field grid that marks fields with citations.
constexpr int CitedColumn = 2;

// The two images of a source button: a filled mark when the field has
// citations, an empty ring when it has none (same size, so nothing moves).
QIcon citationMark(bool cited)
{
    // The pixmap is filled transparent first, so only the drawn circle shows and the empty ring
    // leaves its middle see-through.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(cited ? QColor(0, 110, 60) : QColor(150, 150, 150), 1.5));
    painter.setBrush(cited ? QBrush(QColor(0, 150, 80)) : Qt::NoBrush);
    // The circle is inset by the pen width, so with the 1.5 pen it spans about 0.75 to 11.25 and
    // stays inside the 12-pixel square.
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return QIcon(pixmap);
}

}  // namespace

TDataForm::TDataForm(const DataFormContext& context, RecordKind kind, qint64 code, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_context(context)
    , m_kind(kind)
    , m_code(code)
{
    // The form deletes itself once closed, so a caller must not use its pointer after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    // Once the record is saved, closing the window no longer takes it out again.
    connect(this, &TDataForm::recordSaved, this, [this] { m_newRecord.reset(); });
}

EditingOptions TDataForm::options() const
{
    // Without an options callback the default EditingOptions are used.
    return m_context.options ? m_context.options() : EditingOptions();
}

void TDataForm::edited()
{
    // Ignored while any Loading guard is alive and when already editing, so setEditing(true) runs
    // once per edit.
    if (m_loading == 0 && !m_editing)
        setEditing(true);
}

void TDataForm::setEditing(bool editing)
{
    m_editing = editing;
    showEditing(this, m_context.prefs, editing);
    // The buttons exist only after createButtonRow; before that only the mode and its colour
    // change.
    if (m_update) {
        m_update->setEnabled(editing);
        m_undo->setEnabled(editing);
        // In edit mode Enter triggers Update and Delete is blocked; in browse mode Enter closes.
        m_update->setDefault(editing);
        m_close->setDefault(!editing);
        m_delete->setEnabled(!editing);
    }
}

void TDataForm::undo()
{
    // Edit mode is left first because reload() may show the stored record only when not editing.
    setEditing(false);
    reload();
}

QTableWidget* TDataForm::createUserGrid()
{
    // Columns: field name, its value (the only editable one) and the citation mark at CitedColumn.
    m_userGrid = new QTableWidget(0, 3, this);
    m_userGrid->setObjectName(QStringLiteral("UserFieldGrid"));
    m_userGrid->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value"), QString()});
    m_userGrid->verticalHeader()->hide();
    m_userGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_userGrid->horizontalHeader()->setSectionResizeMode(CitedColumn, QHeaderView::Fixed);
    m_userGrid->setColumnWidth(0, 140);
    m_userGrid->setColumnWidth(CitedColumn, 24);
    // Up to five rows, scrolling beyond.
    const int row = m_userGrid->verticalHeader()->defaultSectionSize();
    // Caps the grid at five rows plus the header and a small margin; e.g. rows of 30 and a 25
    // header give 179 pixels.
    m_userGrid->setMaximumHeight(row * 5 + m_userGrid->horizontalHeader()->sizeHint().height() + 4);
    connect(m_userGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Icon changes in the mark column also emit itemChanged, so only value-column changes
        // count as an edit.
        if (item->column() == 1)
            edited();
    });
    // Moving between rows retargets the user-field source button to the chosen field.
    connect(m_userGrid, &QTableWidget::currentCellChanged, this, &TDataForm::userFieldChosen);
    // A click on a date field's value offers the date to the age calculator.
    connect(m_userGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // The row is checked against m_userFields because isDate comes from there, not from the
        // grid.
        if (column == 1 && m_context.clickedValue && row < int(m_userFields.size()) && m_userFields[row].isDate)
            if (const QTableWidgetItem* item = m_userGrid->item(row, 1))
                m_context.clickedValue(item->text());
    });
    // The grid's key presses reach eventFilter, where F4 opens the pick list.
    m_userGrid->installEventFilter(this);
    return m_userGrid;
}

void TDataForm::showUserFields(const QList<UserFieldValue>& values)
{
    // Setting items emits itemChanged; the guard keeps that from entering edit mode.
    Loading loading(this);
    // Kept so userFieldsShown can return the full entries with only the typed texts replaced.
    m_userFields = values;
    m_userGrid->setRowCount(int(values.size()));
    for (int r = 0; r < int(values.size()); ++r) {
        auto* name = new QTableWidgetItem(values[r].name);
        // Without ItemIsEditable the name and mark columns cannot be typed into.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_userGrid->setItem(r, 0, name);
        m_userGrid->setItem(r, 1, new QTableWidgetItem(values[r].text));
        auto* cited = new QTableWidgetItem;
        cited->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_userGrid->setItem(r, CitedColumn, cited);
    }
    // A record without user fields hides both the grid and the button that cites them.
    m_userGrid->setVisible(!values.isEmpty());
    if (QPushButton* sources = sourceButton(QString()))
        sources->setVisible(!values.isEmpty());
}

QPushButton* TDataForm::createSourceButton(const QString& field, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, this);
    // A named field gives its name without '~' plus "SourcesButton", so "Birth" gives
    // "BirthSourcesButton"; the grid's button is "UserFieldSourcesButton".
    b->setObjectName(field.isEmpty() ? QStringLiteral("UserFieldSourcesButton")
                                     : QString(field).remove(u'~') + QStringLiteral("SourcesButton"));
    b->setToolTip(hint);
    // Starts as the empty ring; refreshCitationMarks sets the real mark.
    b->setIcon(citationMark(false));
    b->setAutoDefault(false);
    if (caption.isEmpty())
        b->setFixedWidth(b->sizeHint().height() + 4);
    // Registered so sourceButton and refreshCitationMarks can find it by field name.
    m_sourceButtons.append({b, field});
    connect(b, &QPushButton::clicked, this, [this, field] {
        // A named field is fixed at creation; the grid's button looks up the current row at click
        // time instead.
        if (!field.isEmpty()) {
            openCitations(field);
            return;
        }
        const int row = m_userGrid ? m_userGrid->currentRow() : -1;
        // With no current row the name is empty and openCitations only beeps.
        openCitations(row >= 0 && m_userGrid->item(row, 0) ? m_userGrid->item(row, 0)->text() : QString());
    });
    return b;
}

QPushButton* TDataForm::createPicturesButton(bool objects)
{
    auto* b = new QPushButton(objects ? QStringLiteral("Ob&jects") : QStringLiteral("&Pictures"), this);
    b->setObjectName(objects ? QStringLiteral("ObjectsButton") : QStringLiteral("PicturesButton"));
    b->setAutoDefault(false);
    b->setIcon(citationMark(false));
    // Left disabled without an openPictures callback, since the click handler calls it unchecked.
    b->setEnabled(bool(m_context.openPictures));
    m_pictureButtons.append({b, objects});
    connect(b, &QPushButton::clicked, this, [this, objects] {
        // An open edit is saved first so the pictures belong to the stored record; a failed save
        // cancels the click.
        if (isEditing() && !save())
            return;
        m_context.openPictures(
            {m_kind, m_code, objects,
             (objects ? QStringLiteral("Objects of ") : QStringLiteral("Pictures of ")) + windowTitle()},
            this);
        // Once openPictures returns, the marks show whether the record now has rows in that table.
        refreshPictureMarks();
    });
    return b;
}

void TDataForm::refreshPictureMarks()
{
    // Each button gets the filled mark when its table, pictures or objects, has rows for this
    // record.
    for (const auto& [button, objects] : m_pictureButtons)
        button->setIcon(citationMark(
            hasPictureRows(*m_context.db, objects ? PictureTable::Objects : PictureTable::Pictures, {m_kind, m_code})));
}

QPushButton* TDataForm::sourceButton(const QString& field) const
{
    // Returns the first button registered for the name; the empty name finds the user-field
    // button.
    for (const auto& [button, name] : m_sourceButtons)
        if (name == field)
            return button;
    return nullptr;
}

RecordWindowContext TDataForm::recordWindowContext()
{
    // Help requested from the windows opened with this context comes back out as this form's
    // helpRequested signal.
    return {m_context.db, m_context.prefs, m_context.prompts, [this](int topic) { emit helpRequested(topic); },
            m_context.openPictures};
}

void TDataForm::openCitations(const QString& field)
{
    if (field.isEmpty()) {
        QApplication::beep();  // no user field chosen
        return;
    }
    // Modal: the marks below are refreshed only after the citation window closes.
    TCitationForm form(recordWindowContext(), {m_kind, m_code, field}, windowTitle(), TCitationForm::Mode::RecordField,
                       this);
    form.exec();
    if (form.changedCitations())
        m_newRecord.reset();  // a record with citations is kept
    refreshCitationMarks();
}

void TDataForm::refreshCitationMarks()
{
    // Names are case-folded so "Birth" and "birth" mark the same field; on a database error the
    // set stays empty and every mark is cleared.
    Result<QSet<QString>> fields = citedFields(*m_context.db, m_kind, m_code);
    m_cited.clear();
    if (fields)
        for (const QString& f : *fields)
            m_cited.insert(f.toCaseFolded());
    for (int r = 0; m_userGrid && r < m_userGrid->rowCount(); ++r)
        if (QTableWidgetItem* mark = m_userGrid->item(r, CitedColumn))
            mark->setIcon(m_userGrid->item(r, 0) && isCited(m_userGrid->item(r, 0)->text()) ? citationMark(true)
                                                                                            : QIcon());
    for (const auto& [button, field] : m_sourceButtons)
        if (!field.isEmpty())
            button->setIcon(citationMark(isCited(field)));
    // The user-field button depends on the current row, so it is marked last.
    userFieldChosen();
}

void TDataForm::userFieldChosen()
{
    QPushButton* button = sourceButton(QString());
    if (!button)
        return;
    // The button stands for the selected field only.
    const int row = m_userGrid ? m_userGrid->currentRow() : -1;
    // No current row, or no name item, leaves the button standing for no field.
    const QString field = row >= 0 && m_userGrid->item(row, 0) ? m_userGrid->item(row, 0)->text() : QString();
    button->setToolTip(field.isEmpty() ? QStringLiteral("Sources") : field + QStringLiteral(" sources"));
    button->setIcon(citationMark(!field.isEmpty() && isCited(field)));
}

TNotesPanel* TDataForm::createNotesPanel()
{
    m_notes = new TNotesPanel(recordWindowContext(), m_kind, this);
    // Any change to the notes means the new record is kept when the window closes.
    connect(m_notes, &TNotesPanel::notesChanged, this, [this] { m_newRecord.reset(); });
    return m_notes;
}

void TDataForm::refreshCompanions()
{
    refreshCitationMarks();
    refreshPictureMarks();
    // A note being edited keeps its owner, so the typed text is not replaced.
    if (m_notes && !m_notes->isEditing())
        m_notes->setOwner(m_code);
}

bool TDataForm::postPendingNote()
{
    // True when there is no panel, no note is being edited, or the note was written.
    return !m_notes || !m_notes->isEditing() || m_notes->post();
}

bool TDataForm::showNote(qint64 noteCode)
{
    return m_notes && m_notes->showNote(noteCode);
}

QList<UserFieldValue> TDataForm::userFieldsShown() const
{
    QList<UserFieldValue> values = m_userFields;
    // Bounded by both sizes; any grid row beyond m_userFields is not returned.
    for (int r = 0; r < int(values.size()) && r < m_userGrid->rowCount(); ++r)
        if (const QTableWidgetItem* item = m_userGrid->item(r, 1))
            values[r].text = item->text();
    return values;
}

void TDataForm::selectUserField(const QString& name)
{
    // Each matching row becomes current in turn, so with duplicate names the last one ends
    // selected.
    for (int r = 0; r < m_userGrid->rowCount(); ++r)
        if (m_userGrid->item(r, 0) && m_userGrid->item(r, 0)->text() == name) {
            m_userGrid->setCurrentCell(r, 1);
            m_userGrid->setFocus();
        }
}

QWidget* TDataForm::createButtonRow(const QString& deleteHint, int helpTopic, const QList<QWidget*>& leading)
{
    auto* row = new QWidget(this);
    // Leading widgets sit left of Delete; the stretch pushes the other buttons to the right.
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : leading)
        layout->addWidget(w);
    auto button = [row](const QString& text, const QString& name, const QString& hint) {
        auto* b = new QPushButton(text, row);
        b->setObjectName(name);
        b->setToolTip(hint);
        return b;
    };
    m_delete = button(QStringLiteral("&Delete"), QStringLiteral("DeleteButton"), deleteHint);
    m_update = button(QStringLiteral("&Update"), QStringLiteral("UpdateButton"), QStringLiteral("Accept edit"));
    m_undo = button(QStringLiteral("Und&o"), QStringLiteral("UndoButton"), QStringLiteral("Cancel edit"));
    QPushButton* help = button(QStringLiteral("&Help"), QStringLiteral("HelpButton"), {});
    m_close = button(QStringLiteral("&Close"), QStringLiteral("CloseButton"), {});
    layout->addWidget(m_delete);
    layout->addStretch(1);
    for (QPushButton* b : {m_update, m_undo, help, m_close})
        layout->addWidget(b);
    // The result is dropped here because save() shows its own message on failure.
    connect(m_update, &QPushButton::clicked, this, [this] { save(); });
    connect(m_undo, &QPushButton::clicked, this, &TDataForm::undo);
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteRecord(); });
    connect(help, &QPushButton::clicked, this, [this, helpTopic] { emit helpRequested(helpTopic); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Now that the buttons exist, they are set to browse mode.
    setEditing(false);
    return row;
}

void TDataForm::showSaveFailure(const SaveFailure& failure, QWidget* box)
{
    // Without prompts the failure is not shown, but focus still moves to the box or field.
    if (m_context.prompts)
        m_context.prompts->tell(failure.error.message, MessageKind::Warning);
    if (box) {
        box->setFocus();
        // Selecting a line edit's text lets the next keystroke replace the bad value.
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->selectAll();
    } else {
        // Without a box the failure names a user field, whose value cell becomes current.
        selectUserField(failure.field);
    }
}

void TDataForm::showDatabaseError(const QString& message)
{
    if (m_context.prompts)
        m_context.prompts->tell(QStringLiteral("Database error\n") + message, MessageKind::Error);
}

void TDataForm::showCreationFailure(const QString& message)
{
    setWindowTitle(QStringLiteral("Database error"));
    if (m_context.prompts)
        m_context.prompts->tell(QStringLiteral("Database error\n") + message, MessageKind::Error);
    // findChildren is recursive, so buttons inside the button row are disabled too; only the one
    // named CloseButton stays usable.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName() != u"CloseButton")
            w->setEnabled(false);
}

void TDataForm::finishDeletion(const Status& deleted)
{
    // On failure the message is shown and the window stays open with its state unchanged.
    if (!deleted) {
        if (m_context.prompts)
            m_context.prompts->tell(deleted.message(), MessageKind::Error);
        return;
    }
    // Leaving edit mode and clearing m_newRecord stop closeEvent from asking about changes or
    // discarding the deleted record again.
    setEditing(false);
    m_newRecord.reset();
    emit recordDeleted();
    close();
}

void TDataForm::recordCreated(const ChartChanges& chart)
{
    // Held until takeCreationChanges collects it.
    m_creation = chart;
    // Without a footprint the record is simply kept.
    if (Result<QStringList> footprint = recordFootprint(*m_context.db, m_kind, m_code))
        m_newRecord = *footprint;
}

void TDataForm::discardUnsavedNewRecord()
{
    // "Add person" and Close without a change leave no empty record behind.
    const std::optional<QStringList> footprint = std::exchange(m_newRecord, std::nullopt);
    if (!footprint)
        return;
    const Result<bool> discarded =
        DiscardNewRecord(*m_context.db, m_kind, m_code, *footprint, options().rules, chartObserver());
    // On failure the record stays and the error is shown.
    if (!discarded) {
        if (m_context.prompts)
            m_context.prompts->tell(discarded.message(), MessageKind::Error);
        return;
    }
    // Only a true result, meaning the record was taken out, tells listeners it is gone.
    if (*discarded)
        emit recordDeleted();
}

RecordChangeObserver* TDataForm::chartObserver() const
{
    return m_context.chartObserver ? m_context.chartObserver() : nullptr;
}

void TDataForm::offerToPickLists(const PickListOffers& offers)
{
    // Without preferences there are no pick lists and the offers are dropped.
    if (!m_context.prefs)
        return;
    const double now = settingsDateTime(QDateTime::currentDateTime());
    const std::pair<PickListKind, const QStringList*> lists[] = {{PickListKind::Surnames, &offers.surnames},
                                                                 {PickListKind::Firstnames, &offers.firstnames},
                                                                 {PickListKind::Places, &offers.places},
                                                                 {PickListKind::UserFieldValues, &offers.userValues}};
    // For each list, the stored entries are read, every offered text is added with the current
    // time as both timestamps, and the list is written back.
    for (const auto& [kind, texts] : lists) {
        QList<PickListEntry> list = m_context.prefs->pickList(int(kind));
        for (const QString& text : *texts)
            AddToPickList(list, text, now, now);
        m_context.prefs->setPickList(int(kind), list);
    }
}

bool TDataForm::eventFilter(QObject* watched, QEvent* event)
{
    // F4 on a user-defined field offers the values used before.
    if (watched == m_userGrid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 && m_context.prefs && m_userGrid->currentRow() >= 0) {
        const int row = m_userGrid->currentRow();
        const QRect cell = m_userGrid->visualItemRect(m_userGrid->item(row, 1));
        auto* list = new TPickListForm(*m_context.prefs, this);
        list->setAttribute(Qt::WA_DeleteOnClose);
        // The list opens under the value cell; a chosen text is set into that cell, and the
        // itemChanged it emits counts as an edit.
        list->popup(PickListKind::UserFieldValues, m_userGrid, m_userGrid->viewport()->mapToGlobal(cell.bottomLeft()),
                    [this, row](const QString& text) {
                        if (QTableWidgetItem* item = m_userGrid->item(row, 1))
                            item->setText(text);
                    });
        // F4 is consumed so the grid does not act on it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TDataForm::closeEvent(QCloseEvent* event)
{
    // A note being edited is written before the window goes.
    if (!postPendingNote()) {
        event->ignore();
        return;
    }
    // Without prompts nothing is asked and an open edit is dropped.
    if (m_editing && m_context.prompts) {
        const MessageResult answer =
            m_context.prompts->ask({QStringLiteral("Do you want to keep the changes to ") + windowTitle(),
                                    {},
                                    {},
                                    0,
                                    YesButton | NoButton | CancelButton,
                                    MessageKind::Confirm});
        // Cancel, or Yes with a failed save, keeps the window; No drops the edit and closes.
        if (answer == MessageResult::Cancel || (answer == MessageResult::Yes && !save())) {
            event->ignore();
            return;
        }
    }
    // A successful save has already cleared m_newRecord, so only an unsaved new record is taken
    // out here.
    discardUnsavedNewRecord();
    event->accept();
}

}  // namespace tw
