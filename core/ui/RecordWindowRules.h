#pragma once

#include "core/RecordKind.h"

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

// The pictures (or objects) window a record's button asks for.
struct PicturesRequest {
    RecordKind kind = RecordKind::Person;
    qint64 code = 0;
    bool objects = false;
    QString caption;        // "Pictures of " + the record's description
    qint64 firstCode = -1;  // the row to show first; -1 the first of the list
};
using OpenPictures = std::function<void(const PicturesRequest& request, QWidget* parent)>;

// What a window that shows or edits records (notes, citations, documents,
// repositories) needs from the program.
struct RecordWindowContext {
    db::Database* db = nullptr;
    Preferences* prefs = nullptr;  // may be none in tests
    UserPrompts* prompts = nullptr;
    std::function<void(int topic)> help;  // may be empty
    OpenPictures openPictures;            // none: the pictures buttons are disabled
};

// What every window that edits records shares.

// The background of a window while a record is edited (the preferences'
// "Dialog editing indicator"), or the normal one.
QColor editingBackground(const Preferences* prefs, bool editing);
// Gives a window (or an area of one) that background.
void showEditing(QWidget* widget, const Preferences* prefs, bool editing);

// What closing a window with an edited record does, as the user answers
// "Do you want to keep the changes to this " + what + "?" (Yes, No, Cancel).
enum class PendingEdit {
    Keep,  // Yes: save, then close
    Drop,  // No: cancel, then close
    Stay   // Cancel (or no answer): the window stays open
};
PendingEdit askKeepChanges(UserPrompts* prompts, const QString& what);

// "Delete " + what + "?", unless the preference "Confirm record deletion"
// is off (the box can switch it off).
bool confirmRecordDeletion(QWidget* parent, const QString& what, Preferences* prefs);

}  // namespace tw
