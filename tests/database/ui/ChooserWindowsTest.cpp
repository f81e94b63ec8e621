/*
 * Drives the database chooser and the folder picker through their public calls and through child
 * widgets found by object name, using real database folders made in a temporary folder. The
 * chooser is prepared with a title, a mode, a prompt and the current database's path. The test
 * then reads back the root folder, the listed siblings, the name edit and whether OK is allowed.
 * The picker is prepared on a root and asked to make folders one after another.
 */
#include "core/DatabaseFolder.h"
#include "database/ui/TDatabaseForm.h"
#include "database/ui/TSelectFolderForm.h"
#include "TestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace tw;
using tw::test::TempFolder;

namespace {

TEST(TDatabaseForm, OffersTheSiblingsOfTheCurrentDatabaseAndEnablesOkByMode)
{
    TempFolder root;
    // Two databases side by side, so the current one (Smith) has a sibling (Jones).
    for (const char16_t* name : {u"Smith", u"Jones"}) {
        QDir().mkpath(root.filePath(QString::fromUtf16(name)));
        ASSERT_TRUE(createDatabaseTables(root.filePath(QString::fromUtf16(name))).ok());
    }
    TDatabaseForm form;
    form.prepare({QStringLiteral("Open database"), ChooserMode::Open, QStringLiteral("Select the database to open."),
                  root.filePath(QStringLiteral("Smith"))});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Open database"));
    // The root shown is the current database's parent folder; the edit may hold native separators,
    // so they are turned back before comparing.
    EXPECT_EQ(QDir::fromNativeSeparators(form.findChild<QLineEdit*>(QStringLiteral("RootFolderEdit"))->text()),
              root.path());
    auto* list = form.findChild<QListWidget*>(QStringLiteral("DatabaseList"));
    ASSERT_EQ(list->count(), 2);
    // Jones is first although it was made second, so the list is not in creation order.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Jones"));
    // Nothing is picked yet, so OK stays off.
    EXPECT_FALSE(form.isOkEnabled());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("DatabaseNameEdit"))->text(), QStringLiteral("Smith"));
    EXPECT_FALSE(form.isOkEnabled()) << "the current database";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_TRUE(form.isOkEnabled());
    EXPECT_EQ(form.chosenPath(), root.filePath(QStringLiteral("Jones")));

    form.prepare({QStringLiteral("New database"), ChooserMode::New, QStringLiteral("Enter a new name."),
                  root.filePath(QStringLiteral("Smith"))});
    auto* name = form.findChild<QLineEdit*>(QStringLiteral("DatabaseNameEdit"));
    // In New mode a name already taken in the root folder keeps OK off, and a free name turns it
    // on.
    QTest::keyClicks(name, QStringLiteral("Jones"));
    EXPECT_FALSE(form.isOkEnabled());
    name->setText(QStringLiteral("Brown"));
    EXPECT_TRUE(form.isOkEnabled());
}

TEST(TSelectFolderForm, NewFoldersAreMadeAndNumbered)
{
    TempFolder root;
    TSelectFolderForm picker;
    picker.prepare(QStringLiteral("Choose"), root.path(), root.path());
    EXPECT_EQ(picker.selectedFolder(), root.path());
    // The first folder gets the plain name; the next one, made in the same folder while that name
    // is taken, gets the suffix _1.
    const auto first = picker.createNewFolder();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, root.filePath(QStringLiteral("New folder")));
    // The second folder is made in the root again, so its name clashes with the first.
    picker.selectFolder(root.path());
    EXPECT_EQ(picker.createNewFolder(), root.filePath(QStringLiteral("New folder_1")));
    EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("New folder_1"))).isDir());
}

}  // namespace
