#pragma once

#include "GenDate.h"
#include "RegionalSettings.h"

namespace tw {

// The date formats, names and calendar switch of the regional settings, as
// the date routines take them. A calendar switch the preferences would
// refuse (read from a damaged or hand-edited file) gives the default one.
DateConfig dateConfigFrom(const RegionalSettings& regional);
void storeDateConfig(RegionalSettings& regional, const DateConfig& config);

}  // namespace tw
