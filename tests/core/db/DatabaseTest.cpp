/*
 * Tests for db::Database and its folder-level helpers. They cover which files open, read-only
 * handling, cursors that outlive their database, error messages, Unicode-aware ordering, upper()
 * and LIKE, string sizes, nested transactions, catalog properties and auto-increment counters,
 * temp tables in their own files, and verify and reindex. layersLike() describes a Layers table
 * with a unique, case-insensitive index on Description. addLayer() appends one row through a
 * Cursor and returns the post status, and descriptionsInIndexOrder() reads Description back in
 * that index's order. Most tests build a fresh TestDatabase. The file tests work in a TempFolder.
 */
#include "core/db/FolderFiles.h"
#include "core/db/Maintenance.h"
#include "core/db/Transaction.h"
#include "DbTestSupport.h"

#include <QFile>

using namespace tw;
using namespace tw::db;
using tw::test::TempFolder;
using tw::test::TestDatabase;

namespace {

TableDef layersLike()
{
    TableDef def;
    def.name = QStringLiteral("Layers");
    def.fields = {test::intField(QStringLiteral("Code")), test::textField(QStringLiteral("Description"), 60)};
    // DescIdx is unique and case-insensitive, so descriptions that differ only in case collide.
    // The transaction test relies on this to force a failure.
    def.indexes = {{QStringLiteral("Primary"), {QStringLiteral("Code")}, IndexOption::Primary},
                   {QStringLiteral("DescIdx"),
                    {QStringLiteral("Description")},
                    IndexOption::Unique | IndexOption::CaseInsensitive}};
    def.properties.description = QStringLiteral("Layers for tests");
    return def;
}

Status addLayer(Database& db, int code, const QString& description)
{
    Cursor c(db, QStringLiteral("Layers"));
    // Each step returns its status, so a caller can assert on a duplicate key reported by post().
    if (Status s = c.open(); !s)
        return s;
    if (Status s = c.append(); !s)
        return s;
    c[u"Code"].setInt(code);
    c[u"Description"].setString(description);
    return c.post();
}

QStringList descriptionsInIndexOrder(Database& db)
{
    Cursor c(db, QStringLiteral("Layers"));
    EXPECT_OK(c.open());
    EXPECT_OK(c.setIndex(QStringLiteral("DescIdx")));
    QStringList names;
    for (bool ok = c.first(); ok; ok = c.next())
        names << c[u"Description"].asString();
    return names;
}

TEST(Database, OpenRefusesWhatIsNotOneOfOurDatabases)
{
    TempFolder folder;
    folder.write(QStringLiteral("notes.txt"), "just some text, long enough to not be a database header at all....");
    struct Case {
        QString file;
        ErrorCode code;
    } cases[] = {
        {folder.filePath(QStringLiteral("missing.db")), ErrorCode::NoDatabase},
        {folder.filePath(QStringLiteral("notes.txt")), ErrorCode::NotADatabase},
        {folder.path(), ErrorCode::NotADatabase},
    };
    for (const Case& c : cases) {
        auto opened = Database::open(c.file);
        ASSERT_FALSE(opened.ok()) << c.file.toStdString();
        EXPECT_EQ(opened.error().code, c.code) << c.file.toStdString();
        EXPECT_FALSE(opened.message().isEmpty());
    }
}

TEST(Database, ReadOnlyFileIsRefusedForWritingUntilClearedAndOpensForReading)
{
    TempFolder folder;
    const QString file = folder.filePath(QStringLiteral("Tarwell.db"));
    {
        auto db = Database::create(file);
        ASSERT_OK(db);
        ASSERT_OK((*db)->createTable(layersLike()));
        // The checkpoint writes the table into the main file before the handle closes and the file
        // becomes read-only.
        ASSERT_OK((*db)->checkpoint());
    }
    // With read-only permissions, the default access is refused with ReadOnly, while asking for
    // ReadOnly access succeeds.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    auto refused = Database::open(file);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, ErrorCode::ReadOnly);
    EXPECT_OK(Database::open(file, Database::Access::ReadOnly));

    // clearReadOnly takes the folder and a table name and makes the file writable again.
    ASSERT_OK(clearReadOnly(folder.path(), QStringLiteral("Layers")));
    EXPECT_OK(Database::open(file));
}

TEST(Database, CursorOutlivingItsDatabaseIsClosedNotDangling)
{
    auto db = std::make_unique<TestDatabase>();
    ASSERT_OK((*db)->createTable(layersLike()));
    Cursor c(**db, QStringLiteral("Layers"));
    ASSERT_OK(c.open());
    // Destroying the database closes its open cursors, and a later open() on that cursor fails.
    db.reset();
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(c.open().ok());
}

TEST(Database, MissingTableIsNamedInTheMessage)
{
    TestDatabase db;
    const Status s = db->requireTable(QStringLiteral("Links"));
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().code, ErrorCode::MissingTable);
    EXPECT_EQ(s.message(), QStringLiteral("Part of the database is missing. The Links table does not exist."));
}

TEST(Database, CaseInsensitiveOrderAndUniquenessBeyondAscii)
{
    TestDatabase db;
    ASSERT_OK(db->createTable(layersLike()));
    const QStringList names{QStringLiteral("zebra"), QStringLiteral("Ångström"), QStringLiteral("apple"),
                            QStringLiteral("Äpfel"), QStringLiteral("Bob")};
    int code = 1;
    for (const QString& name : names)
        ASSERT_OK(addLayer(*db, code++, name));
    // Accented letters sort with their base letter, not after "z".
    EXPECT_EQ(descriptionsInIndexOrder(*db),
              (QStringList{QStringLiteral("Ångström"), QStringLiteral("Äpfel"), QStringLiteral("apple"),
                           QStringLiteral("Bob"), QStringLiteral("zebra")}));
    // "ångström" differs from the stored "Ångström" only in case, so the unique index refuses it.
    const Status duplicate = addLayer(*db, 10, QStringLiteral("ångström"));
    ASSERT_FALSE(duplicate.ok());
    EXPECT_EQ(duplicate.error().code, ErrorCode::DuplicateKey);
    EXPECT_TRUE(addLayer(*db, 11, QStringLiteral("Angstrom")).ok()) << "accents still tell names apart";
}

TEST(Database, UpperAndLikeFollowUnicode)
{
    TestDatabase db;
    struct Case {
        QString sql;
        qint64 expected;
    } cases[] = {
        {QStringLiteral("SELECT upper('ångström straße') = 'ÅNGSTRÖM STRASSE'"), 1},
        {QStringLiteral("SELECT 'Ångström' LIKE 'ång%'"), 1},
        {QStringLiteral("SELECT 'ÉMILE' LIKE '_mile'"), 1},
        {QStringLiteral("SELECT 'Emile' LIKE 'émile'"), 0},
        {QStringLiteral("SELECT '100%' LIKE '100!%' ESCAPE '!'"), 1},
        {QStringLiteral("SELECT '1000' LIKE '100!%' ESCAPE '!'"), 0},
        {QStringLiteral("SELECT 'abcabd' LIKE '%abd'"), 1},
        // One pattern over many rows (folded once), and a pattern per row.
        {QStringLiteral("SELECT count(*) FROM (VALUES ('Novák'), ('Novak'), ('NOVÁKOVÁ'), (NULL)) "
                        "WHERE column1 LIKE '%novák%'"),
         2},
        {QStringLiteral("SELECT count(*) FROM (VALUES ('abc', 'A%'), ('abc', 'b%'), ('Éa', 'é_')) "
                        "WHERE column1 LIKE column2"),
         2},
        {QStringLiteral("SELECT 'kelvin' LIKE '\u212Aelvin'"), 1},  // the Kelvin sign folds to ASCII
    };
    for (const Case& c : cases)
        EXPECT_EQ(db.scalar(c.sql), c.expected) << c.sql.toStdString();
}

TEST(Database, StringsAreCutToTheirSizeAndStayText)
{
    TestDatabase db;
    TableDef def;
    def.name = QStringLiteral("T");
    def.fields = {test::textField(QStringLiteral("Surname"), 60),
                  test::textField(QStringLiteral("Short"), 3),
                  {QStringLiteral("Raw"), FieldType::Bytes, 4}};
    ASSERT_OK(db->createTable(def));
    Cursor c(*db, QStringLiteral("T"));
    ASSERT_OK(c.open());
    ASSERT_OK(c.append());
    // 61 characters are cut to the field size of 60 on post.
    c[u"Surname"].setString(QString(61, u'x'));
    // A character outside the BMP counts as one and is never split.
    c[u"Short"].setString(QStringLiteral("a\U0001D11Ebc"));
    // A Bytes field of size 4 is padded with zero bytes up to that size.
    c[u"Raw"].setBytes("ab");
    ASSERT_OK(c.post());
    EXPECT_EQ(c[u"Surname"].asString().size(), 60);
    EXPECT_EQ(c[u"Short"].asString(), QStringLiteral("a\U0001D11Eb"));
    EXPECT_EQ(c[u"Raw"].asBytes(), QByteArray("ab\0\0", 4));

    ASSERT_OK(c.edit());
    // Text that looks like a number stays stored as text.
    c[u"Surname"].setString(QStringLiteral("1850"));
    c[u"Short"].setString(QString());
    ASSERT_OK(c.post());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT typeof(Surname) = 'text' AND Surname = '1850' FROM T")), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Short IS NULL FROM T")), 1) << "empty text is stored as NULL";
}

TEST(Database, AbandonedTransactionLeavesNothingBehind)
{
    TestDatabase db;
    ASSERT_OK(db->createTable(layersLike()));
    ASSERT_OK(addLayer(*db, 1, QStringLiteral("Kept")));
    {
        // The inner commit only takes effect if the outer transaction commits too. The failed add
        // of "kept" ("Kept" in another case) leaves the outer one uncommitted, so leaving the
        // scope undoes rows 2 and 3.
        Transaction action(*db);
        ASSERT_OK(addLayer(*db, 2, QStringLiteral("Second")));
        {
            Transaction inner(*db);
            ASSERT_OK(addLayer(*db, 3, QStringLiteral("Third")));
            EXPECT_OK(inner.commit());
        }
        // The action fails half-way: a duplicate key.
        ASSERT_FALSE(addLayer(*db, 4, QStringLiteral("kept")).ok());
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Layers")), 1);

    {
        Transaction action(*db);
        ASSERT_OK(addLayer(*db, 5, QStringLiteral("Fifth")));
        {
            // The inner transaction is never committed, so row 6 is undone at the end of its scope
            // while the outer one commits row 5.
            Transaction inner(*db);
            ASSERT_OK(addLayer(*db, 6, QStringLiteral("Sixth")));
        }  // only the inner part is undone
        EXPECT_OK(action.commit());
    }
    EXPECT_EQ(descriptionsInIndexOrder(*db), (QStringList{QStringLiteral("Fifth"), QStringLiteral("Kept")}));
}

TEST(Database, CatalogKeepsPropertiesAndAutoIncCounts)
{
    TestDatabase db;
    TableDef def = layersLike();
    def.name = QStringLiteral("Notes");
    // Order counts up by itself for each appended record.
    def.fields << FieldDef{QStringLiteral("Order"), FieldType::AutoInc, 0};
    def.properties.minorVersion = 31;
    def.properties.locale = 0;
    ASSERT_OK(db->createTable(def));
    // The version reported by the catalog reflects the minorVersion 31 set above.
    EXPECT_EQ(*db->tableVersion(QStringLiteral("Notes")), 331);

    Cursor c(*db, QStringLiteral("Notes"));
    ASSERT_OK(c.open());
    QList<qint64> orders;
    for (int code : {1, 2}) {
        ASSERT_OK(c.append());
        c[u"Code"].setInt(code);
        ASSERT_OK(c.post());
        orders << c[u"Order"].asInt();
    }
    ASSERT_OK(c.append());
    c[u"Code"].setInt(3);
    // The next automatic value is 11, and the catalog's lastAutoInc records it.
    c[u"Order"].setInt(10);  // an explicit value moves the counter on
    ASSERT_OK(c.post());
    ASSERT_OK(c.append());
    c[u"Code"].setInt(4);
    ASSERT_OK(c.post());
    orders << 10 << c[u"Order"].asInt();
    EXPECT_EQ(orders, (QList<qint64>{1, 2, 10, 11}));
    EXPECT_EQ(db->tableProperties(QStringLiteral("Notes"))->lastAutoInc, 11);
}

TEST(Database, DeleteTempTableRemovesOnlyThatTablesFiles)
{
    TempFolder folder;
    // Files named Temp1 in any case, with any extension or a suffix such as -wal, are removed.
    // Files whose names only begin with Temp1, files of other tables, the database itself, and
    // files inside the subfolder Temp1.dir are kept.
    const QStringList doomed{QStringLiteral("Temp1.dat"), QStringLiteral("Temp1.idx"), QStringLiteral("TEMP1.BLB"),
                             QStringLiteral("Temp1"), QStringLiteral("Temp1.dat-wal")};
    const QStringList kept{QStringLiteral("Temp10.dat"), QStringLiteral("Temp1x.dat"), QStringLiteral("Temp2.dat"),
                           QStringLiteral("Tarwell.db"), QStringLiteral("Temp1.dir/inner.dat")};
    for (const QString& name : doomed + kept)
        folder.write(name, "x");
    ASSERT_OK(deleteTempTable(folder.path(), QStringLiteral("Temp1")));
    for (const QString& name : doomed)
        EXPECT_FALSE(QFile::exists(folder.filePath(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(folder.filePath(name))) << name.toStdString();
}

TEST(Database, TempTablesLiveInTheirOwnFiles)
{
    TestDatabase db;
    TableDef def = layersLike();
    def.name = QStringLiteral("Temp3");
    // This leftover index file must be gone once the temp table is created.
    db.folder.write(QStringLiteral("Temp3.idx"), "leftover of an earlier run");
    // On a database opened again (not just created), which may not create
    // files through the engine.
    const QString file = db->fileName();
    db.db.reset();
    auto reopened = Database::open(file);
    ASSERT_TRUE(reopened.ok());
    db.db = std::move(reopened).value();
    // The temp table gets its own Temp3.dat file.
    ASSERT_OK(db->createTempTable(def));
    EXPECT_TRUE(QFile::exists(db.folder.filePath(QStringLiteral("Temp3.dat"))));
    EXPECT_FALSE(QFile::exists(db.folder.filePath(QStringLiteral("Temp3.idx"))));
    Cursor c(*db, QStringLiteral("Temp3"));
    ASSERT_OK(c.open());
    ASSERT_OK(c.append());
    c[u"Code"].setInt(7);
    ASSERT_OK(c.post());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Code FROM Temp3")), 7);
    // Temp tables are not listed with the database's own tables.
    EXPECT_FALSE(db->tableNames().contains(QStringLiteral("Temp3")));

    // Dropping the table closes its cursor and deletes its file.
    ASSERT_OK(db->dropTempTable(QStringLiteral("Temp3")));
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(QFile::exists(db.folder.filePath(QStringLiteral("Temp3.dat"))));
}

// An index ordered by another locale's rules (as after a locale change
// that was never followed by a rebuild) is found and mended.
TEST(Database, VerifyFindsAndReindexMendsAnIndexOutOfOrder)
{
    TestDatabase db;
    ASSERT_OK(db->createTable(layersLike()));
    // An empty table verifies with no problems.
    EXPECT_TRUE(verifyTable(*db, QStringLiteral("Layers"))->isEmpty());
    int code = 1;
    for (const char16_t* name : {u"Zorro", u"Ärlig", u"Alm", u"Ödla", u"Berg"})
        ASSERT_OK(addLayer(*db, code++, QString::fromUtf16(name)));
    // Swedish sorts Ä and Ö after Z: declare the file Swedish behind the
    // engine's back and reopen it.
    ASSERT_OK(db->exec(QStringLiteral("UPDATE _Catalog SET Locale = 1053")));
    const QString file = db->fileName();
    db.db.reset();
    // The database is reopened so the new locale takes effect.
    db.db = std::move(Database::open(file).value());

    const Result<QStringList> problems = verifyTable(*db, QStringLiteral("Layers"));
    ASSERT_OK(problems);
    // The existing index order no longer matches the declared locale.
    EXPECT_FALSE(problems->isEmpty());
    ASSERT_OK(reindexTable(*db, QStringLiteral("Layers")));
    EXPECT_TRUE(verifyTable(*db, QStringLiteral("Layers"))->isEmpty());
    // The rebuilt index follows the catalog locale, so Ärlig and Ödla now come last.
    EXPECT_EQ(descriptionsInIndexOrder(*db),
              (QStringList{QStringLiteral("Alm"), QStringLiteral("Berg"), QStringLiteral("Zorro"),
                           QStringLiteral("Ärlig"), QStringLiteral("Ödla")}));
}

}  // namespace
