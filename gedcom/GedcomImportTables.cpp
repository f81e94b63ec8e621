#include "gedcom/GedcomImportTables.h"

#include "core/RecordRules.h"

namespace tw {

using db::FieldDef;
using db::FieldType;
using db::IndexDef;
using db::IndexOption;

namespace {

const QString kTemp1 = QStringLiteral("Temp1");
const QString kTemp2 = QStringLiteral("Temp2");
const QString kTemp3 = QStringLiteral("Temp3");

db::TableDef table(const QString& name, QList<FieldDef> fields, const QStringList& key)
{
    db::TableDef def;
    def.name = name;
    def.fields = std::move(fields);
    // Identifiers are compared exactly: GEDCOM tells I1 from i1.
    def.indexes = {IndexDef{QStringLiteral("Primary"), key, IndexOption::Primary}};
    return def;
}

}  // namespace

db::TableDef importIdentifierTable()
{
    return table(kTemp1,
                 {{QStringLiteral("Tag"), FieldType::String, 15},
                  {QStringLiteral("GEDXRef"), FieldType::String, 22},
                  {QStringLiteral("Code"), FieldType::Integer, 0}},
                 {QStringLiteral("Tag"), QStringLiteral("GEDXRef")});
}

db::TableDef importPointerTable()
{
    return table(kTemp2,
                 {{QStringLiteral("CodeTag"), FieldType::String, 15},
                  {QStringLiteral("Code"), FieldType::Integer, 0},
                  {QStringLiteral("Tag"), FieldType::String, 15},
                  {QStringLiteral("Order"), FieldType::Integer, 0},
                  {QStringLiteral("XRefTag"), FieldType::String, 15},
                  {QStringLiteral("GEDXRef"), FieldType::String, 22},
                  {QStringLiteral("Definite"), FieldType::Boolean, 0}},
                 {QStringLiteral("CodeTag"), QStringLiteral("Code"), QStringLiteral("Tag"), QStringLiteral("Order")});
}

db::TableDef importNoteTable()
{
    return table(kTemp3,
                 {{QStringLiteral("GEDXRef"), FieldType::String, 26},
                  {QStringLiteral("NoteLines"), FieldType::Memo, 0},
                  {QStringLiteral("Memo"), FieldType::String, 60},
                  {QStringLiteral("Privacy"), FieldType::Smallint, 0},
                  {QStringLiteral("SplitNotes"), FieldType::Boolean, 0}},
                 {QStringLiteral("GEDXRef")});
}

Status createImportTables(db::Database& db)
{
    for (const db::TableDef& def : {importIdentifierTable(), importPointerTable(), importNoteTable()})
        if (Status s = db.createTempTable(def); !s) {
            (void)dropImportTables(db);
            return s;
        }
    return {};
}

Status dropImportTables(db::Database& db)
{
    Status result;
    for (const QString& name : {kTemp1, kTemp2, kTemp3})
        if (db.tempTables().contains(name))
            if (Status s = db.dropTempTable(name); !s && result)
                result = s;
    return result;
}

Result<ImportCodes> ImportCodes::start(db::Database& db)
{
    ImportCodes codes;
    const std::pair<const char16_t*, CodeKind> kinds[] = {{u"FAM", CodeKind::Families},
                                                          {u"INDI", CodeKind::People},
                                                          {u"SOUR", CodeKind::Documents},
                                                          {u"REPO", CodeKind::Repositories}};
    for (const auto& [tag, kind] : kinds) {
        Result<qint64> next = NextCode(db, kind, false);
        if (!next)
            return next.error();
        codes.m_start.insert(QString::fromUtf16(tag), *next);
        codes.m_next.insert(QString::fromUtf16(tag), *next);
    }
    return codes;
}

qint64 ImportCodes::take(const QString& tag, std::optional<qint64> kept)
{
    if (!m_next.contains(tag)) {
        m_start.insert(tag, 1);
        m_next.insert(tag, 1);
    }
    const qint64 next = m_next[tag]++;
    if (!kept)
        return next;
    return tag == u"SOUR" && *kept < next ? next : *kept;
}

}  // namespace tw
