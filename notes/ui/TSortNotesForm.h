#pragma once

#include "core/RecordKind.h"
#include "core/ui/RecordWindowRules.h"
#include "notes/NoteRecords.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace tw {

// "Organise notes for ...": the record's notes in a grid whose rows are
// dragged into a new order, with their descriptions and privacy levels.
class TSortNotesForm : public QDialog {
    Q_OBJECT
public:
    TSortNotesForm(const RecordWindowContext& context, RecordKind kind, qint64 owner, const QString& recordText,
                   QWidget* parent = nullptr);

    // Shows the window (modal); true when the new order was written.
    static bool organise(const RecordWindowContext& context, RecordKind kind, qint64 owner, const QString& recordText,
                         QWidget* parent);

    QTableWidget* grid() const { return m_grid; }
    // Moves a grid row as a drag in the "#" or "Note" column does.
    void moveRow(int from, int to);
    // The grid as it stands, top to bottom.
    QList<NoteOrderRow> rows() const;

    // OK: checks the levels (the message names the first bad note, and the
    // window stays open) and writes the new order.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();

    RecordWindowContext m_context;
    RecordKind m_kind;
    qint64 m_owner;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_ok = nullptr;
    int m_dragRow = -1;
};

}  // namespace tw
