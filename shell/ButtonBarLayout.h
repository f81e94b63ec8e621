#pragma once

#include "settings/Preferences.h"

#include <QList>
#include <QString>

#include <span>

namespace tw {

// A button of the main window's bar: its key in the settings, its hint
// (its name in the customisation window), the menu command it runs (by the
// command's object name) and its place on a top bar as designed (-1:
// hidden until the user adds it).
struct ButtonDefinition {
    const char16_t* name;
    const char16_t* hint;
    const char16_t* command;
    int designedLeft;
};
std::span<const ButtonDefinition> buttonDefinitions();
const ButtonDefinition* buttonDefinition(QStringView name);

// Spacing on the bar: a button takes its width and one pixel; a space is
// five sixths of that.
inline constexpr int ButtonStep = 24;
inline constexpr int ButtonSpace = 20;  // round(ButtonStep / 1.2)
inline constexpr int ButtonBarStart = 2;

// The buttons shown, in order along the bar, each with its offset along it.
struct PlacedButton {
    QString name;
    int offset = 0;
    bool operator==(const PlacedButton&) const = default;
};
// What the settings say (or the designed layout when they say nothing).
QList<PlacedButton> placedButtons(const std::optional<QList<ButtonPlacement>>& placements, ButtonBarDock dock);

// The customisation window's list: button names, and empty strings for
// spaces, built from the placed buttons (spaces where the gaps are) and
// laid out again from such a list.
inline constexpr QStringView SpaceEntry = u"<space>";
QStringList layoutEntries(const QList<PlacedButton>& placed);
QList<PlacedButton> layOut(const QStringList& entries);
// The settings' form of a layout, for a bar on that side.
QList<ButtonPlacement> placementsOf(const QList<PlacedButton>& placed, ButtonBarDock dock);

}  // namespace tw
