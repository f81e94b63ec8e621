/*
 * Reads the rows the detail reports print, each through its own db::Query, and keeps the first
 * failure of any read in m_status. People, families and citations are cached per block in hashes
 * that newBlock empties. User-field definitions last for the object's life. Each table's column
 * names are taken once and shared by every RecordRow read from it. Documents, repositories, links,
 * notes and pictures are read again on each call.
 */
#include "reports/ReportData.h"

#include "core/DateFields.h"
#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

namespace tw {

// A field the row lacks, or any field of an empty row, reads as a null value.
db::DbValue RecordRow::value(QStringView name) const
{
    const int i = index(name);
    return i >= 0 ? m_values[i] : db::DbValue();
}

bool RecordRow::flag(QStringView name, bool absent) const
{
    const int i = index(name);
    // Example: flag(Dead, true) is true for a record without a Dead column; otherwise it is that
    // column's value as a bool.
    return i >= 0 ? m_values[i].toBool() : absent;
}

int RecordRow::index(QStringView name) const
{
    // An empty row has no names, so every lookup misses. Names match exactly, and the first match
    // wins.
    if (!m_names)
        return -1;
    for (qsizetype i = 0; i < m_names->size(); ++i) {
        if ((*m_names)[i] == name)
            return int(i);
    }
    return -1;
}

ReportData::ReportData(db::Database& db)
    : m_db(db)
{}

ReportData::~ReportData() = default;

void ReportData::note(const db::Query& query)
{
    // Only the first failure is kept: once m_status holds an error, later query failures leave it
    // as it is.
    if (m_status && !query.status())
        m_status = query.status();
}

void ReportData::newBlock()
{
    // User-field definitions and column names survive across blocks; only the per-record caches
    // are dropped.
    m_people.clear();
    m_families.clear();
    m_citations.clear();
}

RecordRow ReportData::readRecord(const QString& table, qint64 code, std::shared_ptr<const QStringList>& names)
{
    db::Query q(m_db, QStringLiteral("SELECT * FROM \"%1\" WHERE Code = ?").arg(table));
    q.bind(0, code);
    RecordRow row;
    // No matching row leaves a default row, whose exists() is false; the query status is noted
    // either way.
    if (q.next()) {
        // The names come from the first row found in this table and are reused for its later rows.
        if (!names) {
            QStringList columns;
            for (int c = 0; c < q.columnCount(); ++c)
                columns << q.columnName(c);
            names = std::make_shared<const QStringList>(std::move(columns));
        }
        QList<db::DbValue> values;
        values.reserve(q.columnCount());
        for (int c = 0; c < q.columnCount(); ++c)
            values << q.value(c);
        row = RecordRow(names, std::move(values));
    }
    note(q);
    return row;
}

RecordRow ReportData::keptRecord(QHash<qint64, RecordRow>& kept, const QString& table, qint64 code,
                                 std::shared_ptr<const QStringList>& names)
{
    if (const auto it = kept.constFind(code); it != kept.constEnd())
        return *it;
    // A missing record is cached too, as an empty row, so within a block each code is queried
    // once.
    return *kept.insert(code, readRecord(table, code, names));
}

RecordRow ReportData::person(qint64 code)
{
    return keptRecord(m_people, table::People, code, m_peopleNames);
}

RecordRow ReportData::family(qint64 code)
{
    return keptRecord(m_families, table::Families, code, m_familyNames);
}

RecordRow ReportData::document(qint64 code)
{
    return readRecord(table::Documents, code, m_documentNames);
}

RecordRow ReportData::repository(qint64 code)
{
    return readRecord(table::Repositories, code, m_repositoryNames);
}

std::pair<std::optional<PersonLink>, std::optional<PersonLink>> ReportData::spousesOf(qint64 family)
{
    // Spouses are the 'P' links whose ChildMarr is the family. The join drops links to codes with
    // no People row, and a null Male counts as a woman.
    db::Query q(m_db, QStringLiteral("SELECT l.PersFam, l.Definite, coalesce(p.Male, 0) FROM Links l "
                                     "JOIN People p ON p.Code = l.PersFam "
                                     "WHERE l.RecType = 'P' AND l.ChildMarr = ? ORDER BY l._RecNo"));
    q.bind(0, family);
    std::optional<PersonLink> husband, wife;
    while (q.next()) {
        const PersonLink link{q.integer(0), q.value(1).toBool()};
        // The first man and first woman by _RecNo win. Example: links A (male), B (female), C
        // (male) give husband A and wife B, with C ignored.
        if (q.value(2).toBool()) {
            if (!husband)
                husband = link;
        } else if (!wife) {
            wife = link;
        }
    }
    note(q);
    return {husband, wife};
}

namespace {

QList<PersonLink> links(db::Query& q, qint64 code)
{
    q.bind(0, code);
    QList<PersonLink> result;
    while (q.next())
        result << PersonLink{q.integer(0), q.value(1).toBool()};
    return result;
}

}  // namespace

QList<PersonLink> ReportData::childrenOf(qint64 family)
{
    // Children are 'F' links with PersFam the family and ChildMarr the child. marriagesOf reads
    // 'P' links the same way, giving the person's families.
    db::Query q(m_db, QStringLiteral("SELECT ChildMarr, Definite FROM Links WHERE RecType = 'F' AND PersFam = ? "
                                     "ORDER BY \"Order\", _RecNo"));
    QList<PersonLink> result = links(q, family);
    note(q);
    return result;
}

QList<PersonLink> ReportData::marriagesOf(qint64 person)
{
    db::Query q(m_db, QStringLiteral("SELECT ChildMarr, Definite FROM Links WHERE RecType = 'P' AND PersFam = ? "
                                     "ORDER BY \"Order\", _RecNo"));
    QList<PersonLink> result = links(q, person);
    note(q);
    return result;
}

std::optional<qint64> ReportData::parentFamilyOf(qint64 person)
{
    // A person linked as a child in several families gets the earliest link by _RecNo. No link
    // gives nullopt, so isChild is false.
    db::Query q(m_db, QStringLiteral("SELECT PersFam FROM Links WHERE RecType = 'F' AND ChildMarr = ? "
                                     "ORDER BY _RecNo LIMIT 1"));
    q.bind(0, person);
    std::optional<qint64> family;
    if (q.next())
        family = q.integer(0);
    note(q);
    return family;
}

QList<AliasLine> ReportData::aliasesOf(qint64 person)
{
    db::Query q(m_db, QStringLiteral("SELECT Firstnames, Surname, \"%1\", \"%2\" FROM Aliases WHERE PersonCode = ? "
                                     "ORDER BY \"%2\", \"Order\", _RecNo")
                          .arg(dateTextField(AliasesField::DateOfChange), dateDayField(AliasesField::DateOfChange)));
    q.bind(0, person);
    QList<AliasLine> result;
    while (q.next()) {
        AliasLine alias{q.string(0), q.string(1), q.string(2), std::nullopt};
        if (!q.isNull(3))
            alias.changeDay = qint32(q.integer(3));
        result << alias;
    }
    note(q);
    return result;
}

QList<NoteLine> ReportData::notesOf(RecordKind kind, qint64 code)
{
    db::Query q(m_db, QStringLiteral("SELECT Description, PrivacyLevel, Notes FROM Notes "
                                     "WHERE RecordType = ? AND RecordCode = ? ORDER BY Code"));
    q.bind(0, recordKindText(kind)).bind(1, code);
    QList<NoteLine> result;
    while (q.next()) {
        // A null Notes column gives a note without text, which noteLines skips; an empty text
        // stays a text.
        NoteLine line{q.string(0), int(q.integer(1)), std::nullopt};
        if (!q.isNull(2))
            line.text = q.string(2);
        result << line;
    }
    note(q);
    return result;
}

const QList<CitationRow>& ReportData::citationsOf(RecordKind kind, qint64 code)
{
    // The key pairs kind and code, so a person and a family with the same code keep separate
    // entries.
    const QPair<int, qint64> key(int(kind), code);
    if (const auto it = m_citations.constFind(key); it != m_citations.constEnd())
        return *it;
    db::Query q(m_db, QStringLiteral("SELECT FieldName, \"Order\", Document, Page, Quay, Notes FROM Sources "
                                     "WHERE RecordType = ? AND RecordCode = ? ORDER BY FieldName, Quay, _RecNo"));
    q.bind(0, recordKindText(kind)).bind(1, code);
    QList<CitationRow> rows;
    while (q.next()) {
        CitationRow row;
        row.field = q.string(0);
        row.order = q.integer(1);
        if (!q.isNull(2))
            row.document = q.integer(2);
        row.page = q.string(3);
        // A null quality becomes 4, the value for none.
        row.quality = q.isNull(4) ? 4 : int(q.integer(4));
        row.notes = q.string(5);
        rows << row;
    }
    note(q);
    // A record without citations is cached as an empty list, so it is not queried again in the
    // block.
    return *m_citations.insert(key, rows);
}

QList<PictureRow> ReportData::picturesOf(RecordKind kind, qint64 code)
{
    db::Query q(m_db, QStringLiteral("SELECT Filename, Description, Width FROM Pictures "
                                     "WHERE RecordType = ? AND RecordCode = ? AND InPrints <> 0 "
                                     "AND Image IS NOT NULL ORDER BY \"Order\", _RecNo"));
    q.bind(0, recordKindText(kind)).bind(1, code);
    QList<PictureRow> result;
    while (q.next())
        result << PictureRow{q.string(0), q.string(1), int(q.integer(2))};
    note(q);
    return result;
}

const QList<UserFieldColumn>& ReportData::userFieldsOf(RecordKind kind)
{
    if (const auto it = m_userFields.constFind(int(kind)); it != m_userFields.constEnd())
        return *it;
    QList<UserFieldColumn> columns;
    const Result<db::TableDef> def = m_db.tableDef(userFieldTable(kind));
    // If the table definition cannot be read, the error is kept when it is the first. An empty
    // list is then cached, so the kind shows no user fields for the rest of the run.
    if (!def) {
        if (m_status)
            m_status = def.error();
    } else {
        QHash<QString, int> privacy;
        db::Query q(m_db, QStringLiteral("SELECT FieldName, PrivacyLevel FROM UFields WHERE RecType = ?"));
        q.bind(0, recordKindText(kind));
        while (q.next())
            privacy.insert(q.string(0), int(q.integer(1)));
        note(q);
        for (const UserField& field : userFields(*def, kind)) {
            // A date field reads its text column, so the date prints as written. A field without a
            // UFields row gets privacy 0.
            const QString column = field.type == UserFieldType::Date ? dateTextField(field.name) : field.name;
            columns << UserFieldColumn{field.name, column, field.type, privacy.value(field.name, 0)};
        }
    }
    return *m_userFields.insert(int(kind), columns);
}

QList<qint64> ReportData::codes(const QString& table, const QString& orderBy,
                                std::optional<std::pair<qint64, qint64>> range)
{
    // Table and orderBy go into the SQL as given. The range is inclusive, so (5, 7) returns codes
    // 5, 6 and 7 where they exist.
    QString sql = QStringLiteral("SELECT Code FROM \"%1\"").arg(table);
    if (range)
        sql += QStringLiteral(" WHERE Code BETWEEN ? AND ?");
    sql += QStringLiteral(" ORDER BY ") + orderBy;
    db::Query q(m_db, sql);
    if (range)
        q.bind(0, range->first).bind(1, range->second);
    QList<qint64> result;
    while (q.next())
        result << q.integer(0);
    note(q);
    return result;
}

}  // namespace tw
