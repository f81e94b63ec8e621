#include "gedcom/GedcomImportTables.h"

#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "TestSupport.h"

#include <QDir>

using namespace tw;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

TEST(GedcomImportTables, WorkTablesComeAndGoAndCodesContinue)
{
    TempFolder folder;
    ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
    auto db = std::move(openDatabaseFolder(folder.path()).value());
    ASSERT_TRUE(db->exec(u"INSERT INTO People (Code) VALUES (5), (9); INSERT INTO Families (Code) VALUES (3)"_s).ok());

    const Status made = createImportTables(*db);
    ASSERT_TRUE(made.ok()) << made.error().message.toStdString();
    EXPECT_TRUE(QDir(folder.path()).exists(u"Temp1.dat"_s));
    ASSERT_TRUE(db->exec(u"INSERT INTO Temp1 (Tag, GEDXRef, Code) VALUES ('INDI', 'I1', 10)"_s).ok());
    EXPECT_FALSE(db->exec(u"INSERT INTO Temp1 (Tag, GEDXRef, Code) VALUES ('INDI', 'I1', 11)"_s).ok())
        << "one row per identifier";
    EXPECT_TRUE(db->exec(u"INSERT INTO Temp1 (Tag, GEDXRef, Code) VALUES ('INDI', 'i1', 11)"_s).ok())
        << "identifiers are compared exactly";
    ASSERT_TRUE(dropImportTables(*db).ok());
    EXPECT_FALSE(QDir(folder.path()).exists(u"Temp1.dat"_s));

    auto codes = ImportCodes::start(*db);
    ASSERT_TRUE(codes.ok());
    EXPECT_EQ(codes->take(u"INDI"_s), 10);
    EXPECT_EQ(codes->take(u"INDI"_s), 11);
    EXPECT_EQ(codes->take(u"FAM"_s), 4);
    EXPECT_EQ(codes->take(u"NOTE"_s), 1);
    EXPECT_EQ(codes->take(u"SOUR"_s, 0), 1) << "a kept document code below the counter is raised";
    EXPECT_EQ(codes->take(u"INDI"_s, 17), 17);
    EXPECT_EQ(codes->count(u"INDI"_s), 3);
    EXPECT_EQ(codes->count(u"REPO"_s), 0);
}

}  // namespace
