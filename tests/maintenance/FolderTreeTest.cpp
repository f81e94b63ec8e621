/*
 * Checks the folder-tree helpers against one scratch layout that SetUp builds before each test: a
 * db folder with files at three depths and a pictures subfolder, a sibling outside folder, and two
 * symbolic links from inside db to outside. The copy test runs the copy twice, once taking
 * pictures and once skipping them, and checks that neither link comes across. The other tests
 * check that copying into the source or below it fails, that deleting removes db without reaching
 * through its links, that a root is refused, and that renaming onto an existing name fails.
 */
#include "maintenance/FolderTree.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tw {
namespace {

using test::TempFolder;

class FolderTreeTest : public ::testing::Test {
protected:
    // The files sit at the top of db, one folder down and two folders down, so a copy that does
    // not recurse fully would lose some of them. Each file holds a different short text, so
    // reading a copy shows which file it came from.
    void SetUp() override
    {
        m_dir.write(QStringLiteral("db/Tarwell.db"), "tables");
        m_dir.write(QStringLiteral("db/DB.ini"), "[Prefs]");
        m_dir.write(QStringLiteral("db/pictures/P1.jpg"), "jpeg");
        m_dir.write(QStringLiteral("db/Notes/deep/a.txt"), "note");
        // This content is read again after db is deleted: it can only survive if deletion removed
        // db/linkdir and db/link.txt rather than going through them.
        m_dir.write(QStringLiteral("outside/secret.txt"), "keep me");
        // Links that must be neither followed nor copied.
        QFile::link(m_dir.filePath(QStringLiteral("outside")), m_dir.filePath(QStringLiteral("db/linkdir")));
        QFile::link(m_dir.filePath(QStringLiteral("outside/secret.txt")),
                    m_dir.filePath(QStringLiteral("db/link.txt")));
    }
    // Builds a path under the scratch folder whether or not anything exists there yet, so it names
    // copy targets as well as sources.
    QString path(const char* relative) const { return m_dir.filePath(QString::fromUtf8(relative)); }

    TempFolder m_dir;
};

TEST_F(FolderTreeTest, CopyTakesFilesAndFoldersAndLeavesPicturesOutWhenAsked)
{
    ASSERT_TRUE(copyFolderTree(path("db"), path("copy1"), PicturesInCopy::Copied));
    EXPECT_EQ(m_dir.read(QStringLiteral("copy1/Tarwell.db")), "tables");
    EXPECT_EQ(m_dir.read(QStringLiteral("copy1/Notes/deep/a.txt")), "note");
    EXPECT_TRUE(QFileInfo::exists(path("copy1/pictures/P1.jpg")));
    // Neither link appears in the copy, either as a link or as the folder or file it points to.
    EXPECT_FALSE(QFileInfo::exists(path("copy1/linkdir")));
    EXPECT_FALSE(QFileInfo::exists(path("copy1/link.txt")));

    // The second copy goes from the same untouched source to a fresh target, so the only
    // difference between copy1 and copy2 is the pictures option.
    ASSERT_TRUE(copyFolderTree(path("db"), path("copy2"), PicturesInCopy::Skipped));
    EXPECT_TRUE(QFileInfo::exists(path("copy2/DB.ini")));
    EXPECT_FALSE(QFileInfo::exists(path("copy2/pictures")));
}

TEST_F(FolderTreeTest, CopyIntoItselfIsRefused)
{
    // The three targets are the source itself, a new child of it, and a new folder two levels down
    // below an existing subfolder; each one lies inside the source.
    for (const char* target : {"db", "db/sub", "db/Notes/x"}) {
        const Status s = copyFolderTree(path("db"), path(target), PicturesInCopy::Copied);
        EXPECT_FALSE(s) << target;
    }
    // The refusal comes before anything is written, so the target folder from the failed attempt
    // does not exist afterwards.
    EXPECT_FALSE(QFileInfo::exists(path("db/sub")));
    // A spelling through a link to the source is the source too.
    QFile::link(path("db"), path("alias"));
    // alias is a link to db, so the source resolves to db and db/sub is still inside it.
    EXPECT_FALSE(copyFolderTree(path("alias"), path("db/sub"), PicturesInCopy::Copied));
}

TEST_F(FolderTreeTest, DeleteRemovesTheTreeButNeverFollowsLinks)
{
    // Both layers are checked: the Result says the call ran, and ok() on the FolderDeletion says
    // the deletion itself succeeded.
    const Result<FolderDeletion> deleted = deleteFolderTree(path("db"));
    ASSERT_TRUE(deleted);
    EXPECT_TRUE(deleted->ok());
    EXPECT_FALSE(QFileInfo::exists(path("db")));
    // The file both links pointed to still has its original text.
    EXPECT_EQ(m_dir.read(QStringLiteral("outside/secret.txt")), "keep me");
}

TEST_F(FolderTreeTest, DeleteAndRenameRefuseFileSystemRoots)
{
    // "/" counts as a root and an ordinary folder does not; the delete and rename calls below must
    // fail on "/".
    EXPECT_TRUE(isFileSystemRoot(QStringLiteral("/")));
    EXPECT_FALSE(isFileSystemRoot(path("db")));
    EXPECT_FALSE(deleteFolderTree(QStringLiteral("/")));
    EXPECT_FALSE(renameFolder(QStringLiteral("/"), path("x")));
}

TEST_F(FolderTreeTest, RenameMovesTheFolderAndRefusesAnExistingName)
{
    // outside already exists, so this rename fails and must leave db in place, because the next
    // rename needs it.
    EXPECT_FALSE(renameFolder(path("db"), path("outside")));
    ASSERT_TRUE(renameFolder(path("db"), path("renamed")));
    EXPECT_EQ(m_dir.read(QStringLiteral("renamed/Tarwell.db")), "tables");
    EXPECT_FALSE(QFileInfo::exists(path("db")));
}

}  // namespace
}  // namespace tw
