#include "gedcom/DescentLoops.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

using Kind = DescentLink::Kind;

// Parents (person, family) and children (family, person) as links.
std::vector<DescentLink> links(std::initializer_list<std::pair<int, int>> parents,
                               std::initializer_list<std::pair<int, int>> children)
{
    std::vector<DescentLink> out;
    for (const auto& [person, family] : parents)
        out.push_back({Kind::ParentOf, person, family});
    for (const auto& [family, person] : children)
        out.push_back({Kind::ChildIn, person, family});
    return out;
}

QStringList texts(const QList<DescentLoop>& loops)
{
    QStringList out;
    for (const DescentLoop& l : loops)
        out << l.text;
    return out;
}

TEST(DescentLoops, EachLoopOnceAndNoneInAPedigreeCollapse)
{
    const struct {
        const char* what;
        std::vector<DescentLink> links;
        QStringList loops;
    } cases[] = {
        {"own parent", links({{1, 1}}, {{1, 1}}), {u"[P1] is their own ancestor: [P1] > [F1] > [P1]"_s}},
        {"own grandparent",
         links({{1, 1}, {2, 2}}, {{1, 2}, {2, 1}}),
         {u"[P1] is their own ancestor: [P1] > [F1] > [P2] > [F2] > [P1]"_s}},
        {"two loops",
         links({{1, 1}, {5, 3}}, {{1, 1}, {3, 5}}),
         {u"[P1] is their own ancestor: [P1] > [F1] > [P1]"_s, u"[P5] is their own ancestor: [P5] > [F3] > [P5]"_s}},
        // Cousins marry: two lines of descent meet again, without a loop.
        {"pedigree collapse",
         links({{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 4}}, {{1, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}}),
         {}},
        {"no links", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts(findDescentLoops(c.links)), c.loops) << c.what;
}

// Lines of descent far deeper than any stack: found without recursion,
// and a long loop is written by its ends.
TEST(DescentLoops, DeepLinesOfDescent)
{
    constexpr int Generations = 200000;
    std::vector<DescentLink> line;
    for (int i = 1; i <= Generations; ++i) {
        line.push_back({Kind::ParentOf, i, i});
        line.push_back({Kind::ChildIn, i + 1, i});
    }
    EXPECT_TRUE(findDescentLoops(line).isEmpty());

    line.back().person = 1;  // the last family's child is the first person
    const QList<DescentLoop> loops = findDescentLoops(line);
    ASSERT_EQ(loops.size(), 1);
    EXPECT_EQ(loops[0].text, u"[P1] is their own ancestor: [P1] > [F1] > [P2] > [F2] > ... 399992 more ... > "
                             "[P199999] > [F199999] > [P200000] > [F200000] > [P1]"_s);
}

}  // namespace
