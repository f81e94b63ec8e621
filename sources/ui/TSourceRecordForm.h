#pragma once

#include "core/ui/RecordWindowRules.h"
#include "sources/SourceRecords.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tw {

class TMemoEdit;

// What the documents and repositories windows share: a grid of the records
// above the current one's detail boxes, and the browse and edit states.
// Editing any box enters the edit state (Accept and Cancel enabled; New,
// Delete, Close and the grid disabled); "Accept edit" writes, "Cancel edit"
// drops the changes.
class TSourceRecordForm : public QDialog {
    Q_OBJECT
public:
    // Makes the record with the code current, when there is one (0: the first).
    void showAt(qint64 code);

    // The record shown: its code, 0 when there is none or a new one is typed.
    qint64 currentCode() const { return m_adding ? 0 : m_code; }
    bool isEditing() const { return m_editing; }
    QTableWidget* grid() const { return m_grid; }

    // "New ...": empty boxes for a new record, in the edit state.
    void newRecord();
    // "Accept edit": false (the message shown, still editing) when refused.
    bool acceptEdit();
    void cancelEdit();
    // "Delete this ...", after the question.
    void deleteRecord();
    // Closing with changes asks whether to keep them.
    void reject() override;

protected:
    struct Words {
        QString what;            // "document": the close question's last word
        QString deleteQuestion;  // asked before a delete
        QString newText, newName, deleteText, deleteName;
        QString gridName;
        QStringList headings;
        QList<int> columnWidths;
        int helpTopic = 0;
    };
    TSourceRecordForm(const RecordWindowContext& context, Words words, QWidget* parent);

    // Lays the window out around the detail boxes (extra buttons go first
    // in the row of edit buttons) and shows the first record. Called at the
    // end of the subclass's constructor.
    void finishSetUp(QWidget* details, const QList<QPushButton*>& extraButtons);

    virtual Result<QList<SourceListEntry>> listRecords() = 0;
    // Fills the boxes from the record (0: empty boxes).
    virtual Status showRecord(qint64 code) = 0;
    // Writes the boxes as the record with the code (0: a new one).
    virtual Result<qint64> saveRecord(qint64 code) = 0;
    virtual Status removeRecord(qint64 code) = 0;
    // The box that must not be empty: it takes the focus for a new record
    // and after a refusal.
    virtual QLineEdit* firstBox() const = 0;
    virtual void editStateChanged() {}

    // Enters the edit state after the user changed a box (a new record when
    // none was shown). Changes made while loading are ignored.
    void markEdited();
    // A memo's larger editor: pending changes are written first, a changed
    // text puts the window in the edit state. The caption is
    // captionStart + whose().
    void connectMemo(TMemoEdit* memo, const QString& captionStart, std::function<QString()> whose);
    // Add mode: a new record with "&Close" hidden until it is accepted or
    // cancelled.
    void startAddMode();
    std::optional<qint64> addedCode() const { return m_added; }
    void reportError(const Error& error);

    RecordWindowContext m_context;
    int m_loading = 0;  // > 0 while the window fills its boxes

private:
    void fill(qint64 positionOn);
    void showRow(int row);
    void setEditing(bool editing);
    void leaveAddMode();

    Words m_words;
    QList<SourceListEntry> m_entries;
    qint64 m_code = 0;  // the record shown (0: none)
    bool m_editing = false;
    bool m_adding = false;  // the boxes hold a record not yet written
    bool m_addMode = false;
    std::optional<qint64> m_added;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_accept = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace tw
