/*
 * Builds the two PickerKind descriptions, for persons and for families, and hands them to
 * TRecordPickerForm through the constructors of TPersonSelForm and TFamilySelForm. Each kind turns
 * a column number into its picker query and quick-search test by casting it to that kind's column
 * enum. Each kind also points lastCode at a variable at file scope, so the current record survives
 * from one opening of that chooser to the next.
 */
#include "records/ui/TRecordPickers.h"

#include "core/PickerQueries.h"

namespace tw {

namespace {

// The record current when each chooser last closed, for the program's life.
qint64 g_lastPerson = -1;
qint64 g_lastFamily = -1;

PickerKind personKind()
{
    PickerKind kind;
    kind.defaultCaption = QStringLiteral("Select person");
    kind.headings = {QStringLiteral("Code"), QStringLiteral("Surname"), QStringLiteral("Firstnames"),
                     QStringLiteral("Birth date"), QStringLiteral("Birth place")};
    // These widths are used only until the user sets them.
    kind.columnWidths = {60, 140, 160, 110, 150};
    kind.query = [](int layer, int column) {
        return personPickerQuery(layer, PersonPickerColumn(column));
    };
    kind.quickSearch = [](int column) {
        return hasQuickSearch(PersonPickerColumn(column));
    };
    // A person search goes only to a record starting with the typed text, while the family search
    // below goes to the nearest key.
    kind.searchNeedsPrefix = true;
    kind.widthKey = SettingKey::PersonPickerWidth;
    kind.heightKey = SettingKey::PersonPickerHeight;
    kind.sortKey = SettingKey::PersonPickerIndex;
    // With five headings each, person widths are kept under 0 to 4 and family widths under 5 to 9
    // in the shared map.
    kind.firstColumnNumber = 0;
    kind.helpTopic = 17;
    kind.lastCode = &g_lastPerson;
    return kind;
}

PickerKind familyKind()
{
    PickerKind kind;
    kind.defaultCaption = QStringLiteral("Select family");
    kind.headings = {QStringLiteral("Code"), QStringLiteral("Fathers name"), QStringLiteral("Mothers name"),
                     QStringLiteral("Marriage date"), QStringLiteral("Marriage place")};
    kind.columnWidths = {60, 150, 150, 110, 150};
    kind.query = [](int layer, int column) {
        return familyPickerQuery(layer, FamilyPickerColumn(column));
    };
    kind.quickSearch = [](int column) {
        return hasQuickSearch(FamilyPickerColumn(column));
    };
    kind.searchNeedsPrefix = false;
    kind.widthKey = SettingKey::FamilyPickerWidth;
    kind.heightKey = SettingKey::FamilyPickerHeight;
    kind.sortKey = SettingKey::FamilyPickerIndex;
    // Five keeps family widths clear of the person columns 0 to 4.
    kind.firstColumnNumber = 5;
    kind.helpTopic = 8;
    kind.lastCode = &g_lastFamily;
    return kind;
}

}  // namespace

TPersonSelForm::TPersonSelForm(db::Database& db, Preferences& prefs, UserPrompts* prompts, int layerFilter,
                               QWidget* parent)
    : TRecordPickerForm(personKind(), db, prefs, prompts, layerFilter, parent)
{
    setObjectName(QStringLiteral("PersonSelForm"));
}

TFamilySelForm::TFamilySelForm(db::Database& db, Preferences& prefs, UserPrompts* prompts, int layerFilter,
                               QWidget* parent)
    : TRecordPickerForm(familyKind(), db, prefs, prompts, layerFilter, parent)
{
    setObjectName(QStringLiteral("FamilySelForm"));
}

}  // namespace tw
