/*
 * Reads and writes citations, which are rows of the Sources table tied to an owner by record type
 * text, record code and field name. Every read goes through citationFrom, which reads columns by
 * their index in SelectCitation order. A write positions a Cursor on the row found by its Order,
 * or appends a row numbered by NextCode, sets every column, and then posts and commits inside one
 * Transaction. A quality outside 0 to NoQuality-1 is turned into NoQuality both when read and when
 * written. The last two functions build the count line and caption text of the citation window.
 */
#include "sources/Citations.h"

#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/RecordRules.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

namespace tw {

namespace {

// The column order here is the order citationFrom reads by index. Callers append their own WHERE
// clause, which is why the text ends in a space.
constexpr QStringView SelectCitation = u"SELECT \"Order\", Document, Page, Quay, Notes FROM Sources ";

// Reads only columns 0 to 4, so loadCitation can select owner columns after them (5 to 7) and
// still reuse this.
Citation citationFrom(const db::Query& q)
{
    Citation c;
    c.order = q.integer(0);
    // A NULL Document leaves the optional empty rather than holding 0.
    if (!q.isNull(1))
        c.document = q.integer(1);
    c.page = q.string(2);
    // Example: Quay NULL gives 4, Quay 2 gives 2, and Quay 7 or -1 gives NoQuality (4). Only 0 to
    // 3 survive the next line.
    const qint64 quay = q.isNull(3) ? NoQuality : q.integer(3);
    c.quality = quay >= 0 && quay < NoQuality ? int(quay) : NoQuality;
    c.notes = q.string(4);
    return c;
}

}  // namespace

// The list index is the quality value: TCitationForm fills its combo from this list and uses the
// combo index as Citation::quality.
QStringList qualityNames()
{
    return {QStringLiteral("Primary evidence"), QStringLiteral("Secondary evidence"), QStringLiteral("Questionable"),
            QStringLiteral("Unreliable")};
}

Result<QList<Citation>> loadCitations(db::Database& db, const CitationOwner& owner)
{
    // The field name is bound: a user field's name can hold any character.
    db::Query q(db, SelectCitation.toString() +
                        QStringLiteral("WHERE RecordType = ? AND RecordCode = ? AND FieldName = ? "
                                       "ORDER BY RecordType, RecordCode, FieldName, \"Order\", _RecNo"));
    // The binds follow the three placeholders in order: record type text, code, field name.
    q.addBind(recordKindText(owner.kind)).addBind(owner.code).addBind(owner.field);
    QList<Citation> list;
    while (q.next())
        list << citationFrom(q);
    // Checked after the loop, so a failure partway through returns the error rather than a partial
    // list.
    if (!q.status())
        return q.status().error();
    return list;
}

// Selects the same first five columns as SelectCitation, followed by the owner columns at 5 to 7.
Result<std::optional<std::pair<CitationOwner, Citation>>> loadCitation(db::Database& db, qint64 order)
{
    db::Query q(db, QStringLiteral("SELECT \"Order\", Document, Page, Quay, Notes, RecordType, RecordCode, FieldName "
                                   "FROM Sources WHERE \"Order\" = ?"));
    q.addBind(order);
    // next() is false both when there is no row and when the query failed; status() tells the two
    // apart.
    if (!q.next()) {
        if (!q.status())
            return q.status().error();
        return std::optional<std::pair<CitationOwner, Citation>>();
    }
    CitationOwner owner;
    // A record type text that recordKindFromText does not know is read as Person.
    owner.kind = recordKindFromText(q.string(5)).value_or(RecordKind::Person);
    owner.code = q.integer(6);
    owner.field = q.string(7);
    return std::optional(std::pair(owner, citationFrom(q)));
}

Status saveCitation(db::Database& db, const CitationOwner& owner, Citation& citation)
{
    // Every early return below leaves before commit() is reached.
    db::Transaction transaction(db);
    db::Cursor sources(db, table::Sources);
    if (Status s = sources.open(); !s)
        return s;
    qint64 order = citation.order;
    // An order above 0 names an existing row; 0 (a citation not yet written) appends a new one.
    if (order > 0) {
        Result<db::DbValue> rowId =
            db::Query::scalar(db, QStringLiteral("SELECT _RecNo FROM Sources WHERE \"Order\" = ?"), {order});
        if (!rowId)
            return rowId.error();
        // A NULL _RecNo means no row has that Order, for example one deleted since the citation
        // was loaded.
        if (rowId->isNull() || !sources.gotoRowId(rowId->toInt()))
            return makeError(ErrorCode::NoCurrentRecord, QStringLiteral("The source reference no longer exists."),
                             table::Sources);
        if (Status s = sources.edit(); !s)
            return s;
    } else {
        Result<qint64> next = NextCode(db, CodeKind::Sources, false);
        if (!next)
            return next.error();
        order = *next;
        if (Status s = sources.append(); !s)
            return s;
        // Only an appended row gets its Order set; an edited row keeps the one it has.
        sources.field(SourcesField::Order).setInt(order);
    }
    // The owner columns are written on every save, so an existing citation is stored under
    // whatever owner the caller passes.
    sources.field(SourcesField::RecordType).setString(recordKindText(owner.kind));
    sources.field(SourcesField::RecordCode).setInt(owner.code);
    sources.field(SourcesField::FieldName).setString(owner.field);
    if (citation.document)
        sources.field(SourcesField::Document).setInt(*citation.document);
    else
        sources.field(SourcesField::Document).clear();
    sources.field(SourcesField::Page).setString(citation.page);
    // Same range rule as citationFrom: a quality of 5 or -1 is stored as NoQuality.
    sources.field(SourcesField::Quay)
        .setInt(citation.quality >= 0 && citation.quality < NoQuality ? citation.quality : NoQuality);
    sources.field(SourcesField::Notes).setString(citation.notes);
    if (Status s = sources.post(); !s)
        return s;
    if (Status s = transaction.commit(); !s)
        return s;
    // Set only after the commit succeeds, so a failed save of a new citation leaves its order at
    // 0.
    citation.order = order;
    return {};
}

Status deleteCitation(db::Database& db, qint64 order)
{
    db::Transaction transaction(db);
    // A citation's pictures are keyed by the Citation kind text and the citation's Order as record
    // code.
    db::Query pictures(db, QStringLiteral("DELETE FROM Pictures WHERE RecordType = ? AND RecordCode = ?"));
    pictures.addBind(recordKindText(RecordKind::Citation)).addBind(order);
    if (Status s = pictures.exec(); !s)
        return s;
    db::Query citation(db, QStringLiteral("DELETE FROM Sources WHERE \"Order\" = ?"));
    citation.addBind(order);
    if (Status s = citation.exec(); !s)
        return s;
    return transaction.commit();
}

// Field names come back as stored, with no case folding; duplicates collapse in the QSet as well.
Result<QSet<QString>> citedFields(db::Database& db, RecordKind kind, qint64 code)
{
    db::Query q(db, QStringLiteral("SELECT DISTINCT FieldName FROM Sources WHERE RecordType = ? AND RecordCode = ?"));
    q.addBind(recordKindText(kind)).addBind(code);
    QSet<QString> fields;
    while (q.next())
        fields.insert(q.string(0));
    if (!q.status())
        return q.status().error();
    return fields;
}

// Only the owner's kind reaches the queries; its code and field are not bound.
Result<std::optional<Citation>> takeImportSource(db::Database& db)
{
    const CitationOwner owner{RecordKind::ImportSource, 0, ImportSourceField.toString()};
    db::Query q(db, SelectCitation.toString() + QStringLiteral("WHERE RecordType = ? ORDER BY \"Order\""));
    q.addBind(recordKindText(owner.kind));
    std::optional<Citation> found;
    // Only the lowest-Order row is returned, even when several ImportSource rows exist.
    if (q.next())
        found = citationFrom(q);
    if (!q.status())
        return q.status().error();
    // The select is reset before the DELETE runs over the same rows.
    q.reset();
    // Runs whether or not a row was found, so every ImportSource row is removed.
    db::Query drop(db, QStringLiteral("DELETE FROM Sources WHERE RecordType = ?"));
    drop.addBind(recordKindText(owner.kind));
    if (Status s = drop.exec(); !s)
        return s.error();
    return found;
}

// Examples: (1, 0) gives "No source references for this field", (1, 1) gives "Only source
// reference for this field", and (2, 5) gives "2 of 5 source references for this field". Position
// is not checked against count.
QString citationCountText(int position, int count)
{
    QString line;
    if (count <= 0)
        line = QStringLiteral("No source references");
    else if (count == 1)
        line = QStringLiteral("Only source reference");
    else
        line = QStringLiteral("%1 of %2 source references").arg(position).arg(count);
    return line + QStringLiteral(" for this field");
}

QString citationCaption(const QString& field, const QString& description)
{
    // Example: "~General" with "John Smith" gives "General data sources for John Smith"; a user
    // field without "~" is shown whole.
    const QString shown = field.startsWith(u'~') ? field.mid(1) : field;
    return shown + QStringLiteral(" data sources for ") + description;
}

}  // namespace tw
