/*
 * Lists the main window's bar buttons in a fixed table and converts a layout between three forms:
 * the settings' per-button placements, a list of names with pixel offsets along the bar, and the
 * customisation window's list of names and SpaceEntry markers. placedButtons reads the settings
 * form, layoutEntries and layOut convert to and from the customisation list, and placementsOf
 * gives the settings form back. Offsets follow a grid starting at ButtonBarStart, with ButtonStep
 * per button and ButtonSpace per space.
 */
#include "shell/ButtonBarLayout.h"

#include <algorithm>

namespace tw {

namespace {

// Buttons with a designed left come first, in ascending order of that left. placedButtons' path
// without settings relies on this order because it does not sort. Entries with -1 appear only once
// the user adds them.
constexpr ButtonDefinition kButtons[] = {
    {u"AddPersSB", u"Add person", u"AddPersonAction", 20},
    {u"AddFamSB", u"Add family", u"AddFamilyAction", 44},
    {u"EditPersSB", u"Edit person", u"EditPersonAction", 68},
    {u"EditFamSB", u"Edit family", u"EditFamilyAction", 92},
    {u"NormalSB", u"Normal viewing", u"NormalViewAction", 136},
    {u"ZInSB", u"Zoom in", u"ZoomInAction", 160},
    {u"ZOutSB", u"Zoom out", u"ZoomOutAction", 184},
    {u"SourceSB", u"Source documents", u"SourceDocumentsAction", 228},
    {u"RepoSB", u"Source repositories", u"SourceRepositoriesAction", 252},
    {u"PrintSB", u"Print", u"PrintAction", 296},
    {u"GoToFamSB", u"Go to family", u"GoToFamilyAction", 340},
    {u"SearchSB", u"Search", u"SearchAction", 367},
    {u"TimelineSB", u"Timeline", u"TimelineAction", 432},
    {u"AgeSB", u"Age calculator", u"AgeCalculatorAction", 456},
    {u"GridSB", u"Snap to grid", u"SnapToGridAction", 500},
    {u"NavBallSB", u"Tree Area Control", u"TreeAreaControlAction", 524},
    {u"CloseAllSB", u"Close all forms", u"CloseAllFormsAction", 568},
    {u"HelpSB", u"Help", u"HelpContentsAction", 612},
    {u"CloseBtn", u"Close", u"ExitAction", 644},
    {u"BkgndLayerBtn", u"All layers", u"AllLayersAction", -1},
    {u"CascadeSB", u"Cascade open forms", u"CascadeFormsAction", -1},
    {u"ChooseLayerBtn", u"Choose layer", u"ChooseLayerAction", -1},
    {u"CopyDBSB", u"Copy database", u"CopyDatabaseAction", -1},
    {u"CopySelSB", u"Copy selection", u"CopySelectionAction", -1},
    {u"ExpGEDSB", u"Export GEDCOM", u"ExportGedcomAction", -1},
    {u"FamSelAncBtn", u"Select ancestors", u"SelectAncestorsAction", -1},
    {u"FamSelDescBtn", u"Select descendants", u"SelectDescendantsAction", -1},
    {u"FamSelDirectBtn", u"Select direct line", u"SelectDirectLineAction", -1},
    {u"ImpGEDSB", u"Import GEDCOM", u"ImportGedcomAction", -1},
    {u"MergeSB", u"Merge database", u"MergeDatabaseAction", -1},
    {u"MoveSB", u"Move selection", u"MoveSelectionAction", -1},
    {u"NewSB", u"New database", u"NewDatabaseAction", -1},
    {u"OpenSB", u"Open database", u"OpenDatabaseAction", -1},
    {u"PageSetupSB", u"Page setup", u"PageSetupAction", -1},
    {u"PrefsBtn", u"Preferences", u"PreferencesAction", -1},
    {u"PrtSetupSB", u"Printer setup", u"PrinterSetupAction", -1},
    {u"SaveBtn", u"Save database", u"SaveDatabaseAction", -1},
    {u"SelAllSB", u"Select all", u"SelectAllAction", -1},
    {u"StartFamSB", u"Go to start family", u"GoToStartFamilyAction", -1},
    {u"StatusBarBtn", u"Status bar", u"StatusBarAction", -1},
    {u"TreeAreaSB", u"Tree area", u"TreeAreaAction", -1},
    {u"WebSB", u"Export Web", u"ExportWebAction", -1},
};

// Top and bottom bars run across, so a button's offset is its left; on a side bar it is its top.
bool alongTop(ButtonBarDock dock)
{
    return dock == ButtonBarDock::Top || dock == ButtonBarDock::Bottom;
}

}  // namespace

std::span<const ButtonDefinition> buttonDefinitions()
{
    return kButtons;
}

// A linear, case-sensitive search on the settings key; an unknown name gives nullptr.
const ButtonDefinition* buttonDefinition(QStringView name)
{
    for (const ButtonDefinition& b : kButtons)
        if (name == QStringView(b.name))
            return &b;
    return nullptr;
}

QList<PlacedButton> placedButtons(const std::optional<QList<ButtonPlacement>>& placements, ButtonBarDock dock)
{
    QList<PlacedButton> placed;
    // With no placements at all the designed buttons come back in table order, unsorted.
    if (!placements) {
        for (const ButtonDefinition& b : kButtons)
            if (b.designedLeft >= 0)
                placed.append({QString::fromUtf16(b.name), b.designedLeft});
        return placed;
    }
    for (const ButtonPlacement& p : *placements) {
        const ButtonDefinition* b = buttonDefinition(p.name);
        // Names not in the table, and entries whose visible flag is missing or false, are dropped.
        if (!b || !p.visible.value_or(false))
            continue;
        const std::optional<int> along = alongTop(dock) ? p.left : p.top;
        // A missing coordinate gives the designed left, or ButtonBarStart for a button hidden by
        // design. The designed left is used even on a side bar.
        placed.append({p.name, along.value_or(b->designedLeft >= 0 ? b->designedLeft : ButtonBarStart)});
    }
    // A stable sort keeps the settings' order for buttons at the same offset.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const PlacedButton& a, const PlacedButton& b) { return a.offset < b.offset; });
    return placed;
}

// Moves a cursor along the bar and adds spaces while it lies before the next button, so a gap
// becomes spaces rounded up. With buttons at 2 and 66, the first sets the cursor to 26, and two
// spaces bring it to 66. Buttons closer than a step get no space between them.
QStringList layoutEntries(const QList<PlacedButton>& placed)
{
    QStringList entries;
    int at = ButtonBarStart;
    for (const PlacedButton& b : placed) {
        while (at < b.offset) {
            entries << SpaceEntry.toString();
            at += ButtonSpace;
        }
        entries << b.name;
        at += ButtonStep;
    }
    return entries;
}

// Offsets come only from each entry's position, so the stored offsets are not kept. For example,
// A, a space and B give A at 2 and B at 46.
QList<PlacedButton> layOut(const QStringList& entries)
{
    QList<PlacedButton> placed;
    int at = ButtonBarStart;
    for (const QString& e : entries) {
        if (e == SpaceEntry) {
            at += ButtonSpace;
            continue;
        }
        placed.append({e, at});
        at += ButtonStep;
    }
    return placed;
}

// Every button is written as visible, with the cross coordinate fixed at 1.
QList<ButtonPlacement> placementsOf(const QList<PlacedButton>& placed, ButtonBarDock dock)
{
    QList<ButtonPlacement> result;
    for (const PlacedButton& b : placed) {
        ButtonPlacement p;
        p.name = b.name;
        p.visible = true;
        if (alongTop(dock)) {
            p.left = b.offset;
            p.top = 1;
        } else {
            p.left = 1;
            p.top = b.offset;
        }
        result << p;
    }
    return result;
}

}  // namespace tw
