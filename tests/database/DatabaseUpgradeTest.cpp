/*
 * Tests the checks made before a database opens, CheckForConversion and openDatabase, against a
 * fresh current database built by SetUp, which the tests then alter through SQL and
 * restructureTable. makeVersion320 turns it into a 3.20 database with a shorter Web site field and
 * PLayers rows that disagree with the families. Scripted prompts answer the questions, and the
 * tests check the resulting statuses, messages, table versions and rows.
 */
#include "database/DatabaseUpgrade.h"

#include "core/DatabaseFolder.h"
#include "core/db/Cursor.h"
#include "core/db/FolderFiles.h"
#include "core/db/Query.h"
#include "core/db/Restructure.h"
#include "core/Schema.h"
#include "database/DatabaseOpening.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

using namespace tw;
using tw::test::ScriptedPrompts;
using tw::test::TempFolder;

namespace {

class DatabaseUpgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        request.folder = folder.path();
        // Not created on disk; the upgrade question is only checked to mention it.
        request.dataRoot = QStringLiteral("/home/someone/FNPro3Data");
    }

    std::unique_ptr<db::Database> open()
    {
        auto opened = openDatabaseFolder(folder.path());
        EXPECT_TRUE(opened.ok());
        return std::move(opened).value();
    }

    void exec(db::Database& db, const QString& sql)
    {
        const Status s = db.exec(sql);
        ASSERT_TRUE(s.ok()) << s.message().toStdString();
    }

    qint64 scalar(db::Database& db, const QString& sql) { return db::Query::scalar(db, sql)->toInt(); }

    // A database as version 3.20 left it: a shorter "Web site", and person
    // layers that no longer match the families.
    void makeVersion320()
    {
        auto db = open();
        db::TableDef repositories = *db->tableDef(table::Repositories);
        // Field 5 of Repositories is Web site, checked later to grow back to 256 characters, and
        // 60 is the shorter size it is given for 3.20.
        repositories.fields[5].size = 60;
        repositories.properties.minorVersion = 20;
        db::RestructureOptions noBackup;
        // With no backup kept here, the backup file checked after the upgrade can only come from
        // the upgrade itself.
        noBackup.keepBackup = false;
        ASSERT_TRUE(db::restructureTable(*db, repositories, noBackup).ok());
        exec(*db, QStringLiteral("INSERT INTO Repositories (Code, Name, \"Web site\") VALUES (1, 'Archive', "
                                 "'http://archive.example')"));
        // PLayers is marked as 3.20 through the catalog alone, leaving its structure as it is.
        exec(*db, QStringLiteral("UPDATE _Catalog SET MinorVersion = 20 WHERE TableName = 'PLayers'"));
        exec(*db,
             QStringLiteral("INSERT INTO People (Code, Surname) VALUES (1, 'Child'), (2, 'Father'), (3, 'Loner')"));
        exec(*db, QStringLiteral("INSERT INTO Families (Code, Layer) VALUES (10, 2), (11, 5), (12, 0)"));
        // F rows pair a family with a child, and P rows pair a person with a family as spouse.
        // Child 1 is a child of families 10 and 11 and a spouse in 12, Father 2 is a spouse in 10
        // and 11, and Loner 3 is in none.
        exec(*db, QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr) VALUES ('F', 10, 1), ('F', 11, 1), "
                                 "('P', 2, 10), ('P', 2, 11), ('P', 1, 12)"));
        // Both rows are stale: Loner has no families, and Child's layer 5 is not that of family
        // 10, the first family it is a child of.
        exec(*db, QStringLiteral("INSERT INTO PLayers (PersonCode, LayerCode) VALUES (3, 9), (1, 5)"));
    }

    TempFolder folder;
    ConversionRequest request;
};

TEST_F(DatabaseUpgrade, CurrentDatabaseOpensWithoutQuestions)
{
    ScriptedPrompts prompts;
    EXPECT_TRUE(CheckForConversion(request, prompts, nullptr).ok());
    EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(DatabaseUpgrade, Version320IsRestructuredAfterAgreementKeepingEveryRecord)
{
    makeVersion320();
    ScriptedPrompts prompts({MessageResult::Yes});
    const Status s = CheckForConversion(request, prompts, nullptr);
    ASSERT_TRUE(s.ok()) << s.message().toStdString();
    // Repositories and PLayers both need updating, yet the user is asked only once.
    ASSERT_EQ(prompts.asked.size(), 1) << "one agreement for both tables";
    EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral("The structure of database \"")));
    EXPECT_TRUE(prompts.asked[0].whatToDo.contains(QStringLiteral("/home/someone/FNPro3Data")));
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QString::fromUtf16(db::DatabaseBackupFileName))));

    auto db = open();
    EXPECT_EQ(db->tableDef(table::Repositories)->field(u"Web site")->size, 256);
    EXPECT_EQ(*db->tableVersion(table::Repositories), 330);
    EXPECT_EQ(*db->tableVersion(table::PLayers), 330);
    EXPECT_EQ(db::Query::scalar(*db, QStringLiteral("SELECT \"Web site\" FROM Repositories"))->toString(),
              QStringLiteral("http://archive.example"));
    // Child: the layer of the first family it is a child of; Father: both
    // families' layers; Loner: none (its stale row is gone).
    db::Query rows(*db, QStringLiteral("SELECT PersonCode || ':' || LayerCode FROM PLayers ORDER BY 1"));
    QStringList layers;
    while (rows.next())
        layers << rows.string(0);
    // Family 12, where Child is a spouse with layer 0, adds no row.
    EXPECT_EQ(layers, (QStringList{QStringLiteral("1:2"), QStringLiteral("2:2"), QStringLiteral("2:5")}));
}

TEST_F(DatabaseUpgrade, RefusedUpgradeLeavesTheDatabaseAsItWas)
{
    makeVersion320();
    ScriptedPrompts prompts({MessageResult::No});
    const Status s = CheckForConversion(request, prompts, nullptr);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.message(), QStringLiteral("Database update aborted by user."));
    auto db = open();
    EXPECT_EQ(*db->tableVersion(table::Repositories), 320);
    // Both stale PLayers rows are still there, so nothing was rewritten.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT count(*) FROM PLayers")), 2);
}

TEST_F(DatabaseUpgrade, LaterVersionAsksOnceAndNoAborts)
{
    {
        auto db = open();
        // Notes and Layers claim a later minor version while PLayers still needs the 3.20 upgrade.
        exec(*db, QStringLiteral("UPDATE _Catalog SET MinorVersion = 31 WHERE TableName IN ('Notes', 'Layers')"));
        exec(*db, QStringLiteral("UPDATE _Catalog SET MinorVersion = 20 WHERE TableName = 'PLayers'"));
    }
    ScriptedPrompts no({MessageResult::No});
    const Status refused = CheckForConversion(request, no, nullptr);
    EXPECT_EQ(refused.message(), QStringLiteral("Aborted by user."));
    ASSERT_EQ(no.asked.size(), 1);
    EXPECT_EQ(no.asked[0].kind, MessageKind::Warning);
    EXPECT_TRUE(no.asked[0].text.startsWith(QStringLiteral("Database: ")));

    ScriptedPrompts yes({MessageResult::Yes});
    EXPECT_TRUE(CheckForConversion(request, yes, nullptr).ok());
    // Yes accepts the later parts, but the upgrade PLayers would need is not run, leaving it at
    // 320.
    EXPECT_EQ(yes.asked.size(), 1) << "asked once, and nothing is restructured";
    EXPECT_EQ(*open()->tableVersion(table::PLayers), 320);
}

// Where no one can answer (the command line) nothing is asked: what would
// be is refused with the question's statement, and nothing is changed.
TEST_F(DatabaseUpgrade, NoQuestionsWhereNoOneCanAnswer)
{
    makeVersion320();
    request.questions = OpenQuestions::Refuse;
    ScriptedPrompts nobody;
    const auto old = openDatabase(request, nobody, nullptr);
    ASSERT_FALSE(old.ok());
    EXPECT_EQ(old.error().code, ErrorCode::WrongState);
    // Only the folder's own name, not the full path, appears in this message.
    EXPECT_EQ(old.message(), QStringLiteral("The structure of database \"%1\" must be updated before it can be opened.")
                                 .arg(QDir(folder.path()).dirName()));
    EXPECT_EQ(*open()->tableVersion(table::Repositories), 320);

    exec(*open(), QStringLiteral("UPDATE _Catalog SET MinorVersion = 31 WHERE TableName = 'Notes'"));
    request.access = db::Database::Access::ReadOnly;
    // Repositories is still at 3.20 here as well, but the later Notes table is what gets reported.
    const auto later = openDatabase(request, nobody, nullptr);
    ASSERT_FALSE(later.ok());
    EXPECT_EQ(later.error().code, ErrorCode::LaterVersion);
    EXPECT_EQ(later.message(), QStringLiteral("Database: %1\nParts of this database were created with a later version "
                                              "of Tarwell Pro and may not open correctly.")
                                   .arg(QDir::toNativeSeparators(folder.path())));
    EXPECT_TRUE(nobody.asked.isEmpty());

    // Asked, the same database opens as it is, for reading only.
    request.questions = OpenQuestions::Ask;
    ScriptedPrompts yes({MessageResult::Yes});
    const auto opened = openDatabase(request, yes, nullptr);
    ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
    // The question begins with the refusal message above and a new line.
    EXPECT_TRUE(yes.asked.value(0).text.startsWith(later.message() + u'\n'));
    EXPECT_TRUE((*opened)->isReadOnly());
}

TEST_F(DatabaseUpgrade, JustConvertedDatabaseIsFinished)
{
    {
        auto db = open();
        exec(*db, QStringLiteral("INSERT INTO Aliases (PersonCode, Surname) VALUES (1, 'Thompson')"));
    }
    request.justConverted = true;
    int descriptionRuns = 0;
    // Counts calls instead of updating, so the test can see the step run exactly once.
    request.steps.updateDescriptions = [&](db::Database&, Progress*) {
        ++descriptionRuns;
        return Status();
    };
    ScriptedPrompts prompts;
    ASSERT_TRUE(CheckForConversion(request, prompts, nullptr).ok());
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].text.endsWith(QStringLiteral("must have its description fields updated.")));
    EXPECT_EQ(descriptionRuns, 1);
    auto db = open();
    // The alias's phonetic columns are filled although the description step only counts, so that
    // part of the work is done outside the step.
    EXPECT_EQ(db::Query::scalar(*db, QStringLiteral("SELECT Metaphone || Soundex FROM Aliases"))->toString(),
              QStringLiteral("0MPSNT512"));
}

TEST_F(DatabaseUpgrade, MissingTableIsNamed)
{
    {
        auto db = open();
        // Dropping a required table makes the check fail with the table's name in the message.
        ASSERT_TRUE(db->dropTable(table::Sources).ok());
    }
    ScriptedPrompts prompts;
    EXPECT_EQ(CheckForConversion(request, prompts, nullptr).message(),
              QStringLiteral("Part of the database is missing. The Sources table does not exist."));
}

}  // namespace
