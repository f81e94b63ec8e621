#pragma once

#include "base/Result.h"
#include "core/db/DbValue.h"
#include "records/RecordEditing.h"
#include "search/SearchRunner.h"

#include <QString>

namespace tw {

namespace db {
class Database;
}

// Whether the grid lets the user change a cell of this column: the column
// reads a field of the rows' own record that the user keeps himself. Keys,
// the fields the record rules derive (descriptions, phonetic keys, change
// stamps, the chart's rectangle), a date group's day number and stored
// form, and memos and pictures are read-only.
bool isEditableColumn(db::Database& db, const SearchResult& result, int column);

// The text an edit of the cell starts from: a date in its input form, other
// values as the grid shows them.
Result<QString> resultCellEditText(db::Database& db, const SearchResult& result, int row, int column,
                                   const DateConfig& dates);

struct CellWritten {
    db::DbValue shown;  // the cell as the grid now shows it
    ChartChanges chart;
};

// Writes the text into the cell's field of the row's record, as its data
// form would save it: a person or family with its derived fields, change
// stamp and families, an alias with its phonetic keys, a date through the
// input settings. A value the field refuses leaves the record as it was.
Result<CellWritten> writeResultCell(db::Database& db, const SearchResult& result, int row, int column,
                                    const QString& text, const EditingOptions& options);

}  // namespace tw
