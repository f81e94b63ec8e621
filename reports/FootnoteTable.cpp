/*
 * Numbers the citations of one block as footnotes. A repeated citation gets the number it first
 * got, and a set of numbers is formatted as the reference run that follows a text.
 */
#include "reports/FootnoteTable.h"

#include <QStringList>

#include <algorithm>

namespace tw {

namespace {

// Line for line: "a\r\nb" and "a\nb" are the same notes.
QStringList noteLines(const QString& notes)
{
    QString text = notes;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

}  // namespace

// The scan runs in number order, so a match returns the earliest ref. Order and familyGeneral are
// not compared. A new note gets size + 1, which keeps refs 1..n without gaps.
int FootnoteTable::add(const Footnote& citation)
{
    const QStringList lines = noteLines(citation.notes);
    for (const Footnote& note : std::as_const(m_notes)) {
        if (note.document == citation.document && note.page == citation.page && note.quality == citation.quality &&
            noteLines(note.notes) == lines)
            return note.ref;
    }
    Footnote added = citation;
    added.ref = int(m_notes.size()) + 1;
    m_notes.append(added);
    return added.ref;
}

// Example: {3, 1, 3} sorts to {1, 3, 3}, unique leaves {1, 3}, and the result is NUL, "1,3", NUL.
// An empty list gives an empty string with no NULs.
QString footnoteReferences(QList<int> refs)
{
    if (refs.isEmpty())
        return {};
    std::sort(refs.begin(), refs.end());
    refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
    QStringList numbers;
    numbers.reserve(refs.size());
    for (int ref : std::as_const(refs))
        numbers << QString::number(ref);
    return QChar(0) + numbers.join(u',') + QChar(0);
}

}  // namespace tw
