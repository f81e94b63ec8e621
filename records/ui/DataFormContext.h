#pragma once

#include "core/db/Database.h"
#include "core/ui/RecordWindowRules.h"
#include "records/FamilyEditing.h"
#include "records/PersonEditing.h"
#include "records/RecordEditing.h"

#include <QColor>
#include <QPoint>

#include <functional>

namespace tw {

class DatabaseSettings;
class Preferences;
class RecordChangeObserver;
class UserPrompts;

// What the data forms need from the main window.
struct DataFormContext {
    db::Database* db = nullptr;
    Preferences* prefs = nullptr;
    DatabaseSettings* databaseSettings = nullptr;  // the open database's DB.ini
    UserPrompts* prompts = nullptr;
    // The preferences as the forms save with them, read at each save.
    std::function<EditingOptions()> options;
    // The chart's observer for deletions (none while the chart is hidden).
    std::function<RecordChangeObserver*()> chartObserver;
    // The chart's current layer filter: 0 all, -1 the background, else a layer.
    std::function<int()> layerFilter;
    // Makes a layer the chart's current one ("Switch to layer", "All layers").
    std::function<void(int layer)> switchLayer;
    // Shows a family's rectangle on the chart ("Go to"); false when it has none.
    std::function<bool(qint64 family)> goToFamily;
    // Open (or bring forward) a data form; a new code creates the record
    // with the presets.
    std::function<void(qint64 code, const PersonPresets& presets)> openPerson;
    std::function<void(qint64 code, const FamilyPresets& presets)> openFamily;
    // Where the first data window goes (the chart's top-left on the screen).
    std::function<QPoint()> formBase;
    // The pictures and objects windows; none: their buttons are disabled.
    OpenPictures openPictures;
    // A date the user clicked into (a date box, a user field's date), for
    // the age calculator; none when nothing listens.
    std::function<void(const QString& text)> clickedValue;
};

}  // namespace tw
