#pragma once

#include <QString>
#include <QStringList>

namespace tw {

// The help pages are HTML files, one per topic ("topic-N.html") and a
// contents page ("index.html"), in a help folder beside the program or in
// the installed data folder.
QString helpTopicFileName(int topic);
inline constexpr QStringView HelpContentsFileName = u"index.html";

struct HelpPage {
    // The page to show; empty when not even the contents page is installed.
    QString path;
    // The topic asked for has no page of its own: path is the contents.
    bool topicMissing = false;
};

// The page of a topic, searched in the folders in order; topic 0 (or
// below) asks for the contents.
HelpPage findHelpPage(int topic, const QStringList& helpFolders);
// The contents page, or empty.
QString findHelpContents(const QStringList& helpFolders);

}  // namespace tw
