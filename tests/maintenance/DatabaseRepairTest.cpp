/*
 * Checks database repair by damaging generated databases and running repairDatabase on them.
 * zeroPage finds one leaf page of a table or index through SQLite's dbstat table, closes the
 * database, and overwrites that page in the file with zeros. damagedTables reopens the file and
 * lists the tables whose check reports problems, so each test can compare the damage before and
 * after repair. The first test zeroes a People leaf and a Families index leaf and counts the
 * records that survive. The second shows that a healthy database yields no problems and that a
 * lagging catalog counter is set right in place.
 */
#include "maintenance/DatabaseRepair.h"

#include "core/DatabaseCheck.h"
#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "MaintenanceFixtures.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

namespace tw {
namespace {

using test::TempFolder;

// Returns -1 when the query fails, after recording the failure, so callers can go on and fail on
// the value instead.
qint64 scalar(db::Database& db, const QString& sql)
{
    const Result<db::DbValue> v = db::Query::scalar(db, sql);
    EXPECT_TRUE(v) << v.message().toStdString();
    return v ? v->toInt() : -1;
}

// Returns an empty list when the file won't open; otherwise the names keep the order
// checkDatabaseTables reports them in.
QStringList damagedTables(const QString& folder)
{
    auto db = db::Database::open(databaseFilePath(folder));
    EXPECT_TRUE(db) << db.message().toStdString();
    QStringList names;
    if (!db)
        return names;
    const Result<QList<TableCheck>> checks = checkDatabaseTables(**db);
    EXPECT_TRUE(checks);
    for (const TableCheck& c : *checks)
        if (!c.problems.isEmpty())
            names << c.table;
    return names;
}

// Overwrites one page of the database file with zeros: a leaf of the named
// table or index, as a failing disk would leave it.
void zeroPage(const QString& folder, const QString& btree, int leaf)
{
    // dbstat page numbers start at 1, so the byte offset below is (page - 1) * pageSize; page 5
    // with 4096-byte pages starts at byte 16384.
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        auto db = openDatabaseFolder(folder);
        ASSERT_TRUE(db);
        pageSize = scalar(**db, QStringLiteral("PRAGMA page_size"));
        // Ordering by path walks the b-tree's leaves in tree order, and OFFSET picks the leaf-th
        // one, counting from 0.
        const Result<db::DbValue> found = db::Query::scalar(
            **db,
            QStringLiteral("SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY path "
                           "LIMIT 1 OFFSET ?2"),
            {btree, leaf});
        ASSERT_TRUE(found && !found->isNull()) << btree.toStdString();
        page = found->toInt();
        // Checkpointing moves the page's current content into the main file, so the zeros written
        // below are not overlaid by a newer copy from the write-ahead log.
        ASSERT_TRUE((*db)->checkpoint());
    }
    QFile file(databaseFilePath(folder));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    ASSERT_EQ(file.write(QByteArray(int(pageSize), '\0')), pageSize);
}

TEST(DatabaseRepair, ZeroedTableAndIndexPagesAreRebuiltFromEveryReadableRecord)
{
    TempFolder root;
    const QString folder = test::generatedDatabase(root, QStringLiteral("Damaged"), 3000);
    qint64 people = 0;
    qint64 families = 0;
    {
        auto db = openDatabaseFolder(folder);
        people = scalar(**db, QStringLiteral("SELECT count(*) FROM People"));
        families = scalar(**db, QStringLiteral("SELECT count(*) FROM Families"));
    }
    zeroPage(folder, QStringLiteral("People"), 3);
    zeroPage(folder, QStringLiteral("Families$Primary"), 1);
    // The zeroed leaf of the Families$Primary index is reported under its table's name, Families.
    EXPECT_EQ(damagedTables(folder), (QStringList{QStringLiteral("People"), QStringLiteral("Families")}));

    const Result<DatabaseRepairReport> report = repairDatabase(folder);
    ASSERT_TRUE(report) << report.message().toStdString();
    EXPECT_EQ(report->tableList(), QStringLiteral("People Families "));
    EXPECT_TRUE(report->notMended.isEmpty()) << report->notMended.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(report->damagedCopy));
    EXPECT_TRUE(damagedTables(folder).isEmpty()) << "the repaired database passes the check";

    auto db = openDatabaseFolder(folder);
    ASSERT_TRUE(db);
    const qint64 kept = scalar(**db, QStringLiteral("SELECT count(*) FROM People"));
    EXPECT_LT(kept, people) << "a zeroed leaf loses its records";
    // The margin of 200 holds only while one People leaf stores fewer than 200 rows.
    EXPECT_GT(kept, people - 200) << "and only those";
    // Rebuilding the index from the table restores every Families row, since only index pages were
    // zeroed.
    EXPECT_EQ(scalar(**db, QStringLiteral("SELECT count(*) FROM Families")), families) << "an index holds no data";
    const QString lines = report->lines().join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("%1 kept, %2 lost").arg(kept).arg(people - kept))) << lines.toStdString();
}

TEST(DatabaseRepair, AHealthyDatabaseGivesNoReportAndALaggingCounterIsSetRight)
{
    TempFolder root;
    const QString folder = test::generatedDatabase(root, QStringLiteral("Sound"), 200);
    const Result<DatabaseRepairReport> healthy = repairDatabase(folder);
    ASSERT_TRUE(healthy);
    EXPECT_FALSE(healthy->problemsFound());

    {
        auto db = openDatabaseFolder(folder);
        // Codes 5 and 9 are inserted while the catalog's LastAutoInc for Notes says 1, so the
        // counter lags behind the largest code.
        ASSERT_TRUE((*db)->exec(QStringLiteral("INSERT INTO Notes (RecordType, RecordCode, Code) VALUES ('P', 1, 5), "
                                               "('P', 2, 9); UPDATE _Catalog SET LastAutoInc = 1 WHERE TableName = "
                                               "'Notes'")));
    }
    EXPECT_EQ(damagedTables(folder), QStringList{catalogCheckName()});
    const Result<DatabaseRepairReport> report = repairDatabase(folder);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->tableList(), catalogCheckName() + u' ');
    // With only a counter to set right, no damaged copy of the file is made.
    EXPECT_TRUE(report->damagedCopy.isEmpty()) << "a counter is set right in place";
    EXPECT_TRUE(damagedTables(folder).isEmpty());
}

}  // namespace
}  // namespace tw
