/*
 * Builds the definition of every standard table (its fields, indexes, description and schema
 * version) once, on first use, and keeps it in a function-local static. The helpers str, fld, idx
 * and makeTable turn the name constants of SchemaFields.h into FieldDef, IndexDef and TableDef
 * values. buildTables appends the tables in a fixed order, and standardTables and
 * standardTableNames both follow that order. A date field is expanded by dateFieldGroup into four
 * companion fields, and index field lists refer to those companions by their spelt-out names, such
 * as "Birth date~J".
 */
#include "core/Schema.h"

#include "core/SchemaFields.h"

namespace tw {

using db::FieldDef;
using db::FieldType;
using db::IndexDef;
using db::IndexOption;
using db::IndexOptions;
using db::TableDef;

namespace {

// A String field whose size is its declared width, for example 4 for Soundex and 10 for Metaphone.
FieldDef str(QStringView name, int size)
{
    return {name.toString(), FieldType::String, size};
}
// The size defaults to 0 for types whose width comes from the type itself; in this file only the
// alias ~B Bytes field passes a size through fld.
FieldDef fld(QStringView name, FieldType type, int size = 0)
{
    return {name.toString(), type, size};
}
// "Date of change~J": a companion of a date group spelt out where the
// table orders its fields its own way.
QString companion(QStringView group, QStringView suffix)
{
    // Appends with no separator, so "Date of change" + "~J" gives "Date of change~J", the same
    // spelling dateFieldGroup produces and that the Aliases index names use.
    return group.toString().append(suffix);
}

// These single-letter aliases keep the index lists short; they combine with |, as in the Layers
// DescIdx (U | C).
constexpr IndexOptions P = IndexOption::Primary;
constexpr IndexOptions U = IndexOption::Unique;
constexpr IndexOptions C = IndexOption::CaseInsensitive;
constexpr IndexOptions None = IndexOption::None;

// Field names arrive as one string separated by ';' and are split in order, so the first name is
// the leading sort key and u"Code" gives a one-element list; the names are not checked here
// against the table's fields.
IndexDef idx(const char16_t* name, const char16_t* fields, IndexOptions options)
{
    return {QString::fromUtf16(name), QString::fromUtf16(fields).split(u';'), options};
}

// Every table goes through here, so each one carries SchemaMajorVersion and SchemaMinorVersion,
// and changing those constants changes the stamp of all thirteen; the field and index lists are
// moved in.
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

// The local FieldType names read like the schema; String has none because str covers it. The
// append order below is the order that standardTables and standardTableNames expose.
QList<TableDef> buildTables()
{
    const FieldType Integer = FieldType::Integer, Smallint = FieldType::Smallint, Boolean = FieldType::Boolean,
                    Float = FieldType::Float, AutoInc = FieldType::AutoInc, Memo = FieldType::Memo,
                    Date = FieldType::Date, Bytes = FieldType::Bytes, Graphic = FieldType::Graphic,
                    Blob = FieldType::Blob;
    QList<TableDef> tables;

    // Each dateFieldGroup expands in place into four fields, so the Birth date group sits between
    // Male and Birth place in the field order.
    QList<FieldDef> people{fld(PeopleField::Code, Integer), str(PeopleField::Description, 120),
                           str(PeopleField::Surname, 60), str(PeopleField::Firstnames, 60),
                           fld(PeopleField::Male, Boolean)};
    people << dateFieldGroup(PeopleField::BirthDate) << str(PeopleField::BirthPlace, 60)
           << dateFieldGroup(PeopleField::ChristeningDate) << str(PeopleField::ChristeningPlace, 60)
           << dateFieldGroup(PeopleField::DeathDate) << str(PeopleField::DeathPlace, 60)
           << dateFieldGroup(PeopleField::BurialDate) << str(PeopleField::BurialPlace, 60)
           << fld(PeopleField::Tag, Smallint) << dateFieldGroup(PeopleField::SearchDate)
           << str(PeopleField::SearchPlace, 60) << fld(PeopleField::Dead, Boolean)
           << dateFieldGroup(PeopleField::ChangeDate) << fld(PeopleField::Changed, Boolean)
           << str(PeopleField::Soundex, 4) << str(PeopleField::Metaphone, 10);
    // Every index except Primary and IdxChange is case-insensitive; date keys use the ~J
    // companions, so IdxBirthDate sorts by birth and then by christening ~J value before names.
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
        {fld(AliasesField::PersonCode, Integer), fld(companion(AliasesField::DateOfChange, u"~J"), Integer),
         fld(AliasesField::Order, AutoInc), fld(AliasesField::DateOfChange, Date),
         str(companion(AliasesField::DateOfChange, u"~D"), 60),
         fld(companion(AliasesField::DateOfChange, u"~B"), Bytes, 70), str(AliasesField::Surname, 60),
         str(AliasesField::Firstnames, 60), str(AliasesField::Soundex, 4), str(AliasesField::Metaphone, 10)},
        {idx(u"Primary", u"PersonCode;Date of change~J;Order", P), idx(u"SurnIdx", u"PersonCode;Surname;Order", C),
         idx(u"IdxSoundex", u"Soundex;Surname;Firstnames", C),
         idx(u"IdxMetaphone", u"Metaphone;Surname;Firstnames", C)});

    // Families share Code, Description, the Change date group and Changed with People, and add
    // Layer, which IdxLayer keys together with Code.
    QList<FieldDef> families{fld(FamiliesField::Code, Integer), str(FamiliesField::Description, 120)};
    families << dateFieldGroup(FamiliesField::MarriageDate) << str(FamiliesField::MarriagePlace, 60)
             << dateFieldGroup(FamiliesField::DivorceDate) << str(FamiliesField::DivorcePlace, 60)
             << fld(FamiliesField::FamRect, Integer) << fld(FamiliesField::FamRectX, Integer)
             << fld(FamiliesField::FamRectY, Integer) << str(FamiliesField::FamRectName, 100)
             << str(FamiliesField::FathersName, 60) << str(FamiliesField::MothersName, 60)
             << dateFieldGroup(FamiliesField::ChangeDate) << fld(FamiliesField::Changed, Boolean)
             << fld(FamiliesField::Layer, Integer);
    tables << makeTable(table::Families, u"FNPro Families", families,
                        {idx(u"Primary", u"Code", P), idx(u"IdxMarrDate", u"Marriage date~J;Marriage place", C),
                         idx(u"IdxMarrPlace", u"Marriage place;Marriage date~J", C),
                         idx(u"IdxFather", u"Fathers name;Marriage date~J", C),
                         idx(u"IdxMother", u"Mothers name;Marriage date~J", C),
                         idx(u"IdxChange", u"Change date~J;Code", None), idx(u"IdxLayer", u"Layer;Code", None)});

    // The primary key over RecType, PersFam and ChildMarr allows one link per pair and type;
    // CFMIdx looks links up from the ChildMarr side, and OrderIdx sorts a PersFam's links by
    // Order.
    tables << makeTable(table::Links, u"FNPro People/Family links",
                        {str(LinksField::RecType, 1), fld(LinksField::PersFam, Integer),
                         fld(LinksField::ChildMarr, Integer), fld(LinksField::Order, Float),
                         fld(LinksField::Definite, Boolean)},
                        {idx(u"Primary", u"RecType;PersFam;ChildMarr", P), idx(u"CFMIdx", u"RecType;ChildMarr", None),
                         idx(u"OrderIdx", u"RecType;PersFam;Order", None)});

    // Order alone is the primary key, so it is unique across all citations; the other indexes
    // group citations by record type, record code and field name, or by document and page.
    tables << makeTable(
        table::Sources, u"FNPro Source citations",
        {fld(SourcesField::Order, Integer), str(SourcesField::RecordType, 1), fld(SourcesField::RecordCode, Integer),
         str(SourcesField::FieldName, 30), fld(SourcesField::Document, Integer), str(SourcesField::Page, 60),
         fld(SourcesField::Quay, Smallint), fld(SourcesField::Notes, Memo)},
        {idx(u"Primary", u"Order", P), idx(u"RecordIdx", u"RecordType;RecordCode;FieldName;Order", None),
         idx(u"QuayIdx", u"RecordType;RecordCode;FieldName;Quay", None),
         idx(u"SourceIdx", u"Document;Page;Order", None), idx(u"FieldIdx", u"RecordType;FieldName;Order", None)});

    // RepoIdx lets the documents of one Repository value be listed in Code order.
    tables << makeTable(
        table::Documents, u"FNPro Source documents",
        {fld(DocumentsField::Code, Integer), str(DocumentsField::Title, 60), str(DocumentsField::Author, 60),
         fld(DocumentsField::Publication, Memo), fld(DocumentsField::Repository, Integer),
         str(DocumentsField::RepositorysRef, 60), str(DocumentsField::Media, 60), fld(DocumentsField::Notes, Memo)},
        {idx(u"Primary", u"Code", P), idx(u"TitleIdx", u"Title;Code", C), idx(u"RepoIdx", u"Repository;Code", None)});

    // WebSite, at 256, is the widest string field in the schema.
    tables << makeTable(table::Repositories, u"FNPro Source repositories",
                        {fld(RepositoriesField::Code, Integer), str(RepositoriesField::Name, 60),
                         fld(RepositoriesField::Address, Memo), str(RepositoriesField::Phone, 20),
                         str(RepositoriesField::Email, 60), str(RepositoriesField::WebSite, 256),
                         fld(RepositoriesField::Notes, Memo)},
                        {idx(u"Primary", u"Code", P), idx(u"NameIdx", u"Name;Code", C)});

    // CodeIdx makes Code unique across all pictures, and the unique OrderIdx stops two pictures of
    // the same record from sharing an Order value.
    tables << makeTable(table::Pictures, u"FNPro Pictures",
                        {str(PicturesField::RecordType, 1), fld(PicturesField::RecordCode, Integer),
                         fld(PicturesField::Code, Integer), fld(PicturesField::Order, Float),
                         fld(PicturesField::InPrints, Boolean), str(PicturesField::Description, 150),
                         str(PicturesField::Filename, 60), fld(PicturesField::Width, Smallint),
                         fld(PicturesField::Height, Smallint), fld(PicturesField::Image, Graphic)},
                        {idx(u"Primary", u"RecordType;RecordCode;Code", P), idx(u"CodeIdx", u"Code", U),
                         idx(u"OrderIdx", u"RecordType;RecordCode;Order", U)});

    // Unlike Pictures, Code here is AutoInc and has no unique index of its own; Order is still
    // unique per record.
    tables << makeTable(
        table::Objects, u"FNPro OLE Objects",
        {str(ObjectsField::RecordType, 1), fld(ObjectsField::RecordCode, Integer), fld(ObjectsField::Code, AutoInc),
         fld(ObjectsField::Order, Float), str(ObjectsField::Description, 150), fld(ObjectsField::Object, Blob)},
        {idx(u"Primary", u"RecordType;RecordCode;Code", P), idx(u"OrderIdx", u"RecordType;RecordCode;Order", U)});

    // Notes are reached only through the primary key of record type, record code and Code.
    tables << makeTable(table::Notes, u"FNPro Notes",
                        {str(NotesField::RecordType, 1), fld(NotesField::RecordCode, Integer),
                         fld(NotesField::Code, AutoInc), str(NotesField::Description, 60),
                         fld(NotesField::PrivacyLevel, Smallint), fld(NotesField::Notes, Memo)},
                        {idx(u"Primary", u"RecordType;RecordCode;Code", P)});

    // One row per record type and field name; GEDIdx looks fields up by their three five-character
    // tags.
    tables << makeTable(
        table::UFields, u"FNPro User-defined fields",
        {str(UFieldsField::RecType, 1), str(UFieldsField::FieldName, 25), str(UFieldsField::GEDTag1, 5),
         str(UFieldsField::GEDTag2, 5), str(UFieldsField::GEDTag3, 5), fld(UFieldsField::PrivacyLevel, Smallint)},
        {idx(u"Primary", u"RecType;FieldName", P), idx(u"GEDIdx", u"RecType;GEDTag1;GEDTag2;GEDTag3", None)});

    // DescIdx is unique and case-insensitive, so two layer descriptions that differ only in case
    // collide.
    tables << makeTable(table::Layers, u"FNPro Layers",
                        {fld(LayersField::Code, Integer), str(LayersField::Description, 60)},
                        {idx(u"Primary", u"Code", P), idx(u"DescIdx", u"Description", U | C)});

    // Each person and layer pair appears once; LayerIdx finds the people of a layer.
    tables << makeTable(table::PLayers, u"FNPro Person Layers",
                        {fld(PLayersField::PersonCode, Integer), fld(PLayersField::LayerCode, Integer)},
                        {idx(u"Primary", u"PersonCode;LayerCode", P), idx(u"LayerIdx", u"LayerCode", None)});
    return tables;
}

}  // namespace

// The order is X, X~D (String 60), X~J (Integer), X~B (Bytes 70). People and Families append the
// whole group so its companions stay adjacent, while Aliases spells them out to put ~J second.
QList<FieldDef> dateFieldGroup(QStringView group)
{
    const QString name = group.toString();
    return {{name, FieldType::Date, 0},
            {name + QStringLiteral("~D"), FieldType::String, 60},
            {name + QStringLiteral("~J"), FieldType::Integer, 0},
            {name + QStringLiteral("~B"), FieldType::Bytes, 70}};
}

// The static is built on the first call, and C++ makes that initialisation happen once even under
// concurrent calls; the returned reference stays valid for the rest of the program.
const QList<TableDef>& standardTables()
{
    static const QList<TableDef> tables = buildTables();
    return tables;
}

// The match ignores case, so "people" finds People. For an unknown name the assertion fires in
// debug builds; where Q_ASSERT_X compiles away, the first table, People, is returned.
const TableDef& standardTable(const QString& name)
{
    for (const TableDef& def : standardTables())
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            return def;
    Q_ASSERT_X(false, "standardTable", "unknown table");
    return standardTables().front();
}

// The names come in the same order as standardTables.
QStringList standardTableNames()
{
    QStringList names;
    for (const TableDef& def : standardTables())
        names << def.name;
    return names;
}

}  // namespace tw
