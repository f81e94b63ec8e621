#pragma once

#include "base/Progress.h"
#include "base/Result.h"
#include "core/db/Database.h"

#include <QtGlobal>

#include <optional>

namespace tw {

class Preferences;

// Whom the update may touch, as the [Death] settings number it.
enum class DeathScope {
    Everybody = 0,
    OnlyIfAlive = 1,
    OnlyIfDead = 2
};

// What a person without any dated or placed event is taken to be.
enum class AssumedState {
    Dead,
    Alive
};

struct DeathFlagRules {
    DeathScope scope = DeathScope::Everybody;
    AssumedState assumed = AssumedState::Dead;
    int ageLimit = 100;      // years since birth or christening
    int marriageLimit = 80;  // years since the first dated marriage or divorce
    bool operator==(const DeathFlagRules&) const = default;
};

// What is known of one person for the rules; day numbers as the ~J fields
// hold them.
struct DeathFacts {
    bool dead = false;              // the flag as stored
    bool deathOrBurial = false;     // a death or burial date or place
    std::optional<qint32> born;     // birth, else christening
    std::optional<qint32> married;  // the first family's marriage, else divorce
};

// The flag the rules give, or nothing when the scope leaves the person alone.
std::optional<bool> deathFlagFor(const DeathFacts& facts, const DeathFlagRules& rules, qint32 today);

struct DeathFlagCounts {
    qint64 visited = 0;  // people the walk reached
    qint64 changed = 0;  // of them, those whose flag was rewritten
    bool aborted = false;
};

// Sets the Dead flag of every person by the rules, walking People in code
// order in slices of `sliceRows`. All of it is one transaction: an error
// leaves the database as it was. An abort (asked after each slice) keeps
// the people already visited, as a walk that posts person by person would,
// and commits them; every person is either fully done or untouched.
Result<DeathFlagCounts> UpdateDeathFlags(db::Database& db, const DeathFlagRules& rules, qint32 today,
                                         Progress* progress, int sliceRows = 1000);

// The choices as the [Death] settings keep them.
DeathFlagRules deathFlagRules(const Preferences& prefs);
void storeDeathFlagRules(Preferences& prefs, const DeathFlagRules& rules);

}  // namespace tw
