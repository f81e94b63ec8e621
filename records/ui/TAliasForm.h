#pragma once

#include "records/AliasEditing.h"
#include "records/ui/DataFormContext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tw {

// "Aliases of" a person: the other names the person was known by, each
// with an optional date of change, listed by that date and edited below.
class TAliasForm : public QDialog {
    Q_OBJECT
public:
    TAliasForm(const DataFormContext& context, qint64 person, const QString& personText, QWidget* parent = nullptr);

    // Makes the alias with that order current (the last one when none has
    // it); -1 leaves the first current.
    void showAtRecord(qint64 order);

    QTableWidget* grid() const { return m_grid; }
    QLineEdit* dateBox() const { return m_date; }
    QLineEdit* surnameBox() const { return m_surname; }
    QLineEdit* firstnamesBox() const { return m_firstnames; }
    QPushButton* acceptButton() const { return m_accept; }
    QPushButton* deleteButton() const { return m_delete; }
    bool isEditing() const { return m_editing; }

    // "Accept edit": false (with the message shown) when the alias was refused.
    bool acceptEdit();
    void cancelEdit();
    void newAlias();
    void deleteAlias();

    void reject() override;

signals:
    void helpRequested(int topic);

private:
    void fill(qint64 current);
    void showRow(int row);
    void edited();
    void setEditing(bool editing);

    DataFormContext m_context;
    qint64 m_person;
    QList<AliasRow> m_rows;
    bool m_editing = false;
    bool m_newRow = false;
    int m_loading = 0;
    QTableWidget* m_grid;
    QLineEdit* m_date;
    QToolButton* m_upper;
    QLineEdit* m_surname;
    QLineEdit* m_firstnames;
    QPushButton* m_new;
    QPushButton* m_delete;
    QPushButton* m_accept;
    QPushButton* m_cancel;
    QPushButton* m_close;
};

}  // namespace tw
