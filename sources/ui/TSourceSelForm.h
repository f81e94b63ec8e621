#pragma once

#include "core/ui/RecordWindowRules.h"

#include <QDialog>

#include <optional>

class QTableWidget;

namespace tw {

// The document chooser: a grid of the documents in title order,
// positioned on a code; OK or a double click chooses. An empty table
// counts as cancelled.
class TSourceSelForm : public QDialog {
    Q_OBJECT
public:
    explicit TSourceSelForm(const RecordWindowContext& context, QWidget* parent = nullptr);
    // Runs the window on the list; nothing when cancelled or the table is empty.
    std::optional<qint64> choose(qint64 positionOn = 0);
    // Reads the list and positions on the code (else the first row); false
    // when the table is empty (or could not be read).
    bool load(qint64 positionOn = 0);
    // The code of the row the cursor is on.
    std::optional<qint64> currentCode() const;
    QTableWidget* grid() const { return m_grid; }

private:
    RecordWindowContext m_context;
    QTableWidget* m_grid = nullptr;
};

}  // namespace tw
