/*
 * Tests the help window with a temporary help folder of three pages, searched after a folder that
 * does not exist. It checks topic lookup with its fall-back to the contents and a note, link
 * following, the back, forward and contents buttons and Alt+Left, a missing page, and web links
 * handed to the desktop. Further tests cover the message when nothing is installed and that open
 * hands every request to one window, which hangs under a shown modal dialog and returns to its
 * owner when the dialog hides.
 */
#include "widgets/ui/THelpForm.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace tw;

namespace {

// The title goes into both the title element and the heading; the tests read it back through the
// browser's documentTitle.
QByteArray page(const char* title, const char* body)
{
    return "<html><head><title>" + QByteArray(title) + "</title></head><body><h1>" + title + "</h1>" + body +
           "</body></html>";
}

// Takes the links handed to the desktop, so that no browser starts.
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    // The handler is given as a slot name, so open must stay declared under public slots; the
    // destructor removes the handler so none points at a destroyed object.
    DesktopOpener() { QDesktopServices::setUrlHandler(u"https"_s, this, "open"); }
    ~DesktopOpener() override { QDesktopServices::unsetUrlHandler(u"https"_s); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Topic 1 links to topic 2, to topic-99, which is never written, and to a web address, one
        // link for each case the link test checks.
        m_help.write(u"help/index.html"_s, page("Contents", "<p><a href=\"topic-1.html\">Getting started</a></p>"));
        m_help.write(u"help/topic-1.html"_s,
                     page("Getting started", "<p>See <a href=\"topic-2.html\">the person window</a>, "
                                             "<a href=\"topic-99.html\">a page to come</a> or "
                                             "<a href=\"https://example.org/gedcom\">the web</a>.</p>"));
        m_help.write(u"help/topic-2.html"_s, page("The person window", "<p>Names and dates.</p>"));
        // The first path does not exist, so the pages are found only if the form goes on to the
        // second.
        m_form = std::make_unique<THelpForm>(QStringList{m_help.filePath(u"nowhere"_s), m_help.filePath(u"help"_s)});
        m_form->show();
        m_form->activateWindow();
        // The window must be active before the tests click and press keys in it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    QTextBrowser* browser() const { return m_form->findChild<QTextBrowser*>(u"HelpBrowser"_s); }
    QToolButton* button(const QString& name) const { return m_form->findChild<QToolButton*>(name); }
    QString title() const { return browser()->documentTitle(); }
    QString shownFile() const { return QFileInfo(browser()->source().toLocalFile()).fileName(); }

    // Clicks on the link whose text is given, as a user would.
    void clickLink(const QString& text)
    {
        QTextCursor cursor = browser()->document()->find(text);
        ASSERT_FALSE(cursor.isNull()) << text.toStdString();
        // The cursor is moved one character into the found text so the click lands inside the link
        // rather than on its edge; the point is nudged 2 pixels right and clicked on the viewport,
        // which takes the browser's mouse events.
        cursor.setPosition(cursor.selectionStart() + 1);
        const QPoint at = browser()->cursorRect(cursor).center() + QPoint(2, 0);
        QTest::mouseClick(browser()->viewport(), Qt::LeftButton, {}, at);
    }

    test::TempFolder m_help;
    std::unique_ptr<THelpForm> m_form;
};

TEST_F(HelpWindow, ShowsTheTopicsPageAndTheContentsForATopicWithoutOne)
{
    m_form->showTopic(2);
    EXPECT_EQ(title(), u"The person window"_s);
    EXPECT_EQ(m_form->windowTitle(), u"Help - The person window"_s);
    EXPECT_TRUE(m_form->note().isEmpty());

    // Topic 42 has no page, so the contents are shown with a note that names the topic.
    m_form->showTopic(42);
    EXPECT_EQ(title(), u"Contents"_s);
    EXPECT_EQ(m_form->note(), u"Help topic 42 has no page yet; here are the contents."_s);
    EXPECT_TRUE(m_form->findChild<QLabel*>(u"HelpNote"_s)->isVisible());

    // The note belongs to that request only.
    m_form->showTopic(1);
    EXPECT_EQ(title(), u"Getting started"_s);
    EXPECT_TRUE(m_form->note().isEmpty());
}

TEST_F(HelpWindow, LinksMoveBetweenPagesAndBackForwardAndContentsFollow)
{
    DesktopOpener desktop;
    m_form->showTopic(1);
    EXPECT_FALSE(button(u"HelpBackButton"_s)->isEnabled());

    clickLink(u"the person window"_s);
    EXPECT_EQ(title(), u"The person window"_s);
    EXPECT_EQ(shownFile(), u"topic-2.html"_s);
    ASSERT_TRUE(button(u"HelpBackButton"_s)->isEnabled());

    QTest::mouseClick(button(u"HelpBackButton"_s), Qt::LeftButton);
    EXPECT_EQ(title(), u"Getting started"_s);
    ASSERT_TRUE(button(u"HelpForwardButton"_s)->isEnabled());
    QTest::mouseClick(button(u"HelpForwardButton"_s), Qt::LeftButton);
    EXPECT_EQ(title(), u"The person window"_s);
    QTest::mouseClick(button(u"HelpContentsButton"_s), Qt::LeftButton);
    EXPECT_EQ(title(), u"Contents"_s);
    // Alt+Left goes back one step, from the contents to the person window.
    QTest::keyClick(browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(title(), u"The person window"_s);

    // A page that is not there says so and leaves the page as it was; the
    // web goes to the desktop.
    m_form->showTopic(1);
    // topic-99.html was never written, so the page stays and only the note reports it.
    clickLink(u"a page to come"_s);
    EXPECT_EQ(title(), u"Getting started"_s);
    EXPECT_EQ(m_form->note(), u"The page \"topic-99.html\" is not installed."_s);
    clickLink(u"the web"_s);
    EXPECT_EQ(title(), u"Getting started"_s);
    // The web link reaches only the test handler, and the shown page does not change.
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(u"https://example.org/gedcom"_s)});
}

TEST(HelpWindowAlone, SaysWhereItLookedWhenNothingIsInstalled)
{
    // The only path does not exist; the page shown must quote it.
    THelpForm form({u"/no/such/help"_s});
    form.showTopic(16);
    auto* browser = form.findChild<QTextBrowser*>(u"HelpBrowser"_s);
    EXPECT_EQ(form.windowTitle(), u"Help - Help is not installed"_s);
    EXPECT_TRUE(browser->toPlainText().contains(u"/no/such/help"_s));
}

TEST(HelpWindowAlone, OneWindowServesEveryRequest)
{
    QWidget owner;
    // Both calls return the same window, which is parented to owner yet remains a window of its
    // own.
    THelpForm* first = THelpForm::open(16, &owner);
    THelpForm* second = THelpForm::open(7, &owner);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), &owner);
    EXPECT_TRUE(first->isWindow());
}

// A modal window blocks every window but its own children: help asked for
// from Preferences must be usable, and must outlive it.
TEST(HelpWindowAlone, AskedFromAModalWindowStaysUsableAndOutlivesIt)
{
    QWidget owner;
    owner.show();
    auto dialog = std::make_unique<QDialog>(&owner);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    ASSERT_EQ(QApplication::activeModalWidget(), dialog.get());

    // While the modal dialog is shown, help is parented to it so that it can be used; once the
    // dialog hides, help moves back to owner, so destroying the dialog leaves it alive.
    THelpForm* help = THelpForm::open(20, &owner);
    EXPECT_EQ(help->parentWidget(), dialog.get());
    dialog->hide();
    EXPECT_EQ(help->parentWidget(), &owner);
    EXPECT_TRUE(help->isVisible());
    dialog.reset();
    // The same window still answers after the dialog is gone, showing it was not destroyed with
    // it.
    EXPECT_EQ(THelpForm::open(0, &owner), help);
}

}  // namespace

#include "THelpFormTest.moc"
