/*
 * Checks two things: copying chosen families, with everything that hangs on them, out of an open
 * database into a freshly made empty one, and making that empty database itself. Each test builds
 * a fixture database in a temporary folder and creates the target with createDatabaseLike. It then
 * runs copySelection and reopens the target to compare codes, counts, picture files and the
 * report. Unlike a merge, the copy keeps every code and field value as it was. It refuses a target
 * that already holds rows, and an abort leaves the target empty.
 */
#include "maintenance/CopySelection.h"

#include "base/Progress.h"
#include "core/DatabaseCheck.h"
#include "maintenance/NewDatabase.h"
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
using test::TempFolder;

// Collects the first column of every row as integers. The status is checked after the loop, so a
// failing statement is reported with its SQL rather than passing as an empty list.
QList<qint64> codes(db::Database& db, const QString& sql)
{
    QList<qint64> list;
    db::Query q(db, sql);
    while (q.next())
        list << q.integer(0);
    EXPECT_TRUE(q.status().ok()) << sql.toStdString();
    return list;
}

class CopySelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The target is created empty, with the source's user-defined fields, so the Occupation
        // citation has a field to land on.
        makeFixture(source(), QStringLiteral("S"), true);
        m_db = openFolder(source());
        ASSERT_TRUE(m_db);
        ASSERT_TRUE(
            createDatabaseLike(*m_db, target(), NewDatabaseKind::WithUserFields, 0, QStringLiteral("Pictures")).ok());
    }
    QString source() const { return m_dir.filePath(QStringLiteral("Source")); }
    QString target() const { return m_dir.filePath(QStringLiteral("Target")); }

    TempFolder m_dir;
    std::unique_ptr<db::Database> m_db;
};

TEST_F(CopySelectionTest, TwoFamiliesKeepTheirCodesAndBringWhatHangsOnThem)
{
    CopySelectionReport report;
    // Families 1 and 3 are chosen. The people, links, citations, documents, repository, layer and
    // pictures reached from them come along under their own codes.
    const Status s = copySelection(*m_db, target(), {1, 3}, PictureFiles::Copied, nullptr, &report);
    ASSERT_TRUE(s.ok()) << s.message().toStdString();
    std::unique_ptr<db::Database> t = openFolder(target());
    ASSERT_TRUE(t);
    db::Database& db = *t;

    // Codes are kept as they were, so the gap left by family 2 stays.
    EXPECT_EQ(codes(db, QStringLiteral("SELECT Code FROM Families ORDER BY Code")), (QList<qint64>{1, 3}));
    EXPECT_EQ(codes(db, QStringLiteral("SELECT Code FROM People ORDER BY Code")), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM Links")), 5);
    EXPECT_EQ(codes(db, QStringLiteral("SELECT \"Order\" FROM Sources ORDER BY 1")), (QList<qint64>{1, 2, 5}))
        << "the citation of Occupation comes along: the new database has that field";
    EXPECT_EQ(codes(db, QStringLiteral("SELECT Code FROM Documents ORDER BY Code")), (QList<qint64>{1, 2}));
    EXPECT_EQ(codes(db, QStringLiteral("SELECT Code FROM Repositories")), (QList<qint64>{1}));
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM Aliases WHERE PersonCode = 2")), 1);
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM Notes")), 1);
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM Objects WHERE RecordCode = 3")), 1);
    // Every field as it was, the user-defined one included.
    EXPECT_EQ(db::Query::scalar(db, QStringLiteral("SELECT Description FROM People WHERE Code = 1"))->toString(),
              QStringLiteral("stale"));
    EXPECT_TRUE(db.tableDef(table::People)->field(u"Occupation"));

    // The layer the families use, and the people's rows for it only.
    EXPECT_EQ(codes(db, QStringLiteral("SELECT Code FROM Layers")), (QList<qint64>{1}));
    // Four person-layer rows, one per copied person, and none for a layer no copied family uses.
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM PLayers WHERE LayerCode = 1")), 4);
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM PLayers WHERE LayerCode <> 1")), 0);

    // Pictures of the people, of the copied citation and of the copied document.
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM Pictures")), 3);
    // Rows and copied files are counted apart: three picture rows, two files. Each file keeps its
    // relative path, sub-folder included, under the target's Pictures folder.
    EXPECT_EQ(readFile(QDir(target()).filePath(QStringLiteral("Pictures/1.jpg"))), "S-1");
    EXPECT_EQ(readFile(QDir(target()).filePath(QStringLiteral("Pictures/Sub/2.jpg"))), "S-2");
    EXPECT_EQ(report.pictureFilesCopied, 2);
    EXPECT_EQ(report.people, 4);
    EXPECT_EQ(report.personLayers, 4);

    // The copied rows must pass the table check with no problem reported for any table.
    Result<QList<TableCheck>> checks = checkDatabaseTables(db);
    ASSERT_TRUE(checks.ok());
    for (const TableCheck& check : *checks)
        EXPECT_TRUE(check.problems.isEmpty()) << check.table.toStdString();

    // Only into an empty database.
    EXPECT_FALSE(copySelection(*m_db, target(), {2}, PictureFiles::Copied, nullptr).ok());
}

TEST_F(CopySelectionTest, UnsafePictureNamesAreNeitherReadNorWritten)
{
    // Three ways out of the Pictures folder: a parent step, an absolute path, and a symbolic link
    // inside Pictures that points at a file beside it.
    test::addPicture(*m_db, QStringLiteral("P"), 1, 10, QStringLiteral("../x.jpg"));
    test::addPicture(*m_db, QStringLiteral("P"), 1, 11, QStringLiteral("/etc/passwd"));
    test::addPicture(*m_db, QStringLiteral("P"), 1, 12, QStringLiteral("link.jpg"));
    // The file that the first and third names would reach; its content must never appear in the
    // target.
    m_dir.write(QStringLiteral("Source/x.jpg"), "secret");
    ASSERT_TRUE(QFile::link(QDir(source()).filePath(QStringLiteral("x.jpg")),
                            QDir(source()).filePath(QStringLiteral("Pictures/link.jpg"))));
    // Taken after the fixture and the link are in place, so only the copy's own changes can show
    // up later.
    const QStringList before = listFiles(m_dir.path());

    CopySelectionReport report;
    ASSERT_TRUE(copySelection(*m_db, target(), {1}, PictureFiles::Copied, nullptr, &report).ok());
    // All three names are counted as unsafe, and no file behind them is read or written.
    EXPECT_EQ(report.pictureFilesUnsafe, 3);
    std::unique_ptr<db::Database> t = openFolder(target());
    // The rows themselves are copied, only without a file name.
    EXPECT_EQ(count(*t, QStringLiteral("SELECT count(*) FROM Pictures WHERE Code >= 10 AND Filename IS NULL")), 3);
    t.reset();
    EXPECT_EQ(listFiles(QDir(target()).filePath(QStringLiteral("Pictures"))),
              (QStringList{QStringLiteral("1.jpg=S-1"), QStringLiteral("Sub/"), QStringLiteral("Sub/2.jpg=S-2")}));
    // Outside the target's Pictures folder nothing but the database files changed.
    QStringList after = listFiles(m_dir.path());
    // Target/ is dropped from both listings because the new database's own files change there.
    after.removeIf([](const QString& f) { return f.startsWith(u"Target/"); });
    QStringList expected = before;
    expected.removeIf([](const QString& f) { return f.startsWith(u"Target/"); });
    EXPECT_EQ(after, expected);
}

TEST_F(CopySelectionTest, AnAbortLeavesTheNewDatabaseEmpty)
{
    // A Progress whose aborted() answers yes from its fourth call on, so the copy stops partway
    // through.
    class StopAtFourth : public Progress {
    public:
        void start(const QString&, qint64, Abort) override {}
        bool aborted(qint64) override { return ++calls >= 4; }
        void finish() override {}
        int calls = 0;
    } stop;
    const Status s = copySelection(*m_db, target(), {1, 2, 3}, PictureFiles::Copied, &stop);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().code, ErrorCode::Aborted);
    std::unique_ptr<db::Database> t = openFolder(target());
    // Every standard table is still empty afterwards.
    for (const QString& name : standardTableNames())
        EXPECT_EQ(*t->rowCount(name), 0) << name.toStdString();
    // No picture file is left in the target either.
    EXPECT_EQ(listFiles(QDir(target()).filePath(QStringLiteral("Pictures"))), QStringList());
}

TEST(NewDatabase, WithUserFieldsOrCleanAndNeverOverAnExistingOne)
{
    TempFolder dir;
    const QString source = dir.filePath(QStringLiteral("Source"));
    // The extra UFields row registers Occupation as a user-defined People field, so WithUserFields
    // has something to carry over.
    makeFixture(source, QStringLiteral("S"), true);
    {
        std::unique_ptr<db::Database> db = openFolder(source);
        test::sql(*db, QStringLiteral("INSERT INTO UFields (RecType, FieldName) VALUES ('P', 'Occupation')"));
    }
    // The folder form, the current database not open.
    const QString full = dir.filePath(QStringLiteral("a/Full"));
    // Backslashes count as separators: Pictures\Scans becomes a nested folder, and the missing
    // parent a/ is created too.
    ASSERT_TRUE(
        createDatabaseLike(source, full, NewDatabaseKind::WithUserFields, 0, QStringLiteral("Pictures\\Scans")).ok());
    EXPECT_TRUE(QFileInfo(QDir(full).filePath(QStringLiteral("Pictures/Scans"))).isDir());
    {
        std::unique_ptr<db::Database> db = openFolder(full);
        // WithUserFields brings the field definition and its UFields row, but no People rows.
        EXPECT_TRUE(db->tableDef(table::People)->field(u"Occupation"));
        EXPECT_EQ(*db->rowCount(table::UFields), 1);
        EXPECT_EQ(*db->rowCount(table::People), 0);
    }
    // Clean, and a pictures folder leading elsewhere is taken as "Pictures".
    const QString clean = dir.filePath(QStringLiteral("Clean"));
    // A pictures folder that climbs out of the database is replaced by Pictures, and nothing is
    // made beside it.
    ASSERT_TRUE(createDatabaseLike(source, clean, NewDatabaseKind::Clean, 0, QStringLiteral("..\\Elsewhere")).ok());
    EXPECT_TRUE(QFileInfo(QDir(clean).filePath(QStringLiteral("Pictures"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Elsewhere"))));
    {
        std::unique_ptr<db::Database> db = openFolder(clean);
        EXPECT_FALSE(db->tableDef(table::People)->field(u"Occupation"));
        EXPECT_EQ(*db->rowCount(table::UFields), 0);
    }
    // Never over a database.
    const Status again = createDatabaseLike(source, full, NewDatabaseKind::Clean, 0, QStringLiteral("Pictures"));
    // Full already holds a database, so even a Clean one is refused with WrongState.
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().code, ErrorCode::WrongState);
    EXPECT_TRUE(openFolder(full)->tableDef(table::People)->field(u"Occupation")) << "left alone";
    // A source that is no database: nothing is left behind.
    const QString orphan = dir.filePath(QStringLiteral("Orphan"));
    // None does not exist, so the call fails and Orphan must not be left half-made.
    EXPECT_FALSE(createDatabaseLike(dir.filePath(QStringLiteral("None")), orphan, NewDatabaseKind::WithUserFields, 0,
                                    QStringLiteral("Pictures"))
                     .ok());
    EXPECT_FALSE(QFileInfo::exists(orphan));
}

}  // namespace
}  // namespace tw
