#pragma once

#include "core/GenDate.h"
#include "core/RecordRules.h"
#include "settings/Preferences.h"
#include "settings/RegionalSettings.h"

namespace tw {

// The date formats, names and calendar switch of the regional settings, as
// the date routines take them. A calendar switch the preferences would
// refuse (read from a damaged or hand-edited file) gives the default one.
DateConfig dateConfigFrom(const RegionalSettings& regional);
void storeDateConfig(RegionalSettings& regional, const DateConfig& config);

// What the record rules follow: the description preferences, code reuse,
// the report phrases and the date settings.
RecordRulesConfig recordRulesConfig(const Preferences& preferences, const RegionalSettings& regional);

}  // namespace tw
