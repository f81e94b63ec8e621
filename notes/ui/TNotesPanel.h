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

    // Loads the notes of the record and shows the first.
    void setOwner(qint64 code);
    // Shows the note with the code; false when the record has none such.
    bool showNote(qint64 code);
    bool isEditing() const { return m_editing; }
    // Writes the pending note; false (message shown) when it could not.
    bool post();
    void cancel();
    int count() const { return int(m_notes.size()); }
    int position() const { return m_current; }  // -1 when none
    const QList<NoteRow>& notes() const { return m_notes; }

    QLineEdit* descriptionBox() const { return m_description; }
    QSpinBox* privacyBox() const { return m_privacy; }
    TMemoEdit* textBox() const { return m_text; }

signals:
    // A note was written or deleted.
    void notesChanged();

private:
    // ... implementation detail left to the implementer
    RecordWindowContext m_context;
    RecordKind m_kind;
    qint64 m_owner = 0;
    QList<NoteRow> m_notes;
    int m_current = -1;
    bool m_editing = false;
    QLineEdit* m_description = nullptr;
    QSpinBox* m_privacy = nullptr;
    TMemoEdit* m_text = nullptr;
};

}  // namespace tw
