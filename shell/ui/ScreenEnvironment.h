#pragma once

#include "settings/SettingsEnvironment.h"
#include "widgets/ui/SettingsLook.h"

namespace tw {

// The settings' machine-dependent defaults, read from the primary screen,
// the style's palette and the folders.
SettingsEnvironment screenEnvironment();

}  // namespace tw
