/*
 * Tests for user-defined fields on the People and Family tables. They add fields, change their
 * type or name, and delete them, then check the resulting columns, the kept values, the UFields
 * rows and the Sources citations. The fixture builds the database tables in a temp folder, opens
 * them and seeds three people with codes 1 to 3. Tests read single cells back with text() and
 * write dates through a Cursor with setDate(). columns() hides the standard People columns, so
 * each test sees only the user fields it made. The last tests cover UFields repair, the rules for
 * names, types and sizes, and lookups in the GEDCOM tag tree.
 */
#include "core/UserFields.h"

#include "core/DatabaseFolder.h"
#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/FolderFiles.h"
#include "core/db/Query.h"
#include "core/GedcomTagTree.h"
#include "core/Schema.h"
#include "TestSupport.h"

#include <QDir>

using namespace tw;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

class UserFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables must exist on disk before the folder is opened as a database. The three
        // seeded surnames are what later tests read back to show that untouched columns survive
        // schema changes.
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        ASSERT_TRUE(
            db->exec(u"INSERT INTO People (Code, Surname) VALUES (1, 'Smith'), (2, 'Jones'), (3, 'Brown')"_s).ok());
    }
    QStringList columns()
    {
        QStringList names;
        for (const db::FieldDef& f : db->tableDef(table::People)->fields)
            names << f.name;
        // The standard People fields come first in the table definition, so dropping that many
        // names leaves only user-added columns. A single Date field therefore shows up here as
        // four names.
        return names.mid(int(standardTable(table::People).fields.size()));
    }
    QString text(const QString& field, int code)
    {
        // The field name is quoted because user field names may hold quotes, brackets or a tilde.
        auto v = db::Query::scalar(*db, u"SELECT %1 FROM People WHERE Code = ?"_s.arg(db::quoteIdentifier(field)),
                                   {qint64(code)});
        // A failed query, such as one naming a dropped column, returns the marker <error>, so a
        // test expecting empty text cannot pass by mistake.
        return v ? v->toString() : u"<error>"_s;
    }
    void setDate(int code, const QString& x, const QString& date)
    {
        // The date goes through the full edit and post cycle and StoreDateField, so it is parsed
        // with the fixture's DateConfig and written to the field's companion columns rather than
        // stored raw.
        db::Cursor people(*db, table::People);
        ASSERT_TRUE(people.open().ok());
        ASSERT_TRUE(people.findKey({qint64(code)}));
        ASSERT_TRUE(people.edit().ok());
        ASSERT_TRUE(StoreDateField(date, x, people, dates).ok());
        ASSERT_TRUE(people.post().ok());
    }
    // Builds the smallest useful property set. A size of 0 is left for types that take no size.
    UserFieldProperties field(const QString& name, UserFieldType type, int size = 0)
    {
        UserFieldProperties f;
        f.name = name;
        f.type = type;
        f.size = size;
        return f;
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
    // The same DateConfig is used when storing dates and when ChangeUserField converts values
    // between text and dates.
    DateConfig dates;
};

TEST_F(UserFieldsTest, DateFieldsComeAndGoAsAGroupAndKeepTheirValues)
{
    // The indexes are captured first to show that adding or changing a Date field never adds or
    // drops an index.
    const QList<db::IndexDef> indexesBefore = db->tableDef(table::People)->indexes;
    ASSERT_TRUE(AddUserField(*db, RecordKind::Person, field(u"Military"_s, UserFieldType::Date)).ok());
    // A Date field becomes four columns: the named one plus the ~D, ~J and ~B companions.
    EXPECT_EQ(columns(), (QStringList{u"Military"_s, u"Military~D"_s, u"Military~J"_s, u"Military~B"_s}));
    ASSERT_EQ(userFields(*db->tableDef(table::People), RecordKind::Person).size(), 1);
    EXPECT_EQ(db->tableDef(table::People)->indexes, indexesBefore);
    // A schema change leaves a backup file beside the database.
    EXPECT_TRUE(QDir(folder.path()).exists(QString::fromUtf16(db::DatabaseBackupFileName)));
    setDate(1, u"Military"_s, u"12 Mar 1916"_s);
    setDate(2, u"Military"_s, u"ABT 1940"_s);

    UserFieldProperties asText = field(u"Service"_s, UserFieldType::String, 30);
    // Changing from Date to String under a new name drops the companions and keeps each date as
    // its displayed text, so "12 Mar 1916" becomes "12 March 1916".
    ASSERT_TRUE(ChangeUserField(*db, RecordKind::Person, u"Military"_s, asText, dates).ok());
    EXPECT_EQ(columns(), QStringList{u"Service"_s});
    EXPECT_EQ(text(u"Service"_s, 1), u"12 March 1916"_s) << "the date kept as its text";
    EXPECT_EQ(text(u"Surname"_s, 3), u"Brown"_s);
    // Row 3 gets text that is not a date, to test the conversion back.
    ASSERT_TRUE(db->exec(u"UPDATE People SET Service = 'in the war' WHERE Code = 3"_s).ok());

    // Changing back to Date re-parses each text. Row 1 becomes a date with a day number in ~J. Row
    // 3's "in the war" stays a phrase in ~D and leaves ~J empty.
    ASSERT_TRUE(
        ChangeUserField(*db, RecordKind::Person, u"Service"_s, field(u"Service"_s, UserFieldType::Date), dates).ok());
    EXPECT_EQ(columns(), (QStringList{u"Service"_s, u"Service~D"_s, u"Service~J"_s, u"Service~B"_s}));
    EXPECT_EQ(text(u"Service~D"_s, 1), u"12 March 1916"_s);
    EXPECT_FALSE(text(u"Service~J"_s, 1).isEmpty()) << "read as a date again";
    EXPECT_EQ(text(u"Service~D"_s, 3), u"in the war"_s) << "not a date: kept as a phrase";
    EXPECT_TRUE(text(u"Service~J"_s, 3).isEmpty()) << "a phrase has no day number";
    EXPECT_TRUE(text(u"Service"_s, 1).isEmpty()) << "the Date column itself is never written";
    EXPECT_EQ(db->tableDef(table::People)->indexes, indexesBefore);

    // Deleting a Date field removes the whole group of four columns and leaves the seeded data
    // alone.
    ASSERT_TRUE(DeleteUserField(*db, RecordKind::Person, u"Service"_s).ok());
    EXPECT_TRUE(columns().isEmpty());
    EXPECT_EQ(text(u"Surname"_s, 2), u"Jones"_s);
}

TEST_F(UserFieldsTest, NamesWithQuotesAndBracketsAndTheirCitations)
{
    // The name holds a single quote, double quotes and brackets, and each of these needs escaping
    // in SQL identifiers and literals.
    const QString name = u"O'Brien [\"x\"]"_s;
    UserFieldProperties f = field(name, UserFieldType::String, 20);
    f.privacy = 3;
    f.tags = {u"BIRT"_s, u"AGE"_s};
    // The same name is added for both families and people, so a rename of one can be checked
    // against the other.
    ASSERT_TRUE(AddUserField(*db, RecordKind::Family, f).ok());
    ASSERT_TRUE(AddUserField(*db, RecordKind::Person, f).ok());
    // Sources rows cite a field by RecordType ("P" or "F") and FieldName. Order 1 is the person
    // citation and order 2 the family one.
    db::Query cite(*db, u"INSERT INTO Sources (\"Order\", RecordType, RecordCode, FieldName) VALUES (?, ?, 1, ?)"_s);
    for (const auto& [order, kind] : {std::pair{1, "P"}, {2, "F"}}) {
        cite.reset();
        cite.bind(0, qint64(order)).bind(1, QString::fromLatin1(kind)).bind(2, name);
        ASSERT_TRUE(cite.exec().ok());
    }
    ASSERT_TRUE(db->exec(u"UPDATE People SET %1 = 'hello' WHERE Code = 2"_s.arg(db::quoteIdentifier(name))).ok());
    auto row = readUFieldRow(*db, RecordKind::Person, name);
    ASSERT_TRUE(row && *row);
    EXPECT_EQ((*row)->privacy, 3);
    // The two chosen tags come back with an empty third entry after them.
    EXPECT_EQ((*row)->tags, (QStringList{u"BIRT"_s, u"AGE"_s, QString()}));

    const QString renamed = u"Nick\"name]"_s;
    // A rename that keeps the type keeps the column's values. Only citations with the matching
    // record type follow the new name.
    ASSERT_TRUE(ChangeUserField(*db, RecordKind::Person, name, field(renamed, UserFieldType::String, 20), dates).ok());
    EXPECT_EQ(text(renamed, 2), u"hello"_s);
    EXPECT_EQ(db::Query::scalar(*db, u"SELECT FieldName FROM Sources WHERE \"Order\" = 1"_s)->toString(), renamed);
    EXPECT_EQ(db::Query::scalar(*db, u"SELECT FieldName FROM Sources WHERE \"Order\" = 2"_s)->toString(), name)
        << "the family field of the same name keeps its citation";
    // The new properties carry no tags, so the stored tags are replaced rather than merged.
    EXPECT_TRUE((*readUFieldRow(*db, RecordKind::Person, renamed))->tags.value(0).isEmpty())
        << "no tags chosen this time";

    // Deleting the person field also removes its citation, leaving only the family one: a count of
    // 1.
    ASSERT_TRUE(DeleteUserField(*db, RecordKind::Person, renamed).ok());
    EXPECT_EQ(db::Query::scalar(*db, u"SELECT COUNT(*) FROM Sources"_s)->toInt(), 1);
    EXPECT_FALSE(*readUFieldRow(*db, RecordKind::Person, renamed));
}

TEST_F(UserFieldsTest, RulesForNamesTypesAndSizes)
{
    const db::TableDef people = *db->tableDef(table::People);
    using T = UserFieldType;
    // Each row is one candidate add. The size is passed as text, as typed in a form. The rows show
    // what is refused: a name starting with a digit or a space, a name containing ~, a clash in
    // any case with "Birth place", a missing type, and String sizes 0, 256 and "x". A 23-letter
    // name passes and a 24-letter one fails.
    const struct {
        const char16_t* name;
        std::optional<T> type;
        const char16_t* size;
        bool ok;
    } adds[] = {
        {u"Hobby", T::String, u"30", true},
        {u"Hobby", T::Integer, u"", true},
        {u"1st", T::Integer, u"", false},
        {u" Hobby", T::Integer, u"", false},
        {u"Ho~bby", T::Integer, u"", false},
        {u"Birth place", T::String, u"10", false},
        {u"BIRTH PLACE", T::Integer, u"", false},
        {u"Hobby", std::nullopt, u"", false},
        {u"Hobby", T::String, u"0", false},
        {u"Hobby", T::String, u"256", false},
        {u"Hobby", T::String, u"x", false},
        {u"Abcdefghijklmnopqrstuvw", T::Logical, u"", true},
        {u"Abcdefghijklmnopqrstuvwx", T::Logical, u"", false},
    };
    for (const auto& c : adds)
        EXPECT_EQ(canAddUserField(people, QString::fromUtf16(c.name), c.type, QString::fromUtf16(c.size)), c.ok)
            << QString::fromUtf16(c.name).toStdString() << ' ' << QString::fromUtf16(c.size).toStdString();
    // A rename that changes only letter case is accepted. Renaming onto an existing column's name
    // is refused, and so is an empty old name.
    EXPECT_TRUE(canChangeUserField(people, u"Surname"_s, u"surname"_s, T::Integer, {}));
    EXPECT_FALSE(canChangeUserField(people, u"Hobby"_s, u"Surname"_s, T::Integer, {}));
    EXPECT_FALSE(canChangeUserField(people, QString(), u"Hobby"_s, T::Integer, {}));
}

TEST_F(UserFieldsTest, UFieldsRepairAndTagTrees)
{
    ASSERT_TRUE(AddUserField(*db, RecordKind::Person, field(u"Hobby"_s, UserFieldType::String, 20)).ok());
    // UFields is emptied and given a row for a column that does not exist. The repair rebuilds it
    // from the columns actually in the table.
    ASSERT_TRUE(db->exec(u"DELETE FROM UFields; INSERT INTO UFields (RecType, FieldName) VALUES ('P', 'Gone')"_s).ok());
    ASSERT_TRUE(RepairUFields(*db, RecordKind::Person).ok());
    EXPECT_TRUE(*readUFieldRow(*db, RecordKind::Person, u"Hobby"_s));
    EXPECT_FALSE(*readUFieldRow(*db, RecordKind::Person, u"Gone"_s));

    // findTagNode and tagsOfNode are inverses for a path that exists in the tree.
    const TagPath birthAge = findTagNode(RecordKind::Person, {u"BIRT"_s, u"AGE"_s});
    EXPECT_EQ(tagsOfNode(RecordKind::Person, birthAge), (QStringList{u"BIRT"_s, u"AGE"_s}));
    // tagPathLine puts the record tag, INDI for a person, in front and ends with a space.
    EXPECT_EQ(tagPathLine(RecordKind::Person, tagsOfNode(RecordKind::Person, birthAge)), u"INDI BIRT AGE "_s);
    EXPECT_EQ(tagsOfNode(RecordKind::Family, findTagNode(RecordKind::Family, {u"ANUL"_s, u"HUSB"_s, u"AGE"_s})),
              (QStringList{u"ANUL"_s, u"HUSB"_s, u"AGE"_s}));
    // No tags map to node {0}, the "(none)" entry, which in turn maps back to no tags.
    EXPECT_EQ(findTagNode(RecordKind::Person, {}), TagPath{0}) << "(none)";
    EXPECT_TRUE(tagsOfNode(RecordKind::Person, TagPath{0}).isEmpty());
    // An empty TagPath means no node was found.
    EXPECT_TRUE(findTagNode(RecordKind::Person, {u"XYZ"_s}).isEmpty()) << "a tag missing from the tree: no node";
    EXPECT_TRUE(findTagNode(RecordKind::Person, {u"BIRT"_s, u"DATE"_s}).isEmpty()) << "birth has its own date field";
    EXPECT_EQ(gedcomTagTree(RecordKind::Family)[10].text, u"MARR = Marriage"_s);
}

}  // namespace
