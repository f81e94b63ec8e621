/*
 * Checks FormTables, which maps names declared for a form to database tables and makes one cursor
 * per name when bound. Cursors exist only between bind and close. The opening mode decides whether
 * tables marked OpenAtStart are opened. A bind that cannot open a table returns a Status carrying
 * the engine's message.
 */
#include "core/FormTables.h"

#include "core/DatabaseFolder.h"
#include "core/Schema.h"
#include "TestSupport.h"

#include <QDir>

using namespace tw;
using tw::test::TempFolder;

namespace {

TEST(FormTables, BindsOpensMarkedTablesAndReportsEngineErrors)
{
    TempFolder root;
    ASSERT_TRUE(createDatabaseTables(root.path()).ok());
    auto db = openDatabaseFolder(root.path());
    ASSERT_TRUE(db.ok());

    FormTables tables;
    tables.declare(QStringLiteral("people"), table::People, FormTables::OpenAtStart::Yes);
    tables.declare(QStringLiteral("links"), table::Links);
    EXPECT_EQ(tables.cursor(QStringLiteral("people")), nullptr);
    ASSERT_TRUE(tables.bind(**db, FormTables::Opening::MarkedAtStart).ok());
    EXPECT_TRUE(tables.cursor(QStringLiteral("people"))->isOpen());
    EXPECT_FALSE(tables.cursor(QStringLiteral("links"))->isOpen()) << "opened by its user when needed";
    tables.close();
    // close discards the cursors, so a lookup between close and the next bind gives null again.
    EXPECT_EQ(tables.cursor(QStringLiteral("people")), nullptr);
    ASSERT_TRUE(tables.bind(**db, FormTables::Opening::None).ok());
    EXPECT_FALSE(tables.cursor(QStringLiteral("people"))->isOpen()) << "made, not opened";

    // Dropping Links and then marking it for opening forces bind to fail, so the full message text
    // can be checked.
    ASSERT_TRUE((*db)->dropTable(table::Links).ok());
    tables.declare(QStringLiteral("links"), table::Links, FormTables::OpenAtStart::Yes);
    const Status s = tables.bind(**db, FormTables::Opening::MarkedAtStart);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.message(),
              QStringLiteral("Database error\nPart of the database is missing. The Links table does not exist."));
}

}  // namespace
