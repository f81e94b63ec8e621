/*
 * Keeps a record's notes in a list loaded from the database and shows one at a time in three
 * boxes, with an index that the navigation buttons move. Typing in any box reaches edited() and
 * puts the panel in edit mode, where browsing is blocked until post() writes the note or cancel()
 * restores the shown one. Writing, deleting and organising each reload the whole list and emit
 * notesChanged. The m_loading counter marks changes the panel makes itself, so filling the boxes
 * is not taken for typing.
 */
#include "notes/ui/TNotesPanel.h"

#include "core/UserPrompts.h"
#include "notes/ui/TMemoEdit.h"
#include "notes/ui/TNotesForm.h"
#include "notes/ui/TSortNotesForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

namespace {
// Longest description the box accepts; the organise grid's description cell uses its own constant
// with the same value.
constexpr int kDescriptionLength = 60;
}

TNotesPanel::TNotesPanel(const RecordWindowContext& context, RecordKind kind, QWidget* parent)
    : QGroupBox(QStringLiteral("Notes"), parent)
    , m_context(context)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("NotesPanel"));
    setAutoFillBackground(true);

    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("NoteDescriptionEdit"));
    m_description->setMaxLength(kDescriptionLength);
    auto* descriptionLabel = new QLabel(QStringLiteral("Description"), this);
    descriptionLabel->setBuddy(m_description);
    m_privacy = new QSpinBox(this);
    m_privacy->setObjectName(QStringLiteral("NotePrivacyBox"));
    // Levels run from 0 to MaxPrivacyLevel; a new note starts at 0.
    m_privacy->setRange(0, MaxPrivacyLevel);
    auto* privacyLabel = new QLabel(QStringLiteral("Pri&vacy level"), this);
    privacyLabel->setBuddy(m_privacy);
    m_text = new TMemoEdit(this);
    m_text->setObjectName(QStringLiteral("NoteTextEdit"));

    // Each button is made not auto-default, so none of them becomes a dialog's default button and
    // is pressed by Return in a box.
    auto button = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_previous = button(QStringLiteral("Previous note"), QStringLiteral("PreviousNoteButton"));
    m_next = button(QStringLiteral("Next note"), QStringLiteral("NextNoteButton"));
    m_new = button(QStringLiteral("New note"), QStringLiteral("NewNoteButton"));
    m_delete = button(QStringLiteral("Delete this note"), QStringLiteral("DeleteNoteButton"));
    m_accept = button(QStringLiteral("Accept edit"), QStringLiteral("AcceptNoteButton"));
    m_cancel = button(QStringLiteral("Cancel edit"), QStringLiteral("CancelNoteButton"));
    m_edit = button(QStringLiteral("&Edit"), QStringLiteral("EditNoteButton"));
    m_edit->setToolTip(QStringLiteral("Open editor"));
    m_organise = button(QStringLiteral("Organise notes"), QStringLiteral("OrganiseNotesButton"));
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("NotePositionLabel"));

    auto* top = new QHBoxLayout;
    top->addWidget(descriptionLabel);
    top->addWidget(m_description, 1);
    top->addWidget(privacyLabel);
    top->addWidget(m_privacy);
    auto* buttons = new QGridLayout;
    buttons->addWidget(m_previous, 0, 0);
    buttons->addWidget(m_next, 0, 1);
    buttons->addWidget(m_new, 0, 2);
    buttons->addWidget(m_delete, 0, 3);
    buttons->addWidget(m_position, 0, 4, Qt::AlignCenter);
    buttons->addWidget(m_accept, 1, 0);
    buttons->addWidget(m_cancel, 1, 1);
    buttons->addWidget(m_edit, 1, 2);
    buttons->addWidget(m_organise, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);

    // textEdited fires only for the user's typing, but valueChanged also fires for setValue, which
    // is why edited() checks m_loading.
    connect(m_description, &QLineEdit::textEdited, this, &TNotesPanel::edited);
    connect(m_privacy, &QSpinBox::valueChanged, this, &TNotesPanel::edited);
    connect(m_text, &TMemoEdit::edited, this, &TNotesPanel::edited);
    // Asking for the editor from the text box and clicking Edit lead to the same openEditor.
    connect(m_text, &TMemoEdit::editorRequested, this, &TNotesPanel::openEditor);
    connect(m_previous, &QPushButton::clicked, this, &TNotesPanel::previousNote);
    connect(m_next, &QPushButton::clicked, this, &TNotesPanel::nextNote);
    connect(m_new, &QPushButton::clicked, this, &TNotesPanel::newNote);
    connect(m_delete, &QPushButton::clicked, this, &TNotesPanel::deleteNote);
    connect(m_accept, &QPushButton::clicked, this, &TNotesPanel::post);
    connect(m_cancel, &QPushButton::clicked, this, &TNotesPanel::cancel);
    connect(m_edit, &QPushButton::clicked, this, &TNotesPanel::openEditor);
    connect(m_organise, &QPushButton::clicked, this, &TNotesPanel::organise);

    // Starts browsing, with buttons and the position label set for an empty list.
    setEditing(false);
}

// A note being edited is dropped, not written, and the new record's first note is shown.
void TNotesPanel::setOwner(qint64 code)
{
    m_owner = code;
    m_editing = false;
    m_newNote = false;
    reload(0, 0);
}

// Without a database or an owner the list stays empty and the index becomes -1. A matching code
// wins; otherwise the index is clamped to the list, e.g. deleting the last of three notes (index
// 2) reloads two notes and clamp(2, 0, 1) shows index 1.
void TNotesPanel::reload(qint64 code, int index)
{
    m_notes.clear();
    // On a load error the message is shown and the list stays empty.
    if (m_context.db && m_owner > 0) {
        Result<QList<NoteRow>> notes = loadNotes(*m_context.db, m_kind, m_owner);
        if (notes)
            m_notes = *notes;
        else
            databaseError(notes.message());
    }
    // A code of 0 or less matches nothing, so the index decides.
    const auto found = std::find_if(m_notes.cbegin(), m_notes.cend(),
                                    [code](const NoteRow& note) { return code > 0 && note.code == code; });
    if (found != m_notes.cend())
        m_current = int(found - m_notes.cbegin());
    else
        m_current = m_notes.isEmpty() ? -1 : std::clamp(index, 0, int(m_notes.size()) - 1);
    // Leaves edit mode after filling the boxes, so setEditing updates the buttons and position for
    // the new list.
    m_editing = false;
    m_newNote = false;
    showCurrent();
    setEditing(false);
}

bool TNotesPanel::showNote(qint64 code)
{
    // Refused while editing so the pending text is not overwritten; a match changes only the
    // index, without reading the database.
    if (m_editing)
        return false;
    for (int i = 0; i < int(m_notes.size()); ++i) {
        if (m_notes[i].code == code) {
            m_current = i;
            showCurrent();
            updateButtons();
            return true;
        }
    }
    return false;
}

void TNotesPanel::showCurrent()
{
    // Raised around the fills so the change signals they cause are ignored by edited(); an index
    // out of range shows a default-built NoteRow.
    ++m_loading;
    const NoteRow note = m_current >= 0 && m_current < int(m_notes.size()) ? m_notes[m_current] : NoteRow{};
    m_description->setText(note.description);
    m_privacy->setValue(note.privacyLevel);
    m_text->setPlainText(note.text);
    --m_loading;
}

void TNotesPanel::edited()
{
    // Ignored while the panel fills the boxes, when already editing, or when no record is loaded.
    if (m_loading > 0 || m_editing || m_owner <= 0)
        return;
    // Typing with no note shown starts a new one.
    m_newNote = m_current < 0;
    setEditing(true);
}

void TNotesPanel::setEditing(bool editing)
{
    m_editing = editing;
    showEditing(this, m_context.prefs, editing);
    updateButtons();
}

// The label counts from 1, and a new note being edited counts as one more at the end: three notes
// plus a new one reads "4 of 4", browsing the second of three reads "2 of 3", and an empty list
// reads "0 of 0".
void TNotesPanel::updateButtons()
{
    const bool browsing = !m_editing;
    const bool hasRecord = m_owner > 0 && m_context.db;
    const int n = count();
    m_previous->setEnabled(browsing && m_current > 0);
    m_next->setEnabled(browsing && m_current >= 0 && m_current < n - 1);
    // New and Edit stay enabled while editing, because newNote and openEditor both write the
    // pending note first.
    m_new->setEnabled(hasRecord);
    m_delete->setEnabled(browsing && m_current >= 0);
    m_organise->setEnabled(browsing && n > 0);
    m_accept->setEnabled(m_editing);
    m_cancel->setEnabled(m_editing);
    m_edit->setEnabled(hasRecord);
    // The boxes are disabled when there is no record or database.
    for (QWidget* box :
         {static_cast<QWidget*>(m_description), static_cast<QWidget*>(m_privacy), static_cast<QWidget*>(m_text)})
        box->setEnabled(hasRecord);
    const int shown = m_newNote ? n + 1 : m_current + 1;
    const int total = m_newNote ? n + 1 : n;
    m_position->setText(QString::number(shown) + QStringLiteral(" of ") + QString::number(total));
}

void TNotesPanel::previousNote()
{
    if (m_editing || m_current <= 0)
        return;
    --m_current;
    showCurrent();
    updateButtons();
}

void TNotesPanel::nextNote()
{
    if (m_editing || m_current < 0 || m_current >= count() - 1)
        return;
    ++m_current;
    showCurrent();
    updateButtons();
}

void TNotesPanel::newNote()
{
    if (m_owner <= 0 || !m_context.db)
        return;
    // A note being edited is written first, as moving on from it would.
    if (m_editing && !post())
        return;
    // Clearing the boxes is wrapped in m_loading; otherwise edited() would run, since edit mode is
    // off at this point, and set m_newNote from the old index.
    ++m_loading;
    m_description->clear();
    m_privacy->setValue(0);
    m_text->clear();
    --m_loading;
    // Set before setEditing so the position label counts the new note.
    m_newNote = true;
    setEditing(true);
    m_text->setFocus();
}

bool TNotesPanel::post()
{
    // Not editing counts as success, so callers can post before moving on without checking first.
    // On a write failure the panel stays in edit mode with the boxes' text kept.
    if (!m_editing)
        return true;
    if (!m_context.db)
        return false;
    NoteRow note;
    // The code is 0 for a new note or when no note is shown, else the shown note's code.
    note.code = m_newNote || m_current < 0 ? 0 : m_notes[m_current].code;
    note.description = m_description->text();
    note.privacyLevel = m_privacy->value();
    note.text = m_text->toPlainText();
    if (Status s = saveNote(*m_context.db, m_kind, m_owner, note); !s) {
        databaseError(s.message());
        return false;
    }
    // Shows the written note by its code; when note.code is still 0 the reload shows the first
    // note.
    reload(note.code);
    emit notesChanged();
    return true;
}

void TNotesPanel::cancel()
{
    // Restores the boxes from the stored note without reading the database; text typed for a new
    // note is discarded.
    if (!m_editing)
        return;
    m_newNote = false;
    showCurrent();
    setEditing(false);
}

void TNotesPanel::deleteNote()
{
    if (m_editing || m_current < 0 || !m_context.db)
        return;
    if (!confirmRecordDeletion(this, QStringLiteral("note"), m_context.prefs))
        return;
    // The index is kept so the note that moves into its place, or the new last one, is shown after
    // the reload. The list is reloaded and notesChanged emitted even when the delete reported an
    // error.
    const int at = m_current;
    // The tw:: prefix calls the namespace's database function rather than this member.
    if (Status s = tw::deleteNote(*m_context.db, m_kind, m_owner, m_notes[at].code); !s)
        databaseError(s.message());
    reload(0, at);
    emit notesChanged();
}

void TNotesPanel::openEditor()
{
    // The editor opens on the box's text only after any pending note is written or the user
    // declines to open it.
    if (m_owner <= 0 || !m_context.db)
        return;
    if (!saveBeforeEditor(this, m_context.prefs, m_editing, [this] { return post(); }))
        return;
    // With a window titled "X" the caption reads "Notes: X".
    const QString caption = QStringLiteral("Notes: ") + window()->windowTitle();
    const std::optional<QString> text = TNotesForm::editText(m_context, caption, m_text->toPlainText(), this);
    if (!text)
        return;
    // Not written yet: "Accept edit" writes it, as after typing.
    ++m_loading;
    m_text->setPlainText(*text);
    --m_loading;
    // The returned text is not written here: the panel enters edit mode, treating the text as a
    // new note when none was shown.
    m_newNote = m_current < 0;
    setEditing(true);
}

void TNotesPanel::organise()
{
    // Only while browsing a non-empty list; after the form writes a new order the first note is
    // shown.
    if (m_editing || m_notes.isEmpty() || !m_context.db)
        return;
    if (!TSortNotesForm::organise(m_context, m_kind, m_owner, window()->windowTitle(), this))
        return;
    reload(0, 0);
    emit notesChanged();
}

void TNotesPanel::databaseError(const QString& message)
{
    // Without a prompts object the error is not shown.
    if (m_context.prompts)
        m_context.prompts->tell(QStringLiteral("Database error\n") + message, MessageKind::Error);
}

}  // namespace tw
