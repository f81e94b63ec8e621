#pragma once

#include "records/ui/DataFormContext.h"

#include <QWidget>

#include <optional>
#include <utility>

class QPushButton;
class QTableWidget;

namespace tw {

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

    QPushButton* updateButton() const { return m_update; }
    QPushButton* undoButton() const { return m_undo; }
    QPushButton* deleteButton() const { return m_delete; }
    QTableWidget* userGrid() const { return m_userGrid; }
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

    RecordKind m_kind;
    qint64 m_code;
    bool m_editing = false;
    int m_loading = 0;
    QList<UserFieldValue> m_userFields;
    std::optional<QStringList> m_newRecord;  // while the record this window made is unsaved
    QTableWidget* m_userGrid = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace tw
