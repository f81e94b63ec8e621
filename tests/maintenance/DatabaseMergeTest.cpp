/*
 * Checks merging a second database folder into the open one. The incoming codes overlap the
 * current ones, so every incoming record needs a new code. Every reference to it must follow:
 * links, layers, citations, notes, aliases, objects and pictures. The tests also check four more
 * things. Derived texts are rebuilt only for new rows, and picture files are copied under free
 * names. A failure or abort rolls back both rows and files, and unsafe picture paths and wrong
 * folders are refused. The last test checks how field differences between two databases are
 * listed.
 */
#include "maintenance/DatabaseMerge.h"

#include "base/Progress.h"
#include "core/DatabaseCheck.h"
#include "core/Phonetics.h"
#include "maintenance/FolderTree.h"
#include "maintenance/MergeFieldCheck.h"
#include "MaintenanceFixtures.h"
#include "TestSupport.h"

#include <QFileInfo>

namespace tw {
namespace {

using test::count;
using test::listFiles;
using test::makeFixture;
using test::openFolder;
using test::readFile;
using test::snapshot;
using test::TempFolder;

class DatabaseMergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the other fixture is made with the extra flag; the field-differences test shows
        // that it then has an Occupation field the current one lacks.
        makeFixture(current(), QStringLiteral("A"));
        makeFixture(other(), QStringLiteral("B"), true);
        m_db = openFolder(current());
        ASSERT_TRUE(m_db);
    }
    QString current() const { return m_dir.filePath(QStringLiteral("Current")); }
    QString other() const { return m_dir.filePath(QStringLiteral("Other")); }
    QString currentFile(const QString& name) const { return QDir(current()).filePath(name); }

    TempFolder m_dir;
    std::unique_ptr<db::Database> m_db;
    // Default record rules, used by every merge here.
    RecordRulesConfig m_rules;
};

TEST_F(DatabaseMergeTest, OverlappingCodesGetNewCodesAndEveryReferenceFollows)
{
    Result<MergeReport> report = mergeDatabase(*m_db, other(), m_rules, nullptr);
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    db::Database& db = *m_db;

    // New codes continue after the highest current ones: people become 7 to 12 and families 4 to
    // 6.
    EXPECT_EQ(report->added(table::People), 6);
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM People")), 12);
    EXPECT_EQ(report->newFamilies, (QList<qint64>{4, 5, 6}));
    // Family 1 of the other database is family 4 now, with its parents and children.
    db::Query parents(db, QStringLiteral("SELECT PersFam FROM Links WHERE RecType = 'P' AND ChildMarr = 4 ORDER BY "
                                         "PersFam"));
    QList<qint64> codes;
    while (parents.next())
        codes << parents.integer(0);
    // Family 4's parents carry the new codes 7 and 8.
    EXPECT_EQ(codes, (QList<qint64>{7, 8}));
    // The family-side links of family 4 reach its children under their new codes, 9 and 10.
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM Links WHERE RecType = 'F' AND PersFam = 4 AND "
                                       "ChildMarr IN (9, 10)")),
              2);

    // Descriptions, phonetic keys and date texts of the new records are made again.
    Result<db::DbValue> description =
        db::Query::scalar(db, QStringLiteral("SELECT Description FROM People WHERE Code = 7"));
    // Rebuilt from the incoming row under its new code, so the prefix carries 7.
    EXPECT_EQ(description->toString(), QStringLiteral("[P7] John BSmith "));
    EXPECT_EQ(db::Query::scalar(db, QStringLiteral("SELECT Description FROM People WHERE Code = 1"))->toString(),
              QStringLiteral("stale"))
        << "old records are left alone";
    // The phonetic key is computed again from the surname.
    EXPECT_EQ(db::Query::scalar(db, QStringLiteral("SELECT Soundex FROM People WHERE Code = 7"))->toString(),
              SoundexKey(QStringLiteral("BSmith")));
    // The expected text goes through the same parse and display format as a default DateConfig, so
    // the check holds whatever that format is.
    const DateConfig dates;
    const TGenDate birth = StrToGenDate(u"12 Mar 1850", dates.input, EmptyDate::Allowed, dates.rules).date;
    EXPECT_EQ(db::Query::scalar(db, QStringLiteral("SELECT \"Birth date~D\" FROM People WHERE Code = 7"))->toString(),
              GenDateToStr(birth, dates.output, dates.rules, DateTextFor::Display));
    EXPECT_TRUE(db::Query::scalar(db, QStringLiteral("SELECT Description FROM Families WHERE Code = 4"))
                    ->toString()
                    .startsWith(QStringLiteral("[F4] - ")));

    // Layers: "Other - Layer", on the new families and in the person layers.
    EXPECT_EQ(report->newLayers, (QList<qint64>{3, 4}));
    // New layers get codes after the current ones, and each name takes the merged folder's name as
    // a prefix.
    EXPECT_EQ(db::Query::scalar(db, QStringLiteral("SELECT Description FROM Layers WHERE Code = 3"))->toString(),
              QStringLiteral("Other - Layer"));
    // count reads the single value the query returns, here a layer code: family 5 uses new layer
    // 4, and family 6 uses none.
    EXPECT_EQ(count(db, QStringLiteral("SELECT Layer FROM Families WHERE Code = 5")), 4);
    EXPECT_EQ(count(db, QStringLiteral("SELECT Layer FROM Families WHERE Code = 6")), 0);
    // Seven person-layer rows of the new people point at the new layers.
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM PLayers WHERE LayerCode IN (3, 4) AND PersonCode "
                                       "BETWEEN 7 AND 12")),
              7);

    // Documents follow their repository; one without stays without.
    EXPECT_EQ(count(db, QStringLiteral("SELECT Repository FROM Documents WHERE Code = 4")), 2);
    // Document 4's repository is the new repository 2, and document 5 keeps a null repository.
    EXPECT_TRUE(db::Query::scalar(db, QStringLiteral("SELECT Repository FROM Documents WHERE Code = 5"))->isNull());
    // Citations: the one of Occupation (a field this database lacks) and the
    // family's "Nonsense" are left out; the rest point at the new records.
    EXPECT_EQ(report->added(table::Sources), 3);
    // Five incoming citations in all: three added and two dropped.
    EXPECT_EQ(report->dropped(table::Sources), 2);
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM Sources WHERE \"Order\" > 4 AND FieldName = "
                                       "'Occupation'")),
              0);
    // Citation 5 now belongs to person 7 and cites document 4; citation 6 belongs to family 4.
    EXPECT_EQ(count(db, QStringLiteral("SELECT RecordCode FROM Sources WHERE \"Order\" = 5")), 7);
    EXPECT_EQ(count(db, QStringLiteral("SELECT Document FROM Sources WHERE \"Order\" = 5")), 4);
    EXPECT_EQ(count(db, QStringLiteral("SELECT RecordCode FROM Sources WHERE \"Order\" = 6")), 4);
    // Attached rows follow their owners; the note of an unknown kind is left out.
    EXPECT_EQ(count(db, QStringLiteral("SELECT PersonCode FROM Aliases WHERE _RecNo = 2")), 8);
    // Alias row 2 now belongs to person 8. One note is dropped, and the B note moves to person 7.
    EXPECT_EQ(report->dropped(table::Notes), 1);
    EXPECT_EQ(count(db, QStringLiteral("SELECT RecordCode FROM Notes WHERE Notes = 'B note'")), 7);
    // Object row 2 now belongs to record 9.
    EXPECT_EQ(count(db, QStringLiteral("SELECT RecordCode FROM Objects WHERE _RecNo = 2")), 9);
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(DISTINCT Code) FROM Notes")), 5)
        << "new note codes above the old ones, even where the counter was behind";

    // Pictures: new codes, new owners, and the files under free names; the
    // current database's own files are never overwritten.
    // The other database's primary order is by owner kind: D, F, P, S.
    EXPECT_EQ(count(db, QStringLiteral("SELECT max(Code) FROM Pictures")), 8);
    // The four current pictures plus the four incoming ones give codes up to 8, and the current
    // files keep their content.
    EXPECT_EQ(readFile(currentFile(QStringLiteral("Pictures/1.jpg"))), "A-1");
    EXPECT_EQ(readFile(currentFile(QStringLiteral("Pictures/Sub/2.jpg"))), "A-2");
    // Reads the Filename of the one picture row with the given owner kind and record code; value()
    // assumes the query succeeded.
    auto filename = [&](const char* kind, qint64 owner) {
        return db::Query::scalar(db,
                                 QStringLiteral("SELECT Filename FROM Pictures WHERE RecordType = ? AND "
                                                "RecordCode = ?"),
                                 {QString::fromLatin1(kind), owner})
            .value();
    };
    // 1.jpg is taken in the current folder, so the copy gets the first free suffix, 1_1.jpg.
    EXPECT_EQ(filename("P", 7).toString(), QStringLiteral("1_1.jpg"));
    EXPECT_EQ(readFile(currentFile(QStringLiteral("Pictures/1_1.jpg"))), "B-1");
    // The stored name keeps the backslash separator, while the file itself lands in Pictures/Sub.
    EXPECT_EQ(filename("S", 5).toString(), QStringLiteral("Sub\\2_1.jpg"))
        << "the picture of citation 1 belongs to citation 5 now";
    EXPECT_EQ(readFile(currentFile(QStringLiteral("Pictures/Sub/2_1.jpg"))), "B-2");
    // Document 5's picture is copied first, so it takes 1_1.jpg; person 7's row had the same
    // source file and now points at the same copy.
    EXPECT_EQ(filename("D", 5).toString(), QStringLiteral("1_1.jpg")) << "one file for the two rows that shared it";
    EXPECT_TRUE(filename("F", 5).isNull()) << "its file was missing";
    // Two files copied and one missing: the shared file counts once.
    EXPECT_EQ(report->pictureFilesCopied, 2);
    EXPECT_EQ(report->pictureFilesMissing, 1);

    Result<QList<TableCheck>> checks = checkDatabaseTables(db);
    ASSERT_TRUE(checks.ok());
    for (const TableCheck& check : *checks)
        EXPECT_TRUE(check.problems.isEmpty()) << check.table.toStdString();

    // The same database again: its layer names are taken now.
    Result<MergeReport> again = mergeDatabase(*m_db, other(), m_rules, nullptr);
    ASSERT_TRUE(again.ok()) << again.message().toStdString();
    // A second merge of the same folder finds the layer name taken, so it gets "(1)". It also
    // finds 1_1.jpg taken, so the next copy is 1_2.jpg.
    EXPECT_EQ(db::Query::scalar(db, QStringLiteral("SELECT Description FROM Layers WHERE Code = 5"))->toString(),
              QStringLiteral("Other - Layer (1)"));
    EXPECT_EQ(readFile(currentFile(QStringLiteral("Pictures/1_2.jpg"))), "B-1");
}

TEST_F(DatabaseMergeTest, ACopyOfItselfDoublesEveryRecordWithLinksAmongTheNewOnes)
{
    // A full copy of the current folder, pictures included, so every code in it overlaps.
    const QString copy = m_dir.filePath(QStringLiteral("Copy"));
    ASSERT_TRUE(copyFolderTree(current(), copy, PicturesInCopy::Copied).ok());
    db::Database& db = *m_db;
    QHash<QString, qint64> before;
    // Row counts per standard table before the merge.
    for (const QString& name : standardTableNames())
        before.insert(name, *db.rowCount(name));

    Result<MergeReport> report = mergeDatabase(db, copy, m_rules, nullptr);
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    for (const QString& name : standardTableNames()) {
        // UFields is left out of the doubling check.
        if (name == table::UFields)
            continue;
        // Rows a merge leaves out: the family citation of "Nonsense" and
        // the note of an unknown kind.
        const qint64 dropped = name == table::Sources || name == table::Notes ? 1 : 0;
        EXPECT_EQ(*db.rowCount(name), 2 * before.value(name) - dropped) << name.toStdString();
    }
    // Every link of a new person or family leads to a new record (codes above 6 and 3).
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM Links WHERE (RecType = 'P' AND (PersFam > 6) != "
                                       "(ChildMarr > 3)) OR (RecType = 'F' AND (PersFam > 3) != (ChildMarr > 6))")),
              0);
    // In the query above, a P link holds the person in PersFam and the family in ChildMarr; an F
    // link holds them the other way round. A new person (above 6) must pair with a new family
    // (above 3). Here, the links touching any new record number exactly as many as before, so each
    // old link was copied once.
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM Links WHERE PersFam > 6 OR ChildMarr > 6 OR "
                                       "(RecType = 'F' AND PersFam > 3) OR (RecType = 'P' AND ChildMarr > 3)")),
              before.value(table::Links));
    // The layer prefix comes from the merged folder's name, here Copy.
    EXPECT_EQ(db::Query::scalar(db, QStringLiteral("SELECT Description FROM Layers WHERE Code = 3"))->toString(),
              QStringLiteral("Copy - Layer"));
}

TEST_F(DatabaseMergeTest, AFailureHalfWayLeavesTablesAndPicturesUnchanged)
{
    // Rows of every table and the folder's files before any merge, for comparison after each
    // failed one.
    const QStringList tables = snapshot(*m_db);
    const QStringList files = listFiles(current());
    // After the first picture (and its file) is in: fail.
    MergeHooks hooks;
    bool failed = false;
    // Called before each row is written; an error Status returned here ends the merge with that
    // error.
    hooks.beforeRow = [&](const QString& table, qint64 rowsDone) -> Status {
        if (table == table::Pictures && rowsDone == 2) {
            failed = true;
            EXPECT_EQ(readFile(currentFile(QStringLiteral("Pictures/1_1.jpg"))), "B-1") << "copied before the failure";
            return makeError(ErrorCode::Io, QStringLiteral("injected failure"));
        }
        // An empty Status lets the row through.
        return {};
    };
    Result<MergeReport> report = mergeDatabase(*m_db, other(), m_rules, nullptr, &hooks);
    ASSERT_FALSE(report.ok());
    EXPECT_TRUE(failed);
    // The hook's message reaches the caller unchanged.
    EXPECT_EQ(report.message(), QStringLiteral("injected failure"));
    // Rows are as before, and the file copied before the failure has been removed.
    EXPECT_EQ(snapshot(*m_db), tables);
    EXPECT_EQ(listFiles(current()), files) << "the files copied so far are removed again";

    // The user stops it: the same.
    class StopAtThird : public Progress {
    public:
        void start(const QString&, qint64, Abort) override {}
        // Answers yes from the third call on.
        bool aborted(qint64) override { return ++calls >= 3; }
        void finish() override {}
        int calls = 0;
    } stop;
    report = mergeDatabase(*m_db, other(), m_rules, &stop);
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(report.error().code, ErrorCode::Aborted);
    EXPECT_EQ(snapshot(*m_db), tables);
    EXPECT_EQ(listFiles(current()), files);

    // And afterwards a merge goes through.
    EXPECT_TRUE(mergeDatabase(*m_db, other(), m_rules, nullptr).ok());
}

TEST_F(DatabaseMergeTest, PictureNamesLeadingOutsideArePicturesWithoutFiles)
{
    {
        std::unique_ptr<db::Database> o = openFolder(other());
        ASSERT_TRUE(o);
        // Four unsafe names. The last climbs out with backslashes into the current database's own
        // Pictures folder.
        test::addPicture(*o, QStringLiteral("P"), 2, 10, QStringLiteral("../x.jpg"));
        test::addPicture(*o, QStringLiteral("P"), 2, 11, QStringLiteral("/etc/passwd"));
        test::addPicture(*o, QStringLiteral("P"), 2, 12, QStringLiteral("link.jpg"));
        test::addPicture(*o, QStringLiteral("P"), 2, 13, QStringLiteral("..\\..\\Current\\Pictures\\1.jpg"));
    }
    // A file next to the other database's Pictures folder, reachable by ../x.jpg and through the
    // link.
    m_dir.write(QStringLiteral("Other/x.jpg"), "secret");
    ASSERT_TRUE(QFile::link(QDir(other()).filePath(QStringLiteral("x.jpg")),
                            QDir(other()).filePath(QStringLiteral("Pictures/link.jpg"))));
    // The other folder's files with their contents, to show that the merge writes nothing there.
    const QStringList outside = listFiles(m_dir.path() + QStringLiteral("/Other"));

    Result<MergeReport> report = mergeDatabase(*m_db, other(), m_rules, nullptr);
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    // All four names are counted as unsafe.
    EXPECT_EQ(report->pictureFilesUnsafe, 4);
    // Eight rows: the four the fixture brings plus the four with unsafe names.
    EXPECT_EQ(report->added(table::Pictures), 8) << "the rows are kept";
    // Five incoming rows without a file: the four unsafe ones and the fixture picture whose file
    // is missing.
    EXPECT_EQ(count(*m_db, QStringLiteral("SELECT count(*) FROM Pictures WHERE Code > 4 AND Filename IS NULL")), 5);
    // Listing entries carry file contents, so neither the secret text nor text from /etc/passwd
    // may appear among the copied pictures.
    for (const QString& file : listFiles(currentFile(QStringLiteral("Pictures"))))
        EXPECT_FALSE(file.contains(QStringLiteral("secret")) || file.contains(QStringLiteral("root:")))
            << file.toStdString();
    EXPECT_EQ(listFiles(m_dir.path() + QStringLiteral("/Other")), outside) << "nothing written in the other folder";
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("x.jpg"))));
}

TEST_F(DatabaseMergeTest, AFolderWithoutPeopleTableAsksForAnotherDatabase)
{
    const QString empty = m_dir.filePath(QStringLiteral("Empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    const QStringList tables = snapshot(*m_db);
    // An empty folder and a missing one both fail in a way that tells the caller to ask for
    // another database.
    for (const QString& folder : {empty, m_dir.filePath(QStringLiteral("None"))}) {
        Result<MergeReport> report = mergeDatabase(*m_db, folder, m_rules, nullptr);
        ASSERT_FALSE(report.ok());
        EXPECT_TRUE(mergeChooserAgain(report.error())) << report.message().toStdString();
    }
    // Merging the open database's own folder is refused with WrongState.
    Result<MergeReport> itself = mergeDatabase(*m_db, current(), m_rules, nullptr);
    ASSERT_FALSE(itself.ok());
    EXPECT_EQ(itself.error().code, ErrorCode::WrongState);
    // None of these attempts changed a row.
    EXPECT_EQ(snapshot(*m_db), tables);
}

TEST_F(DatabaseMergeTest, FieldDifferencesListIncomingAndCurrentFields)
{
    // A database compared with its own folder shows no differences.
    Result<QList<MergeFieldDifference>> none = mergeFieldDifferences(*m_db, current());
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->isEmpty());

    Result<QList<MergeFieldDifference>> differences = mergeFieldDifferences(*m_db, other());
    ASSERT_TRUE(differences.ok()) << differences.message().toStdString();
    // Only Occupation differs: it comes in as a 40-character string and has no current
    // counterpart.
    ASSERT_EQ(differences->size(), 1);
    EXPECT_EQ(differences->at(0).incoming,
              (MergeFieldInfo{table::People, QStringLiteral("Occupation"), QStringLiteral("String"), 40}));
    EXPECT_FALSE(differences->at(0).current);

    // The same field with another size and type here.
    const QString third = m_dir.filePath(QStringLiteral("Third"));
    ASSERT_TRUE(QDir().mkpath(third));
    // A third database whose Occupation is 30 long and whose Families Layer is a small integer.
    CreateTablesOptions options;
    QList<db::FieldDef> people = standardTable(table::People).fields;
    people << db::FieldDef{QStringLiteral("Occupation"), db::FieldType::String, 30};
    options.peopleFields = people;
    QList<db::FieldDef> families = standardTable(table::Families).fields;
    families[families.size() - 1].type = db::FieldType::Smallint;  // Layer
    options.familiesFields = families;
    ASSERT_TRUE(createDatabaseTables(third, options).ok());
    std::unique_ptr<db::Database> thirdDb = openFolder(third);
    differences = mergeFieldDifferences(*thirdDb, other());
    ASSERT_TRUE(differences.ok());
    // Two differences, listed here with People first: one field with another size, and one with
    // another type.
    ASSERT_EQ(differences->size(), 2);
    EXPECT_EQ(differences->at(0).current,
              (MergeFieldInfo{table::People, QStringLiteral("Occupation"), QStringLiteral("String"), 30}));
    // The integer fields carry no size.
    EXPECT_EQ(differences->at(1).incoming,
              (MergeFieldInfo{table::Families, QStringLiteral("Layer"), QStringLiteral("Integer"), std::nullopt}));
    EXPECT_EQ(differences->at(1).current, (MergeFieldInfo{table::Families, QStringLiteral("Layer"),
                                                          QStringLiteral("Small integer"), std::nullopt}));
    // Type names are display texts.
    EXPECT_EQ(mergeFieldTypeName(db::FieldType::Memo), QStringLiteral("Text memo"));
    EXPECT_EQ(mergeFieldTypeName(db::FieldType::Bytes), QStringLiteral("Fixed bytes"));
}

}  // namespace
}  // namespace tw
