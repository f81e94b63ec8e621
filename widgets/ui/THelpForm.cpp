/*
 * Shows the program's HTML help in one shared top-level window, which open creates or reuses.
 * Pages come from findHelpPage over the help folders, and every link goes through followLink. A
 * yellow note reports a missing topic or page until the next page loads. Since a modal dialog
 * blocks other windows, open parents help to the active modal window; eventFilter moves it to the
 * next modal window, or back to its owner, when that dialog hides.
 */
#include "widgets/ui/THelpForm.h"

#include "settings/AppPaths.h"
#include "settings/HelpPages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tw {

namespace {

// Builds a flat toolbar button with its text beside a theme icon; if the theme lacks the icon,
// only the text shows.
QToolButton* toolButton(const QString& text, const QString& iconName, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(QIcon::fromTheme(iconName));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// Qt::Window makes the form a top-level window of its own even when it has a parent.
THelpForm::THelpForm(QStringList helpFolders, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_folders(std::move(helpFolders))
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Help"));

    m_back = toolButton(QStringLiteral("&Back"), QStringLiteral("go-previous"), QStringLiteral("HelpBackButton"), this);
    m_forward =
        toolButton(QStringLiteral("&Forward"), QStringLiteral("go-next"), QStringLiteral("HelpForwardButton"), this);
    m_contents =
        toolButton(QStringLiteral("&Contents"), QStringLiteral("go-home"), QStringLiteral("HelpContentsButton"), this);
    m_back->setToolTip(QStringLiteral("Back (Alt+Left)"));
    m_forward->setToolTip(QStringLiteral("Forward (Alt+Right)"));
    // The buttons start disabled and then follow the browser's history through the signals
    // connected below.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("HelpNote"));
    m_note->setWordWrap(true);
    m_note->setFrameShape(QFrame::StyledPanel);
    m_note->setMargin(6);
    m_note->setStyleSheet(QStringLiteral("QLabel { background: #fff6cc; color: #3d3000; }"));
    m_note->hide();

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Every link goes through followLink, which keeps pages in the window
    // and hands the web to the desktop.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_contents);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_note);
    layout->addWidget(m_browser, 1);

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_contents, &QToolButton::clicked, this, &THelpForm::showContents);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &THelpForm::followLink);
    // Loading any page clears the note, so showTopic has to set its note after the page has
    // loaded.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        setNote({});
        updateTitle();
    });
    new QShortcut(QKeySequence::Back, this, m_browser, &QTextBrowser::backward);
    new QShortcut(QKeySequence::Forward, this, m_browser, &QTextBrowser::forward);
    // Escape closes the window, as it would a dialog.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    resize(760, 600);
}

THelpForm* THelpForm::open(int topic, QWidget* owner)
{
    // There is one help window for the whole program. QPointer becomes null when the window is
    // deleted, so the next call builds a new one.
    static QPointer<THelpForm> window;
    QWidget* home = owner ? owner->window() : nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    // Help is parented to the active modal window, if there is one, because Qt does not block a
    // modal window's own children.
    QWidget* parent = modal ? modal : home;
    if (!window) {
        window = new THelpForm(AppPaths::helpFolders(), parent);
        window->m_owner = home;
        // Without an owner window, closing deletes help; with an owner, closing only hides it so
        // it can be reused.
        if (!home)
            window->setAttribute(Qt::WA_DeleteOnClose);
    } else if (window->parentWidget() != parent) {
        window->moveTo(parent);
    }
    // A modal dialog other than the owner window is watched, so help can move off it when it
    // hides.
    if (modal && modal != home)
        modal->installEventFilter(window);
    window->showTopic(topic);
    // A minimized window is restored rather than just shown.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Suppose the main window opens modal A, which opens modal B, which holds help. When B hides, help
// moves to A if A is still a visible modal window, and otherwise to the main window. The base
// result is returned, so the Hide event is still delivered.
bool THelpForm::eventFilter(QObject* watched, QEvent* event)
{
    // The modal window that holds help is closing: help stays open, with
    // the next modal window below it or with its owner.
    if (event->type() == QEvent::Hide && watched == parentWidget()) {
        watched->removeEventFilter(this);
        QWidget* next = m_owner;
        for (QWidget* w = parentWidget()->parentWidget(); w; w = w->parentWidget())
            if (w->isWindow() && w->isModal() && w->isVisible()) {
                next = w;
                break;
            }
        moveTo(next);
    }
    return QWidget::eventFilter(watched, event);
}

void THelpForm::moveTo(QWidget* parent)
{
    // A new parent hides the window; it comes back where it was.
    const bool shown = isVisible();
    const QRect place = geometry();
    // Qt::Window has to be passed again because setParent replaces the window flags; without it,
    // help would become a child widget inside the new parent.
    setParent(parent, Qt::Window);
    setGeometry(place);
    if (shown)
        show();
}

void THelpForm::showTopic(int topic)
{
    const HelpPage page = findHelpPage(topic, m_folders);
    // An empty path means no folder held any page, so the searched folders are listed instead.
    if (page.path.isEmpty()) {
        showNothingInstalled();
        return;
    }
    showPage(page.path);
    // For example, topic 62 with no page of its own shows the contents with the note "Help topic
    // 62 has no page yet; here are the contents."
    if (page.topicMissing)
        setNote(QStringLiteral("Help topic %1 has no page yet; here are the contents.").arg(topic));
}

void THelpForm::showContents()
{
    // The contents are requested as topic 0.
    showTopic(0);
}

QString THelpForm::note() const
{
    // Returns an empty string while no note is shown, even if the label still holds old text.
    return m_note->isHidden() ? QString() : m_note->text();
}

void THelpForm::followLink(const QUrl& link)
{
    // Absolute links that are not files, such as web pages, open in the desktop's browser.
    if (!link.isRelative() && !link.isLocalFile()) {
        QDesktopServices::openUrl(link);
        return;
    }
    const QUrl target = m_browser->source().resolved(link);
    // A link to a file that is not there keeps the current page and shows a note instead.
    if (!target.isLocalFile() || !QFileInfo(target.toLocalFile()).isFile()) {
        setNote(QStringLiteral("The page \"%1\" is not installed.").arg(target.fileName()));
        return;
    }
    m_browser->setSource(target);
}

void THelpForm::showPage(const QString& path)
{
    m_browser->setSource(QUrl::fromLocalFile(path));
}

void THelpForm::showNothingInstalled()
{
    QString folders;
    // Folder paths are escaped, so characters such as & or < show as text.
    for (const QString& folder : std::as_const(m_folders))
        folders += QStringLiteral("<li>%1</li>").arg(folder.toHtmlEscaped());
    m_browser->setHtml(QStringLiteral("<html><head><title>Help is not installed</title></head><body>"
                                      "<h1>Help is not installed</h1>"
                                      "<p>The help pages were looked for in these folders:</p><ul>%1</ul>"
                                      "<p>Installing the program again puts them in place.</p></body></html>")
                           .arg(folders));
    // setHtml does not change the source, so the note and the title are reset here directly.
    setNote({});
    updateTitle();
}

void THelpForm::setNote(const QString& text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

void THelpForm::updateTitle()
{
    const QString title = m_browser->documentTitle();
    // Adds the page's HTML title when it has one: a page titled Contents gives "Help - Contents".
    setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : QStringLiteral("Help - %1").arg(title));
}

}  // namespace tw
