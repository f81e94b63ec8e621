/*
 * Exercises the import's bookkeeping. ImportWorkTables keeps identifiers per record type, pointers
 * between records and shared notes in memory until they are resolved. ImportCodes hands out new
 * record codes that continue after those already in the database.
 */
#include "gedcom/GedcomImportTables.h"

#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "TestSupport.h"

using namespace tw;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

TEST(GedcomImportTables, IdentifiersPointersAndNotesWaitInMemory)
{
    ImportWorkTables work;
    EXPECT_TRUE(work.addIdentifier(u"FAM"_s, u"F10"_s, 7));
    EXPECT_FALSE(work.addIdentifier(u"FAM"_s, u"F10"_s, 8)) << "one code per identifier";
    EXPECT_TRUE(work.addIdentifier(u"FAM"_s, u"f10"_s, 9)) << "identifiers are compared exactly";
    EXPECT_TRUE(work.addIdentifier(u"FAM"_s, u"F9"_s, 3));
    EXPECT_TRUE(work.addIdentifier(u"INDI"_s, u"F9"_s, 4)) << "each record type has its own identifiers";
    // Text order puts F10 before F9 because '1' sorts before '9', and puts the lower-case f10
    // after both, which gives codes 7, 3, 9.
    EXPECT_EQ(work.codesInIdentifierOrder(u"FAM"_s), (QList<qint64>{7, 3, 9})) << "ordered as text";

    work.addPointer(u"INDI"_s, 4, u"FAMS"_s, 20, u"FAM"_s, u"F9"_s, true);
    work.addPointer(u"FAM"_s, 3, u"HUSB"_s, 10, u"INDI"_s, u"F9"_s, true);
    work.addPointer(u"INDI"_s, 4, u"FAMS"_s, 10, u"FAM"_s, u"F10"_s, true);
    work.addPointer(u"FAM"_s, 3, u"CHIL"_s, 30, u"INDI"_s, u"I404"_s, true);
    // Only the CHIL pointer, added last, turns indefinite, and it shows as 0 below.
    work.setLastPointerDefinite(false);
    QStringList order;
    work.sortPointers();
    for (const ImportWorkTables::Pointer& p : work.pointers()) {
        // Lookup goes by the pointer's target type, so HUSB F9 finds the INDI code 4 and not the
        // FAM code 3, and the unknown I404 finds nothing.
        const std::optional<qint64> target = work.codeOf(p.xrefTag, p.xref);
        order << u"%1 %2 %3 %4 %5"_s.arg(work.text(p.ownerTag), work.text(p.tag), work.text(p.xref))
                     .arg(target ? QString::number(*target) : u"-"_s)
                     .arg(p.definite);
    }
    EXPECT_EQ(order, (QStringList{u"FAM CHIL I404 - 0"_s, u"FAM HUSB F9 4 1"_s, u"INDI FAMS F10 7 1"_s,
                                  u"INDI FAMS F9 3 1"_s}));

    EXPECT_TRUE(work.addNote(u"N1"_s, {u"text"_s, u"about"_s, 2, true}));
    EXPECT_FALSE(work.addNote(u"N1"_s, {u"again"_s, {}, 0, false}));
}

TEST(GedcomImportTables, CodesContinueAfterThoseInUse)
{
    TempFolder folder;
    ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
    auto db = std::move(openDatabaseFolder(folder.path()).value());
    ASSERT_TRUE(db->exec(u"INSERT INTO People (Code) VALUES (5), (9); INSERT INTO Families (Code) VALUES (3)"_s).ok());

    auto codes = ImportCodes::start(*db);
    ASSERT_TRUE(codes.ok());
    // The highest People code is 9, so INDI codes start at 10. Families holds 3, so FAM starts at
    // 4, and NOTE, with no rows, starts at 1.
    EXPECT_EQ(codes->take(u"INDI"_s), 10);
    EXPECT_EQ(codes->take(u"INDI"_s), 11);
    EXPECT_EQ(codes->take(u"FAM"_s), 4);
    EXPECT_EQ(codes->take(u"NOTE"_s), 1);
    EXPECT_EQ(codes->take(u"SOUR"_s, 0), 1) << "a kept document code below the counter is raised";
    // A code above the counter is taken as given. count then reports the three INDI codes handed
    // out, and 0 for a type never used.
    EXPECT_EQ(codes->take(u"INDI"_s, 17), 17);
    EXPECT_EQ(codes->count(u"INDI"_s), 3);
    EXPECT_EQ(codes->count(u"REPO"_s), 0);
}

}  // namespace
