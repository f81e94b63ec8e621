#include "TMainForm.h"

#include "AppPaths.h"
#include "DatabaseFolder.h"
#include "TestSupport.h"

#include <QDir>
#include <QLabel>

using namespace tw;
using tw::test::TempFolder;

namespace {

TEST(TMainForm, OpensADatabaseFolderAndNamesItInTheCaption)
{
    TempFolder home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    const QString folder = home.filePath(QStringLiteral("Family tree"));
    QDir().mkpath(folder);
    ASSERT_TRUE(createDatabaseTables(folder).ok());

    TMainForm window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarwell Pro V3"));
    ASSERT_TRUE(window.openDatabaseByFolder(folder));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarwell Pro V3 - Family tree"));
    EXPECT_EQ(AppPaths::databasePath(), QDir::cleanPath(folder)) << "remembered as the last database";

    EXPECT_FALSE(window.openDatabaseByFolder(home.filePath(QStringLiteral("gone"))));
    EXPECT_EQ(window.database(), nullptr);
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("DatabaseStatusLabel"))
                    ->text()
                    .endsWith(QStringLiteral("Database does not exist.")));
}

}  // namespace
