/*
 * Checks which cells of a search result may be edited and how writeResultCell carries an edit into
 * the database, using the report fixture's records. Helpers run a query, list the shown columns
 * that isEditableColumn accepts, and read one stored value back as text. The tests cover which
 * columns are editable for single-table, joined, aggregated, distinct, self-joined and computed
 * selects; date, surname and free-text writes on a person; refused values that must leave the row
 * unchanged; and alias and document rows, including a refused write to a code column. Each test
 * builds its own fixture, so edits never carry over between tests.
 */
#include "search/ResultEditing.h"

#include "core/db/Query.h"
#include "core/Phonetics.h"
#include "ReportFixture.h"

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

SearchResult run(test::ReportFixture& f, const QString& query)
{
    // On failure the error is recorded and an empty result returned, so the caller goes on with no
    // rows and its own checks fail.
    Result<SearchResult> found = runSearchQuery(*f.db, query, DateConfig());
    EXPECT_TRUE(found.ok()) << (found ? "" : found.message().toStdString());
    return found ? *found : SearchResult();
}

// The shown columns that may be edited, by name.
QStringList editable(test::ReportFixture& f, const SearchResult& r)
{
    // Only shown columns are asked about, so hidden columns never appear in the list even if they
    // could be written.
    QStringList names;
    for (int c = 0; c < r.columns.size(); ++c)
        if (r.shown[c] && isEditableColumn(*f.db, r, c))
            names << r.columns[c];
    return names;
}

QString stored(test::ReportFixture& f, const QString& sql)
{
    // Returns the single value the SQL selects as text, so a stored number compares as a string
    // such as "1".
    return db::Query::scalar(*f.db, sql).value().toString();
}

}  // namespace

TEST(ResultEditingTest, OnlyTheRowsOwnFieldsThatTheUserKeepsAreEditable)
{
    test::ReportFixture f;
    // In the first case only Surname, Birth date and Occupation pass: Code, Description and
    // Soundex are refused although they belong to People, and Marriage place comes from the second
    // table of the join. The Documents and Aliases cases expect their editable columns in result
    // order.
    const struct {
        const char16_t* query;
        QStringList editable;
    } cases[] = {
        {u"SELECT P.Code, P.Surname, P.Description, P.[Birth date], P.Soundex, P.Occupation, F.[Marriage place] "
         "FROM People P, Families F WHERE F.Code = 1",
         {u"Surname"_s, u"Birth date"_s, u"Occupation"_s}},
        {u"SELECT * FROM Documents", {u"Title"_s, u"Author"_s, u"Repository"_s, u"Repositorys ref"_s, u"Media"_s}},
        {u"SELECT * FROM Aliases", {u"Date of change"_s, u"Surname"_s, u"Firstnames"_s}},
        // Rows that are not one record each, or columns that could be either of two.
        {u"SELECT Surname, COUNT(*) FROM People GROUP BY Surname", {}},
        {u"SELECT DISTINCT Surname FROM People", {}},
        {u"SELECT P.Surname, Q.Surname FROM People P, People Q WHERE Q.Code = 1", {}},
        {u"SELECT UPPER(Surname) FROM People", {}},
    };
    // Each failing case is reported with its query text.
    for (const auto& c : cases) {
        const SearchResult r = run(f, QString::fromUtf16(c.query));
        EXPECT_EQ(editable(f, r), c.editable) << QString::fromUtf16(c.query).toStdString();
    }
}

TEST(ResultEditingTest, AnEditIsSavedAsTheDataFormSavesIt)
{
    test::ReportFixture f;
    EditingOptions options;
    options.today = StrToGenDate(u"1 Jan 2026"_s, DateConfig().input, EmptyDate::Allowed, DateConfig().rules).date;
    const SearchResult r = run(f, u"SELECT Surname, [Birth date], Male, Occupation FROM People WHERE Code = 1"_s);
    ASSERT_EQ(r.rows.size(), 1);

    // A date is read back as its text and kept as its day number; the edit
    // starts from the input form.
    Result<CellWritten> birth = writeResultCell(*f.db, r, 0, 1, u"3 Mar 1821"_s, options);
    ASSERT_TRUE(birth.ok()) << birth.message().toStdString();
    EXPECT_EQ(birth->shown.toString(), u"3 March 1821"_s);
    EXPECT_EQ(stored(f, u"SELECT [Birth date~J] FROM People WHERE Code = 1"_s),
              QString::number(test::ReportFixture::dayOf(u"3 Mar 1821"_s)));
    EXPECT_EQ(resultCellEditText(*f.db, r, 0, 1, DateConfig()).value(), u"3 Mar 1821"_s);

    // A new surname rebuilds the description, the phonetic keys and the
    // family's description, stamps the change and redraws the families.
    Result<CellWritten> surname = writeResultCell(*f.db, r, 0, 0, u"Smyth"_s, options);
    ASSERT_TRUE(surname.ok()) << surname.message().toStdString();
    EXPECT_EQ(surname->shown.toString(), u"Smyth"_s);
    EXPECT_TRUE(stored(f, u"SELECT Description FROM People WHERE Code = 1"_s).contains(u"Smyth"_s));
    EXPECT_EQ(stored(f, u"SELECT Soundex FROM People WHERE Code = 1"_s), SoundexKey(u"Smyth"_s));
    EXPECT_EQ(stored(f, u"SELECT Changed FROM People WHERE Code = 1"_s), u"1"_s);
    EXPECT_TRUE(stored(f, u"SELECT Description FROM Families WHERE Code = 1"_s).contains(u"Smyth"_s));
    EXPECT_TRUE(surname->chart.familiesToSketch.contains(1));
    // The surname write leaves the earlier birth date write as it was.
    EXPECT_EQ(stored(f, u"SELECT [Birth date~D] FROM People WHERE Code = 1"_s), u"3 March 1821"_s);

    // A value the field refuses leaves the record as it was.
    const QString before = stored(f, u"SELECT Description || [Birth date~D] || Male FROM People WHERE Code = 1"_s);
    for (const auto& [column, text] : {std::pair{1, u"3 Foo 1821"_s}, std::pair{2, u"perhaps"_s}}) {
        Result<CellWritten> bad = writeResultCell(*f.db, r, 0, column, text, options);
        EXPECT_FALSE(bad.ok()) << text.toStdString();
    }
    EXPECT_EQ(stored(f, u"SELECT Description || [Birth date~D] || Male FROM People WHERE Code = 1"_s), before);

    // Text is stored as it was typed, never read as SQL.
    ASSERT_TRUE(writeResultCell(*f.db, r, 0, 3, u"x'); DROP TABLE People; --"_s, options).ok());
    EXPECT_EQ(stored(f, u"SELECT Occupation FROM People WHERE Code = 1"_s), u"x'); DROP TABLE People; --"_s);
}

TEST(ResultEditingTest, OtherRecordsKeepTheirRulesAndKeys)
{
    test::ReportFixture f;
    const EditingOptions options;
    // Row 0 is Mary's only alias, PersonCode 2; a new surname on an alias recomputes the Soundex
    // stored on the Aliases row.
    const SearchResult aliases = run(f, u"SELECT Surname, PersonCode FROM Aliases"_s);
    ASSERT_TRUE(writeResultCell(*f.db, aliases, 0, 0, u"Jonas"_s, options).ok());
    EXPECT_EQ(stored(f, u"SELECT Soundex FROM Aliases WHERE PersonCode = 2"_s), SoundexKey(u"Jonas"_s));

    const SearchResult documents = run(f, u"SELECT Code, Title FROM Documents WHERE Code = 2"_s);
    Result<CellWritten> title = writeResultCell(*f.db, documents, 0, 1, u"Census of 1851"_s, options);
    ASSERT_TRUE(title.ok()) << title.message().toStdString();
    EXPECT_EQ(stored(f, u"SELECT Title FROM Documents WHERE Code = 2"_s), u"Census of 1851"_s);
    // A record's code is what links point at: never written from the grid.
    EXPECT_FALSE(writeResultCell(*f.db, documents, 0, 0, u"9"_s, options).ok());
    EXPECT_EQ(stored(f, u"SELECT COUNT(*) FROM Documents WHERE Code = 2"_s), u"1"_s);
}
