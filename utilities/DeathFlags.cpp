/*
 * Sets each person's Dead flag from what is recorded. One query per slice gathers the stored flag,
 * whether any death or burial date or place exists, the birth-or-christening day and the first
 * marriage-or-divorce day. deathFlagFor turns these into a flag by the scope, the assumed state
 * and the two year limits. UpdateDeathFlags walks People in code order, slice by slice, inside one
 * transaction, and collects each slice's changes before writing them. deathFlagRules and
 * storeDeathFlagRules map the rules to and from the preferences.
 */
#include "utilities/DeathFlags.h"

#include "core/DateFields.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/SchemaFields.h"
#include "settings/Preferences.h"

#include <QList>

#include <limits>

namespace tw {

namespace {

// The days of a year for the limits; a single-precision value, exact in a
// float and a double alike.
constexpr double DaysPerYear = 365.2421875;

// Quotes a field name for use as an SQL identifier.
QString column(QStringView name)
{
    return db::quoteIdentifier(name.toString());
}

// One slice of People in code order, with what the rules need; the first
// marriage is that of the lowest family code (the order of the Links
// primary index) with a marriage or divorce day.
QString sliceSql()
{
    using namespace PeopleField;
    const QString marriage = dateDayField(FamiliesField::MarriageDate);
    const QString divorce = dateDayField(FamiliesField::DivorceDate);
    const QString firstMarriage =
        QStringLiteral("(SELECT coalesce(f.%1, f.%2) FROM Links l JOIN Families f ON f.%3 = l.%4 "
                       "WHERE l.%5 = 'P' AND l.%6 = p.%3 AND coalesce(f.%1, f.%2) IS NOT NULL "
                       "ORDER BY l.%4 LIMIT 1)")
            .arg(column(marriage), column(divorce), column(Code), column(LinksField::ChildMarr),
                 column(LinksField::RecType), column(LinksField::PersFam));
    // Result columns: 0 row id, 1 code (the resume key), 2 stored Dead flag, 3 whether any death
    // or burial date or place is set, 4 birth else christening day, 5 first marriage day. The
    // first ? takes the last code already read, the second the slice size.
    return QStringLiteral("SELECT p._RecNo, p.%1, p.%2, "
                          "p.%3 IS NOT NULL OR p.%4 IS NOT NULL OR p.%5 IS NOT NULL OR p.%6 IS NOT NULL, "
                          "coalesce(p.%7, p.%8), %9 FROM People p WHERE p.%1 > ? ORDER BY p.%1 LIMIT ?")
        .arg(column(Code), column(Dead), column(dateTextField(DeathDate)), column(DeathPlace),
             column(dateTextField(BurialDate)), column(BurialPlace), column(dateDayField(BirthDate)),
             column(dateDayField(ChristeningDate)), firstMarriage);
}

// The difference is widened to qint64 so it cannot overflow. With years 100 the bound is
// 36524.21875 days, so a birth 36525 days back counts as older and one 36524 days back does not.
bool olderThan(qint32 today, qint32 day, int years)
{
    return double(qint64(today) - day) > years * DaysPerYear;
}

}  // namespace

std::optional<bool> deathFlagFor(const DeathFacts& facts, const DeathFlagRules& rules, qint32 today)
{
    // The scope is checked first, so a person outside it gets nothing even when a death is
    // recorded.
    if ((rules.scope == DeathScope::OnlyIfAlive && facts.dead) ||
        (rules.scope == DeathScope::OnlyIfDead && !facts.dead))
        return std::nullopt;
    // The evidence is taken in order, and the first present one decides alone. If someone was born
    // 50 years ago and married 90 years ago, the result is false from the birth, and the marriage
    // limit is never consulted.
    if (facts.deathOrBurial)
        return true;
    if (facts.born)
        return olderThan(today, *facts.born, rules.ageLimit);
    if (facts.married)
        return olderThan(today, *facts.married, rules.marriageLimit);
    return rules.assumed == AssumedState::Dead;
}

Result<DeathFlagCounts> UpdateDeathFlags(db::Database& db, const DeathFlagRules& rules, qint32 today,
                                         Progress* progress, int sliceRows)
{
    // The count only sizes the progress. The walk itself stops on a short slice.
    Result<db::DbValue> total = db::Query::scalar(db, QStringLiteral("SELECT count(*) FROM People"));
    if (!total)
        return total.error();
    if (progress)
        progress->start(QStringLiteral("Updating death flags"), total->toInt(), Progress::Abort::Offered);
    // Ends the progress on every return, the error returns included.
    struct Finish {
        Progress* progress;
        ~Finish()
        {
            if (progress)
                progress->finish();
        }
    } finish{progress};

    DeathFlagCounts counts;
    db::Transaction transaction(db);
    db::Query read(db, sliceSql());
    db::Query write(db, QStringLiteral("UPDATE People SET %1 = ? WHERE _RecNo = ?").arg(column(PeopleField::Dead)));
    // Starts below any code, so the first slice begins at the lowest one. After each row it holds
    // that row's code, ready for the next slice's WHERE code > ?.
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        // Read a slice, then write it: the reading statement never steps
        // over rows this walk has just written.
        QList<std::pair<qint64, bool>> updates;
        qint64 rows = 0;
        read.bind(0, after).bind(1, sliceRows);
        while (read.next()) {
            ++rows;
            after = read.integer(1);
            DeathFacts facts;
            // A NULL flag counts as not dead for the rules.
            facts.dead = !read.isNull(2) && read.integer(2) != 0;
            facts.deathOrBurial = read.integer(3) != 0;
            if (!read.isNull(4))
                facts.born = qint32(read.integer(4));
            if (!read.isNull(5))
                facts.married = qint32(read.integer(5));
            const std::optional<bool> flag = deathFlagFor(facts, rules, today);
            // NULL is rewritten as well: the flag is then stored as the rules say.
            if (flag && (*flag != facts.dead || read.isNull(2)))
                updates.append({read.integer(0), *flag});
        }
        if (!read.status())
            return read.status().error();
        // Reset before the writes so the reading statement is not left active over rows about to
        // change. It is bound afresh for the next slice.
        read.reset();
        for (const auto& [rowId, flag] : updates) {
            write.bind(0, flag).bind(1, rowId);
            if (Status s = write.exec(); !s)
                return s.error();
            write.reset();
        }
        counts.visited += rows;
        counts.changed += updates.size();
        // A short slice means People is exhausted. With 2500 people and 1000 rows per slice, the
        // reads are 1000, 1000 and 500, and the walk stops on the third. With exactly 2000 people,
        // a third, empty slice is needed to stop.
        if (rows < sliceRows)
            break;
        if (progress && progress->aborted(counts.visited)) {
            counts.aborted = true;
            break;
        }
    }
    if (Status s = transaction.commit(); !s)
        return s.error();
    return counts;
}

DeathFlagRules deathFlagRules(const Preferences& prefs)
{
    DeathFlagRules rules;
    const int scope = prefs.integer(SettingKey::DeathUpdateWho);
    // Setting 1 is OnlyIfAlive and 2 is OnlyIfDead. Any other value, unknown ones included, means
    // Everybody.
    rules.scope = scope == 1 ? DeathScope::OnlyIfAlive : scope == 2 ? DeathScope::OnlyIfDead : DeathScope::Everybody;
    rules.assumed = prefs.flag(SettingKey::DeathDead) ? AssumedState::Dead : AssumedState::Alive;
    rules.ageLimit = prefs.integer(SettingKey::DeathAge);
    rules.marriageLimit = prefs.integer(SettingKey::DeathMarriageYears);
    return rules;
}

void storeDeathFlagRules(Preferences& prefs, const DeathFlagRules& rules)
{
    // Stores the enum's number, the same 0, 1 or 2 that deathFlagRules reads back.
    prefs.setInteger(SettingKey::DeathUpdateWho, int(rules.scope));
    prefs.setFlag(SettingKey::DeathDead, rules.assumed == AssumedState::Dead);
    prefs.setInteger(SettingKey::DeathAge, rules.ageLimit);
    prefs.setInteger(SettingKey::DeathMarriageYears, rules.marriageLimit);
}

}  // namespace tw
