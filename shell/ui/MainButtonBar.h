#pragma once

#include "shell/ButtonBarLayout.h"

#include <QColor>
#include <QHash>
#include <QObject>

class QAction;
class QMainWindow;
class QToolBar;

namespace tw {

class TCVPanel;
class TCVSpeedButton;

// The main window's button bar: the buttons as the preferences place them,
// each running its menu command and showing that command's state.
class MainButtonBar : public QObject {
    Q_OBJECT
public:
    explicit MainButtonBar(QMainWindow* window);

    // Builds the bar from the preferences (layout, side, hover colour).
    void apply(const Preferences& prefs);
    // Finds the commands again (menus that are rebuilt make new ones).
    void bindCommands();
    QToolBar* toolBar() const { return m_toolBar; }
    TCVPanel* panel() const { return m_panel; }
    TCVSpeedButton* button(const QString& name) const { return m_buttons.value(name); }

signals:
    void menuRequested(const QPoint& globalPos);

private:
    void sync(TCVSpeedButton* button, QAction* action);

    QMainWindow* m_window;
    QToolBar* m_toolBar;
    TCVPanel* m_panel;
    QHash<QString, TCVSpeedButton*> m_buttons;  // every button, shown or not
    QList<QMetaObject::Connection> m_bindings;
};

// The picture of a button: the desktop theme's icon for its command, or a
// tile with letters drawn here where there is none.
QIcon buttonIcon(QStringView name);
// The freedesktop name of a button's icon; empty for a tile with letters.
QString buttonThemeIcon(QStringView name);

}  // namespace tw
