#pragma once

#include "core/ui/RecordWindowRules.h"
#include "sources/SourceRecords.h"

#include <QDialog>

#include <functional>
#include <optional>

class QTableWidget;

namespace tw {

// A chooser of documents or repositories: a grid of the table's records
// in order, positioned on a code; OK or a double click chooses. An empty
// table counts as cancelled.
class TSourceChooser : public QDialog {
    Q_OBJECT
public:
    // Runs the window on the list; nothing when cancelled or the table is empty.
    std::optional<qint64> choose(qint64 positionOn = 0);
    // Reads the list and positions on the code (else the first row); false
    // when the table is empty (or could not be read).
    bool load(qint64 positionOn = 0);
    // The code of the row the cursor is on.
    std::optional<qint64> currentCode() const;
    QTableWidget* grid() const { return m_grid; }

protected:
    // What one chooser shows of its table.
    struct Kind {
        QString objectName;
        QString title;
        QString gridName;
        QStringList headings;
        QList<int> widths;
        int helpTopic = 0;
        std::function<Result<QList<SourceListEntry>>(db::Database&)> list;
    };
    TSourceChooser(const RecordWindowContext& context, Kind kind, QWidget* parent);

private:
    RecordWindowContext m_context;
    Kind m_kind;
    QTableWidget* m_grid = nullptr;
};

}  // namespace tw
