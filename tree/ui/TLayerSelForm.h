#pragma once

#include "base/Result.h"
#include "core/db/Database.h"

#include <QDialog>

#include <functional>
#include <optional>

class QListWidget;
class QPushButton;

namespace tw {

class Preferences;

// The layer chooser: "All layers", "Background layer" and every layer in
// code order. OK waits for a click on an entry; a double click chooses.
// Placed and sized as the user last left it.
class TLayerSelForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 65;

    TLayerSelForm(db::Database& db, Preferences* prefs, std::function<void(int topic)> help, QWidget* parent = nullptr);

    // The chosen layer value (0 all, -1 background, else a code); nothing
    // on Cancel. A failed read of the layers is the error.
    Result<std::optional<int>> choose(const QString& caption);

protected:
    void done(int result) override;

private:
    Status fill();

    db::Database& m_db;
    Preferences* m_prefs;
    QListWidget* m_list;
    QPushButton* m_ok;
};

}  // namespace tw
