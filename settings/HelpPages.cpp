/*
 * Finds help HTML pages by probing the given folders in order for a topic page, falling back to
 * the contents page.
 */
#include "settings/HelpPages.h"

#include <QFileInfo>

namespace tw {

namespace {

QString firstFound(const QString& fileName, const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QString path = folder + u'/' + fileName;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

}  // namespace

QString helpTopicFileName(int topic)
{
    return QStringLiteral("topic-%1.html").arg(topic);
}

HelpPage findHelpPage(int topic, const QStringList& helpFolders)
{
    if (topic > 0) {
        if (QString page = firstFound(helpTopicFileName(topic), helpFolders); !page.isEmpty())
            return {page, false};
    }
    // Reached for topic 0 or below, or for a topic without a page; topicMissing is set only when a
    // real topic was asked for.
    return {findHelpContents(helpFolders), topic > 0};
}

QString findHelpContents(const QStringList& helpFolders)
{
    return firstFound(HelpContentsFileName.toString(), helpFolders);
}

}  // namespace tw
