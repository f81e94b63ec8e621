/*
 * Checks the rules by which chooserAccepts lets each chooser mode go ahead. It uses a root holding
 * two databases, with Smith as the current one, and a folder holding no database. It also checks
 * how databaseFolderNames lists that root and how newFolderName numbers new folders.
 */
#include "database/DatabaseChooser.h"

#include "core/DatabaseFolder.h"
#include "TestSupport.h"

#include <QDir>

using namespace tw;
using tw::test::TempFolder;

namespace {

TEST(DatabaseChooser, OkRulesPerMode)
{
    TempFolder root;
    for (const char16_t* name : {u"Smith", u"Jones"}) {
        QDir().mkpath(root.filePath(QString::fromUtf16(name)));
        ASSERT_TRUE(createDatabaseTables(root.filePath(QString::fromUtf16(name))).ok());
    }
    QDir().mkpath(root.filePath(QStringLiteral("Holiday photos")));
    const QString current = root.filePath(QStringLiteral("Smith"));
    const QString r = root.path();
    // Open accepts an existing database other than the current one, trims surrounding spaces, and
    // recognises the current one even through a root written with /./. Delete refuses only the
    // current one here. New wants a name not yet in use, with no slash or backslash, not blank,
    // and under a non-empty root.
    struct Case {
        ChooserMode mode;
        QString root, name;
        bool accepted;
    } cases[] = {
        {ChooserMode::Open, r, QStringLiteral("Jones"), true},
        {ChooserMode::Open, r, QStringLiteral("  Jones  "), true},
        {ChooserMode::Open, r, QStringLiteral("Smith"), false},                          // the current database
        {ChooserMode::Open, r + QStringLiteral("/./"), QStringLiteral("Smith"), false},  // however spelled
        {ChooserMode::Open, r, QStringLiteral("Holiday photos"), false},                 // no database in it
        {ChooserMode::Open, r, QStringLiteral("Nowhere"), false},
        {ChooserMode::Delete, r, QStringLiteral("Jones"), true},
        {ChooserMode::Delete, r, QStringLiteral("Smith"), false},
        {ChooserMode::New, r, QStringLiteral("Brown"), true},
        {ChooserMode::New, r, QStringLiteral("Jones"), false},  // exists
        {ChooserMode::New, r, QStringLiteral("Holiday photos"), false},
        {ChooserMode::New, r, QStringLiteral("a/b"), false},
        {ChooserMode::New, r, QStringLiteral("a\\b"), false},
        {ChooserMode::New, r, QStringLiteral("   "), false},
        {ChooserMode::New, QString(), QStringLiteral("Brown"), false},
    };
    // On failure the mode number, root and name identify the case.
    for (const Case& c : cases)
        EXPECT_EQ(chooserAccepts(c.mode, c.root, c.name, current), c.accepted)
            << int(c.mode) << " " << c.root.toStdString() << " " << c.name.toStdString();
    // The folder without a database is listed too, and the names come back in name order, not in
    // the order the folders were made.
    EXPECT_EQ(databaseFolderNames(r),
              (QStringList{QStringLiteral("Holiday photos"), QStringLiteral("Jones"), QStringLiteral("Smith")}));
}

TEST(DatabaseChooser, NewFoldersAreNumbered)
{
    TempFolder parent;
    EXPECT_EQ(newFolderName(parent.path()), QStringLiteral("New folder"));
    QDir().mkpath(parent.filePath(QStringLiteral("New folder")));
    // The first free name is taken, so each new folder adds one to the suffix.
    EXPECT_EQ(newFolderName(parent.path()), QStringLiteral("New folder_1"));
    QDir().mkpath(parent.filePath(QStringLiteral("New folder_1")));
    EXPECT_EQ(newFolderName(parent.path()), QStringLiteral("New folder_2"));
}

}  // namespace
