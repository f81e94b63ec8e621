#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QTextBrowser;
class QToolButton;
class QUrl;

namespace tw {

// The program's help window: the installed help pages in a browser of our
// own, with Back, Forward and Contents. Links between pages stay in the
// window; links to the web go to the desktop's browser.
class THelpForm : public QWidget {
    Q_OBJECT
public:
    // Pages are looked for in the folders in order (see findHelpPage).
    explicit THelpForm(QStringList helpFolders, QWidget* parent = nullptr);

    // The program's one help window, made on first use with the installed
    // help folders, shown at the topic and brought to the front. Any window
    // may call it; the first caller's window owns it. Asked for while a
    // modal window is open (Preferences, a message), it becomes that
    // window's child until it closes, since a modal window blocks all others.
    static THelpForm* open(int topic, QWidget* owner);

    // Shows a topic's page; a topic without a page shows the contents with
    // a line that says so. 0 shows the contents.
    void showTopic(int topic);
    void showContents();

    // The line above the page (hidden when there is nothing to say).
    QString note() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveTo(QWidget* parent);
    void followLink(const QUrl& link);
    void showPage(const QString& path);
    void showNothingInstalled();
    void setNote(const QString& text);
    void updateTitle();

    QStringList m_folders;
    QPointer<QWidget> m_owner;  // whose window it is when no modal window is open
    QTextBrowser* m_browser;
    QLabel* m_note;
    QToolButton* m_back;
    QToolButton* m_forward;
    QToolButton* m_contents;
};

}  // namespace tw
