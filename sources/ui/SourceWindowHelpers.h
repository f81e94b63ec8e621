#pragma once

#include "base/Result.h"
#include "core/ui/RecordWindowRules.h"
#include "sources/SourceRecords.h"

#include <QStringList>

class QLineEdit;
class QTableWidget;
class QWidget;

namespace tw {

// The help pages of the two windows (their choosers share them).
inline constexpr int DocumentsHelpTopic = 41;
inline constexpr int RepositoriesHelpTopic = 42;

// A read-only grid of whole rows, one chosen at a time.
QTableWidget* makeSourceGrid(QWidget* parent, const QString& objectName, const QStringList& headings,
                             const QList<int>& widths);

// Shows the entries (code, then title or name, then author when the grid
// has a third column) and makes the one with the code current, else the
// first. The current row, -1 when there is none.
int fillSourceGrid(QTableWidget* grid, const QList<SourceListEntry>& entries, qint64 positionOn);

// "Database error" and the engine's text.
void tellDatabaseError(const RecordWindowContext& context, const Error& error);

// A failed save: a refused entry as a warning, anything else as a database error.
void tellSaveError(const RecordWindowContext& context, const Error& error);

void showHelp(const RecordWindowContext& context, int topic);

}  // namespace tw
