/*
 * Checks, without any window, that a Yes to the preferences follow-up question rebuilds the open
 * database's person descriptions from the changed rules, and that only an appearance change calls
 * for a chart rebuild.
 */
#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "core/TreeGenerator.h"
#include "ScriptedPrompts.h"
#include "shell/PrefsRules.h"
#include "TestSupport.h"

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// "Yes" to the follow-up question rebuilds the open database's person
// descriptions with the new preference, without any window.
TEST(PrefsFollowUps, YesRebuildsTheDescriptionsOfTheOpenDatabase)
{
    test::TempFolder folder;
    ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
    auto db = std::move(openDatabaseFolder(folder.path()).value());
    RecordRulesConfig rules;
    ASSERT_TRUE(generateTree(*db, 30, 7, rules).ok());
    const QString withoutDates = u"SELECT COUNT(*) FROM People WHERE Description LIKE '%b.%'"_s;
    // The tree was generated with the default rules, so no description contains the pattern yet,
    // and the rebuild must raise this count above zero.
    ASSERT_EQ(db::Query::scalar(*db, withoutDates)->toInt(), 0);

    rules.datesInPersonDescription = true;
    PrefsChanges changes;
    changes.personDescriptionsChanged = true;
    test::ScriptedPrompts prompts({MessageResult::Yes});
    // The rules passed to databaseFollowUps already carry datesInPersonDescription = true, and the
    // single scripted Yes answers the one follow-up question that personDescriptionsChanged
    // raises.
    askPrefsFollowUps(changes, prompts, databaseFollowUps(*db, rules, nullptr, prompts));
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_GT(db::Query::scalar(*db, withoutDates)->toInt(), 0);

    // With every flag cleared no chart rebuild is needed, and appearanceChanged on its own is
    // enough to need one.
    changes = {};
    EXPECT_FALSE(chartRebuildNeeded(changes));
    changes.appearanceChanged = true;
    EXPECT_TRUE(chartRebuildNeeded(changes));
}

}  // namespace
