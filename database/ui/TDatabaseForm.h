#pragma once

#include "database/DatabaseChooser.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tw {

// The database chooser: a name typed or picked from the sub-folders of a
// root folder, for opening, deleting or making a database.
class TDatabaseForm : public QDialog {
    Q_OBJECT
public:
    struct Request {
        QString caption;
        ChooserMode mode = ChooserMode::Open;
        QString message;
        QString currentDatabase;  // its parent is the root offered first
    };

    explicit TDatabaseForm(QWidget* parent = nullptr);

    // The chosen folder, or nothing on Cancel.
    std::optional<QString> choose(const Request& request);
    void prepare(const Request& request);
    QString chosenPath() const;
    bool isOkEnabled() const;

    void accept() override;  // only while OK is enabled

private:
    void updateOk();
    void fillList();

    Request m_request;
    QLabel* m_message;
    QLineEdit* m_name;
    QListWidget* m_list;
    QLineEdit* m_root;
    QPushButton* m_ok;
};

}  // namespace tw
