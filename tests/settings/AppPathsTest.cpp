/*
 * Checks where the application puts its settings, documents, data and database folders, and how a
 * database folder splits into a root and a name. The RelocatedHome fixture saves HOME and the XDG
 * variables, points them into a temporary folder and restores them afterwards, so the path
 * functions resolve under a known place and may create folders without touching the real home. The
 * other tests need no environment: they pass folders in or work on given strings, and one builds a
 * fake install prefix to check that files beside the program win over installed ones.
 */
#include "settings/AppPaths.h"

#include "TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tw {
namespace {

// Points HOME and the XDG folders into a temporary folder for one test and
// puts the old values back afterwards.
class RelocatedHome : public ::testing::Test {
protected:
    // Each value is saved with whether it was set at all, so TearDown can tell an empty value from
    // an unset one.
    void SetUp() override
    {
        for (const char* name : kVariables)
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", m_temp.filePath(QStringLiteral("home")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_temp.filePath(QStringLiteral("config")).toLocal8Bit());
        // Unset, so the documents folder is expected under the relocated home.
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
    void TearDown() override
    {
        // A variable that was unset before is removed again rather than left as an empty value.
        for (const Saved& saved : m_saved) {
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }
    QString home() const { return m_temp.filePath(QStringLiteral("home")); }
    QString config() const { return m_temp.filePath(QStringLiteral("config")); }

private:
    // Every variable SetUp changes; each is saved before the first change.
    static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"};
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    test::TempFolder m_temp;
    QList<Saved> m_saved;
};

TEST_F(RelocatedHome, FoldersFollowHomeAndXdg)
{
    // The folder getters are expected to create the folder, not just name it.
    EXPECT_EQ(AppPaths::settingsFolder(), config() + QStringLiteral("/FNPro"));
    EXPECT_TRUE(QFileInfo(AppPaths::settingsFolder()).isDir());
    EXPECT_EQ(AppPaths::programSettingsFile(), config() + QStringLiteral("/FNPro/TarwellP.ini"));
    EXPECT_EQ(AppPaths::windowSettingsFile(), config() + QStringLiteral("/FNPro/FNPre.ini"));

    EXPECT_EQ(AppPaths::documentsFolder(), home() + QStringLiteral("/Documents/FNPro"));
    EXPECT_TRUE(QFileInfo(AppPaths::documentsFolder()).isDir());
    // A bare file name resolves into the documents folder, while an absolute path is returned as
    // given.
    EXPECT_EQ(AppPaths::regionalSettingsFile(QStringLiteral("Default.rgn")),
              home() + QStringLiteral("/Documents/FNPro/Default.rgn"));
    EXPECT_EQ(AppPaths::regionalSettingsFile(QStringLiteral("/opt/rgn/French.rgn")),
              QStringLiteral("/opt/rgn/French.rgn"));

    EXPECT_EQ(AppPaths::dataRoot(), home() + QStringLiteral("/FNPro3Data"));
    EXPECT_EQ(AppPaths::sampleDatabaseFolder(), home() + QStringLiteral("/FNPro3Data/Sample_V3"));
    // The trailing separator on the given folder is not doubled.
    EXPECT_EQ(AppPaths::databaseSettingsFile(QStringLiteral("/data/Smith/")), QStringLiteral("/data/Smith/DB.ini"));
    EXPECT_FALSE(AppPaths::programFolder().isEmpty());
}

TEST_F(RelocatedHome, DatabasePathIsStoredWithoutTrailingSeparator)
{
    // With no database chosen, every variant is empty.
    EXPECT_TRUE(AppPaths::databasePath().isEmpty());
    EXPECT_TRUE(AppPaths::databasePath(TrailingSeparator::With).isEmpty());
    EXPECT_TRUE(AppPaths::databaseRootFolder(TrailingSeparator::With).isEmpty());

    const QString folder = home() + QStringLiteral("/FNPro3Data/My tree");
    // The stored path drops the trailing separator, and the With variant puts exactly one back.
    ASSERT_TRUE(AppPaths::setDatabasePath(folder + u'/').ok());
    EXPECT_EQ(AppPaths::databasePath(), folder);
    EXPECT_EQ(AppPaths::databasePath(TrailingSeparator::With), folder + u'/');
    EXPECT_EQ(AppPaths::databaseRootFolder(), home() + QStringLiteral("/FNPro3Data"));
    EXPECT_EQ(AppPaths::databaseRootFolder(TrailingSeparator::With), home() + QStringLiteral("/FNPro3Data/"));
    EXPECT_EQ(AppPaths::databaseName(), QStringLiteral("My tree"));
    // Kept per user under the relocated configuration folder.
    EXPECT_TRUE(QFileInfo::exists(config() + QStringLiteral("/Corvane/Tarwell Pro V3.conf")));
}

// Trailing separators are ignored, backslash paths split on the backslash, a folder at the top
// level has root /, and a bare name or an empty string gives an empty root.
TEST(AppPaths, RootAndNameOfADatabaseFolder)
{
    const struct {
        QString folder;
        QString root;
        QString rootWithSeparator;
        QString name;
    } cases[] = {
        {QStringLiteral("/data/trees/Smith"), QStringLiteral("/data/trees"), QStringLiteral("/data/trees/"),
         QStringLiteral("Smith")},
        {QStringLiteral("/data/trees/Smith/"), QStringLiteral("/data/trees"), QStringLiteral("/data/trees/"),
         QStringLiteral("Smith")},
        {QStringLiteral("C:\\FNPro3Data\\My tree"), QStringLiteral("C:\\FNPro3Data"),
         QStringLiteral("C:\\FNPro3Data\\"), QStringLiteral("My tree")},
        {QStringLiteral("/Smith"), QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("Smith")},
        {QStringLiteral("Smith"), QString(), QString(), QStringLiteral("Smith")},
        {QString(), QString(), QString(), QString()},
    };
    // Each failure message names the folder being split.
    for (const auto& c : cases) {
        EXPECT_EQ(AppPaths::rootFolderOf(c.folder), c.root) << c.folder.toStdString();
        EXPECT_EQ(AppPaths::rootFolderOf(c.folder, TrailingSeparator::With), c.rootWithSeparator)
            << c.folder.toStdString();
        EXPECT_EQ(AppPaths::nameOf(c.folder), c.name) << c.folder.toStdString();
    }
}

// A program finds its shipped files beside itself (the build tree) or, when
// installed in <prefix>/bin, in <prefix>/share/tarwell.
TEST(AppPaths, DataFilesBesideTheProgramOrInstalled)
{
    // A fake prefix with the program in bin and data in share/tarwell; Sample.ged exists in both
    // places.
    test::TempFolder prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString share = prefix.filePath(QStringLiteral("share/tarwell"));
    prefix.write(QStringLiteral("bin/TarwellP"), "program");
    prefix.write(QStringLiteral("share/tarwell/GED55.GMR"), "installed grammar");
    prefix.write(QStringLiteral("share/tarwell/Sample.ged"), "installed sample");
    prefix.write(QStringLiteral("bin/Sample.ged"), "sample beside the program");

    // The program's folder comes first, then the installed share folder.
    EXPECT_EQ(AppPaths::dataFolders(bin), (QStringList{bin, share}));
    const struct {
        QString name;
        QString path;
    } cases[] = {
        {QStringLiteral("GED55.GMR"), share + QStringLiteral("/GED55.GMR")},
        {QStringLiteral("Sample.ged"), bin + QStringLiteral("/Sample.ged")},  // beside wins
        {QStringLiteral("Missing.txt"), share + QStringLiteral("/Missing.txt")},
    };
    // A file found nowhere still gets a path, in the share folder, rather than an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(AppPaths::dataFile(c.name, bin), c.path) << c.name.toStdString();
    // A build tree has no installed data folder.
    const QString buildBin = prefix.filePath(QStringLiteral("build/bin"));
    // With no share/tarwell above build/bin, only the program folder is searched, so even a
    // missing file maps there.
    prefix.write(QStringLiteral("build/bin/TarwellP"), "program");
    EXPECT_EQ(AppPaths::dataFile(QStringLiteral("GED55.GMR"), buildBin), buildBin + QStringLiteral("/GED55.GMR"));

    // The running program's own folders come first.
    ASSERT_EQ(AppPaths::helpFolders().size(), 2);
    // Exactly two help folders are expected, the running program's own folder first.
    EXPECT_EQ(AppPaths::helpFolders().first(), AppPaths::programFolder() + QStringLiteral("/help"));
    EXPECT_EQ(AppPaths::iconFolders().first(), AppPaths::programFolder() + QStringLiteral("/icons"));
}

}  // namespace
}  // namespace tw
