/*
 * Checks UpdateDeathFlags against eleven people, each built to show one rule. The rules are a
 * burial place, a death date, age at 100 years, christening, marriage, divorce and nothing known.
 * Each run rewrites People.Dead, and flags() reads the column back as one letter per person in
 * code order. A run takes rules, a day number for today, an optional Progress and an optional
 * slice size. It returns counts of people visited and changed, and whether it was aborted.
 */
#include "utilities/DeathFlags.h"

#include "UtilitiesFixtures.h"

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

class DeathFlags : public test::ToolsDatabase {
protected:
    void SetUp() override
    {
        ToolsDatabase::SetUp();
        // One person per rule; the flag stored first is the opposite of
        // what the rules give, so that every row shows a write.
        addPerson(1, u"burial place only"_s, false, {.burialPlace = u"Kirkby"_s});
        addPerson(2, u"death date"_s, false, {.death = u"1 Jan 1990"_s});
        // today is 1 Jun 2025, so 2 Jun 1925 is a day short of 100 years and 1 Jun 1925 is exactly
        // 100.
        addPerson(3, u"born 100 years ago less a day"_s, true, {.birth = u"2 Jun 1925"_s});
        addPerson(4, u"born 100 years ago"_s, false, {.birth = u"1 Jun 1925"_s});
        addPerson(5, u"christened recently"_s, true, {.christening = u"1 Jan 1990"_s});
        addPerson(6, u"married long ago"_s, false);
        addMarriage(101, 6, u"1 Jan 1940"_s);
        addPerson(7, u"married recently"_s, true);
        addMarriage(102, 7, u"1 Jan 1990"_s);
        // The first family with a day counts: 103 has none, 104's divorce
        // comes before 105's marriage.
        addPerson(8, u"divorced long ago"_s, false);
        addMarriage(103, 8, {});
        addMarriage(104, 8, {}, u"1 Jan 1930"_s);
        addMarriage(105, 8, u"1 Jan 2000"_s);
        // Within a family the marriage comes before the divorce.
        addPerson(9, u"married recently, divorce long ago"_s, true);
        addMarriage(106, 9, u"1 Jan 1990"_s, u"1 Jan 1930"_s);
        addPerson(10, u"nothing known"_s, false);
        addPerson(11, u"birth only a phrase"_s, false, {.birth = u"'unknown"_s});
    }

    QString flags()
    {
        QString text;
        db::Query q(*db, u"SELECT Dead FROM People ORDER BY Code"_s);
        while (q.next())
            text += q.isNull(0) ? u'-' : q.integer(0) ? u'D' : u'A';
        return text;
    }

    // Resets Dead to the fixture's starting flags: 3, 5, 7 and 9 dead, the rest alive.
    void restoreFlags() { ASSERT_TRUE(db->exec(u"UPDATE People SET Dead = Code IN (3, 5, 7, 9)"_s).ok()); }

    const qint32 today = day(u"1 Jun 2025"_s);
};

TEST_F(DeathFlags, RulesSetEachPersonAndTheDefaultDecidesWhenNothingIsKnown)
{
    //                     1  2  3  4  5  6  7  8  9 10 11
    const QString before = u"AAD"_s + u"ADADAD"_s + u"AA"_s;
    ASSERT_EQ(flags(), before);
    // The two cases differ only for persons 10 and 11, where no rule applies and the assumed state
    // decides. A birth given only as a phrase counts as nothing known.
    struct Case {
        AssumedState assumed;
        const char16_t* expected;
    } cases[] = {
        {AssumedState::Dead, u"DDADADADADD"},
        {AssumedState::Alive, u"DDADADADAAA"},
    };
    for (const Case& c : cases) {
        DeathFlagRules rules;
        rules.assumed = c.assumed;
        Result<DeathFlagCounts> run = UpdateDeathFlags(*db, rules, today, nullptr);
        ASSERT_TRUE(run.ok()) << run.message().toStdString();
        EXPECT_EQ(flags(), QString::fromUtf16(c.expected)) << int(c.assumed);
        // Every person is visited in both runs, including those whose flag does not change.
        EXPECT_EQ(run->visited, 11);
        EXPECT_FALSE(run->aborted);
    }
}

TEST_F(DeathFlags, LimitsAndScopeDecideWhomTheUpdateTouches)
{
    // With OnlyIfAlive the seven living people are reconsidered and all become dead, 10 and 11 by
    // the default assumption. With OnlyIfDead only the four dead are reconsidered, and the rules
    // make all of them alive.
    struct Case {
        DeathScope scope;
        int age, marriage;
        const char16_t* expected;
        qint64 changed;
    } cases[] = {
        // Only the living: 3, 5, 7, 9 are dead and stay so.
        {DeathScope::OnlyIfAlive, 100, 80, u"DDDDDDDDDDD", 7},
        // Only the dead: the living stay alive, 3, 5, 7, 9 come alive.
        {DeathScope::OnlyIfDead, 100, 80, u"AAAAAAAAAAA", 4},
    };
    for (const Case& c : cases) {
        restoreFlags();
        DeathFlagRules rules;
        rules.scope = c.scope;
        rules.ageLimit = c.age;
        rules.marriageLimit = c.marriage;
        Result<DeathFlagCounts> run = UpdateDeathFlags(*db, rules, today, nullptr);
        ASSERT_TRUE(run.ok());
        EXPECT_EQ(flags(), QString::fromUtf16(c.expected)) << int(c.scope);
        EXPECT_EQ(run->changed, c.changed) << int(c.scope);
    }
    // Everybody again, with limits that make the recent events old enough.
    restoreFlags();
    DeathFlagRules rules;
    rules.ageLimit = 30;
    rules.marriageLimit = 30;
    // Assuming alive keeps 10 and 11 alive, since no rule applies to them.
    rules.assumed = AssumedState::Alive;
    ASSERT_TRUE(UpdateDeathFlags(*db, rules, today, nullptr).ok());
    EXPECT_EQ(flags(), u"DDDDDDDDDAA"_s) << "5 christened 35 years ago, 7 and 9 married 35 years ago";
}

TEST_F(DeathFlags, AnAbortKeepsTheSlicesDoneAndLeavesTheRestUntouched)
{
    // This progress records what it is told and asks to stop at the first check.
    struct StopAtFirstAsk : Progress {
        void start(const QString& text, qint64 maximum, Abort abort) override
        {
            started = text;
            total = maximum;
            EXPECT_EQ(abort, Abort::Offered);
        }
        bool aborted(qint64 position) override
        {
            asked << position;
            return true;
        }
        void finish() override { finished = true; }
        QString started;
        qint64 total = 0;
        QList<qint64> asked;
        bool finished = false;
    } stop;
    // The last argument is the slice size: the first check comes after 4 people, and the abort
    // keeps those 4 written.
    Result<DeathFlagCounts> run = UpdateDeathFlags(*db, DeathFlagRules(), today, &stop, 4);
    ASSERT_TRUE(run.ok());
    EXPECT_TRUE(run->aborted);
    EXPECT_EQ(run->visited, 4);
    EXPECT_EQ(flags(), u"DDAD"_s + u"DADADAA"_s) << "people 1-4 done, 5-11 as they were";
    EXPECT_EQ(stop.started, u"Updating death flags"_s);
    EXPECT_EQ(stop.total, 11);
    // Only one check happens, at position 4, before the run stops.
    EXPECT_EQ(stop.asked, QList<qint64>{4});
    EXPECT_TRUE(stop.finished);
    // The database is usable and nothing is left open.
    EXPECT_EQ(scalar(u"SELECT count(*) FROM People WHERE Dead IS NULL"_s), 0);
    // A full run afterwards gives the same flags as the default rules give when nothing is
    // aborted.
    EXPECT_TRUE(UpdateDeathFlags(*db, DeathFlagRules(), today, nullptr).ok());
    EXPECT_EQ(flags(), u"DDADADADADD"_s);
}

}  // namespace
