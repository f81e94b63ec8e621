#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tw {

// A citation as a footnote: what identifies it and what the source list
// prints of it.
struct Footnote {
    int ref = 0;       // its number in the block, from 1
    qint64 order = 0;  // the citation's Order (its pictures hang on it)
    std::optional<qint64> document;
    QString page;
    int quality = 4;  // 0..3, 4 none
    bool familyGeneral = false;
    QString notes;
};

// The footnotes of one person or family block. A citation of the same
// document, page and quality with the same notes, line for line, shares
// the number of the first; numbers start at 1 again after clear(). Kept in
// memory: it lives for one block of one run.
class FootnoteTable {
public:
    // The citation's number, new or shared.
    int add(const Footnote& citation);
    void clear() { m_notes.clear(); }
    bool isEmpty() const { return m_notes.isEmpty(); }
    // In number order.
    const QList<Footnote>& footnotes() const { return m_notes; }

private:
    QList<Footnote> m_notes;
};

// The reference run of a text: NUL + the numbers in ascending order joined
// by "," + NUL, or nothing when there are none. The engine prints it raised
// (or in braces in a text file).
QString footnoteReferences(QList<int> refs);

}  // namespace tw
