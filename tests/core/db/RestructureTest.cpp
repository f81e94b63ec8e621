/*
 * Tests restructureTable on a People table with five fields and two indexes. One test fills three
 * rows, then drops, renames, shrinks and retypes fields, adds a field and an index, and checks the
 * stored definition, the converted values and both indexes. The other shows that a restructure is
 * refused while a Cursor holds the table open and succeeds once it is closed. original() builds
 * the shared starting definition afresh on each call.
 */
#include "core/db/Restructure.h"

#include "core/db/FolderFiles.h"
#include "DbTestSupport.h"

#include <QFile>

using namespace tw;
using namespace tw::db;
using tw::test::TestDatabase;

namespace {

TableDef original()
{
    TableDef def;
    def.name = QStringLiteral("People");
    def.fields = {test::intField(QStringLiteral("Code")), test::textField(QStringLiteral("Surname"), 60),
                  test::textField(QStringLiteral("Town"), 60), test::textField(QStringLiteral("Born"), 10),
                  test::textField(QStringLiteral("Gone"), 10)};
    def.indexes = {{QStringLiteral("Primary"), {QStringLiteral("Code")}, IndexOption::Primary},
                   {QStringLiteral("IdxSurname"), {QStringLiteral("Surname")}, IndexOption::CaseInsensitive}};
    def.properties.description = QStringLiteral("People for tests");
    def.properties.minorVersion = 20;
    def.properties.locale = 0;
    return def;
}

TEST(Restructure, KeepsEveryRowAndIndexWhileFieldsChange)
{
    TestDatabase db;
    ASSERT_OK(db->createTable(original()));
    {
        Cursor c(*db, QStringLiteral("People"));
        ASSERT_OK(c.open());
        const QList<QStringList> rows{
            {QStringLiteral("1"), QStringLiteral("Smith"), QStringLiteral("Bath"), QStringLiteral("1850"),
             QStringLiteral("x")},
            {QStringLiteral("2"), QStringLiteral("smith"), QStringLiteral("Bristol-on-Avon"), QStringLiteral("n/a"),
             QStringLiteral("y")},
            {QStringLiteral("3"), QStringLiteral("Adams"), QString(), QString(), QStringLiteral("z")}};
        for (const QStringList& row : rows) {
            ASSERT_OK(c.append());
            for (int i = 0; i < row.size(); ++i)
                c.field(i).setString(row[i]);
            ASSERT_OK(c.post());
        }
    }

    // Starts from the definition the database stored rather than from original(), so the
    // comparison after restructuring covers everything the database keeps in it.
    TableDef changed = *db->tableDef(QStringLiteral("People"));
    changed.fields.removeAt(4);                                       // drop Gone
    changed.fields[2] = test::textField(QStringLiteral("Place"), 7);  // rename Town, shrink to 7
    changed.fields[3] = test::intField(QStringLiteral("Born"));       // retype text to integer
    changed.fields << test::textField(QStringLiteral("Added"), 5);
    changed.indexes << IndexDef{QStringLiteral("IdxPlace"), {QStringLiteral("Place")}, IndexOption::None};
    changed.properties.minorVersion = 30;
    RestructureOptions options;
    // Maps the new name Place to the old name Town, which is how the Town values reach Place in
    // the rows checked below.
    options.renamedFrom.insert(QStringLiteral("Place"), QStringLiteral("Town"));
    ASSERT_OK(restructureTable(*db, changed, options));

    // With default options a backup file is left in the database folder.
    EXPECT_TRUE(QFile::exists(db.folder.filePath(QString::fromUtf16(DatabaseBackupFileName))));
    const TableDef after = *db->tableDef(QStringLiteral("People"));
    EXPECT_EQ(after, changed);
    // The description is carried over untouched, and the minor version of 30 reads back as version
    // 330.
    EXPECT_EQ(after.properties.description, QStringLiteral("People for tests"));
    EXPECT_EQ(after.properties.version(), 330);

    Query q(*db, QStringLiteral("SELECT Code, Surname, Place, Born, Added FROM People ORDER BY _RecNo"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(q.string(0), q.string(1), q.string(2), q.isNull(3) ? QStringLiteral("-") : q.string(3),
                         q.isNull(4) ? QStringLiteral("-") : q.string(4));
    // Row 2 shows each conversion: Bristol-on-Avon is cut to its first 7 characters, and the text
    // n/a, which is not a number, becomes null in the integer Born. Row 3's empty Town stays an
    // empty string while its empty Born becomes null, and Added is null in every row.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1|Smith|Bath|1850|-"), QStringLiteral("2|smith|Bristol|-|-"),
                                 QStringLiteral("3|Adams||-|-")}));

    // The kept index still orders equal keys in insertion order.
    Cursor c(*db, QStringLiteral("People"));
    ASSERT_OK(c.open());
    ASSERT_OK(c.setIndex(QStringLiteral("IdxSurname")));
    QList<qint64> codes;
    for (bool ok = c.first(); ok; ok = c.next())
        codes << c[u"Code"].asInt();
    // IdxSurname is case-insensitive, so Adams (3) sorts first, and Smith (1) and smith (2) tie
    // and keep the order in which they were appended.
    EXPECT_EQ(codes, (QList<qint64>{3, 1, 2}));
    ASSERT_OK(c.setIndex(QStringLiteral("IdxPlace")));
    // The new index is built from the truncated values, so the shortened Bristol is found.
    EXPECT_TRUE(c.findKey({QStringLiteral("Bristol")}));
}

TEST(Restructure, RefusesWhileTheTableIsOpenAndLeavesItUnchanged)
{
    TestDatabase db;
    ASSERT_OK(db->createTable(original()));
    TableDef changed = original();
    changed.fields << test::textField(QStringLiteral("Extra"), 5);
    Cursor c(*db, QStringLiteral("People"));
    ASSERT_OK(c.open());
    // The open cursor c makes this fail, and closing it lets the same definition go through.
    EXPECT_FALSE(restructureTable(*db, changed).ok());
    c.close();
    EXPECT_EQ(db->tableDef(QStringLiteral("People"))->fields, original().fields);
    EXPECT_OK(restructureTable(*db, changed));
}

}  // namespace
