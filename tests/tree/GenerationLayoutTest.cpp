#include "tree/GenerationLayout.h"

#include "StopAtOnce.h"
#include "tree/NetworkSimplex.h"

#include <gtest/gtest.h>

#include <map>

namespace tw {
namespace {

constexpr qint64 Pitch = 120;

// Families 1..n, 100 wide; family f's husband is person 10f, wife 10f+1.
// A line (parents, own, port) runs from a child icon at `port` in the
// parents' family down to the spouse icon of the own family.
struct Chart {
    GenerationLayoutInput input;

    int family(qint32 code, qint32 husband = 0, qint32 wife = 0)
    {
        input.families.push_back({code, 100, 48, husband ? husband : code * 10, wife ? wife : code * 10 + 1});
        return int(input.families.size()) - 1;
    }
    void line(int parents, int own, qint64 childPort = 50, qint64 spousePort = 22)
    {
        input.lines.push_back({parents, own, childPort, spousePort});
    }
    std::map<qint32, LayoutPlace> layOut() const
    {
        Result<std::vector<LayoutPlace>> places = layOutByGeneration(input, {Pitch, 20});
        EXPECT_TRUE(places.ok());
        std::map<qint32, LayoutPlace> byCode;
        for (const LayoutPlace& p : *places)
            byCode[p.code] = p;
        EXPECT_EQ(byCode.size(), input.families.size());
        // No two rectangles overlap; every top is on a row.
        for (auto a = byCode.begin(); a != byCode.end(); ++a) {
            EXPECT_EQ(a->second.top % Pitch, 0);
            for (auto b = std::next(a); b != byCode.end(); ++b)
                if (a->second.top == b->second.top) {
                    EXPECT_GE(std::abs(a->second.left - b->second.left), 100 + 20)
                        << "F" << a->first << " and F" << b->first << " overlap";
                }
        }
        return byCode;
    }
};

TEST(GenerationLayout, NoFamiliesAndOneFamily)
{
    Chart empty;
    EXPECT_TRUE(empty.layOut().empty());
    Chart one;
    one.family(7);
    const auto places = one.layOut();
    EXPECT_EQ(places.at(7), (LayoutPlace{7, 0, 0}));
}

TEST(GenerationLayout, ChildrensFamiliesGoBelowInTheChildrensOrder)
{
    // Parents F1 with three children marrying into F4, F3 and F2 (in that
    // order of birth); the spouses' parents F5 above F2.
    Chart c;
    const int f1 = c.family(1), f2 = c.family(2), f3 = c.family(3), f4 = c.family(4), f5 = c.family(5);
    c.line(f1, f4, 20);
    c.line(f1, f3, 50);
    c.line(f1, f2, 80);
    c.line(f5, f2, 50, 72);
    const auto p = c.layOut();
    EXPECT_EQ(p.at(1).top, 0);
    EXPECT_EQ(p.at(5).top, 0);
    for (qint32 code : {2, 3, 4})
        EXPECT_EQ(p.at(code).top, Pitch) << code;
    EXPECT_LT(p.at(4).left, p.at(3).left);
    EXPECT_LT(p.at(3).left, p.at(2).left);
    // Both sets of parents above their children, not far off.
    EXPECT_LT(p.at(1).left, p.at(5).left);
    EXPECT_LE(std::abs(p.at(1).left - p.at(3).left), 60);
}

TEST(GenerationLayout, AMansMarriagesSitSideBySide)
{
    // Man 100 married in F1 and F2; F3 is his parents' family, F4 the
    // parents of his second wife, F5 an unrelated couple's child's family
    // that might otherwise come between.
    Chart c;
    const int f1 = c.family(1, 100), f2 = c.family(2, 100), f3 = c.family(3), f4 = c.family(4), f5 = c.family(5);
    const int f6 = c.family(6);
    c.line(f3, f1);
    c.line(f3, f2);
    c.line(f4, f2, 50, 72);
    c.line(f4, f5, 20);
    c.line(f3, f6, 80);
    const auto p = c.layOut();
    ASSERT_EQ(p.at(1).top, p.at(2).top);
    const qint64 lo = std::min(p.at(1).left, p.at(2).left), hi = std::max(p.at(1).left, p.at(2).left);
    for (const auto& [code, place] : p)
        if (code != 1 && code != 2 && place.top == p.at(1).top) {
            EXPECT_FALSE(place.left > lo && place.left < hi) << "F" << code << " between the marriages";
        }
}

TEST(GenerationLayout, ASonWhoMarriedHisFathersWidowSitsBelow)
{
    // Man 100's marriages F1 (the son's mother) and F2 (widow 200); the son
    // of F1 married her in F3.
    Chart c;
    const int f1 = c.family(1, 100), f2 = c.family(2, 100, 200), f3 = c.family(3, 300, 200);
    c.line(f1, f3);
    (void)f2;
    const auto p = c.layOut();
    EXPECT_EQ(p.at(1).top, p.at(2).top);
    EXPECT_EQ(p.at(3).top - p.at(1).top, Pitch);
}

TEST(NetworkSimplex, ShortensLinesAsFarAsTheRanksAllow)
{
    // A line 0 -> 1 -> 2 -> 3, and a root 4 with a leaf 5 that joins at 3:
    // ranked from the top, 4 sits three ranks above 3; at best, one.
    const std::vector<RankEdge> edges{{0, 1}, {1, 2}, {2, 3}, {4, 3}, {4, 5}};
    std::vector<int> rank{0, 1, 2, 3, 0, 1};
    EXPECT_TRUE(shortenEdges(6, edges, rank, 100));
    int length = 0;
    for (const RankEdge& e : edges) {
        EXPECT_GE(rank[size_t(e.to)] - rank[size_t(e.from)], 1);
        length += rank[size_t(e.to)] - rank[size_t(e.from)];
    }
    EXPECT_EQ(length, 5);
    EXPECT_FALSE(shortenEdges(6, edges, rank, 100));  // nothing left to gain
}

TEST(GenerationLayout, PedigreeCollapseKeepsEveryLineDownward)
{
    // Grandparents F1; their children's families F2 and F3; the cousins
    // from F2 and F3 marry in F4; an uncle-niece marriage F5 joins F2 to a
    // child of F4.
    Chart c;
    const int f1 = c.family(1), f2 = c.family(2), f3 = c.family(3), f4 = c.family(4), f5 = c.family(5);
    c.line(f1, f2, 30);
    c.line(f1, f3, 70);
    c.line(f2, f4, 30);
    c.line(f3, f4, 70, 72);
    c.line(f2, f5, 70);
    c.line(f4, f5, 50, 72);
    const auto p = c.layOut();
    for (const LayoutLine& line : c.input.lines)
        EXPECT_LT(p.at(c.input.families[size_t(line.parents)].code).top,
                  p.at(c.input.families[size_t(line.own)].code).top);
    EXPECT_EQ(p.at(4).top - p.at(1).top, 2 * Pitch);
    EXPECT_EQ(p.at(5).top - p.at(4).top, Pitch);
}

TEST(GenerationLayout, APersonRecordedAsTheirOwnAncestorDoesNotHang)
{
    // F1 -> F2 -> F3 -> F1: one line has to run upward, the rest do not.
    Chart c;
    const int f1 = c.family(1), f2 = c.family(2), f3 = c.family(3);
    c.line(f1, f2);
    c.line(f2, f3);
    c.line(f3, f1);
    c.line(f1, f1);  // a child married in their own parents' family
    const auto p = c.layOut();
    int upward = 0;
    for (const LayoutLine& line : c.input.lines)
        if (line.parents != line.own &&
            p.at(c.input.families[size_t(line.parents)].code).top >= p.at(c.input.families[size_t(line.own)].code).top)
            ++upward;
    EXPECT_EQ(upward, 1);
}

TEST(GenerationLayout, UnconnectedTreesStandApartLargestFirstAndTheLayoutRepeats)
{
    Chart c;
    c.family(1);
    const int f2 = c.family(2), f3 = c.family(3);
    c.line(f2, f3);
    const auto p = c.layOut();
    EXPECT_EQ(p.at(2).left, 0);  // the larger tree first
    EXPECT_GT(p.at(1).left, p.at(3).left + 100);
    EXPECT_EQ(p.at(1).top, 0);
    EXPECT_EQ(c.layOut(), p);
}

TEST(GenerationLayout, ALineThousandsOfGenerationsDeep)
{
    Chart c;
    constexpr int Generations = 5000;
    for (int g = 0; g < Generations; ++g) {
        c.family(g + 1);
        if (g > 0)
            c.line(g - 1, g);
    }
    const auto p = c.layOut();
    EXPECT_EQ(p.at(Generations).top, qint64(Generations - 1) * Pitch);
    // Straight lines: each child's icon right above the same person's
    // icon in the family below (50 and 22 units from the left edges).
    EXPECT_EQ(p.at(Generations).left - p.at(1).left, qint64(Generations - 1) * (50 - 22));
}

TEST(GenerationLayout, StopsWhenTheUserAborts)
{
    Chart c;
    for (int f = 0; f < 3000; ++f) {
        c.family(f + 1);
        if (f > 0)
            c.line(f / 2, f, 10 + 80 * (f % 2));
    }
    test::StopAtOnce stop;
    const Result<std::vector<LayoutPlace>> places = layOutByGeneration(c.input, {}, &stop);
    ASSERT_FALSE(places.ok());
    EXPECT_EQ(places.error().code, ErrorCode::Aborted);
}

}  // namespace
}  // namespace tw
