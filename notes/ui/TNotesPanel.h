#pragma once

#include "core/RecordKind.h"
#include "core/ui/RecordWindowRules.h"
#include "notes/NoteRecords.h"

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tw {

class TMemoEdit;

// The "Notes" panel of the person and family windows: walks the record's
// notes and adds, edits, deletes and organises them. A note is written on
// "Accept edit" on its own, apart from the record's save.
class TNotesPanel : public QGroupBox {
    Q_OBJECT
public:
    TNotesPanel(const RecordWindowContext& context, RecordKind kind, QWidget* parent = nullptr);

    // Loads the notes of the record and shows the first; a note not yet
    // written is dropped (the window posts it first when it should stay).
    void setOwner(qint64 code);
    qint64 owner() const { return m_owner; }
    // Shows the note with the code; false when the record has none such.
    bool showNote(qint64 code);
    bool isEditing() const { return m_editing; }
    // Writes the pending note; false (message shown) when it could not.
    bool post();
    void cancel();
    int count() const { return int(m_notes.size()); }
    int position() const { return m_current; }  // -1 when none
    const QList<NoteRow>& notes() const { return m_notes; }

    // The buttons' commands.
    void previousNote();
    void nextNote();
    void newNote();
    void deleteNote();
    // "&Edit": saves a pending note (asking first, as the preference says)
    // and opens the notes editor; a changed text comes back unsaved, with
    // the panel in edit mode.
    void openEditor();
    void organise();

    QLineEdit* descriptionBox() const { return m_description; }
    QSpinBox* privacyBox() const { return m_privacy; }
    TMemoEdit* textBox() const { return m_text; }
    QLabel* positionLabel() const { return m_position; }

signals:
    // A note was written or deleted.
    void notesChanged();

private:
    // Reads the notes again and shows the one with the code (else the one
    // at the index, else the last).
    void reload(qint64 code, int index = 0);
    void showCurrent();
    void edited();
    void setEditing(bool editing);
    void updateButtons();
    void databaseError(const QString& message);

    RecordWindowContext m_context;
    RecordKind m_kind;
    qint64 m_owner = 0;
    QList<NoteRow> m_notes;
    int m_current = -1;
    bool m_editing = false;
    bool m_newNote = false;  // the note being edited is not written yet
    int m_loading = 0;       // boxes being filled by the panel, not typed in
    QLineEdit* m_description = nullptr;
    QSpinBox* m_privacy = nullptr;
    TMemoEdit* m_text = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_accept = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_organise = nullptr;
    QLabel* m_position = nullptr;
};

}  // namespace tw
