#include "settings/HelpPages.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tw {
namespace {

// Two help folders as a build tree and an install would have them: the
// first (beside the program) with a few pages, the second with others.
class HelpFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_temp.write(u"beside/help/index.html"_s, "contents");
        m_temp.write(u"beside/help/topic-16.html"_s, "person");
        m_temp.write(u"share/help/index.html"_s, "installed contents");
        m_temp.write(u"share/help/topic-16.html"_s, "installed person");
        m_temp.write(u"share/help/topic-7.html"_s, "installed family");
        // A folder named like a page is no page.
        QDir().mkpath(m_temp.filePath(u"beside/help/topic-9.html"_s));
    }
    QString beside() const { return m_temp.filePath(u"beside/help"_s); }
    QString share() const { return m_temp.filePath(u"share/help"_s); }
    QString missing() const { return m_temp.filePath(u"nowhere/help"_s); }

    test::TempFolder m_temp;
};

TEST_F(HelpFolders, FindsTheTopicInTheFirstFolderThatHasIt)
{
    const QStringList folders{missing(), beside(), share()};
    const struct {
        int topic;
        QString path;
        bool topicMissing;
    } cases[] = {
        {16, beside() + u"/topic-16.html"_s, false},  // beside the program wins
        {7, share() + u"/topic-7.html"_s, false},     // only installed
        {9, beside() + u"/index.html"_s, true},       // a folder, not a page
        {53, beside() + u"/index.html"_s, true},      // no page at all: the contents
        {0, beside() + u"/index.html"_s, false},      // the contents asked for
        {-1, beside() + u"/index.html"_s, false},
    };
    for (const auto& c : cases) {
        const HelpPage page = findHelpPage(c.topic, folders);
        EXPECT_EQ(page.path, c.path) << c.topic;
        EXPECT_EQ(page.topicMissing, c.topicMissing) << c.topic;
    }
}

TEST_F(HelpFolders, NothingInstalledGivesNoPage)
{
    const HelpPage page = findHelpPage(16, {missing()});
    EXPECT_TRUE(page.path.isEmpty());
    EXPECT_TRUE(page.topicMissing);
    EXPECT_TRUE(findHelpPage(0, {}).path.isEmpty());
    EXPECT_EQ(findHelpContents({missing(), share()}), share() + u"/index.html"_s);
}

// The pages the program ships: the contents lists every topic page, and no
// link between pages leads nowhere.
TEST(ShippedHelpPages, ContentsListsEveryPageAndEveryLinkLeadsToAPage)
{
    const QDir help(QStringLiteral(TARWELL_HELP_DIR));
    const QStringList pages = help.entryList({u"*.html"_s}, QDir::Files);
    ASSERT_TRUE(pages.contains(HelpContentsFileName.toString()));
    static const QRegularExpression link(uR"(href="([^"#]*)(#[^"]*)?")"_s);
    static const QRegularExpression title(u"<title>[^<]+</title>"_s);
    QSet<QString> listed;
    for (const QString& page : pages) {
        QFile file(help.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(title.match(html).hasMatch()) << page.toStdString() << " has no title";
        for (const QRegularExpressionMatch& m : link.globalMatch(html)) {
            const QString target = m.captured(1);
            if (target.isEmpty() || target.contains(u':'))  // same page, or the web
                continue;
            EXPECT_TRUE(pages.contains(target)) << page.toStdString() << " links to " << target.toStdString();
            if (page == HelpContentsFileName)
                listed.insert(target);
        }
    }
    for (const QString& page : pages) {
        if (page != HelpContentsFileName) {
            EXPECT_TRUE(listed.contains(page)) << page.toStdString() << " is not in the contents";
        }
    }
}

}  // namespace
}  // namespace tw
