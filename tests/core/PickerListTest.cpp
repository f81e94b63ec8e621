/*
 * Checks PickerList, the rows behind the person and family pickers. A query built for a layer and
 * a sort column is loaded from the database. Rows are then read by index or found by code, by
 * typed prefix or by nearest key. The fixture fills People, PLayers and Families with a few rows
 * whose nulls, case and accents exercise the orderings.
 */
#include "core/DatabaseFolder.h"
#include "core/PickerQueries.h"
#include "TestSupport.h"

using namespace tw;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

class PickerListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        for (const char* sql :
             {"INSERT INTO People (Code, Surname, Firstnames, \"Search date~J\", \"Search date~D\", \"Search place\") "
              "VALUES (1, 'smith', 'Anna', 2400000, '1859', 'York'), (2, 'Brown', 'Tom', 2390000, '1832', NULL), "
              "(3, 'Smith', 'Adam', 2410000, '1887', 'Leeds'), (4, 'Ångström', 'Eva', NULL, NULL, 'bath'), "
              "(5, NULL, 'Zoe', 2380000, '1805', 'Hull')",
              "INSERT INTO PLayers (PersonCode, LayerCode) VALUES (1, 7), (3, 7), (2, 8)",
              "INSERT INTO Families (Code, \"Fathers name\", \"Mothers name\", \"Marriage place\", Layer) VALUES "
              "(1, 'Smith John', 'Jones Mary', 'York', 0), (2, 'Brown Tom', 'Smith Ann', 'Hull', NULL), "
              "(3, 'Adams Bob', 'Clark Sue', 'Leeds', 7)"})
            ASSERT_TRUE(db->exec(QString::fromUtf8(sql)).ok());
    }
    // Loads the query into the shared list and returns its codes in row order. The list keeps the
    // last load, so later quick-search calls read that one.
    std::vector<qint64> codes(const PickerQuery& query)
    {
        EXPECT_TRUE(list.load(*db, query).ok());
        std::vector<qint64> result;
        for (int row = 0; row < list.count(); ++row)
            result.push_back(list.code(row));
        return result;
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
    PickerList list;
};

TEST_F(PickerListTest, PersonOrdersAndLayers)
{
    using C = PersonPickerColumn;
    const struct {
        int layer;
        C order;
        std::vector<qint64> expected;
    } cases[] = {
        {0, C::Code, {1, 2, 3, 4, 5}},
        {0, C::Surname, {5, 4, 2, 3, 1}},  // no surname first; case ignored, then first names
        {0, C::Firstnames, {3, 1, 4, 2, 5}},
        {0, C::BirthDate, {4, 5, 2, 1, 3}},  // undated first
        {0, C::BirthPlace, {2, 4, 5, 3, 1}},
        {-1, C::Code, {4, 5}},  // in no layer
        {7, C::Surname, {3, 1}},
    };
    // Layer 0 lists everyone, -1 only people with no PLayers row, and a positive layer only its
    // members. Nulls sort first: person 5 has no surname, 4 no birth date and 2 no birth place.
    for (const auto& c : cases)
        EXPECT_EQ(codes(personPickerQuery(c.layer, c.order)), c.expected) << c.layer << ' ' << int(c.order);
}

TEST_F(PickerListTest, QuickSearchAndRows)
{
    codes(personPickerQuery(0, PersonPickerColumn::Surname));
    // Prefixes are matched without regard to case against the sort column. In surname order 5, 4,
    // 2, 3, 1, the first Smith is at row 3 and Brown at row 2.
    EXPECT_EQ(list.firstWithPrefix(QStringLiteral("SMI")), 3);
    EXPECT_EQ(list.firstWithPrefix(QStringLiteral("br")), 2);
    EXPECT_EQ(list.firstWithPrefix(QStringLiteral("Sx")), -1) << "no match: the caller stays where it is";
    EXPECT_EQ(list.firstWithPrefix(QStringLiteral("Z")), -1);
    // rowOfCode gives the row index, or -1 when the code is not loaded. texts gives the displayed
    // columns, with the birth date as its stored text.
    EXPECT_EQ(list.rowOfCode(1), 4);
    EXPECT_EQ(list.rowOfCode(99), -1);
    const QStringList row = list.texts(list.rowOfCode(1));
    ASSERT_GE(row.size(), 5);
    EXPECT_EQ(row.mid(0, 5), (QStringList{u"1"_s, u"smith"_s, u"Anna"_s, u"1859"_s, u"York"_s}));

    // For families, layer -1 takes both a NULL and a 0 Layer, sorted by father's name so Brown
    // comes before Smith.
    EXPECT_EQ(codes(familyPickerQuery(-1, FamilyPickerColumn::FathersName)), (std::vector<qint64>{2, 1}));
    EXPECT_EQ(codes(familyPickerQuery(7, FamilyPickerColumn::Code)), (std::vector<qint64>{3}));
    codes(familyPickerQuery(0, FamilyPickerColumn::MothersName));
    // With mothers' names Clark, Jones and Smith, the key k falls before Smith at row 2. A key
    // past every row gives count(), one past the last row.
    EXPECT_EQ(list.nearestKey(QStringLiteral("k")), 2) << "families go to the nearest key";
    EXPECT_EQ(list.nearestKey(QStringLiteral("zz")), list.count());
}

}  // namespace
