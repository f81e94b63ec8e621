/*
 * Reads and writes the rows of the Pictures and Objects tables that belong to one record, matched
 * by RecordType text and RecordCode. Both tables are read into one row type. The Objects query
 * puts constants in the Pictures-only columns so loadPictureRows reads every column by the same
 * position. Row order rests on floating Order values: orderForNewRow and orderForMove compute a
 * value so that a move changes only the moved row, through setPictureOrder. savePictureRow appends
 * or edits through a cursor inside a transaction, and printedSize turns pixel counts into the
 * tenths of a millimetre kept in Width and Height.
 */
#include "pictures/PictureStore.h"

#include "core/db/Cursor.h"
#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/RecordRules.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

const QString& tableName(PictureTable table)
{
    return table == PictureTable::Pictures ? table::Pictures : table::Objects;
}

}  // namespace

Result<QList<PictureRow>> loadPictureRows(db::Database& db, PictureTable table, const PictureOwner& owner)
{
    const bool pictures = table == PictureTable::Pictures;
    // For Objects, InPrints, Filename, Width and Height come back as 0, NULL, 0 and 0 so that
    // positions 0 to 7 match, and the Object bytes land in thumbnail.
    db::Query q(db, pictures ? QStringLiteral("SELECT Code, \"Order\", InPrints, Description, Filename, Width, "
                                              "Height, Image FROM Pictures WHERE RecordType = ? AND RecordCode = ? "
                                              "ORDER BY \"Order\", Code")
                             : QStringLiteral("SELECT Code, \"Order\", 0, Description, NULL, 0, 0, Object FROM "
                                              "Objects WHERE RecordType = ? AND RecordCode = ? ORDER BY \"Order\", "
                                              "Code"));
    q.addBind(recordKindText(owner.kind));
    q.addBind(owner.code);
    QList<PictureRow> rows;
    while (q.next()) {
        PictureRow r;
        r.code = q.integer(0);
        r.order = q.value(1).toFloat();
        r.inPrints = q.value(2).toBool();
        r.description = q.value(3).toString();
        r.filename = q.value(4).toString();
        r.width = int(q.integer(5));
        r.height = int(q.integer(6));
        r.thumbnail = q.value(7).toBytes();
        rows << r;
    }
    // An error met while stepping is reported after the loop, and the rows read so far are
    // dropped.
    if (!q.status())
        return q.status().error();
    return rows;
}

bool hasPictureRows(db::Database& db, PictureTable table, const PictureOwner& owner)
{
    const Result<db::DbValue> found = db::Query::scalar(
        db, QStringLiteral("SELECT 1 FROM %1 WHERE RecordType = ? AND RecordCode = ? LIMIT 1").arg(tableName(table)),
        {recordKindText(owner.kind), owner.code});
    // A failed query counts as no rows, so the button is left unmarked rather than an error shown.
    return found && !found->isNull();
}

double orderForNewRow(const QList<PictureRow>& rows)
{
    if (rows.isEmpty())
        return 100;
    // Every row is scanned for the highest: orders 100, 120, 110 give 130.
    double highest = rows.first().order;
    for (const PictureRow& r : rows)
        highest = std::max(highest, r.order);
    return highest + 10;
}

std::optional<double> orderForMove(const QList<PictureRow>& rows, int moved, int before)
{
    const int count = int(rows.size());
    // Moving a row before itself or before its next row leaves it in place. With orders 100, 110,
    // 120 the legal targets for row 0 are 2 and 3.
    if (moved < 0 || moved >= count || before < 0 || before > count || before == moved || before == moved + 1)
        return std::nullopt;
    if (before == 0)
        return rows.first().order - 10;
    if (before == count)
        return rows.last().order + 10;
    // The neighbours are the rows at before-1 and before: moving row 0 of 100, 110, 120 before row
    // 2 gives (110 + 120) / 2 = 115.
    return (rows[before - 1].order + rows[before].order) / 2;
}

Status savePictureRow(db::Database& db, PictureTable table, const PictureOwner& owner, PictureRow& row,
                      PictureSave save, bool reuseCodes)
{
    const bool pictures = table == PictureTable::Pictures;
    // Only pictures marked for prints need a size; objects and unprinted pictures may keep 0.
    if (pictures && row.inPrints && (row.width <= 0 || row.height <= 0))
        return makeError(ErrorCode::BadValue, QStringLiteral("This field must contain a number greater than 0"));
    db::Transaction transaction(db);
    db::Cursor c(db, tableName(table));
    if (Status s = c.open(); !s)
        return s;
    if (save == PictureSave::StoredRow) {
        // The row is looked up by owner and code, so a row deleted meanwhile gives "The picture no
        // longer exists."
        if (!c.setIndex(QString()) || !c.findKey({recordKindText(owner.kind), owner.code, row.code}))
            return makeError(ErrorCode::NoCurrentRecord, QStringLiteral("The picture no longer exists."),
                             tableName(table));
        if (Status s = c.edit(); !s)
            return s;
    } else {
        if (Status s = c.append(); !s)
            return s;
        c.field(PicturesField::RecordType).setString(recordKindText(owner.kind));
        c.field(PicturesField::RecordCode).setInt(owner.code);
        if (pictures) {
            // A code already given, for instance one a file was named after, is kept; otherwise
            // the next picture code is taken.
            if (row.code <= 0) {
                Result<qint64> code = NextCode(db, CodeKind::Pictures, reuseCodes);
                if (!code)
                    return code.error();
                row.code = *code;
            }
            // Objects get no Code here: the table supplies its own.
            c.field(PicturesField::Code).setInt(row.code);
        }
    }
    c.field(PicturesField::Order).setFloat(row.order);
    c.field(PicturesField::Description).setString(row.description);
    if (pictures) {
        c.field(PicturesField::InPrints).setBool(row.inPrints);
        c.field(PicturesField::Filename).setString(row.filename);
        // Width and height are held within 0 to 32767, so a negative size is stored as 0.
        c.field(PicturesField::Width).setInt(std::clamp(row.width, 0, MaxPrintedSide));
        c.field(PicturesField::Height).setInt(std::clamp(row.height, 0, MaxPrintedSide));
        c.field(PicturesField::Image).setBytes(row.thumbnail);
    } else {
        c.field(ObjectsField::Object).setBytes(row.thumbnail);
    }
    if (Status s = c.post(); !s)
        return s;
    // The code is read back after posting so the caller learns the code the row was stored under,
    // including one the table gave a new object.
    row.code = c.field(PicturesField::Code).asInt();
    // Only this path commits; every earlier return leaves the transaction uncommitted.
    return transaction.commit();
}

Status setPictureOrder(db::Database& db, PictureTable table, qint64 code, double order)
{
    // Only the code identifies the row here; the owner is not checked.
    db::Query q(db, QStringLiteral("UPDATE %1 SET \"Order\" = ? WHERE Code = ?").arg(tableName(table)));
    q.addBind(order);
    q.addBind(code);
    return q.exec();
}

Status deletePictureRow(db::Database& db, PictureTable table, qint64 code)
{
    db::Query q(db, QStringLiteral("DELETE FROM %1 WHERE Code = ?").arg(tableName(table)));
    q.addBind(code);
    return q.exec();
}

Result<qint64> picturesUsingFile(db::Database& db, const QString& filename)
{
    Result<db::DbValue> n =
        db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM Pictures WHERE Filename = ?"), {filename});
    if (!n)
        return n.error();
    return n->toInt();
}

PrintedSize printedSize(QSize pixels, double dotsPerInchX, double dotsPerInchY)
{
    PrintedSize size;
    // An empty size or a resolution of 0 or below gives 0 by 0, not clamped.
    if (pixels.isEmpty() || dotsPerInchX <= 0 || dotsPerInchY <= 0)
        return size;
    // Pixels divided by dots per inch give inches, and 254 turns inches into tenths of a
    // millimetre: 3000 pixels at 300 dpi give 10 inches, 2540.
    const double w = std::round(pixels.width() / dotsPerInchX * 254);
    const double h = std::round(pixels.height() / dotsPerInchY * 254);
    // 40000 pixels at 100 dpi give 101600, which is held at 32767 with clamped set.
    size.clamped = w > MaxPrintedSide || h > MaxPrintedSide;
    size.width = int(std::min<double>(w, MaxPrintedSide));
    size.height = int(std::min<double>(h, MaxPrintedSide));
    return size;
}

}  // namespace tw
