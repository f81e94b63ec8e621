/*
 * Checks that creating a database folder yields exactly the expected tables, fields, indexes and
 * table properties, comparing them against expectations written out by hand in the Tables array.
 * The describe and expected helpers turn both a real TableDef and an Expected entry into the same
 * lines of text, so a mismatch shows up as a readable list difference. makeDatabaseFolder creates
 * the folder and its tables, and each test then opens the folder with openDatabaseFolder. The
 * tests cover default creation, creation from caller-given field lists with a locale and a source
 * folder whose UFields rows are copied, and the error messages for a missing folder or a missing
 * table.
 */
#include "core/Schema.h"

#include "core/DatabaseFolder.h"
#include "core/db/Cursor.h"
#include "TestSupport.h"

#include <QDir>

using namespace tw;
using namespace tw::db;
using tw::test::TempFolder;

namespace {

// The thirteen tables as the database format defines them, written out
// independently of the schema code: "name type[size]" per field, and
// "name fields options" per index. "+date X" stands for X's four fields.
struct Expected {
    const char16_t* table;
    const char16_t* description;
    // Entries are separated by '|', and a size is joined to its type with no space, as in "Surname
    // String60", which matches what describeFields produces.
    const char16_t* fields;
    // Each entry reads "name=field;field=options", with the options letters in P, U, C order or
    // "-" when there are none, so that an entry can be compared directly with describeIndexes
    // output.
    const char16_t* indexes;
};
// The order of the entries is also the order that tableNames() must report, because the first test
// compares the two lists directly.
const Expected Tables[] = {
    {u"People", u"FNPro People",
     u"Code Integer|Description String120|Surname String60|Firstnames String60|Male Boolean|+date Birth date|"
     u"Birth place String60|+date Christening date|Christening place String60|+date Death date|Death place String60|"
     u"+date Burial date|Burial place String60|Tag Smallint|+date Search date|Search place String60|Dead Boolean|"
     u"+date Change date|Changed Boolean|Soundex String4|Metaphone String10",
     u"Primary=Code=P|IdxBirthDate=Birth date~J;Christening date~J;Surname;Firstnames=C|"
     u"IdxBirthPlace=Birth place;Birth date~J;Christening date~J;Surname=C|IdxFirstNames=Firstnames;Surname;Search "
     u"date~J=C|"
     u"IdxSurname=Surname;Firstnames;Search date~J=C|IdxSearchDate=Search date~J;Surname;Firstnames=C|"
     u"IdxSearchPlace=Search place;Search date~J;Surname=C|IdxChange=Change date~J;Code=-|"
     u"IdxSoundex=Soundex;Surname;Firstnames;Search date~J=C|IdxMetaphone=Metaphone;Surname;Firstnames;Search "
     u"date~J=C"},
    {u"Aliases", u"FNPro Aliases",
     u"PersonCode Integer|Date of change~J Integer|Order AutoInc|Date of change Date|Date of change~D String60|"
     u"Date of change~B Bytes70|Surname String60|Firstnames String60|Soundex String4|Metaphone String10",
     u"Primary=PersonCode;Date of change~J;Order=P|SurnIdx=PersonCode;Surname;Order=C|"
     u"IdxSoundex=Soundex;Surname;Firstnames=C|IdxMetaphone=Metaphone;Surname;Firstnames=C"},
    {u"Families", u"FNPro Families",
     u"Code Integer|Description String120|+date Marriage date|Marriage place String60|+date Divorce date|"
     u"Divorce place String60|FamRect Integer|FamRectX Integer|FamRectY Integer|FamRectName String100|"
     u"Fathers name String60|Mothers name String60|+date Change date|Changed Boolean|Layer Integer",
     u"Primary=Code=P|IdxMarrDate=Marriage date~J;Marriage place=C|IdxMarrPlace=Marriage place;Marriage date~J=C|"
     u"IdxFather=Fathers name;Marriage date~J=C|IdxMother=Mothers name;Marriage date~J=C|"
     u"IdxChange=Change date~J;Code=-|IdxLayer=Layer;Code=-"},
    {u"Links", u"FNPro People/Family links",
     u"RecType String1|PersFam Integer|ChildMarr Integer|Order Float|Definite Boolean",
     u"Primary=RecType;PersFam;ChildMarr=P|CFMIdx=RecType;ChildMarr=-|OrderIdx=RecType;PersFam;Order=-"},
    {u"Sources", u"FNPro Source citations",
     u"Order Integer|RecordType String1|RecordCode Integer|FieldName String30|Document Integer|Page String60|"
     u"Quay Smallint|Notes Memo",
     u"Primary=Order=P|RecordIdx=RecordType;RecordCode;FieldName;Order=-|QuayIdx=RecordType;RecordCode;FieldName;Quay=-"
     u"|"
     u"SourceIdx=Document;Page;Order=-|FieldIdx=RecordType;FieldName;Order=-"},
    {u"Documents", u"FNPro Source documents",
     u"Code Integer|Title String60|Author String60|Publication Memo|Repository Integer|Repositorys ref String60|"
     u"Media String60|Notes Memo",
     u"Primary=Code=P|TitleIdx=Title;Code=C|RepoIdx=Repository;Code=-"},
    {u"Repositories", u"FNPro Source repositories",
     u"Code Integer|Name String60|Address Memo|Phone String20|Email String60|Web site String256|Notes Memo",
     u"Primary=Code=P|NameIdx=Name;Code=C"},
    {u"Pictures", u"FNPro Pictures",
     u"RecordType String1|RecordCode Integer|Code Integer|Order Float|InPrints Boolean|Description String150|"
     u"Filename String60|Width Smallint|Height Smallint|Image Graphic",
     u"Primary=RecordType;RecordCode;Code=P|CodeIdx=Code=U|OrderIdx=RecordType;RecordCode;Order=U"},
    {u"Objects", u"FNPro OLE Objects",
     u"RecordType String1|RecordCode Integer|Code AutoInc|Order Float|Description String150|Object Blob",
     u"Primary=RecordType;RecordCode;Code=P|OrderIdx=RecordType;RecordCode;Order=U"},
    {u"Notes", u"FNPro Notes",
     u"RecordType String1|RecordCode Integer|Code AutoInc|Description String60|PrivacyLevel Smallint|Notes Memo",
     u"Primary=RecordType;RecordCode;Code=P"},
    {u"UFields", u"FNPro User-defined fields",
     u"RecType String1|FieldName String25|GEDTag1 String5|GEDTag2 String5|GEDTag3 String5|PrivacyLevel Smallint",
     u"Primary=RecType;FieldName=P|GEDIdx=RecType;GEDTag1;GEDTag2;GEDTag3=-"},
    {u"Layers", u"FNPro Layers", u"Code Integer|Description String60", u"Primary=Code=P|DescIdx=Description=UC"},
    {u"PLayers", u"FNPro Person Layers", u"PersonCode Integer|LayerCode Integer",
     u"Primary=PersonCode;LayerCode=P|LayerIdx=LayerCode=-"},
};

// Writes each field as "name type", adding the size only when hasSize allows it: a String field
// Surname of size 60 becomes "Surname String60", while an Integer field Code becomes "Code
// Integer".
QStringList describeFields(const TableDef& def)
{
    QStringList out;
    for (const FieldDef& f : def.fields)
        out << f.name + u' ' + fieldTypeName(f.type) + (hasSize(f.type) ? QString::number(f.size) : QString());
    return out;
}

// Expands each "+date X" shorthand into four entries in a fixed order: X Date, X~D String60, X~J
// Integer, X~B Bytes70. That order must match how the schema lays out a date group, or the list
// comparison fails. Aliases writes its date fields out in full because it puts Order between them.
QStringList expectedFields(const Expected& e)
{
    QStringList out;
    for (const QString& item : QString::fromUtf16(e.fields).split(u'|')) {
        if (item.startsWith(u"+date ")) {
            // Drops the six characters of the "+date " prefix, so "+date Birth date" leaves "Birth
            // date".
            const QString x = item.mid(6);
            out << x + QStringLiteral(" Date") << x + QStringLiteral("~D String60") << x + QStringLiteral("~J Integer")
                << x + QStringLiteral("~B Bytes70");
        } else {
            out << item;
        }
    }
    return out;
}

// Flags are tested in the fixed order P, U, C, so an index that is both Unique and CaseInsensitive
// renders as "UC". An index with none of the three flags renders as "-".
QStringList describeIndexes(const TableDef& def)
{
    QStringList out;
    for (const IndexDef& i : def.indexes) {
        QString options;
        if (i.options.testFlag(IndexOption::Primary))
            options += u'P';
        if (i.options.testFlag(IndexOption::Unique))
            options += u'U';
        if (i.options.testFlag(IndexOption::CaseInsensitive))
            options += u'C';
        out << i.name + u'=' + i.fields.join(u';') + u'=' + (options.isEmpty() ? QStringLiteral("-") : options);
    }
    return out;
}

// Uses EXPECT instead of ASSERT because gtest's fatal assertions cannot be used in a function that
// returns a value. The path is returned even on failure, and the later open then reports the
// problem.
QString makeDatabaseFolder(const TempFolder& root, const QString& name, const CreateTablesOptions& options = {})
{
    const QString folder = root.filePath(name);
    EXPECT_TRUE(QDir().mkpath(folder));
    const Status s = createDatabaseTables(folder, options);
    // The status message is only read when creation failed.
    EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.message().toStdString());
    return folder;
}

// Each table's fields, indexes, description and property defaults must match the expectations, and
// the tables must come back in creation order.
TEST(Schema, NewDatabaseHoldsTheThirteenTablesExactly)
{
    TempFolder root;
    const QString folder = makeDatabaseFolder(root, QStringLiteral("New"));
    auto db = openDatabaseFolder(folder);
    ASSERT_TRUE(db.ok()) << db.message().toStdString();

    QStringList expectedOrder;
    for (const Expected& e : Tables)
        expectedOrder << QString::fromUtf16(e.table);
    EXPECT_EQ((*db)->tableNames(), expectedOrder) << "created in this order";

    for (const Expected& e : Tables) {
        const QString name = QString::fromUtf16(e.table);
        // Tags any failure in this iteration with the table name.
        SCOPED_TRACE(name.toStdString());
        const Result<TableDef> def = (*db)->tableDef(name);
        ASSERT_TRUE(def.ok());
        EXPECT_EQ(describeFields(*def), expectedFields(e));
        // Index expectations need no expansion, so a plain split on '|' is enough.
        EXPECT_EQ(describeIndexes(*def), QString::fromUtf16(e.indexes).split(u'|'));
        EXPECT_EQ(def->properties.description, QString::fromUtf16(e.description));
        EXPECT_EQ(def->properties.version(), 330);
        EXPECT_EQ(def->properties.indexPageSize, 4096);
        EXPECT_EQ(def->properties.blobBlockSize, 512);
        // Every table is expected to start with lastAutoInc at -1, including those with an AutoInc
        // field (Aliases, Objects, Notes).
        EXPECT_EQ(def->properties.lastAutoInc, -1);
        EXPECT_EQ(def->properties.locale, 0);
    }
}

// Fills a source database's UFields with two rows, then creates a second database with extended
// People and Families field lists, a locale and that source folder. It checks that the given
// fields are used, that the indexes stay standard, that the locale reaches both tables and the
// database, and that the UFields rows arrive in the copy.
TEST(Schema, GivenFieldListsKeepEveryStandardIndexAndUserFieldsAreCopied)
{
    TempFolder root;
    const QString source = makeDatabaseFolder(root, QStringLiteral("Source"));
    {
        auto db = openDatabaseFolder(source);
        ASSERT_TRUE(db.ok());
        Cursor c(**db, table::UFields);
        ASSERT_TRUE(c.open().ok());
        for (const char16_t* name : {u"Occupation", u"Religion"}) {
            // Each row follows the sequence append, set the fields, then post.
            ASSERT_TRUE(c.append().ok());
            c[u"RecType"].setString(QStringLiteral("P"));
            c[u"FieldName"].setString(QString::fromUtf16(name));
            // Both rows share the same tag and privacy level, so the final comparison tells them
            // apart only by FieldName.
            c[u"GEDTag1"].setString(QStringLiteral("OCCU"));
            c[u"PrivacyLevel"].setInt(2);
            ASSERT_TRUE(c.post().ok());
        }
    }

    CreateTablesOptions options;
    options.peopleFields = standardTable(table::People).fields;
    options.peopleFields->append({QStringLiteral("Occupation"), FieldType::String, 40});
    options.peopleFields->append(dateFieldGroup(QStringLiteral("Emigrated")));
    options.familiesFields = standardTable(table::Families).fields;
    options.familiesFields->append({QStringLiteral("Witness"), FieldType::String, 60});
    options.locale = 1053;
    options.sourceFolder = source;
    const QString folder = makeDatabaseFolder(root, QStringLiteral("Copy"), options);
    auto db = openDatabaseFolder(folder);
    ASSERT_TRUE(db.ok());
    for (const QString& name : {table::People, table::Families}) {
        const TableDef def = *(*db)->tableDef(name);
        EXPECT_EQ(def.fields, name == table::People ? *options.peopleFields : *options.familiesFields);
        // Extra fields must not change the index set; indexes still come from the standard table
        // definition.
        EXPECT_EQ(def.indexes, standardTable(name).indexes);
        EXPECT_EQ(def.properties.locale, 1053);
    }
    EXPECT_EQ((*db)->locale(), 1053);

    Cursor copied(**db, table::UFields);
    ASSERT_TRUE(copied.open().ok());
    QStringList rows;
    // Walks the table from first() until next() returns false; an empty table produces no rows.
    for (bool ok = copied.first(); ok; ok = copied.next())
        rows << copied[u"FieldName"].asString() + u'/' + copied[u"GEDTag1"].asString() + u'/' +
                    copied[u"PrivacyLevel"].asString();
    // The primary index is RecType;FieldName, so with both rows under "P" the expected order is
    // the alphabetical one, Occupation before Religion.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Occupation/OCCU/2"), QStringLiteral("Religion/OCCU/2")}));
}

// Three failing opens are checked: a folder that does not exist, an existing folder with no
// tables, and a complete folder with one table dropped. The message must name the missing table,
// which is People for the empty folder and Layers for the damaged one.
TEST(Schema, OpeningAFolderNamesWhatIsMissing)
{
    TempFolder root;
    QDir().mkpath(root.filePath(QStringLiteral("Empty")));
    const QString full = makeDatabaseFolder(root, QStringLiteral("Broken"));
    {
        auto db = openDatabaseFolder(full);
        ASSERT_TRUE(db.ok());
        // The drop happens inside its own scope, so the later open works on the folder that now
        // lacks Layers.
        ASSERT_TRUE((*db)->dropTable(table::Layers).ok());
    }
    struct Case {
        QString folder;
        QString message;
    } cases[] = {
        {root.filePath(QStringLiteral("Nowhere")), QStringLiteral("Database does not exist.")},
        {root.filePath(QStringLiteral("Empty")),
         QStringLiteral("Part of the database is missing. The People table does not exist.")},
        {full, QStringLiteral("Part of the database is missing. The Layers table does not exist.")},
    };
    for (const Case& c : cases) {
        auto db = openDatabaseFolder(c.folder);
        ASSERT_FALSE(db.ok());
        EXPECT_EQ(db.message(), c.message);
    }
}

}  // namespace
