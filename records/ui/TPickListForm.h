#pragma once

#include "settings/PickLists.h"

#include <QWidget>

#include <functional>

class QListWidget;
class QListWidgetItem;

namespace tw {

class Preferences;

// The recently used texts of a pick list, offered in a small borderless
// list under an edit box (F4). Choosing one hands it to the caller, which
// puts it into its field; the list can also lose entries.
class TPickListForm : public QWidget {
    Q_OBJECT
public:
    explicit TPickListForm(Preferences& prefs, QWidget* parent = nullptr);

    // Opens the list at a screen position for the control that asked;
    // `use` receives the chosen text. Focus goes back to the control when
    // the list closes.
    void popup(PickListKind kind, QWidget* control, const QPoint& at, std::function<void(const QString&)> use);

    // (entries + 1, at most 10) entry heights and 3 pixels, at least three
    // entries high, at most the screen height less a caption.
    static int listHeight(int entries, int entryHeight, int screenHeight, int captionHeight);

    QListWidget* list() const { return m_list; }
    void useCurrent();
    void deleteCurrent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dismiss();
    void showMenu(const QPoint& at);

    Preferences& m_prefs;
    QListWidget* m_list;
    PickListKind m_kind = PickListKind::Surnames;
    QWidget* m_control = nullptr;
    std::function<void(const QString&)> m_use;
};

}  // namespace tw
