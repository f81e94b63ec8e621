#pragma once

#include "core/db/Database.h"
#include "utilities/ModifiedRecords.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tw {

class ModifiedRecordsModel;
class UserPrompts;

// "Modified records": the people or families whose changed flag is set,
// by code or by change date; the selected flags can be cleared. Modal.
class TModsForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 62;

    TModsForm(db::Database& db, UserPrompts* prompts, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }

signals:
    void helpRequested(int topic);

protected:
    void showEvent(QShowEvent* event) override;

private:
    ModifiedTable table() const;
    void reload();
    void selectionChanged();
    void unflag();

    db::Database& m_db;
    UserPrompts* m_prompts;
    ModifiedRecordsModel* m_model;
    QTableView* m_grid;
    QRadioButton* m_people;
    QRadioButton* m_byCode;
    QLabel* m_selected;
    QPushButton* m_unflag;
};

}  // namespace tw
