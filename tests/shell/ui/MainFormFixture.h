/*
 * Sets up main-window tests with scripted user answers and a home folder that belongs to the test.
 * Answers hands out queued message results and database folders in order and records each question
 * text and each alphabet request, so a test can check what was asked afterwards. TMainFormTest
 * points HOME and the XDG config and documents variables into its temporary folder before each
 * test, so the window's settings and databases are written there.
 */
#pragma once

// A main window's surroundings for the tests: a home folder of its own,
// answers to its questions and databases to open.

#include "core/UserPrompts.h"
#include "database/DatabaseSession.h"
#include "shell/ui/TMainForm.h"
#include "TestSupport.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace tw::test {

class Answers : public UserPrompts, public DatabaseChoice {
public:
    MessageResult ask(const Message& message) override
    {
        asked << message.text;
        // Once the queue is empty every further question is answered No.
        return results.isEmpty() ? MessageResult::No : results.takeFirst();
    }
    std::optional<QString> chooseDatabase(const QString&, ChooserMode, const QString&, const QString&) override
    {
        // An empty folder queue answers as if the chooser were cancelled, with no folder.
        return folders.isEmpty() ? std::nullopt : folders.takeFirst();
    }
    QList<MessageResult> results;
    QList<std::optional<QString>> folders;
    QStringList asked;
    QList<AlphabetRequirement> alphabets;  // the alphabet chooser's showings
    TMainForm::AlphabetChooser alphabetChooser()
    {
        // Each showing is recorded before the fixed A to Z alphabet is returned, so a test can
        // count how often start-up asked.
        return [this](AlphabetRequirement requirement, QWidget*) {
            alphabets << requirement;
            return std::optional<QString>(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        };
    }
};

class TMainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", home.filePath(QStringLiteral("Documents")).toUtf8());
    }
    QString makeDatabase(const QString& name)
    {
        // Databases are made under FNPro3Data in the test's home, next to the ones the window's
        // chooser is given.
        const QString folder = home.filePath(QStringLiteral("FNPro3Data/") + name);
        EXPECT_TRUE(DatabaseSession::createDatabaseFolder(folder, 0).ok());
        return folder;
    }
    QStringList recentEntries(TMainForm& window)
    {
        QStringList entries;
        // Only the Database menu actions named RecentDatabase… form the recent list; the disabled
        // one is the open database, and it is marked " (current)" so a test can compare the whole
        // list in one step.
        for (QAction* a : window.findChild<QMenu*>(QStringLiteral("DatabaseMenu"))->actions())
            if (a->objectName().startsWith(QStringLiteral("RecentDatabase")))
                entries << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (current)"));
        return entries;
    }

    TempFolder home;
    Answers answers;
};

}  // namespace tw::test
