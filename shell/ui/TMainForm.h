#pragma once

#include "Database.h"

#include <QMainWindow>

#include <memory>

class QLabel;

namespace tw {
class TPhoneticsForm;
}

namespace tw {

// The main window. For now it opens one database folder and names it in
// the caption; the start-up sequence, menus and the Tree Area build on it.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Closes the open database and opens the folder; on failure the window
    // stays without a database and says why.
    bool openDatabaseByFolder(const QString& folder);
    void closeDatabase();
    db::Database* database() const { return m_database.get(); }
    QString databaseFolder() const { return m_folder; }

    TPhoneticsForm* phoneticsForm() const { return m_phonetics; }

private:
    void updateMainCaption();
    void createMenus();

    std::unique_ptr<db::Database> m_database;
    QString m_folder;
    QLabel* m_status = nullptr;
    TPhoneticsForm* m_phonetics = nullptr;  // made once, shown when asked for
};

}  // namespace tw
