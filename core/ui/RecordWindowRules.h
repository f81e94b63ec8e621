#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

namespace tw {

namespace db {
class Database;
}
class Preferences;
class UserPrompts;

// What a window that shows or edits records (notes, citations, documents,
// repositories) needs from the program.
struct RecordWindowContext {
    db::Database* db = nullptr;
    Preferences* prefs = nullptr;  // may be none in tests
    UserPrompts* prompts = nullptr;
    std::function<void(int topic)> help;  // may be empty
};

// What every window that edits records shares.

// The background of a window while a record is edited (the preferences'
// "Dialog editing indicator"), or the normal one.
QColor editingBackground(const Preferences* prefs, bool editing);
// Gives a window (or an area of one) that background.
void showEditing(QWidget* widget, const Preferences* prefs, bool editing);

// "Delete " + what + "?", unless the preference "Confirm record deletion"
// is off (the box can switch it off).
bool confirmRecordDeletion(QWidget* parent, const QString& what, Preferences* prefs);

}  // namespace tw
