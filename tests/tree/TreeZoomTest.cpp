/*
 * Checks the zoom ladder, and which drawing pass families and links fall into for the shown layer.
 * GetNextZoomPercent takes the current zoom factor and returns the next percent as text, one rung
 * in or out. zoomFactorFromPercent turns text back into a factor and rejects anything outside its
 * range.
 */
#include "tree/TreeZoom.h"

#include "TestSupport.h"

using namespace tw;

namespace {

// A zoom factor is plane units per pixel, so 50 % gives 2.0.
float factor(double percent)
{
    return float(100.0 / percent);
}

TEST(TreeZoom, TheLadderBothWays)
{
    const struct {
        double percent;
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {100, nullptr, u"85"}, {99, u"100", u"85"},     {85, u"100", u"70"},
        {72, u"85", u"70"},    {70, u"85", u"50"},      {50, u"70", u"30"},
        {30, u"50", u"20"},    {25, u"30", u"20"},      {20, u"30", u"15"},
        {15, u"20", u"10"},    {12, u"15", u"10"},      {10, u"15", u"8"},
        {9, u"10", u"8"},      {8, u"10", u"6"},        {7, u"8", u"6"},
        {6, u"8", u"3.000"},   {3, u"6.000", u"1.500"}, {0.002, u"0.004", u"0.001"},
    };
    // Between rungs, a step goes to the neighbouring rungs: 72 goes in to 85 and out to 70. At 100
    // there is no step in. Below 6, steps double or halve and show three decimals.
    for (const auto& c : cases) {
        const auto in = GetNextZoomPercent(ZoomDirection::In, factor(c.percent));
        const auto out = GetNextZoomPercent(ZoomDirection::Out, factor(c.percent));
        EXPECT_EQ(in.has_value(), c.in != nullptr) << c.percent;
        if (c.in && in) {
            EXPECT_EQ(*in, QString::fromUtf16(c.in)) << c.percent;
        }
        ASSERT_TRUE(out.has_value()) << c.percent;
        EXPECT_EQ(*out, QString::fromUtf16(c.out)) << c.percent;
    }
    EXPECT_FLOAT_EQ(*zoomFactorFromPercent(QStringLiteral("50")), 2.0f);
    // 150 % is above the top rung and 0.00001 % below the bottom, so both return nothing, as does
    // text that is not a number.
    EXPECT_FALSE(zoomFactorFromPercent(QStringLiteral("150")).has_value());
    EXPECT_FALSE(zoomFactorFromPercent(QStringLiteral("0.00001")).has_value());
    EXPECT_FALSE(zoomFactorFromPercent(QStringLiteral("abc")).has_value());
}

TEST(TreeZoom, DrawingPassesByLayer)
{
    // With shown layer 0, every family is active. With -1, only families on layer 0 are. Otherwise
    // a family is active only on the shown layer.
    EXPECT_EQ(familyPass(0, 5), DrawPass::Active);
    EXPECT_EQ(familyPass(-1, 0), DrawPass::Active);
    EXPECT_EQ(familyPass(-1, 3), DrawPass::Greyed);
    EXPECT_EQ(familyPass(3, 3), DrawPass::Active);
    EXPECT_EQ(familyPass(3, 0), DrawPass::Greyed);
    // In these cases a link is active under shown layer 0, or when both its layers equal the shown
    // layer (with -1 matching 0); otherwise it is greyed.
    EXPECT_EQ(linkPass(0, 1, 2), DrawPass::Active);
    EXPECT_EQ(linkPass(-1, 0, 0), DrawPass::Active);
    EXPECT_EQ(linkPass(-1, 0, 2), DrawPass::Greyed);
    EXPECT_EQ(linkPass(2, 2, 2), DrawPass::Active);
    EXPECT_EQ(linkPass(2, 2, 0), DrawPass::Greyed);
}

}  // namespace
