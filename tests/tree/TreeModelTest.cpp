/*
 * Checks how TreeModel builds family rectangles and blob links from the database, and how it
 * updates them one family or one person at a time. A blob link is the line from a child's icon in
 * the family they were born in to their icon in the family they married into. Further tests cover
 * the search for the first visible rectangle, TreeChangeTracker keeping the chart in step after
 * deletes and redraws, a selection surviving a re-sketch, and the colour and height helpers. Each
 * test opens a fresh database in a temporary folder. Text is measured at a fixed 6 pixels a
 * character, so rectangle widths can be worked out exactly.
 */
#include "tree/TreeModel.h"

#include "core/DatabaseFolder.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/RecordKind.h"
#include "core/RecordRules.h"
#include "core/Schema.h"
#include "TestSupport.h"
#include "tree/TreeChangeTracker.h"
#include "tree/TreeSelection.h"

using namespace tw;
using tw::test::TempFolder;

namespace {

class TreeModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        style.metrics = CalcFamRectAttrs(12, 13, 60, FamRectNames::Surnames, FamRectYear::Hidden);
        // A fixed 6 units per character makes widths exact; for example, "Smith = Jones" is 13 × 6
        // = 78.
        style.textWidth = [](const QString& text) {
            return int(text.size()) * 6;
        };
    }
    void sql(const QString& text) { ASSERT_TRUE(db->exec(text).ok()) << text.toStdString(); }
    void family(qint64 code, qint64 x, qint64 y)
    {
        sql(QStringLiteral("INSERT INTO Families (Code, FamRectX, FamRectY) VALUES (%1, %2, %3)")
                .arg(code)
                .arg(x)
                .arg(y));
    }
    void person(qint64 code, const char* first, const char* surname, bool male)
    {
        sql(QStringLiteral("INSERT INTO People (Code, Firstnames, Surname, Male) VALUES (%1, '%2', '%3', %4)")
                .arg(code)
                .arg(QLatin1StringView(first), QLatin1StringView(surname))
                .arg(male ? 1 : 0));
    }
    // For Marriages, a is the person and b the family. For Children, a is the family and b the
    // child. Definite is stored as 1 or 0.
    void link(LinkKind kind, qint64 a, qint64 b, bool definite = true)
    {
        sql(QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr, Definite) VALUES ('%1', %2, %3, %4)")
                .arg(linkKindText(kind))
                .arg(a)
                .arg(b)
                .arg(definite ? 1 : 0));
    }
    // This re-derives each family record through edit, SetFamilyDerived and post, after the people
    // and links are written and before rectangles are built. It runs again after a name change, so
    // the derived fields stay current.
    void deriveFamilies()
    {
        db::Cursor families(*db, table::Families);
        ASSERT_TRUE(families.open().ok());
        for (bool more = families.first(); more; more = families.next()) {
            ASSERT_TRUE(families.edit().ok());
            ASSERT_TRUE(SetFamilyDerived(*db, families, RecordRulesConfig()).ok());
            ASSERT_TRUE(families.post().ok());
        }
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
    FamRectStyle style;
    TreeModel model;
};

TEST_F(TreeModelTest, RectanglesIconsAndTheLinkOfAChildWhoMarried)
{
    person(1, "John", "Smith", true);
    person(2, "Mary", "Jones", false);
    person(3, "Tom", "Smith", true);
    person(4, "Ann", "Smith", false);
    person(5, "Sue", "Brown", false);
    person(6, "First", "Man", true);
    person(7, "Second", "Man", true);
    family(1, StartOrigin, StartOrigin);
    family(2, StartOrigin + 50, StartOrigin + 200);
    family(3, StartOrigin + 400, StartOrigin);
    // The stored position lies off the plane; the checks below show left clamped to 0 and bottom
    // at MaxLongCoord.
    family(4, -5, MaxLongCoord);  // out of the plane: kept on it
    link(LinkKind::Marriages, 1, 1);
    link(LinkKind::Marriages, 2, 1);
    link(LinkKind::Children, 1, 3);
    link(LinkKind::Children, 1, 4, false);
    link(LinkKind::Marriages, 3, 2, false);
    link(LinkKind::Marriages, 5, 2);
    link(LinkKind::Marriages, 6, 3);
    // Both men are linked to family 3, but only person 6, the first, becomes its husband.
    link(LinkKind::Marriages, 7, 3);  // a second man is not the husband
    link(LinkKind::Marriages, 5, 4);
    deriveFamilies();
    ASSERT_TRUE(model.createAllFamRects(*db, style).ok());
    ASSERT_TRUE(model.createAllBlobLinks(*db).ok());

    const TFamRect* f1 = model.famRect(1);
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->husbandCode, 1);
    EXPECT_EQ(f1->wifeCode, 2);
    ASSERT_EQ(f1->children.size(), 2u);
    const int w = f1->right - f1->left;
    // The width is 78 + 20 + 10 = 108, which is above the minimum of 60.
    EXPECT_EQ(w, std::max(6 * int(QStringLiteral("Smith = Jones").size()) + 20 + 10, 60));
    // With w = 108, the husband icon is at 27 − 3 = 24 and the wife icon at 81 − 3 = 78. The +3
    // used in the link checks gives an icon's centre.
    EXPECT_EQ(f1->husbandX, w / 4 - 3);
    EXPECT_EQ(f1->wifeX, w / 4 * 3 - 3);
    // Here step = (108 − 8) / 2 = 50 and margin = (108 − 50) / 2 = 29, so the two children sit at
    // 26 and 76.
    const int step = (w - 8) / 2, margin = (w - step) / 2;
    EXPECT_EQ(f1->children[0].x, margin - 3);
    EXPECT_EQ(f1->children[1].x, margin + step - 3);
    EXPECT_EQ(f1->bottom - f1->top, style.metrics.famRectHeight);
    EXPECT_EQ(model.famRect(3)->husbandCode, 6);
    EXPECT_EQ(model.famRect(4)->husbandCode, 0);
    EXPECT_EQ(model.famRect(4)->left, 0);
    EXPECT_EQ(model.famRect(4)->bottom, MaxLongCoord);

    // Ann is a child but married into no family, so only Tom has a link.
    ASSERT_EQ(model.blobLinks().size(), 1u) << "only Tom is both a child and a spouse";
    const TBlobLinkRec& tom = model.blobLinks().front();
    const TFamRect* f2 = model.famRect(2);
    EXPECT_EQ(tom.personCode, 3);
    // The line runs from Tom's child icon centre at the bottom of family 1 to the husband icon
    // centre at the top of family 2.
    EXPECT_EQ(tom.x1, f1->left + f1->children[0].x + 3);
    EXPECT_EQ(tom.y1, f1->bottom);
    EXPECT_EQ(tom.x2, f2->left + f2->husbandX + 3);
    EXPECT_EQ(tom.y2, f2->top);
    EXPECT_TRUE(tom.childDefinite);
    // Each end takes the Definite flag of its own link: the Children link is definite, the
    // Marriages link is not.
    EXPECT_FALSE(tom.spouseDefinite);
    EXPECT_EQ(model.firstBlobLinkWithCode(3), 0);
    EXPECT_EQ(model.firstBlobLinkWithCode(4), -1);

    // After an edit: the marriage family moves, Ann marries too.
    sql(QStringLiteral("UPDATE Families SET FamRectX = %1 WHERE Code = 2").arg(StartOrigin + 900));
    family(5, StartOrigin + 300, StartOrigin + 200);
    link(LinkKind::Marriages, 4, 5);
    // sketchFamRect rereads a single family. It is called for the moved family and for the new
    // one, and the list must stay sorted by right edge.
    ASSERT_TRUE(model.sketchFamRect(*db, 2, style).ok());
    ASSERT_TRUE(model.sketchFamRect(*db, 5, style).ok());
    // addChildBlobLinks redoes the links of family 1's children. Tom's end moves with family 2,
    // and Ann gets a link to family 5.
    ASSERT_TRUE(model.addChildBlobLinks(*db, 1).ok());
    EXPECT_EQ(model.famRect(2)->left, StartOrigin + 900);
    const auto& rects = model.famRects();
    EXPECT_TRUE(std::is_sorted(rects.begin(), rects.end(),
                               [](const TFamRect& a, const TFamRect& b) { return a.right < b.right; }));
    ASSERT_EQ(model.blobLinks().size(), 2u);
    EXPECT_EQ(model.blobLinks()[0].x2, model.famRect(2)->left + model.famRect(2)->husbandX + 3);
    EXPECT_EQ(model.blobLinks()[1].personCode, 4);
    // Ann's Children link was stored as not definite.
    EXPECT_FALSE(model.blobLinks()[1].childDefinite);

    model.deletePersonBlobLinks(3);
    EXPECT_EQ(model.firstBlobLinkWithCode(3), -1);
    EXPECT_EQ(model.blobLinks().size(), 1u);
    sql(QStringLiteral("DELETE FROM Families WHERE Code = 3"));
    // Sketching a family that is gone from the database removes its rectangle, leaving 4 of the 5.
    ASSERT_TRUE(model.sketchFamRect(*db, 3, style).ok());
    EXPECT_EQ(model.famRect(3), nullptr);
    EXPECT_EQ(model.famRects().size(), 4u);
}

TEST_F(TreeModelTest, WidthsAndTheSearchForTheFirstVisibleRectangle)
{
    family(1, 100, 0);
    family(2, 5000, 0);
    for (int c = 0; c < 10; ++c) {
        person(10 + c, "C", "X", c % 2 == 0);
        link(LinkKind::Children, 2, 10 + c);
    }
    // This scatters 37 more families over x from 0 to 2999 out of code order, so the sorted list
    // and the search get a real mix.
    for (int f = 3; f < 40; ++f)
        family(f, (f * 7919) % 3000, 0);
    deriveFamilies();
    ASSERT_TRUE(model.createAllFamRects(*db, style).ok());
    EXPECT_EQ(model.famRect(1)->right - model.famRect(1)->left, 60) << "short names: the minimum width";
    EXPECT_GE(model.famRect(2)->right - model.famRect(2)->left, 138) << "room for ten children";

    const auto& rects = model.famRects();
    EXPECT_TRUE(std::is_sorted(rects.begin(), rects.end(),
                               [](const TFamRect& a, const TFamRect& b) { return a.right < b.right; }));
    for (qint64 x : {qint64(0), qint64(160), qint64(161), qint64(1500), qint64(5060), qint64(999999)}) {
        // The expected value comes from a plain scan: the first rectangle whose right edge is at
        // or past x, or -1 when none is.
        int expected = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            if (rects[i].right >= x) {
                expected = int(i);
                break;
            }
        EXPECT_EQ(model.getFirstVisibleFamRect(x), expected) << x;
    }
    EXPECT_EQ(model.getFirstVisibleFamRect(rects.front().right), 0) << "a right edge equal to x counts";
}

// Deleting a person and then a family: the tracker drops their links and
// rectangles, sketches the families they touched again, and reports an area
// that covers where things were.
TEST_F(TreeModelTest, DeletesKeepTheChartInStep)
{
    person(1, "John", "Smith", true);
    person(2, "Mary", "Jones", false);
    person(3, "Tom", "Smith", true);
    person(4, "Ann", "Smith", false);
    person(5, "Sue", "Brown", false);
    person(6, "Bob", "Green", true);
    family(1, StartOrigin, StartOrigin);
    family(2, StartOrigin, StartOrigin + 200);
    family(3, StartOrigin + 400, StartOrigin + 200);
    link(LinkKind::Marriages, 1, 1);
    link(LinkKind::Marriages, 2, 1);
    link(LinkKind::Children, 1, 3);
    link(LinkKind::Children, 1, 4);
    link(LinkKind::Marriages, 3, 2);
    link(LinkKind::Marriages, 5, 2);
    link(LinkKind::Marriages, 6, 3);
    link(LinkKind::Marriages, 4, 3);
    deriveFamilies();
    ASSERT_TRUE(model.createAllFamRects(*db, style).ok());
    ASSERT_TRUE(model.createAllBlobLinks(*db).ok());
    ASSERT_EQ(model.blobLinks().size(), 2u);
    // The bounds are taken before the deletes, so the damage can be checked against where things
    // used to be.
    const LongRect tomsLink = bounds(model.blobLinks()[size_t(model.firstBlobLinkWithCode(3))]);
    const LongRect oldF2 = bounds(*model.famRect(2));
    const LongRect oldF3 = bounds(*model.famRect(3));
    // One rectangle covers another when their union adds nothing to the outer one.
    auto covers = [](const LongRect& outer, const LongRect& inner) {
        return outer.united(inner) == outer;
    };

    TreeChangeTracker tracker(model, *db, style);
    // Passing the tracker lets the delete update the model as it goes. Tom's link is dropped,
    // family 1 is re-sketched with only Ann, and family 2 loses its husband.
    ASSERT_TRUE(DeleteRecord(*db, 3, RecordKind::Person, RecordRulesConfig(), &tracker).ok());
    EXPECT_TRUE(tracker.status().ok());
    EXPECT_EQ(model.firstBlobLinkWithCode(3), -1);
    ASSERT_EQ(model.famRect(1)->children.size(), 1u) << "re-sketched with Ann only";
    EXPECT_EQ(model.famRect(2)->husbandCode, 0);
    ASSERT_EQ(model.blobLinks().size(), 1u);
    EXPECT_EQ(model.blobLinks().front().x1, model.famRect(1)->left + model.famRect(1)->children[0].x + 3)
        << "Ann's line starts at her icon's new place";
    // takeDamage returns the area gathered since the last call and clears it, as the next check
    // shows.
    const LongRect damage = tracker.takeDamage();
    EXPECT_TRUE(covers(damage, tomsLink));
    EXPECT_TRUE(covers(damage, oldF2));
    EXPECT_TRUE(covers(damage, bounds(*model.famRect(1))));
    EXPECT_TRUE(tracker.takeDamage().isEmpty()) << "taken once";

    // Deleting family 3 removes its rectangle and Ann's link, since that link ended there.
    ASSERT_TRUE(DeleteRecord(*db, 3, RecordKind::Family, RecordRulesConfig(), &tracker).ok());
    EXPECT_EQ(model.famRect(3), nullptr);
    EXPECT_TRUE(model.blobLinks().empty()) << "Ann's line ended in the deleted family";
    EXPECT_TRUE(covers(tracker.takeDamage(), oldF3));
    EXPECT_EQ(model.famRects().size(), 2u);
}

// A save reads its families again: the selection's highlight stays on the
// selected one, whose place in the list may change as it widens, and no
// other rectangle takes it.
TEST_F(TreeModelTest, ASelectedFamilyStaysSelectedWhenSketchedAgain)
{
    person(1, "John", "Smith", true);
    person(2, "Mary", "Jones", false);
    family(1, StartOrigin, StartOrigin);
    family(2, StartOrigin + 100, StartOrigin);
    link(LinkKind::Marriages, 1, 1);
    link(LinkKind::Marriages, 2, 1);
    deriveFamilies();
    ASSERT_TRUE(model.createAllFamRects(*db, style).ok());
    TreeSelection selection(model);
    selection.add(1);

    // The longer surname widens family 1's rectangle past family 2's, so its index in the list
    // sorted by right edge changes.
    sql(QStringLiteral("UPDATE People SET Surname = 'Montgomery-Fairweather' WHERE Code = 1"));
    deriveFamilies();
    TreeChangeTracker tracker(model, *db, style);
    // Both families are redrawn, so a wrong index would move the highlight onto family 2.
    for (qint64 family : {1, 2})
        tracker.familyNeedsRedraw(family);
    ASSERT_TRUE(tracker.status().ok());
    ASSERT_NE(model.famRect(1), nullptr);
    EXPECT_GT(model.famRect(1)->right, model.famRect(2)->right) << "widened past family 2";
    EXPECT_TRUE(selection.contains(1));
    EXPECT_TRUE(model.famRect(1)->selected);
    EXPECT_FALSE(model.famRect(2)->selected);
}

TEST(TreeColours, GreyedAndShadow)
{
    const Rgb background{186, 198, 224};
    EXPECT_EQ(GetGreyedColor(Rgb{0, 0, 0}, background, 24), (Rgb{176, 187, 211}));
    // At 40 and above, the colour comes back unchanged.
    EXPECT_EQ(GetGreyedColor(Rgb{0, 0, 0}, background, 40), (Rgb{0, 0, 0}));
    EXPECT_EQ(GetGreyedColor(Rgb{0, 0, 0}, background, 41), (Rgb{0, 0, 0})) << "clamped, never a division by zero";
    EXPECT_EQ(CalcShadowColor(background), (Rgb{125, 133, 150}));
    const FamRectMetrics m = CalcFamRectAttrs(14, 16, 70, FamRectNames::Full, FamRectYear::Shown);
    EXPECT_EQ(m.lineHeight, 12);
    EXPECT_EQ(m.famRectHeight, 12 * 4 + 15);
    EXPECT_EQ(CalcFamRectAttrs(14, 16, 70, FamRectNames::Surnames, FamRectYear::Hidden).famRectHeight, 12 * 2 + 15);
}

}  // namespace
