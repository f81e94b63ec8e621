#pragma once

#include <QList>
#include <QString>

#include <vector>

namespace tw {

// A link of descent: a parent leads to the family, the family to each
// child.
struct DescentLink {
    enum class Kind {
        ParentOf,  // person → the family they are a parent in
        ChildIn,   // family → a child of it
    };
    Kind kind = Kind::ParentOf;
    qint64 person = 0;
    qint64 family = 0;
};

// One loop of descent, for the log: "[P1] is their own ancestor: [P1] >
// [F1] > [P1]". Long loops show their start and end only.
struct DescentLoop {
    QString text;
};

// Every loop in the links (a person or a family that is its own ancestor),
// each once. Iterative and linear in the links, so that files with lines
// of descent tens of thousands of generations deep are no problem.
QList<DescentLoop> findDescentLoops(const std::vector<DescentLink>& links);

}  // namespace tw
