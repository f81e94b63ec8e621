/*
 * Covers the search code from single conditions up to running whole queries. textCondition,
 * dateCondition and checkCriterion build or refuse one condition; splitClauses and fromTables take
 * SQL text apart; replaceJdates turns JDATE calls into day numbers; runSearchQuery runs only
 * reading queries and shows date groups as text; personQuery, familyQuery, sourceQuery and
 * sqlPageQuery build whole queries from criteria; QueryHistory, saveSqlFile and loadSqlFile keep
 * queries. Builders return lines, which the helpers join with newlines before running them, and
 * firstCells reduces a result to its first column so expectations stay short.
 */
#include "core/db/Query.h"
#include "core/Phonetics.h"
#include "ReportFixture.h"
#include "search/QueryHistory.h"
#include "search/SearchConditions.h"
#include "search/SearchRunner.h"
#include "search/SqlText.h"

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// The shown columns' first cells of a result, one per row.
QStringList firstCells(const SearchResult& r)
{
    QStringList cells;
    // QList::value gives an empty value for a row with no cells instead of reading past its end.
    for (const auto& row : r.rows)
        cells << row.value(0).toString();
    return cells;
}

QStringList foundPeople(test::ReportFixture& f, const PersonCriteria& criteria, const SearchOptions& options = {})
{
    // A builder error is recorded and an empty list returned, so the caller's comparison fails
    // instead of running nothing.
    Result<QStringList> query = personQuery(*f.db, criteria, options, DateConfig());
    EXPECT_TRUE(query.ok()) << (query ? "" : query.message().toStdString());
    if (!query)
        return {};
    Result<SearchResult> found = runSearchQuery(*f.db, query->join(u'\n'), DateConfig());
    EXPECT_TRUE(found.ok()) << (found ? "" : found.message().toStdString()) << "\n" << query->join(u'\n').toStdString();
    return found ? firstCells(*found) : QStringList();
}

}  // namespace

TEST(SearchTest, ConditionsAreAssembledAsThePagesWriteThem)
{
    const SearchOptions partial;
    SearchOptions exact;
    exact.partial = false;
    // A partial match uppercases both sides and surrounds the value with %; an exact match uses =
    // instead. In both the apostrophe is doubled, so O'Brien becomes 'O''BRIEN'.
    EXPECT_EQ(textCondition(u"P.[Surname]"_s, u"Smith"_s, CriterionType::String, partial),
              u"(UPPER(P.[Surname]) LIKE '%SMITH%') "_s);
    EXPECT_EQ(textCondition(u"P.[Surname]"_s, u"O'Brien"_s, CriterionType::String, exact),
              u"(UPPER(P.[Surname]) = 'O''BRIEN') "_s);
    // A whole number stays bare; text that is not a number is quoted as a string instead.
    EXPECT_EQ(textCondition(u"S.[Quay]"_s, u"0"_s, CriterionType::Integer, partial), u"(S.[Quay] = 0) "_s);
    // A value that is no number never reaches SQL as code.
    EXPECT_EQ(textCondition(u"S.[Quay]"_s, u"0) OR (1=1"_s, CriterionType::Integer, partial),
              u"(S.[Quay] = '0) OR (1=1') "_s);
    // Typed wildcards match themselves.
    EXPECT_EQ(textCondition(u"P.[Surname]"_s, u"50%"_s, CriterionType::String, partial),
              u"(UPPER(P.[Surname]) LIKE '%50\\%%' ESCAPE '\\') "_s);

    // A year alone becomes a range from its first to its last day, "1850..1860" runs from 1 Jan
    // 1850 to 31 Dec 1860, and a full date becomes one equality on its day number.
    const qint32 jan1850 = test::ReportFixture::dayOf(u"1 Jan 1850"_s);
    const qint32 dec1850 = test::ReportFixture::dayOf(u"31 Dec 1850"_s);
    const qint32 dec1860 = test::ReportFixture::dayOf(u"31 Dec 1860"_s);
    EXPECT_EQ(*dateCondition(u"P.[Birth date]"_s, u"1850"_s, DateConfig()),
              u"((P.[Birth date] >= %1) AND (P.[Birth date] <= %2) ) "_s.arg(jan1850).arg(dec1850));
    EXPECT_EQ(*dateCondition(u"P.[Birth date]"_s, u"1850..1860"_s, DateConfig()),
              u"((P.[Birth date] >= %1) AND (P.[Birth date] <= %2) ) "_s.arg(jan1850).arg(dec1860));
    EXPECT_EQ(*dateCondition(u"P.[Birth date]"_s, u"1 Jan 1850"_s, DateConfig()),
              u"(P.[Birth date] = %1) "_s.arg(jan1850));

    EXPECT_EQ(checkCriterion(u"Quay"_s, u"x"_s, CriterionType::Integer, DateConfig()),
              u"Invalid search string for field Quay.\n\"x\" = Must be a whole number"_s);
    // "true" is accepted for a Boolean field, so no message comes back.
    EXPECT_EQ(checkCriterion(u"Dead"_s, u"true"_s, CriterionType::Boolean, DateConfig()), std::nullopt);
}

TEST(SearchTest, ClausesSplitOutsideQuotesBracketsAndSubqueries)
{
    // Four clauses result: SELECT, FROM, WHERE and ORDER. The "from" inside a quoted string, the
    // doubled-quote 'where' and the SELECT and FROM inside the IN subquery start no clause, and
    // the ORDER clause keeps "by" in its text.
    const QList<SqlClause> clauses =
        splitClauses(u"SELECT S.[Order], 'from here' FROM Sources S WHERE S.[Page] = 'a ''where'' b' AND S.Order > 1 "
                     "AND S.[RecordCode] IN (SELECT Code FROM People) order by S.[Order]"_s);
    ASSERT_EQ(clauses.size(), 4);
    EXPECT_EQ(clauses[0], (SqlClause{u"SELECT"_s, u"S.[Order], 'from here'"_s}));
    EXPECT_EQ(clauses[1], (SqlClause{u"FROM"_s, u"Sources S"_s}));
    EXPECT_EQ(clauses[3], (SqlClause{u"ORDER"_s, u"by S.[Order]"_s}));
    // A table named without an alias gets its own name as alias, and joined tables are listed
    // after the comma-separated ones.
    EXPECT_EQ(fromTables(u"People P, Sources S LEFT OUTER JOIN Documents D ON (S.[Document] = D.[Code])"_s),
              (QList<FromTable>{{u"People"_s, u"P"_s}, {u"Sources"_s, u"S"_s}, {u"Documents"_s, u"D"_s}}));
    EXPECT_EQ(fromTables(u"Families"_s), (QList<FromTable>{{u"Families"_s, u"Families"_s}}));
}

TEST(SearchTest, JdateBecomesADayNumberOrSaysWhatIsWrong)
{
    const QString day = QString::number(test::ReportFixture::dayOf(u"3 Mar 1820"_s));
    // A JDATE inside a quoted string is left alone, and the call is also recognised in lower case
    // with a double-quoted argument.
    EXPECT_EQ(*replaceJdates(u"WHERE x = JDATE('3 Mar 1820') AND y = 'JDATE(1)'"_s, DateConfig()),
              u"WHERE x = "_s + day + u" AND y = 'JDATE(1)'"_s);
    EXPECT_EQ(*replaceJdates(u"jdate(\"3 Mar 1820\")"_s, DateConfig()), day);
    const struct {
        QString sql;
        QString message;
    } bad[] = {
        {u"JDATE(3)"_s, u"JDATE format invalid: 3"_s},
        {u"JDATE('3 Mar 1820"_s, u"JDATE format invalid: no closing '"_s},
        {u"JDATE('31 Feb 1820')"_s, u" in 31 Feb 1820"_s},
    };
    for (const auto& b : bad) {
        // The three bad inputs are an unquoted argument, a quote never closed and a date that does
        // not exist.
        const Result<QString> r = replaceJdates(b.sql, DateConfig());
        ASSERT_FALSE(r.ok()) << b.sql.toStdString();
        EXPECT_TRUE(r.message().contains(b.message)) << r.message().toStdString();
    }
}

TEST(SearchTest, UserQueriesOnlyRead)
{
    test::ReportFixture f;
    const qint64 version = db::Query::scalar(*f.db, u"PRAGMA user_version"_s)->toInt();
    const QString refused[] = {
        u"DELETE FROM People"_s,
        u"SELECT P.[Code] FROM People P; DELETE FROM People"_s,
        u"UPDATE People SET Surname = 'x'"_s,
        u"SELECT Code FROM People WHERE 1 = 1; DROP TABLE People"_s,
        u"ATTACH DATABASE '/tmp/x.db' AS x"_s,
        u"PRAGMA user_version = 5"_s,
        u"SELECT load_extension('/tmp/evil.so') FROM People"_s,
        u"CREATE TABLE Evil (a)"_s,
    };
    for (const QString& sql : refused) {
        const Result<SearchResult> r = runSearchQuery(*f.db, sql, DateConfig());
        EXPECT_FALSE(r.ok()) << sql.toStdString();
    }
    // The counts show that neither the deletes nor the update ran, including statements that
    // follow a SELECT after a semicolon.
    EXPECT_EQ(db::Query::scalar(*f.db, u"SELECT count(*) FROM People"_s)->toInt(), 7);
    EXPECT_EQ(db::Query::scalar(*f.db, u"SELECT count(*) FROM People WHERE Surname = 'x'"_s)->toInt(), 0);
    EXPECT_EQ(db::Query::scalar(*f.db, u"PRAGMA user_version"_s)->toInt(), version);
}

TEST(SearchTest, DateFieldsShowTheirTextAndCompareByDay)
{
    test::ReportFixture f;
    // With SELECT * the Birth date column holds the display text, not the day number, and a hidden
    // key column carries the record code 1.
    const Result<SearchResult> all = runSearchQuery(*f.db, u"SELECT * FROM People P WHERE P.[Code] = 1"_s, {});
    ASSERT_TRUE(all.ok()) << all.message().toStdString();
    EXPECT_EQ(all->kind, SearchKind::People);
    const int birth = int(all->columns.indexOf(u"Birth date"_s));
    ASSERT_GE(birth, 0);
    EXPECT_EQ(all->rows.value(0).value(birth).toString(), u"3 March 1820"_s);
    const int key = all->keyColumn();
    ASSERT_GE(key, 0);
    EXPECT_FALSE(all->shown[key]);
    EXPECT_EQ(all->rows.value(0).value(key).toInt(), 1);

    // JDATE is replaced by a day number before the comparison, and ordering is by day: William
    // 1845, Emily 1860, Thomas 1868. John (1820) and Mary (about 1825) fall before the date.
    const Result<SearchResult> later = runSearchQuery(
        *f.db,
        u"SELECT P.[Firstnames], P.[Birth date] FROM People P WHERE P.[Birth date] > JDATE('1 Jan 1840') "
        "ORDER BY P.[Birth date]"_s,
        {});
    ASSERT_TRUE(later.ok()) << later.message().toStdString();
    EXPECT_EQ(firstCells(*later), (QStringList{u"William"_s, u"Emily"_s, u"Thomas"_s}));
    // What SQLite adds to the language: LIMIT, and compound selects (which get no hidden keys).
    const struct {
        const char16_t* query;
        QStringList found;
    } more[] = {
        {u"SELECT P.[Firstnames] FROM People P WHERE P.[Birth date] > 0 ORDER BY P.[Birth date] LIMIT 2",
         {u"John"_s, u"Mary"_s}},
        {u"SELECT Surname FROM People WHERE Code < 3 EXCEPT SELECT Surname FROM People WHERE Code = 2", {u"Smith"_s}},
    };
    for (const auto& m : more) {
        const Result<SearchResult> r = runSearchQuery(*f.db, QString::fromUtf16(m.query), {});
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_EQ(firstCells(*r), m.found) << QString::fromUtf16(m.query).toStdString();
    }
    // A select list with no field gets a message of its own.
    EXPECT_EQ(runSearchQuery(*f.db, u"SELECT FROM People"_s, {}).message(),
              u"You must select a field from the table."_s);
}

TEST(SearchTest, PersonPageFindsByNameSoundAliasDateAndNotes)
{
    test::ReportFixture f;
    PersonCriteria byName;
    byName.name.surname = u"smi"_s;
    // "smi" as a partial surname matches the four Smiths: John, William, Emily and Thomas.
    EXPECT_EQ(foundPeople(f, byName).size(), 4);

    PersonCriteria injected;
    injected.name.surname = u"x') OR 1=1 --"_s;
    // The quote and SQL words stay part of the surname text, so nobody matches.
    EXPECT_TRUE(foundPeople(f, injected).isEmpty());

    // The keys the data forms store with every name.
    f.sql({u"UPDATE People SET Soundex = '%1' WHERE Surname = 'Smith'"_s.arg(SoundexKey(u"Smith"))});
    PersonCriteria bySound;
    bySound.name.surname = u"Smyth"_s;
    bySound.name.soundex = true;
    EXPECT_EQ(foundPeople(f, bySound).size(), 4);

    PersonCriteria byAlias;
    byAlias.name.surname = u"Jones"_s;
    // Jones is only Mary's alias, so it matches nobody until aliases are searched.
    EXPECT_TRUE(foundPeople(f, byAlias).isEmpty());
    byAlias.name.aliases = true;
    EXPECT_EQ(foundPeople(f, byAlias), QStringList{u"Mary Brontë"_s});

    PersonCriteria byBirth;
    byBirth.fields << Criterion{u"Birth date"_s, u"1840..1865"_s, CriterionType::Date};
    // Births in 1840..1865 are William (1845) and Emily (1860); Thomas (1868) falls outside.
    EXPECT_EQ(foundPeople(f, byBirth), (QStringList{u"William Smith"_s, u"Emily Smith"_s}));

    PersonCriteria byNotes;
    byNotes.notes = u"hill end"_s;
    // The notes search ignores case, so "hill end" matches John's note "Farmed at Hill End".
    EXPECT_EQ(foundPeople(f, byNotes), QStringList{u"John Smith"_s});

    PersonCriteria nothing;
    // With no criteria at all the query matches no record, since no code is -1.
    EXPECT_EQ(*personQuery(*f.db, nothing, {}, {}),
              (QStringList{u"SELECT P.[Code]"_s, u"FROM People P"_s, u"WHERE P.[Code] = -1"_s}));
}

TEST(SearchTest, FamilySourceAndSqlPagesFindTheirRecords)
{
    test::ReportFixture f;
    const auto run = [&](const Result<QStringList>& query) {
        EXPECT_TRUE(query.ok()) << (query ? "" : query.message().toStdString());
        const Result<SearchResult> found = query ? runSearchQuery(*f.db, query->join(u'\n'), {}) : query.error();
        EXPECT_TRUE(found.ok()) << (found ? "" : found.message().toStdString()) << "\n"
                                << (query ? query->join(u'\n').toStdString() : "");
        return found ? firstCells(*found) : QStringList();
    };

    FamilyCriteria family;
    // Father Smith and mother Dupré fit only family 3; family 1 also has a Smith father but a
    // Brontë mother.
    family.father.surname = u"Smith"_s;
    family.mother.surname = u"Dupré"_s;
    EXPECT_EQ(run(familyQuery(*f.db, family, {}, {})), QStringList{u"Smith = Dupré"_s});
    // The criteria are reset before the date search; only family 2's marriage (1866) lies in
    // 1860..1870.
    family = {};
    family.fields << Criterion{u"Marriage date"_s, u"1860..1870"_s, CriterionType::Date};
    EXPECT_EQ(run(familyQuery(*f.db, family, {}, {})), QStringList{u"Smith = Green"_s});

    // Sources 1 to 3 are on people, on the parish register and of quality 0, giving John twice and
    // Mary once; source 5 has quality 1 and source 4 belongs to a family.
    SourceCriteria cited;
    cited.inPeople = true;
    cited.quality = 0;  // primary evidence
    cited.document << Criterion{u"Title"_s, u"parish"_s, CriterionType::String};
    const Result<QStringList> sourceLines = sourceQuery(*f.db, cited, {}, {});
    ASSERT_TRUE(sourceLines.ok());
    EXPECT_TRUE(sourceLines->join(u'\n').contains(u"(S.[Quay] = 0)"_s));
    QStringList cites = run(sourceLines);
    cites.sort();
    EXPECT_EQ(cites, (QStringList{u"John Smith"_s, u"John Smith"_s, u"Mary Brontë"_s}));
    // Limited to the Death field only source 2, on John, is left.
    cited.allFields = false;
    cited.fields = QStringList{u"Death"_s};
    EXPECT_EQ(run(sourceQuery(*f.db, cited, {}, {})), QStringList{u"John Smith"_s});

    // The Surname condition comes out as a partial LIKE under the default options, the date stays
    // a JDATE call for runSearchQuery to replace, and "#" with no value becomes IS NULL. Run, it
    // finds Smiths born after 1850 with no death date: Emily and Thomas.
    const QStringList sql = sqlPageQuery(u"People"_s, {u"Firstnames"_s, u"Birth date"_s}, false,
                                         {{u"Surname"_s, u"="_s, u"smith"_s, false, CriterionType::String},
                                          {u"Birth date"_s, u">"_s, u"1 Jan 1850"_s, false, CriterionType::Date},
                                          {u"Death date"_s, u"#"_s, {}, false, CriterionType::Date}},
                                         {});
    EXPECT_EQ(sql,
              (QStringList{u"SELECT [Firstnames], [Birth date]"_s, u"FROM People"_s,
                           u"WHERE ( (UPPER([Surname]) LIKE '%SMITH%') ) AND ( [Birth date] > JDATE('1 Jan 1850') ) "
                           "AND ( [Death date] IS NULL )"_s}));
    EXPECT_EQ(run(sql), (QStringList{u"Emily"_s, u"Thomas"_s}));

    // The field list marks Birth date as a date and leaves out the ~D and ~J columns behind it.
    const Result<QList<SearchField>> fields = searchFields(*f.db, u"People"_s);
    ASSERT_TRUE(fields.ok());
    const auto birth =
        std::find_if(fields->begin(), fields->end(), [](const SearchField& s) { return s.name == u"Birth date"; });
    ASSERT_NE(birth, fields->end());
    EXPECT_EQ(birth->type, CriterionType::Date);
    EXPECT_TRUE(
        std::none_of(fields->begin(), fields->end(), [](const SearchField& s) { return s.name.contains(u'~'); }));
}

TEST(SearchTest, HistoryKeepsTwentyAndFilesKeepTheDescription)
{
    // Adding 0 to 24 keeps only the newest Capacity entries; adding 7 again moves it to the front
    // instead of making a second entry, so the list runs from 7 down to 5.
    QueryHistory history;
    for (int i = 0; i < 25; ++i)
        history.add({QString::number(i), {u"SELECT %1"_s.arg(i)}});
    history.add({u"7"_s, {u"SELECT 7"_s}});
    ASSERT_EQ(history.entries().size(), QueryHistory::Capacity);
    EXPECT_EQ(history.entries().first().description, u"7"_s);
    EXPECT_EQ(history.entries().last().description, u"5"_s);  // 0 to 4 dropped; 7 moved, not added

    test::TempFolder folder;
    const StoredSql query{u"Smiths born before 1850"_s, {u"SELECT P.[Description]"_s, u"FROM People P"_s}};
    // The file starts with the description as a "--" line, followed by each SQL line ending in a
    // newline, and loading it gives back an equal StoredSql.
    ASSERT_TRUE(saveSqlFile(folder.filePath(u"q.sql"_s), query).ok());
    EXPECT_EQ(folder.read(u"q.sql"_s), "--Smiths born before 1850\nSELECT P.[Description]\nFROM People P\n");
    EXPECT_EQ(*loadSqlFile(folder.filePath(u"q.sql"_s)), query);
}
