/*
 * Keeps at most one Sources row in insert state at a time. add posts any open row, then appends a
 * new one numbered from m_next and fills it from a Row. follow records that number as current,
 * together with the level below which lines belong to it. lineAt posts the row and clears the
 * current number once a line at or above that level arrives. open must run first, because it takes
 * the starting number from NextCode before opening the cursor.
 */
#include "gedcom/GedcomCitationBuilder.h"

#include "core/RecordRules.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

namespace tw {

GedcomCitationBuilder::GedcomCitationBuilder(db::Database& db)
    : m_sources(db, table::Sources)
{}

Status GedcomCitationBuilder::open()
{
    // The number is read before the cursor opens; m_next then grows by one per appended row, so
    // Order values stay consecutive within one import.
    Result<qint64> next = NextCode(m_sources.database(), CodeKind::Sources, false);
    if (!next)
        return next.error();
    m_next = *next;
    return m_sources.open();
}

Status GedcomCitationBuilder::write()
{
    if (!isOpen())
        return {};
    return m_sources.post();
}

Status GedcomCitationBuilder::add(const Row& row)
{
    // A row that cannot be written is dropped; the new one still comes.
    Status written = write();
    if (Status s = m_sources.append(); !s)
        return written ? s : written;
    m_sources.field(SourcesField::Order).setInt(m_next++);
    m_sources.field(SourcesField::RecordType).setString(recordKindText(row.owner));
    m_sources.field(SourcesField::RecordCode).setInt(row.recordCode);
    m_sources.field(SourcesField::FieldName).setString(row.fieldName);
    if (row.document)
        m_sources.field(SourcesField::Document).setInt(*row.document);
    m_sources.field(SourcesField::Page).setString(row.page);
    if (row.quality)
        m_sources.field(SourcesField::Quay).setInt(*row.quality);
    m_sources.field(SourcesField::Notes).setString(row.notes);
    return written;
}

void GedcomCitationBuilder::follow(int level)
{
    if (!isOpen())
        return;
    m_current = m_sources.field(SourcesField::Order).asInt();
    m_level = level + 1;
}

Status GedcomCitationBuilder::lineAt(int level)
{
    // With m_level at 0 (no citation followed) every level returns here, so the open row stays
    // until add or write posts it.
    if (level >= m_level)
        return {};
    m_current = 0;
    m_level = 0;
    return write();
}

void GedcomCitationBuilder::setPage(const QString& page, Occurrence occurrence)
{
    if (m_current > 0 && isOpen() && (occurrence == Occurrence::Last || m_sources.field(SourcesField::Page).isNull()))
        m_sources.field(SourcesField::Page).setString(page);
}

void GedcomCitationBuilder::setQuality(int quality)
{
    if (m_current > 0 && isOpen())
        m_sources.field(SourcesField::Quay).setInt(quality);
}

}  // namespace tw
