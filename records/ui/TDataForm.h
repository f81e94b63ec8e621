#pragma once

#include "core/ui/RecordWindowRules.h"
#include "records/ui/DataFormContext.h"

#include <QSet>
#include <QWidget>

#include <optional>
#include <utility>

class QPushButton;
class QTableWidget;

namespace tw {

class TNotesPanel;

// What the person and family windows share: browse and edit modes (the
// edit colour, "&Update"/"Und&o" enabled, "&Delete" disabled), the close
// question, the user-defined field grid and the standard buttons.
class TDataForm : public QWidget {
    Q_OBJECT
public:
    TDataForm(const DataFormContext& context, RecordKind kind, qint64 code, QWidget* parent = nullptr);

    RecordKind kind() const { return m_kind; }
    qint64 code() const { return m_code; }
    bool isEditing() const { return m_editing; }

    // Saves the edit; false (with the message shown) when it could not.
    virtual bool save() = 0;
    // Shows the record as stored again; false when it no longer exists.
    virtual bool reload() = 0;
    // Drops the edit and shows the record as stored.
    void undo();
    // Shows again what depends on the chart's current layer.
    virtual void refreshLayers() = 0;

    QPushButton* updateButton() const { return m_update; }
    QPushButton* undoButton() const { return m_undo; }
    QPushButton* deleteButton() const { return m_delete; }
    QTableWidget* userGrid() const { return m_userGrid; }
    TNotesPanel* notesPanel() const { return m_notes; }
    // Shows the note with the code in the notes panel.
    bool showNote(qint64 noteCode);
    // The citation window for one of the record's fields ("~General",
    // "Birth", a user field, ...); the marks follow on return.
    void openCitations(const QString& field);
    // Marks the source buttons and user fields that have citations.
    void refreshCitationMarks();
    // Whether a field has citations, as the marks last showed.
    bool isCited(const QString& field) const { return m_cited.contains(field.toCaseFolded()); }
    // The button of a cited field (the user-field button: field "").
    QPushButton* sourceButton(const QString& field) const;
    // Marks the pictures and objects buttons of a record that has some.
    void refreshPictureMarks();
    // What creating the record changed on the chart (before anyone could
    // listen to recordSaved); empty afterwards.
    ChartChanges takeCreationChanges() { return std::exchange(m_creation, {}); }

signals:
    // After a save or a delete: the chart and the other windows follow.
    void recordSaved(const ChartChanges& chart);
    void recordDeleted();
    void helpRequested(int topic);

protected:
    // The record changed in a control (not while the window fills itself).
    void edited();
    void setEditing(bool editing);
    // Filling controls from the record without entering edit mode.
    struct Loading {
        explicit Loading(TDataForm* form)
            : m_form(form)
        {
            ++m_form->m_loading;
        }
        ~Loading() { --m_form->m_loading; }
        TDataForm* m_form;
    };

    QTableWidget* createUserGrid();
    // A source button for a field; an empty field stands for the user
    // field selected in the grid. Its caption, when empty, is an image only.
    QPushButton* createSourceButton(const QString& field, const QString& caption, const QString& hint);
    // "&Pictures" or "Ob&jects": the record's window of them.
    QPushButton* createPicturesButton(bool objects);
    // The "Notes" panel for the record, filled when the record is shown.
    TNotesPanel* createNotesPanel();
    // What the record's companions (notes, citations) show again with the record.
    void refreshCompanions();
    // Writes a note being edited; false (message shown) when it could not.
    bool postPendingNote();
    RecordWindowContext recordWindowContext();
    void showUserFields(const QList<UserFieldValue>& values);
    QList<UserFieldValue> userFieldsShown() const;
    void selectUserField(const QString& name);
    // The standard buttons, in a row for the bottom of the window.
    QWidget* createButtonRow(const QString& deleteHint, int helpTopic, const QList<QWidget*>& leading);
    // Tells the user why a save stopped and selects the box concerned.
    void showSaveFailure(const SaveFailure& failure, QWidget* box);
    void offerToPickLists(const PickListOffers& offers);
    // The record could not be made: only Close stays usable.
    void showCreationFailure(const QString& message);
    // "Database error" and the engine's text.
    void showDatabaseError(const QString& message);
    // Closes the window once the record is gone, or says why it is not.
    void finishDeletion(const Status& deleted);
    // The window has just made its record: what that changed on the chart,
    // and what named the record then, so that closing the window without
    // a save can take the record out again.
    void recordCreated(const ChartChanges& chart);
    RecordChangeObserver* chartObserver() const;
    EditingOptions options() const;

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void deleteRecord() = 0;

    DataFormContext m_context;
    ChartChanges m_creation;

private:
    void discardUnsavedNewRecord();
    void userFieldChosen();

    RecordKind m_kind;
    qint64 m_code;
    bool m_editing = false;
    int m_loading = 0;
    QList<UserFieldValue> m_userFields;
    std::optional<QStringList> m_newRecord;  // while the record this window made is unsaved
    QTableWidget* m_userGrid = nullptr;
    QList<std::pair<QPushButton*, QString>> m_sourceButtons;  // button, field ("" the grid's)
    QList<std::pair<QPushButton*, bool>> m_pictureButtons;    // button, objects
    QSet<QString> m_cited;                                    // case-folded field names
    TNotesPanel* m_notes = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace tw
