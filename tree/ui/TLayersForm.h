#pragma once

#include "core/db/Database.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;

namespace tw {

class Preferences;
class TreeModel;
class UserPrompts;

// "Manage layers": the layer names in an editable grid. A row being typed
// into or added is stored by "Update", by moving to another row or by
// closing the window, and thrown away by "Cancel".
class TLayersForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 64;

    // The model (none while the chart is hidden) follows deleted layers.
    TLayersForm(db::Database& db, Preferences* prefs, UserPrompts* prompts, TreeModel* model,
                std::function<void(int topic)> help, QWidget* parent = nullptr);

    // Reads the layers again; false (with the message shown) when that fails.
    bool refresh();

signals:
    // A layer was added or renamed.
    void layerStored(qint64 code);
    // A layer is gone; its families are on the background now.
    void layerDeleted(qint64 code);

protected:
    void done(int result) override;

private:
    void addRow();
    void deleteRow();
    // Stores the row in edit; false when it stays in edit.
    bool post();
    void cancelEdit();
    void startEdit(int row);
    void setEditing(bool editing);
    qint64 codeAt(int row) const;

    db::Database& m_db;
    Preferences* m_prefs;
    UserPrompts* m_prompts;
    TreeModel* m_model;
    QTableWidget* m_grid;
    QPushButton* m_delete;
    QPushButton* m_update;
    QPushButton* m_cancel;
    int m_editRow = -1;
    bool m_inserting = false;
    QString m_nameBefore;  // the stored name of the row in edit
    bool m_filling = false;
};

}  // namespace tw
