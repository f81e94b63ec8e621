/*
 * Tests the storage functions for source documents and repositories against a freshly created
 * database folder. Each test gets tables built in a temporary folder and opened as one connection,
 * drives the save, load, list and delete functions, and then checks the raw tables through SQL.
 * The column helper flattens a query's first column into one space-joined string, so a whole table
 * state fits in one expected value. The checks cover three things: where new codes come from, the
 * order of the lists, and deletions that clear links in other tables while keeping those rows.
 */
#include "sources/SourceRecords.h"

#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "TestSupport.h"

using namespace tw;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

class SourcesRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables must exist before the folder is opened; a fatal failure in SetUp makes gtest
        // skip the test body.
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
    }
    // Seeds rows directly, bypassing the save functions, and prints the SQL on failure; a failed
    // ASSERT here returns only from this helper, not from the calling test.
    void exec(const QString& sql) { ASSERT_TRUE(db->exec(sql).ok()) << sql.toStdString(); }
    // The first column of every row, "-" for NULL, joined by spaces.
    QString column(const QString& sql)
    {
        db::Query q(*db, sql);
        QStringList values;
        // For a Repository column holding 4, NULL, 4 this builds "4 - 4".
        while (q.next())
            values << (q.isNull(0) ? u"-"_s : q.string(0));
        // Checked after the loop so that a failing query is reported rather than passing as an
        // empty result.
        EXPECT_TRUE(q.status().ok()) << sql.toStdString();
        return values.join(u' ');
    }
    // Renders each entry as code:title, for example "2:county library 1:Zeeland Archives";
    // repository lists use it too, so their entries carry the name in the title field.
    static QString titles(const QList<SourceListEntry>& entries)
    {
        QStringList list;
        for (const SourceListEntry& e : entries)
            list << QString::number(e.code) + u':' + e.title;
        return list.join(u' ');
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
};

TEST_F(SourcesRecordsTest, DocumentsAreNumberedKeptAndListedByTitle)
{
    QList<SourceDocument> written;
    for (const QString& title : {u"parish register"_s, u"Census 1851"_s, u"apple orchard deeds"_s}) {
        SourceDocument d;
        d.title = title;
        d.author = u"Clerk"_s;
        // The embedded newline checks that multi-line text comes back unchanged.
        d.publication = u"Printed 1900\nsecond line"_s;
        d.repository = 4;
        d.repositorysRef = u"MS 12"_s;
        d.media = u"Microfilm"_s;
        d.notes = u"Notes of "_s + title;
        ASSERT_TRUE(saveDocument(*db, d).ok());
        // Appended after saving, so each copy holds the code that saveDocument wrote back into it.
        written << d;
    }
    EXPECT_EQ(written[0].code, 1);
    EXPECT_EQ(written[2].code, 3);
    EXPECT_EQ(loadDocument(*db, 2).value(), written[1]);
    // A code with no row is a successful load with an empty result, not an error.
    EXPECT_FALSE(loadDocument(*db, 9).value().has_value());

    auto list = listDocuments(*db);
    ASSERT_TRUE(list.ok());
    // The order is apple, Census, parish, so titles sort without regard to letter case, and the
    // codes show that it is not the insertion order.
    EXPECT_EQ(titles(*list), u"3:apple orchard deeds 2:Census 1851 1:parish register"_s) << "case does not order";
    EXPECT_EQ(list->first().author, u"Clerk"_s);

    // Editing keeps the code; an empty repository is stored as none.
    SourceDocument changed = written[1];
    changed.title = u"Census 1861"_s;
    changed.repository.reset();
    ASSERT_TRUE(saveDocument(*db, changed).ok());
    EXPECT_EQ(changed.code, 2);
    EXPECT_EQ(loadDocument(*db, 2).value(), changed);
    // Documents 1 and 3 keep repository 4, and the edited document 2 now holds NULL, shown as "-".
    EXPECT_EQ(column(u"SELECT Repository FROM Documents ORDER BY Code"_s), u"4 - 4"_s);

    // The next code follows the highest one, whoever wrote it.
    exec(u"INSERT INTO Documents (Code, Title) VALUES (17, 'Imported')"_s);
    SourceDocument next;
    next.title = u"After"_s;
    ASSERT_TRUE(saveDocument(*db, next).ok());
    // The row inserted directly with code 17 is the highest, so the next save gets 17 + 1 = 18.
    EXPECT_EQ(next.code, 18);

    // A nonzero code that matches no row makes the save fail, and the count below shows that no
    // row was inserted under that code.
    SourceDocument gone = written[0];
    gone.code = 40;
    auto refused = saveDocument(*db, gone);
    ASSERT_FALSE(refused.ok()) << "a record that is not there is not made up";
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM Documents WHERE Code = 40"_s), u"0"_s);
}

TEST_F(SourcesRecordsTest, RepositoriesAreNumberedKeptAndListedByName)
{
    SourceRepository record;
    record.name = u"Zeeland Archives"_s;
    record.address = u"1 Dock Street\nMiddelburg"_s;
    record.phone = u"0118 123"_s;
    record.email = u"info@example.org"_s;
    record.webSite = u"https://example.org"_s;
    record.notes = u"Closed on Mondays"_s;
    ASSERT_TRUE(saveRepository(*db, record).ok());
    SourceRepository library;
    library.name = u"county library"_s;
    ASSERT_TRUE(saveRepository(*db, library).ok());
    // Codes follow save order, even though the list below puts code 2 first by name.
    EXPECT_EQ(record.code, 1);
    EXPECT_EQ(library.code, 2);
    EXPECT_EQ(loadRepository(*db, 1).value(), record);
    EXPECT_EQ(titles(listRepositories(*db).value()), u"2:county library 1:Zeeland Archives"_s);

    // Clearing the web site and saving again must store NULL, not an empty string, and keep code
    // 1.
    record.webSite.clear();
    ASSERT_TRUE(saveRepository(*db, record).ok());
    EXPECT_EQ(record.code, 1);
    EXPECT_EQ(column(u"SELECT \"Web site\" FROM Repositories WHERE Code = 1"_s), u"-"_s);
}

TEST_F(SourcesRecordsTest, TitleAndNameAreRequired)
{
    // A null title and a whitespace-only title are both rejected with BadValue.
    for (const QString& blank : {QString(), u"   "_s}) {
        SourceDocument d;
        d.title = blank;
        d.author = u"Someone"_s;
        auto s = saveDocument(*db, d);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().code, ErrorCode::BadValue);
        EXPECT_EQ(s.message(), u"Source document must have a title."_s);
        // The rejected document keeps code 0, so a failed save assigns no code.
        EXPECT_EQ(d.code, 0);

        SourceRepository r;
        r.name = blank;
        auto t = saveRepository(*db, r);
        ASSERT_FALSE(t.ok());
        EXPECT_EQ(t.error().code, ErrorCode::BadValue);
        EXPECT_EQ(t.message(), u"Document repository must have a name."_s);
    }
    // The sum of both table counts shows that none of the four rejected saves wrote a row.
    EXPECT_EQ(column(u"SELECT (SELECT COUNT(*) FROM Documents) + (SELECT COUNT(*) FROM Repositories)"_s), u"0"_s);
}

TEST_F(SourcesRecordsTest, DeletingADocumentUnlinksItsCitationsAndDropsItsPictures)
{
    exec(u"INSERT INTO Documents (Code, Title) VALUES (1, 'Register'), (2, 'Census')"_s);
    // Document 1 is cited by three rows of record types P and F, document 2 by one row, and row 5
    // cites no document.
    exec(u"INSERT INTO Sources (\"Order\", RecordType, RecordCode, FieldName, Document, Page) VALUES "
         "(1, 'P', 1, 'Birth', 1, 'p. 1'), (2, 'P', 2, '~Name', 1, 'p. 2'), (3, 'F', 1, 'Marriage', 1, 'p. 3'), "
         "(4, 'P', 1, 'Death', 2, 'p. 4'), (5, 'P', 3, 'Birth', NULL, 'p. 5')"_s);
    // Pictures of document 1 and, with the same record code, of other kinds.
    exec(u"INSERT INTO Pictures (RecordType, RecordCode, Code, \"Order\") VALUES "
         "('D', 1, 1, 1), ('D', 1, 2, 2), ('D', 2, 3, 1), ('S', 1, 4, 1), ('P', 1, 5, 1)"_s);

    ASSERT_TRUE(deleteDocument(*db, 1).ok());

    EXPECT_EQ(column(u"SELECT Code FROM Documents"_s), u"2"_s);
    // Only the citations of document 1 lose their link; row 4 keeps document 2.
    EXPECT_EQ(column(u"SELECT Document FROM Sources ORDER BY \"Order\""_s), u"- - - 2 -"_s);
    EXPECT_EQ(column(u"SELECT Page FROM Sources ORDER BY \"Order\""_s), u"p. 1 p. 2 p. 3 p. 4 p. 5"_s)
        << "the citations themselves stay";
    // Only pictures with type D and code 1 go; D2, S1 and P1 stay, so the match needs both the
    // record type and the record code.
    EXPECT_EQ(column(u"SELECT RecordType || RecordCode FROM Pictures ORDER BY Code"_s), u"D2 S1 P1"_s);
}

TEST_F(SourcesRecordsTest, DeletingARepositoryUnlinksOnlyItsDocuments)
{
    exec(u"INSERT INTO Repositories (Code, Name) VALUES (1, 'Archive'), (2, 'Library')"_s);
    exec(u"INSERT INTO Documents (Code, Title, Repository) VALUES "
         "(1, 'A', 1), (2, 'B', 2), (3, 'C', 1), (4, 'D', NULL)"_s);

    ASSERT_TRUE(deleteRepository(*db, 1).ok());

    EXPECT_EQ(column(u"SELECT Code FROM Repositories"_s), u"2"_s);
    // Documents 1 and 3 lose repository 1, document 2 keeps 2, and document 4 stays NULL.
    EXPECT_EQ(column(u"SELECT Repository FROM Documents ORDER BY Code"_s), u"- 2 - -"_s);
    EXPECT_EQ(column(u"SELECT Title FROM Documents ORDER BY Code"_s), u"A B C D"_s);
}

}  // namespace
