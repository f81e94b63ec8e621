/*
 * Checks listing the records whose Changed flag is set, by code or by change date. It also checks
 * clearing those flags for named codes or for a whole table, and the caption that counts them. The
 * fixture writes four people and one family through a cursor; person 2 has its flag off and no
 * change date.
 */
#include "utilities/ModifiedRecords.h"

#include "UtilitiesFixtures.h"

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

class ModifiedRecords : public test::ToolsDatabase {
protected:
    void SetUp() override
    {
        ToolsDatabase::SetUp();
        flagged(ModifiedTable::People, 3, u"[P3] Cy"_s, u"2 Feb 2024"_s);
        flagged(ModifiedTable::People, 1, u"[P1] Al"_s, u"5 May 2024"_s);
        flagged(ModifiedTable::People, 2, u"[P2] Bo"_s, {}, false);
        flagged(ModifiedTable::People, 4, u"[P4] Di"_s, u"1 Jan 2023"_s);
        flagged(ModifiedTable::Families, 7, u"[F7] Al + Bo"_s, u"3 Mar 2024"_s);
    }

    // Appends one record with the given code, description and flag. The change date is stored
    // through StoreDateField only when one is given.
    void flagged(ModifiedTable table, qint64 code, const QString& description, const QString& changed, bool flag = true)
    {
        db::Cursor records(*db, table == ModifiedTable::People ? table::People : table::Families);
        ASSERT_TRUE(records.open().ok());
        ASSERT_TRUE(records.append().ok());
        records.field(RecordField::Code).setInt(code);
        records.field(RecordField::Description).setString(description);
        records.field(RecordField::Changed).setBool(flag);
        if (!changed.isEmpty()) {
            ASSERT_TRUE(StoreDateField(changed, RecordField::ChangeDate, records, DateConfig()).ok());
        }
        ASSERT_TRUE(records.post().ok());
    }

    // Reduces a listing to its codes joined by commas. A failed listing gives an empty string
    // after the EXPECT has reported it.
    QString codes(ModifiedTable table, ModifiedOrder order)
    {
        Result<QList<ModifiedRecord>> records = modifiedRecords(*db, table, order);
        EXPECT_TRUE(records.ok());
        QStringList list;
        for (const ModifiedRecord& r : records ? *records : QList<ModifiedRecord>())
            list << QString::number(r.code);
        return list.join(u',');
    }
};

TEST_F(ModifiedRecords, ListsFlaggedRecordsByCodeOrChangeDateThroughAnIndex)
{
    EXPECT_EQ(codes(ModifiedTable::People, ModifiedOrder::Code), u"1,3,4"_s);
    // Ordered by change date, the people run 1 Jan 2023 (4), 2 Feb 2024 (3), 5 May 2024 (1).
    EXPECT_EQ(codes(ModifiedTable::People, ModifiedOrder::ChangeDate), u"4,3,1"_s);
    EXPECT_EQ(codes(ModifiedTable::Families, ModifiedOrder::Code), u"7"_s);
    const ModifiedRecord first = modifiedRecords(*db, ModifiedTable::People, ModifiedOrder::Code)->first();
    EXPECT_EQ(first, (ModifiedRecord{1, u"[P1] Al"_s, u"5 May 2024"_s}));

    // Both orders walk an index of the table instead of sorting its rows.
    for (ModifiedTable table : {ModifiedTable::People, ModifiedTable::Families})
        for (ModifiedOrder order : {ModifiedOrder::Code, ModifiedOrder::ChangeDate}) {
            QString plan;
            // Column 3 of SQLite's EXPLAIN QUERY PLAN output is the detail text. "USING INDEX"
            // there shows an index walk, and "TEMP B-TREE" would show a separate sort.
            db::Query q(*db, u"EXPLAIN QUERY PLAN "_s + modifiedRecordsSql(table, order));
            while (q.next())
                plan += q.string(3) + u'\n';
            EXPECT_TRUE(plan.contains(u"USING INDEX"_s)) << plan.toStdString();
            EXPECT_FALSE(plan.contains(u"TEMP B-TREE"_s)) << plan.toStdString();
        }
}

TEST_F(ModifiedRecords, UnflaggingClearsOnlyTheRecordsNamed)
{
    // Of the codes given, only 3 is a flagged person, so the count is 1.
    Result<int> cleared = unflagRecords(*db, ModifiedTable::People, {3, 2, 99});
    ASSERT_TRUE(cleared.ok());
    EXPECT_EQ(*cleared, 1) << "2 was not flagged, 99 does not exist";
    EXPECT_EQ(codes(ModifiedTable::People, ModifiedOrder::Code), u"1,4"_s);
    EXPECT_EQ(scalar(u"SELECT Changed FROM People WHERE Code = 3"_s), 0);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM People WHERE Code = 3 AND \"Change date~J\" IS NOT NULL"_s), 1)
        << "the change date stays";

    // After that only 1 and 4 are still flagged, so clearing all gives 2.
    Result<int> all = unflagAllRecords(*db, ModifiedTable::People);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(*all, 2);
    EXPECT_EQ(codes(ModifiedTable::People, ModifiedOrder::Code), QString());
    EXPECT_EQ(codes(ModifiedTable::Families, ModifiedOrder::Code), u"7"_s) << "the other table is left alone";
}

TEST(ModifiedCaption, CountsInWords)
{
    // Zero gets its own wording and one the singular.
    EXPECT_EQ(modifiedCaption(0), u"No modified records"_s);
    EXPECT_EQ(modifiedCaption(1), u"1 modified record"_s);
    EXPECT_EQ(modifiedCaption(12), u"12 modified records"_s);
}

}  // namespace
