#pragma once

#include "core/RecordKind.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tw {

// A GEDCOM tag offered for a user-defined field: "BIRT = Birth", with the
// tags that may stand under it.
struct TagNode {
    QString text;
    QList<TagNode> children;
    QString tag() const { return text.section(QStringLiteral(" = "), 0, 0); }
};

// The tags of people's or families' records as a tree whose
// first top-level node is "(none)"; nodes ordered by tag.
const QList<TagNode>& gedcomTagTree(RecordKind kind);

// A node as the positions of it and its ancestors, from the top down.
using TagPath = QList<int>;

// The node of stored tags: no first tag gives "(none)"; otherwise the
// first node (after "(none)", in tree order at any level) with that tag,
// then the child with the second tag and the grandchild with the third.
// A tag that is not in the tree gives no node (an empty path).
TagPath findTagNode(RecordKind kind, const QStringList& tags);
// The tags of a node's path from the top down; none for "(none)".
QStringList tagsOfNode(RecordKind kind, const TagPath& path);
// "INDI BIRT AGE " / "FAM MARR "; empty for no tags.
QString tagPathLine(RecordKind kind, const QStringList& tags);

}  // namespace tw
