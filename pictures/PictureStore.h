#pragma once

#include "base/Result.h"
#include "core/RecordKind.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace tw {

namespace db {
class Database;
}

// Which of the two tables a window lists.
enum class PictureTable {
    Pictures,
    Objects
};

// The record pictures and objects belong to: a person, a family, a source
// citation (by its Order) or a document.
struct PictureOwner {
    RecordKind kind = RecordKind::Person;
    qint64 code = 0;
    bool operator==(const PictureOwner&) const = default;
};

// Whether the record has any rows in the table (its button is marked).
bool hasPictureRows(db::Database& db, PictureTable table, const PictureOwner& owner);

// A row of Pictures (or of Objects: code, order, description and the
// object's bytes in `data`).
struct PictureRow {
    qint64 code = 0;  // 0 for a row not stored yet
    double order = 0;
    bool inPrints = true;
    QString description;
    QString filename;  // relative to the Pictures folder
    int width = 0;     // printed size, tenths of a millimetre
    int height = 0;
    QByteArray thumbnail;  // a BMP file's bytes (Pictures), the object (Objects)
    bool operator==(const PictureRow&) const = default;
};

// A record's rows in their order.
Result<QList<PictureRow>> loadPictureRows(db::Database& db, PictureTable table, const PictureOwner& owner);

// The Order of a new row: 10 after the highest, 100 for the first.
double orderForNewRow(const QList<PictureRow>& rows);
// The Order a row gets when it is moved before the row at `before` (the
// rows' count for the end): half-way between its new neighbours, 10 below
// the first at the top, 10 above the last at the end. Nothing when the
// move would leave it where it is.
std::optional<double> orderForMove(const QList<PictureRow>& rows, int moved, int before);

// Whether a save adds the row or changes a stored one.
enum class PictureSave {
    NewRow,
    StoredRow
};
// Stores the row. A new picture keeps the code it was given (its file may
// be named after it) or takes the next picture code; a new object takes
// the table's own. A picture marked for prints needs a size above 0:
// "This field must contain a number greater than 0".
Status savePictureRow(db::Database& db, PictureTable table, const PictureOwner& owner, PictureRow& row,
                      PictureSave save, bool reuseCodes);
Status setPictureOrder(db::Database& db, PictureTable table, qint64 code, double order);
Status deletePictureRow(db::Database& db, PictureTable table, qint64 code);
// How many Pictures rows name the file.
Result<qint64> picturesUsingFile(db::Database& db, const QString& filename);

// The printed size of an image in tenths of a millimetre at the printer's
// resolution. The table keeps small integers: a side above 3.27 m is held
// at 32767 and `clamped` says so.
struct PrintedSize {
    int width = 0;
    int height = 0;
    bool clamped = false;
};
PrintedSize printedSize(QSize pixels, double dotsPerInchX, double dotsPerInchY);
inline constexpr int MaxPrintedSide = 32767;

}  // namespace tw
