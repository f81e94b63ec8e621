/*
 * Checks that putting families on a layer spreads to everything drawn from them: the person-layer
 * rows, the Layer column of the families, the model's rectangles and blob links, and hit testing
 * when one layer is shown. It also checks that deleting a layer sends its families to the
 * background, and covers layer names, status and menu text, and the first family found on a layer.
 * The fixture lays out three families and builds rectangles and links once. Each test then calls
 * SetSelectionLayer or deleteLayer with the model, so the database and the chart change in the
 * same call.
 */
#include "tree/Layers.h"

#include "CoupleDatabase.h"
#include "DatabaseRows.h"
#include "TestSupport.h"
#include "tree/TreeSelection.h"

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

class LayersTest : public tw::test::CoupleDatabase {
protected:
    // Family 1's son (20) is the husband of family 2; family 3 stands apart.
    void SetUp() override
    {
        // The base set-up must run first, because the family and childOf helpers below write into
        // the database it opens.
        CoupleDatabase::SetUp();
        family(1, StartOrigin, StartOrigin);
        family(2, StartOrigin + 300, StartOrigin + 200);
        family(3, StartOrigin + 600, StartOrigin);
        childOf(20, 1);
        // Person 99 is linked as a child but has no record; the first test checks that no layer
        // row is made for him.
        childOf(99, 1);  // a child whose record is missing
        // Rectangles are built before blob links because a link's ends are placed on rectangle
        // icons, as the coordinate checks in TreeModelTest show.
        ASSERT_TRUE(model.createAllFamRects(*db, style()).ok());
        ASSERT_TRUE(model.createAllBlobLinks(*db).ok());
    }
    // Rows come back joined as "code|layer / ...", sorted by person and then by layer, so a person
    // on two layers gives two adjacent rows.
    QString personLayerRows()
    {
        return test::queryRows(*db, u"SELECT PersonCode, LayerCode FROM PLayers ORDER BY 1, 2"_s);
    }
    // firstBlobLinkWithCode returns -1 when a person has no link. These tests call this only for
    // person 20, who is both a child of family 1 and a spouse in family 2, so a link always
    // exists.
    const TBlobLinkRec& linkOf(qint32 person) { return model.blobLinks()[size_t(model.firstBlobLinkWithCode(person))]; }

    TreeModel model;
};

// A person is on the layer of the family he is a child of and of every
// family he is a spouse in; the chart's copies follow in one step.
TEST_F(LayersTest, PeopleFollowTheLayersOfTheirFamilies)
{
    const qint64 a = addLayer(*db, u"Smiths"_s).value();
    const qint64 b = addLayer(*db, u"Joneses"_s).value();
    // The expected strings below use a and b as distinct, consecutive codes.
    ASSERT_EQ(b, a + 1);

    ASSERT_TRUE(SetSelectionLayer(*db, {2}, a, &model).ok());
    ASSERT_TRUE(SetSelectionLayer(*db, {1}, b, &model).ok());
    // Family 1's spouses (10, 11) get b. Son 20 gets b as a child of family 1 and a as a spouse in
    // family 2, and 21 gets a. Family 3 stays on the background, so its people have no rows.
    EXPECT_EQ(personLayerRows(), u"10|%2 / 11|%2 / 20|%1 / 20|%2 / 21|%1"_s.arg(a).arg(b))
        << "no row for the missing child 99";
    // Family 3 was never given a layer, so its Layer column reads empty.
    EXPECT_EQ(test::queryRows(*db, u"SELECT Code, Layer FROM Families ORDER BY Code"_s),
              u"1|%1 / 2|%2 / 3|"_s.arg(b).arg(a));
    EXPECT_EQ(model.famRect(1)->layer, b);
    EXPECT_EQ(model.famRect(2)->layer, a);
    // A link carries two layers: parentLayer comes from the family the person is a child of, and
    // marriageLayer from the family he married into.
    EXPECT_EQ(linkOf(20).parentLayer, b);
    EXPECT_EQ(linkOf(20).marriageLayer, a);

    // Shown layer by layer: only that layer's rectangles are hit.
    EXPECT_EQ(hitFamRect(model, StartOrigin + 310, StartOrigin + 210, int(a)), 2);
    // The point lies inside family 2's rectangle, but family 2 is on a, so asking on layer b finds
    // nothing and returns 0.
    EXPECT_EQ(hitFamRect(model, StartOrigin + 310, StartOrigin + 210, int(b)), 0);
    EXPECT_EQ(hitFamRect(model, StartOrigin + 610, StartOrigin + 10, BackgroundLayer), 3);

    // And back to the background: the son keeps his own marriage's layer.
    ASSERT_TRUE(SetSelectionLayer(*db, {1}, 0, &model).ok());
    // Clearing family 1 removes the rows of 10 and 11 and the b row of 20, whose a row from his
    // own marriage stays.
    EXPECT_EQ(personLayerRows(), u"20|%1 / 21|%1"_s.arg(a));
    EXPECT_EQ(model.famRect(1)->layer, 0);
    EXPECT_EQ(linkOf(20).parentLayer, 0);
    EXPECT_EQ(linkOf(20).marriageLayer, a);
    EXPECT_EQ(hitFamRect(model, StartOrigin + 10, StartOrigin + 10, BackgroundLayer), 1);
}

TEST_F(LayersTest, DeletingALayerSendsItsFamiliesToTheBackground)
{
    const qint64 a = addLayer(*db, u"Smiths"_s).value();
    const qint64 b = addLayer(*db, u"Joneses"_s).value();
    ASSERT_TRUE(SetSelectionLayer(*db, {1, 2}, a, &model).ok());
    ASSERT_TRUE(SetSelectionLayer(*db, {3}, b, &model).ok());

    // Deleting a removes its Layers row and sends families 1 and 2, their people and their links
    // back to the background.
    ASSERT_TRUE(deleteLayer(*db, a, &model).ok());
    EXPECT_EQ(test::queryRows(*db, u"SELECT Code, Description FROM Layers"_s), u"%1|Joneses"_s.arg(b));
    EXPECT_EQ(test::queryRows(*db, u"SELECT Code, Layer FROM Families ORDER BY Code"_s), u"1| / 2| / 3|%1"_s.arg(b));
    EXPECT_EQ(personLayerRows(), u"30|%1 / 31|%1"_s.arg(b));
    EXPECT_EQ(model.famRect(1)->layer, 0);
    EXPECT_EQ(model.famRect(3)->layer, b);
    EXPECT_EQ(linkOf(20).parentLayer, 0);
    EXPECT_EQ(linkOf(20).marriageLayer, 0);
    // Families 1 and 2 are now both on the background, and family 1 is returned.
    EXPECT_EQ(firstFamilyOnLayer(*db, BackgroundLayer).value(), 1);
}

TEST_F(LayersTest, NamesCodesAndTheScrollTarget)
{
    for (const QString& name : {u""_s, u"  "_s, u"All Layers"_s, u"background"_s, u" BACKGROUND LAYER "_s})
        EXPECT_TRUE(isReservedLayerName(name)) << name.toStdString();
    EXPECT_FALSE(isReservedLayerName(u"Background people"_s));

    const qint64 a = addLayer(*db, u"  Smiths "_s).value();
    const Result<qint64> twin = addLayer(*db, u"SMITHS"_s);
    // The stored name was given with spaces around it, yet "SMITHS" still clashes with it, so the
    // duplicate check ignores case and those spaces.
    ASSERT_FALSE(twin.ok()) << "names differ only in case";
    EXPECT_EQ(twin.error().code, ErrorCode::DuplicateKey);
    ASSERT_TRUE(storeLayer(*db, a, u"Smith family"_s).ok());
    // Code 7 was never added, yet storing it creates the row, as the next check shows.
    ASSERT_TRUE(storeLayer(*db, 7, u"Seventh"_s).ok());
    EXPECT_EQ(loadLayers(*db).value(), (QList<LayerRow>{{a, u"Smith family"_s}, {7, u"Seventh"_s}}));
    EXPECT_EQ(loadLayers(*db, 1).value().size(), 1);
    EXPECT_EQ(findLayerName(*db, 7).value(), u"Seventh"_s);
    // A missing code is not an error: the result is ok and holds an empty optional.
    EXPECT_FALSE(findLayerName(*db, 8).value().has_value());

    EXPECT_EQ(layerStatusText(AllLayers, {}), u" Layer: All layers"_s);
    EXPECT_EQ(layerStatusText(BackgroundLayer, {}), u" Layer: Background"_s);
    EXPECT_EQ(layerStatusText(7, u"Seventh"_s), u" Layer: Seventh"_s);
    EXPECT_EQ(layerStatusText(8, std::nullopt), u" Layer: ??"_s);
    // The caption puts an accelerator on the number and keeps only the first 30 of the name's 40
    // characters.
    EXPECT_EQ(layerMenuCaption(2, QString(40, u'x')), u"&2 "_s + QString(30, u'x'));

    // Background means no layer, stored empty or 0.
    sql(u"UPDATE Families SET Layer = 0 WHERE Code = 2"_s);
    sql(u"UPDATE Families SET Layer = 7 WHERE Code IN (1, 3)"_s);
    // Both a stored 0 and an empty value count as background, so family 2 (set to 0) is found.
    EXPECT_EQ(firstFamilyOnLayer(*db, BackgroundLayer).value(), 2);
    EXPECT_EQ(firstFamilyOnLayer(*db, 7).value(), 1);
    EXPECT_FALSE(firstFamilyOnLayer(*db, 9).value().has_value());
    // The all-layers code is not a layer any family sits on, so no family is returned.
    EXPECT_FALSE(firstFamilyOnLayer(*db, AllLayers).value().has_value());
}

}  // namespace
