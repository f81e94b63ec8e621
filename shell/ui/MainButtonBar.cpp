/*
 * Builds the main window's button bar as a fixed tool bar holding one panel, and draws each
 * button's picture from a table keyed by button name. The constructor makes a hidden button for
 * every definition up front. apply can be called again after any preference change: it docks the
 * bar on the chosen side, recolours the hover and places only the listed buttons. bindCommands
 * must run once the window's actions exist; it looks up each button's command by object name and
 * keeps button and action in step through connections that it drops and remakes on each call.
 */
#include "shell/ui/MainButtonBar.h"

#include "widgets/ui/TCVPanel.h"

#include <QAction>
#include <QMainWindow>
#include <QPainter>
#include <QToolBar>

namespace tw {

namespace {

// Each picture: the desktop theme's icon for the command where the
// freedesktop names have one that fits, else (and where the theme lacks it)
// a letter or two on a tile whose colour tells the group (records blue,
// view green, sources brown, windows grey, file purple).
struct Picture {
    // The button's object name, as buttonIcon and buttonThemeIcon receive it.
    const char16_t* name;
    // One to three UTF-16 units; letterTile picks the font size from this length.
    const char16_t* glyph;
    QRgb tile;
    // A freedesktop icon name, or nullptr where the tile alone is used.
    const char16_t* themeIcon;
};
// The alpha byte ff keeps every tile opaque; Layers marks the two layer buttons.
constexpr QRgb Records = 0xff2f5fb3, View = 0xff2e8b57, Sources = 0xff8b5a2b, Windows = 0xff606060, Files = 0xff7b3f9e,
               Layers = 0xffb8860b;
constexpr Picture kPictures[] = {
    {u"AddPersSB", u"P+", Records, u"contact-new"},
    {u"AddFamSB", u"F+", Records, u"list-add"},
    {u"EditPersSB", u"P", Records, nullptr},
    {u"EditFamSB", u"F", Records, nullptr},
    {u"NormalSB", u"1:1", View, u"zoom-original"},
    {u"ZInSB", u"+", View, u"zoom-in"},
    {u"ZOutSB", u"\u2212", View, u"zoom-out"},
    {u"SourceSB", u"S", Sources, nullptr},
    {u"RepoSB", u"R", Sources, nullptr},
    {u"PrintSB", u"Pr", Files, u"document-print"},
    {u"GoToFamSB", u"\u2192F", View, u"go-jump"},
    {u"SearchSB", u"?", Records, u"edit-find"},
    {u"TimelineSB", u"T", Windows, nullptr},
    {u"AgeSB", u"A", Windows, u"accessories-calculator"},
    {u"GridSB", u"#", View, nullptr},
    {u"NavBallSB", u"\u25cb", View, nullptr},
    {u"CloseAllSB", u"\u00d7", Windows, u"window-close"},
    {u"HelpSB", u"H", Windows, u"help-contents"},
    {u"CloseBtn", u"X", Windows, u"application-exit"},
    {u"BkgndLayerBtn", u"0", Layers, nullptr},
    {u"CascadeSB", u"\u2261", Windows, nullptr},
    {u"ChooseLayerBtn", u"L", Layers, nullptr},
    {u"CopyDBSB", u"Cp", Files, nullptr},
    {u"CopySelSB", u"Cs", Files, u"edit-copy"},
    {u"ExpGEDSB", u"G\u2191", Files, nullptr},
    {u"FamSelAncBtn", u"\u2191", View, u"go-up"},
    {u"FamSelDescBtn", u"\u2193", View, u"go-down"},
    {u"FamSelDirectBtn", u"\u2195", View, nullptr},
    {u"ImpGEDSB", u"G\u2193", Files, nullptr},
    {u"MergeSB", u"M", Files, nullptr},
    {u"MoveSB", u"\u2194", View, nullptr},
    {u"NewSB", u"N", Files, u"document-new"},
    {u"OpenSB", u"O", Files, u"document-open"},
    {u"PageSetupSB", u"Pg", Files, u"document-page-setup"},
    {u"PrefsBtn", u"\u2699", Windows, u"preferences-system"},
    {u"PrtSetupSB", u"Ps", Files, u"printer"},
    {u"SaveBtn", u"Sv", Files, u"document-save"},
    {u"SelAllSB", u"All", View, u"edit-select-all"},
    {u"StartFamSB", u"\u2302", View, u"go-home"},
    {u"StatusBarBtn", u"\u2581", Windows, nullptr},
    {u"TreeAreaSB", u"\u25a6", View, nullptr},
    {u"WebSB", u"W", Files, u"internet-web-browser"},
};

// Linear search in table order; the first match wins, and nullptr is returned when the name is not
// listed.
const Picture* pictureOf(QStringView name)
{
    for (const Picture& p : kPictures)
        if (name == QStringView(p.name))
            return &p;
    return nullptr;
}

// A null picture yields a fully transparent 19 by 19 pixmap, so a button without a table entry
// still gets an icon of the usual size.
QIcon letterTile(const Picture* picture)
{
    QPixmap pixmap(19, 19);
    pixmap.fill(Qt::transparent);
    if (!picture)
        return QIcon(pixmap);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(picture->tile));
    // The square covers 0.5 to 18.5, leaving room for antialiased edges inside the 19-pixel
    // pixmap.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 18, 18), 4, 4);
    const QString glyph = QString::fromUtf16(picture->glyph);
    QFont font = painter.font();
    font.setBold(true);
    // For example, "All" gets 8 px, "P+" or "→F" gets 10 px and "P" gets 13 px, so longer glyphs
    // still fit the tile.
    font.setPixelSize(glyph.size() > 2 ? 8 : glyph.size() > 1 ? 10 : 13);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 19, 19), Qt::AlignCenter, glyph);
    // Painting ends before the pixmap is handed to QIcon.
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

QString buttonThemeIcon(QStringView name)
{
    const Picture* picture = pictureOf(name);
    // Empty both for an unknown name and for an entry without a theme name.
    return picture && picture->themeIcon ? QString::fromUtf16(picture->themeIcon) : QString();
}

QIcon buttonIcon(QStringView name)
{
    const Picture* picture = pictureOf(name);
    if (picture && picture->themeIcon)
        return QIcon::fromTheme(QString::fromUtf16(picture->themeIcon), letterTile(picture));
    return letterTile(picture);
}

MainButtonBar::MainButtonBar(QMainWindow* window)
    : QObject(window)
    , m_window(window)
{
    // Parented to the window, which owns the tool bar once apply adds it.
    m_toolBar = new QToolBar(QStringLiteral("Button bar"), window);
    m_toolBar->setObjectName(QStringLiteral("ButtonBarDock"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    // With the tool bar's own context menu suppressed, right clicks reach the panel, whose
    // menuRequested is forwarded below.
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_panel = new TCVPanel(m_toolBar);
    m_toolBar->addWidget(m_panel);
    connect(m_panel, &TCVPanel::menuRequested, this, &MainButtonBar::menuRequested);
    // Every defined button exists from the start, hidden; bindCommands relies on finding each
    // definition's button in m_buttons.
    for (const ButtonDefinition& b : buttonDefinitions()) {
        auto* button = new TCVSpeedButton(m_panel);
        const QString name = QString::fromUtf16(b.name);
        button->setObjectName(name);
        button->setToolTip(QString::fromUtf16(b.hint));
        button->setIcon(buttonIcon(name));
        button->hide();
        m_buttons.insert(name, button);
    }
}

void MainButtonBar::apply(const Preferences& prefs)
{
    const ButtonBarDock dock = prefs.buttonBarDock();
    const Qt::ToolBarArea area = dock == ButtonBarDock::Bottom  ? Qt::BottomToolBarArea
                                 : dock == ButtonBarDock::Left  ? Qt::LeftToolBarArea
                                 : dock == ButtonBarDock::Right ? Qt::RightToolBarArea
                                                                : Qt::TopToolBarArea;
    // QMainWindow moves a tool bar it already holds, so repeated calls just dock it again on the
    // new side.
    m_window->addToolBar(area, m_toolBar);
    m_panel->setVertical(dock == ButtonBarDock::Left || dock == ButtonBarDock::Right);
    const Rgb hover = prefs.colour(SettingKey::ColourButtonHover);
    // Every button is hidden before placing, so a button dropped from the placements does not stay
    // on the bar.
    for (TCVSpeedButton* b : std::as_const(m_buttons)) {
        b->hide();
        b->setHoverColour(QColor(hover.r, hover.g, hover.b));
    }
    // A placement naming no known button is skipped by the null check.
    for (const PlacedButton& placed : placedButtons(prefs.buttonPlacements(), dock))
        if (TCVSpeedButton* b = m_buttons.value(placed.name))
            m_panel->place(b, placed.offset);
    m_toolBar->setVisible(prefs.flag(SettingKey::ShowButtonBar));
}

void MainButtonBar::bindCommands()
{
    // Old connections go first, so calling this again after menus are rebuilt neither binds a
    // button twice nor leaves it tied to an earlier action.
    for (const QMetaObject::Connection& c : std::as_const(m_bindings))
        disconnect(c);
    m_bindings.clear();
    for (const ButtonDefinition& b : buttonDefinitions()) {
        TCVSpeedButton* button = m_buttons.value(QString::fromUtf16(b.name));
        // Searched by object name among all the window's descendants.
        QAction* action = m_window->findChild<QAction*>(QString::fromUtf16(b.command));
        if (!action) {
            button->setEnabled(false);  // its command comes with a later part of the program
            continue;
        }
        // Synced now, so the button shows the action's state before its first change.
        sync(button, action);
        // The button is the context object, so the connection ends if the button is destroyed.
        m_bindings << connect(action, &QAction::changed, button, [this, button, action] { sync(button, action); });
        m_bindings << connect(button, &QToolButton::clicked, action, &QAction::trigger);
    }
}

void MainButtonBar::sync(TCVSpeedButton* button, QAction* action)
{
    // Checkable is set before checked, because setChecked does nothing on a button that is not
    // checkable.
    button->setEnabled(action->isEnabled());
    button->setCheckable(action->isCheckable());
    button->setChecked(action->isChecked());
}

}  // namespace tw
