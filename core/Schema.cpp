#include "core/Schema.h"

namespace tw {

using db::FieldDef;
using db::FieldType;
using db::IndexDef;
using db::IndexOption;
using db::IndexOptions;
using db::TableDef;

namespace {

FieldDef str(const char16_t* name, int size)
{
    return {QString::fromUtf16(name), FieldType::String, size};
}
FieldDef fld(const char16_t* name, FieldType type, int size = 0)
{
    return {QString::fromUtf16(name), type, size};
}

constexpr IndexOptions P = IndexOption::Primary;
constexpr IndexOptions U = IndexOption::Unique;
constexpr IndexOptions C = IndexOption::CaseInsensitive;
constexpr IndexOptions None = IndexOption::None;

IndexDef idx(const char16_t* name, const char16_t* fields, IndexOptions options)
{
    return {QString::fromUtf16(name), QString::fromUtf16(fields).split(u';'), options};
}

TableDef makeTable(const QString& name, const char16_t* description, QList<FieldDef> fields, QList<IndexDef> indexes)
{
    TableDef def;
    def.name = name;
    def.fields = std::move(fields);
    def.indexes = std::move(indexes);
    def.properties.description = QString::fromUtf16(description);
    def.properties.majorVersion = SchemaMajorVersion;
    def.properties.minorVersion = SchemaMinorVersion;
    return def;
}

QList<TableDef> buildTables()
{
    const FieldType Integer = FieldType::Integer, Smallint = FieldType::Smallint, Boolean = FieldType::Boolean,
                    Float = FieldType::Float, AutoInc = FieldType::AutoInc, Memo = FieldType::Memo,
                    Date = FieldType::Date, Bytes = FieldType::Bytes, Graphic = FieldType::Graphic,
                    Blob = FieldType::Blob;
    QList<TableDef> tables;

    QList<FieldDef> people{fld(u"Code", Integer), str(u"Description", 120), str(u"Surname", 60), str(u"Firstnames", 60),
                           fld(u"Male", Boolean)};
    people << dateFieldGroup(QStringLiteral("Birth date")) << str(u"Birth place", 60)
           << dateFieldGroup(QStringLiteral("Christening date")) << str(u"Christening place", 60)
           << dateFieldGroup(QStringLiteral("Death date")) << str(u"Death place", 60)
           << dateFieldGroup(QStringLiteral("Burial date")) << str(u"Burial place", 60) << fld(u"Tag", Smallint)
           << dateFieldGroup(QStringLiteral("Search date")) << str(u"Search place", 60) << fld(u"Dead", Boolean)
           << dateFieldGroup(QStringLiteral("Change date")) << fld(u"Changed", Boolean) << str(u"Soundex", 4)
           << str(u"Metaphone", 10);
    tables << makeTable(table::People, u"FNPro People", people,
                        {idx(u"Primary", u"Code", P),
                         idx(u"IdxBirthDate", u"Birth date~J;Christening date~J;Surname;Firstnames", C),
                         idx(u"IdxBirthPlace", u"Birth place;Birth date~J;Christening date~J;Surname", C),
                         idx(u"IdxFirstNames", u"Firstnames;Surname;Search date~J", C),
                         idx(u"IdxSurname", u"Surname;Firstnames;Search date~J", C),
                         idx(u"IdxSearchDate", u"Search date~J;Surname;Firstnames", C),
                         idx(u"IdxSearchPlace", u"Search place;Search date~J;Surname", C),
                         idx(u"IdxChange", u"Change date~J;Code", None),
                         idx(u"IdxSoundex", u"Soundex;Surname;Firstnames;Search date~J", C),
                         idx(u"IdxMetaphone", u"Metaphone;Surname;Firstnames;Search date~J", C)});

    // The ~J field stands second so that the primary index orders a
    // person's aliases by date.
    tables << makeTable(
        table::Aliases, u"FNPro Aliases",
        {fld(u"PersonCode", Integer), fld(u"Date of change~J", Integer), fld(u"Order", AutoInc),
         fld(u"Date of change", Date), str(u"Date of change~D", 60), fld(u"Date of change~B", Bytes, 70),
         str(u"Surname", 60), str(u"Firstnames", 60), str(u"Soundex", 4), str(u"Metaphone", 10)},
        {idx(u"Primary", u"PersonCode;Date of change~J;Order", P), idx(u"SurnIdx", u"PersonCode;Surname;Order", C),
         idx(u"IdxSoundex", u"Soundex;Surname;Firstnames", C),
         idx(u"IdxMetaphone", u"Metaphone;Surname;Firstnames", C)});

    QList<FieldDef> families{fld(u"Code", Integer), str(u"Description", 120)};
    families << dateFieldGroup(QStringLiteral("Marriage date")) << str(u"Marriage place", 60)
             << dateFieldGroup(QStringLiteral("Divorce date")) << str(u"Divorce place", 60) << fld(u"FamRect", Integer)
             << fld(u"FamRectX", Integer) << fld(u"FamRectY", Integer) << str(u"FamRectName", 100)
             << str(u"Fathers name", 60) << str(u"Mothers name", 60) << dateFieldGroup(QStringLiteral("Change date"))
             << fld(u"Changed", Boolean) << fld(u"Layer", Integer);
    tables << makeTable(table::Families, u"FNPro Families", families,
                        {idx(u"Primary", u"Code", P), idx(u"IdxMarrDate", u"Marriage date~J;Marriage place", C),
                         idx(u"IdxMarrPlace", u"Marriage place;Marriage date~J", C),
                         idx(u"IdxFather", u"Fathers name;Marriage date~J", C),
                         idx(u"IdxMother", u"Mothers name;Marriage date~J", C),
                         idx(u"IdxChange", u"Change date~J;Code", None), idx(u"IdxLayer", u"Layer;Code", None)});

    tables << makeTable(table::Links, u"FNPro People/Family links",
                        {str(u"RecType", 1), fld(u"PersFam", Integer), fld(u"ChildMarr", Integer), fld(u"Order", Float),
                         fld(u"Definite", Boolean)},
                        {idx(u"Primary", u"RecType;PersFam;ChildMarr", P), idx(u"CFMIdx", u"RecType;ChildMarr", None),
                         idx(u"OrderIdx", u"RecType;PersFam;Order", None)});

    tables << makeTable(
        table::Sources, u"FNPro Source citations",
        {fld(u"Order", Integer), str(u"RecordType", 1), fld(u"RecordCode", Integer), str(u"FieldName", 30),
         fld(u"Document", Integer), str(u"Page", 60), fld(u"Quay", Smallint), fld(u"Notes", Memo)},
        {idx(u"Primary", u"Order", P), idx(u"RecordIdx", u"RecordType;RecordCode;FieldName;Order", None),
         idx(u"QuayIdx", u"RecordType;RecordCode;FieldName;Quay", None),
         idx(u"SourceIdx", u"Document;Page;Order", None), idx(u"FieldIdx", u"RecordType;FieldName;Order", None)});

    tables << makeTable(
        table::Documents, u"FNPro Source documents",
        {fld(u"Code", Integer), str(u"Title", 60), str(u"Author", 60), fld(u"Publication", Memo),
         fld(u"Repository", Integer), str(u"Repositorys ref", 60), str(u"Media", 60), fld(u"Notes", Memo)},
        {idx(u"Primary", u"Code", P), idx(u"TitleIdx", u"Title;Code", C), idx(u"RepoIdx", u"Repository;Code", None)});

    tables << makeTable(table::Repositories, u"FNPro Source repositories",
                        {fld(u"Code", Integer), str(u"Name", 60), fld(u"Address", Memo), str(u"Phone", 20),
                         str(u"Email", 60), str(u"Web site", 256), fld(u"Notes", Memo)},
                        {idx(u"Primary", u"Code", P), idx(u"NameIdx", u"Name;Code", C)});

    tables << makeTable(table::Pictures, u"FNPro Pictures",
                        {str(u"RecordType", 1), fld(u"RecordCode", Integer), fld(u"Code", Integer),
                         fld(u"Order", Float), fld(u"InPrints", Boolean), str(u"Description", 150),
                         str(u"Filename", 60), fld(u"Width", Smallint), fld(u"Height", Smallint),
                         fld(u"Image", Graphic)},
                        {idx(u"Primary", u"RecordType;RecordCode;Code", P), idx(u"CodeIdx", u"Code", U),
                         idx(u"OrderIdx", u"RecordType;RecordCode;Order", U)});

    tables << makeTable(
        table::Objects, u"FNPro OLE Objects",
        {str(u"RecordType", 1), fld(u"RecordCode", Integer), fld(u"Code", AutoInc), fld(u"Order", Float),
         str(u"Description", 150), fld(u"Object", Blob)},
        {idx(u"Primary", u"RecordType;RecordCode;Code", P), idx(u"OrderIdx", u"RecordType;RecordCode;Order", U)});

    tables << makeTable(table::Notes, u"FNPro Notes",
                        {str(u"RecordType", 1), fld(u"RecordCode", Integer), fld(u"Code", AutoInc),
                         str(u"Description", 60), fld(u"PrivacyLevel", Smallint), fld(u"Notes", Memo)},
                        {idx(u"Primary", u"RecordType;RecordCode;Code", P)});

    tables << makeTable(
        table::UFields, u"FNPro User-defined fields",
        {str(u"RecType", 1), str(u"FieldName", 25), str(u"GEDTag1", 5), str(u"GEDTag2", 5), str(u"GEDTag3", 5),
         fld(u"PrivacyLevel", Smallint)},
        {idx(u"Primary", u"RecType;FieldName", P), idx(u"GEDIdx", u"RecType;GEDTag1;GEDTag2;GEDTag3", None)});

    tables << makeTable(table::Layers, u"FNPro Layers", {fld(u"Code", Integer), str(u"Description", 60)},
                        {idx(u"Primary", u"Code", P), idx(u"DescIdx", u"Description", U | C)});

    tables << makeTable(table::PLayers, u"FNPro Person Layers",
                        {fld(u"PersonCode", Integer), fld(u"LayerCode", Integer)},
                        {idx(u"Primary", u"PersonCode;LayerCode", P), idx(u"LayerIdx", u"LayerCode", None)});
    return tables;
}

}  // namespace

QList<FieldDef> dateFieldGroup(const QString& name)
{
    return {{name, FieldType::Date, 0},
            {name + QStringLiteral("~D"), FieldType::String, 60},
            {name + QStringLiteral("~J"), FieldType::Integer, 0},
            {name + QStringLiteral("~B"), FieldType::Bytes, 70}};
}

const QList<TableDef>& standardTables()
{
    static const QList<TableDef> tables = buildTables();
    return tables;
}

const TableDef& standardTable(const QString& name)
{
    for (const TableDef& def : standardTables())
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            return def;
    Q_ASSERT_X(false, "standardTable", "unknown table");
    return standardTables().front();
}

QStringList standardTableNames()
{
    QStringList names;
    for (const TableDef& def : standardTables())
        names << def.name;
    return names;
}

}  // namespace tw
