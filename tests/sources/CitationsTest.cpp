/*
 * Tests citation storage against a new database created in a temporary folder, along with the
 * count and caption texts. The fixture creates the tables, then opens the folder. save() wraps
 * saveCitation and returns the citation with its assigned number. rows() renders a query as text,
 * with columns joined by "|" and rows by " / ". The tests cover numbering, loading by owner field,
 * editing, deleting and taking the import's general source.
 */
#include "sources/Citations.h"

#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "DatabaseRows.h"
#include "TestSupport.h"

using namespace tw;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

class CitationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
    }
    QString rows(const QString& sql) { return tw::test::queryRows(*db, sql); }
    // The citation is taken by value and updated by saveCitation, so the returned copy carries the
    // assigned order.
    Citation save(const CitationOwner& owner, Citation c)
    {
        const Status s = saveCitation(*db, owner, c);
        EXPECT_TRUE(s.ok()) << s.message().toStdString();
        return c;
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
};

TEST_F(CitationsTest, AFieldsCitationsInOrderWithTheirFieldBound)
{
    // A user field's name can hold a quote: it must reach the query as a value.
    const CitationOwner birth{RecordKind::Person, 4, u"Birth"_s};
    const CitationOwner odd{RecordKind::Person, 4, u"Bob's field' OR '1'='1"_s};
    const Citation first = save(birth, {0, 7, u"folio 2"_s, 0, u"seen"_s});
    const Citation second = save(birth, {0, std::nullopt, u"p. 9"_s, NoQuality, {}});
    save(odd, {0, std::nullopt, u"odd"_s, 2, {}});
    // Same code and field but a family record, so loading for the person must filter by record
    // kind too.
    save({RecordKind::Family, 4, u"Birth"_s}, {});
    EXPECT_EQ(first.order, 1);
    EXPECT_EQ(second.order, 2) << "the next free citation number";

    const Result<QList<Citation>> shown = loadCitations(*db, birth);
    ASSERT_TRUE(shown.ok());
    ASSERT_EQ(shown->size(), 2);
    EXPECT_EQ((*shown)[0], first);
    EXPECT_EQ((*shown)[1], second);
    EXPECT_EQ(loadCitations(*db, odd)->size(), 1);
    // Order 3 is the odd field's row. Its name is stored verbatim, with quality 2.
    EXPECT_EQ(rows(u"SELECT FieldName, Quay FROM Sources WHERE \"Order\" = 3"_s), u"Bob's field' OR '1'='1|2"_s);

    // An edit keeps the citation's number; a quality out of range is none.
    Citation edited = first;
    edited.page = u"folio 3"_s;
    edited.quality = 9;
    save(birth, edited);
    // The edited row keeps number 1, and quality 9 is stored as 4, the same value as no quality.
    EXPECT_EQ(rows(u"SELECT \"Order\", Page, Quay FROM Sources WHERE Page LIKE 'folio%'"_s), u"1|folio 3|4"_s);

    // Distinct field names cited for person 4. The family row with the same code is not included.
    const Result<QSet<QString>> cited = citedFields(*db, RecordKind::Person, 4);
    ASSERT_TRUE(cited.ok());
    EXPECT_EQ(*cited, (QSet<QString>{u"Birth"_s, u"Bob's field' OR '1'='1"_s}));
    // Looked up by citation number; the pair's first member is the owner. An unknown number gives
    // an empty result that still counts as success.
    const auto found = loadCitation(*db, 3);
    ASSERT_TRUE(found.ok() && found->has_value());
    EXPECT_EQ((*found)->first.field, odd.field);
    EXPECT_FALSE(loadCitation(*db, 99)->has_value());
}

TEST_F(CitationsTest, DeletingACitationTakesItsPicturesButNotItsDocument)
{
    ASSERT_TRUE(db->exec(u"INSERT INTO Documents (Code, Title) VALUES (7, 'Register')"_s).ok());
    const CitationOwner owner{RecordKind::Person, 1, u"~General"_s};
    const Citation kept = save(owner, {0, 7, u"a"_s, 1, {}});
    const Citation gone = save(owner, {0, 7, u"b"_s, 1, {}});
    // Pictures of both citations, and a document's picture under the same number.
    ASSERT_TRUE(db->exec(u"INSERT INTO Pictures (RecordType, RecordCode, Code) VALUES ('S', 1, 1), ('S', 2, 2), "
                         "('S', 2, 3), ('D', 2, 4)"_s)
                    .ok());
    // Removes the 'S' pictures with the citation's number but keeps the 'D' picture with that
    // number, and keeps the document.
    ASSERT_TRUE(deleteCitation(*db, gone.order).ok());
    EXPECT_EQ(rows(u"SELECT \"Order\", Document FROM Sources"_s), u"1|7"_s);
    EXPECT_EQ(rows(u"SELECT RecordType, RecordCode FROM Pictures ORDER BY Code"_s), u"S|1 / D|2"_s);
    EXPECT_EQ(rows(u"SELECT Code FROM Documents"_s), u"7"_s);

    // Detaching the document keeps it too.
    Citation detached = kept;
    detached.document.reset();
    save(owner, detached);
    // The document column is empty once the document is detached.
    EXPECT_EQ(rows(u"SELECT \"Order\", Document FROM Sources"_s), u"1|"_s);
    EXPECT_EQ(rows(u"SELECT Code FROM Documents"_s), u"7"_s);
}

TEST_F(CitationsTest, TheImportsGeneralSourceIsTakenAndGone)
{
    // Succeeds with no value when no general source has been saved.
    EXPECT_FALSE(takeImportSource(*db)->has_value()) << "nothing described";
    const CitationOwner general{RecordKind::ImportSource, 0, ImportSourceField.toString()};
    save(general, {0, 3, u"box 1"_s, 2, u"bible"_s});
    save(general, {0, std::nullopt, u"left over"_s, NoQuality, {}});
    save({RecordKind::Person, 1, u"Birth"_s}, {});
    // Returns the first general-source citation and deletes every import-source row, leaving the
    // person's citation in place.
    const Result<std::optional<Citation>> taken = takeImportSource(*db);
    ASSERT_TRUE(taken.ok() && taken->has_value());
    EXPECT_EQ((*taken)->page, u"box 1"_s);
    EXPECT_EQ((*taken)->document, 3);
    EXPECT_EQ(rows(u"SELECT RecordType FROM Sources"_s), u"P"_s) << "every temporary row goes";
}

TEST(CitationTexts, CountLineAndCaption)
{
    // Zero, one and several citations each get their own wording.
    EXPECT_EQ(citationCountText(0, 0), u"No source references for this field"_s);
    EXPECT_EQ(citationCountText(1, 1), u"Only source reference for this field"_s);
    EXPECT_EQ(citationCountText(2, 5), u"2 of 5 source references for this field"_s);
    // A leading "~" is dropped from the field name in the caption.
    EXPECT_EQ(citationCaption(u"~Name"_s, u"Smith John [P1]"_s), u"Name data sources for Smith John [P1]"_s);
    EXPECT_EQ(citationCaption(u"Occupation"_s, u"X"_s), u"Occupation data sources for X"_s);
}

}  // namespace
