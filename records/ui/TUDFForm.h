/*
 * Declares the dialog that lists the user-defined fields of one record kind and adds, changes or
 * deletes them with their name, type, string size, privacy level and GEDCOM tag path. Each action
 * asks through the prompts, acts on the database and then reloads the dialog.
 */
#pragma once

#include "core/db/Database.h"
#include "core/GedcomTagTree.h"
#include "core/GenDate.h"
#include "core/UserFields.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tw {

class Progress;
class UserPrompts;

// "User defined database fields": the extra fields of people or
// families, with their type, size, privacy level and GEDCOM tag;
// adding, changing and deleting one rebuilds the table.
class TUDFForm : public QDialog {
    Q_OBJECT
public:
    TUDFForm(db::Database& db, RecordKind kind, const DateConfig& dates, UserPrompts* prompts, Progress* progress,
             QWidget* parent = nullptr);

    // These give outside code the child widgets, so it can drive or inspect the dialog without
    // object-name lookups.
    QListWidget* fieldList() const { return m_fields; }
    QLineEdit* nameBox() const { return m_name; }
    QComboBox* typeBox() const { return m_type; }
    QLineEdit* sizeBox() const { return m_size; }
    QLineEdit* privacyBox() const { return m_privacy; }
    QTreeWidget* tagTree() const { return m_tree; }
    QLineEdit* tagPath() const { return m_path; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* deleteButton() const { return m_delete; }

    // Public so callers can act as the user would; chooseField is also what the list's
    // currentRowChanged runs.
    void chooseField(int row);
    void selectTagPath(const TagPath& path);
    void addField();
    void changeField();
    void deleteField();

signals:
    // Carries a help topic number; the dialog itself does nothing else with it.
    void helpRequested(int topic);

private:
    void fill();
    void updateButtons();
    void showTypeRules();
    TagPath chosenTagPath() const;
    UserFieldProperties properties() const;
    std::optional<UserFieldType> chosenType() const;
    void run(UserFieldAction action, const QString& name, const std::function<Status()>& work);

    // Held by reference, so the database has to outlive the dialog.
    db::Database& m_db;
    RecordKind m_kind;
    DateConfig m_dates;
    // May be null: run then acts without asking and does not show errors.
    UserPrompts* m_prompts;
    // Passed on only to the add, change and delete calls.
    Progress* m_progress;
    QListWidget* m_fields;
    QLineEdit* m_name;
    QComboBox* m_type;
    QLineEdit* m_size;
    QLineEdit* m_privacy;
    QLineEdit* m_path;
    QTreeWidget* m_tree;
    QPushButton* m_add;
    QPushButton* m_change;
    QPushButton* m_delete;
};

}  // namespace tw
