/*
 * Drives the record-editing functions directly against a fresh database made in a temporary folder
 * for each test. People, families and aliases are created, edited and saved, then checked with SQL
 * queries on the People, Families, Links and Aliases tables. Each edit is saved as a pair: the
 * edited values and the state they were loaded from. So a test that saves must first create or
 * load the record to have that earlier state. Later tests cover deleting families, clearing the
 * start-family setting, and where a new child or marriage link falls in order.
 */
#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "records/AliasEditing.h"
#include "records/FamilyEditing.h"
#include "records/PersonEditing.h"
#include "TestSupport.h"
#include "tree/TreeCoordinates.h"

using namespace tw;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

class RecordEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        // Today is fixed to 13 December 2026, so results that depend on the current date do not
        // change with the day the tests run.
        options.today = TodayGenDate(QDate(2026, 12, 13), options.rules.dates.rules);
    }
    QString value(const QString& sql, const QList<db::DbValue>& values = {})
    {
        // A failed query yields "<error>", so the comparison fails with a readable value instead
        // of dereferencing an empty result.
        auto v = db::Query::scalar(*db, sql, values);
        return v ? v->toString() : u"<error>"_s;
    }
    PersonEdit person(qint64 code, const PersonPresets& presets = {})
    {
        // Creates the record in the database at once. On failure the test is marked failed and an
        // empty PersonEdit is returned, so the caller can go on.
        auto created = CreatePerson(*db, code, presets, options);
        EXPECT_TRUE(created.ok()) << (created ? "" : created.error().message.toStdString());
        return created ? created->person : PersonEdit();
    }
    PersonEdit save(const PersonEdit& edit, const PersonEdit& before, bool autoSort = false)
    {
        // Saves over an existing record. autoSort orders the links by date; otherwise they stay as
        // listed.
        auto saved = SavePerson(*db, edit, before, SaveOf::ExistingRecord,
                                autoSort ? LinkSorting::ByDate : LinkSorting::AsListed, options);
        EXPECT_TRUE(saved.ok()) << (saved ? "" : saved.error().message.toStdString());
        return saved ? saved->person : PersonEdit();
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
    EditingOptions options;
};

TEST_F(RecordEditingTest, NewPersonWithDatesPlacesAndParents)
{
    PersonEdit father = person(1);
    // The untouched copy is the before-state that SavePerson needs alongside the edited values.
    const PersonEdit fatherBefore = father;
    father.surname = u"Smith"_s;
    father.firstnames = u"John"_s;
    save(father, fatherBefore);
    PersonPresets woman;
    woman.male = false;
    PersonEdit mother = person(2, woman);
    // Family 1 is made with people 1 and 2 as its parents, which the Links query near the end
    // counts as two 'P' rows.
    auto family = CreateFamily(*db, 1, {1, 2, 0, 0, 0}, options);
    ASSERT_TRUE(family.ok());
    EXPECT_EQ(family->chart.newFamilies, QList<qint64>{1});

    PersonPresets child;
    child.childOf = 1;
    child.surname = u"Smith"_s;
    // Creating a person with childOf set links the child to family 1 at once. created keeps that
    // state as the before-image for the save.
    const PersonEdit created = person(3, child);
    EXPECT_EQ(created.childOf, 1);
    PersonEdit tom = created;
    tom.firstnames = u"Tom"_s;
    tom.dates[PersonEvent::Birth] = u"3 Apr 1850"_s;
    tom.places[PersonEvent::Birth] = u"York"_s;
    tom.places[PersonEvent::Burial] = u"Leeds"_s;
    // The deceased flag is worked out from the events before saving; no death date is set, so only
    // the burial place can give it.
    tom.dead = deceasedByEvents(tom, options);
    auto saved = SavePerson(*db, tom, created, SaveOf::ExistingRecord, LinkSorting::AsListed, options);
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved->person.dead) << "a burial place makes him deceased";
    EXPECT_EQ(saved->person.dates[PersonEvent::Birth], u"3 Apr 1850"_s);
    // The search place column holds the birth place tagged with its event, York (b.), not the
    // burial place Leeds.
    EXPECT_EQ(value(u"SELECT \"Search place\" FROM People WHERE Code = 3"_s), u"York (b.)"_s);
    EXPECT_TRUE(saved->person.description.contains(u"Tom"_s));
    EXPECT_EQ(value(u"SELECT PersFam FROM Links WHERE RecType = 'F' AND ChildMarr = 3"_s), u"1"_s);
    EXPECT_TRUE(saved->chart.familiesToSketch.contains(1));
    EXPECT_TRUE(saved->offers.places.contains(u"Leeds"_s));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Links WHERE RecType = 'P' AND ChildMarr = 1"_s), u"2"_s);
    EXPECT_TRUE(value(u"SELECT Description FROM Families WHERE Code = 1"_s).contains(u"Smith"_s));
    // The mother's edit was only needed to create person 2.
    Q_UNUSED(mother)
}

TEST_F(RecordEditingTest, AnInvalidDateLeavesTheDatabaseAsItWas)
{
    PersonEdit before = person(1);
    auto family = CreateFamily(*db, 5, {0, 0, 0, 0, 0}, options);
    ASSERT_TRUE(family.ok());
    // The link count before the failed save, to show afterwards that neither the child link nor
    // the marriage link was added.
    const QString links = value(u"SELECT COUNT(*) FROM Links"_s);
    PersonEdit edit = before;
    edit.surname = u"Changed"_s;
    edit.childOf = 5;
    edit.marriages = {LinkEntry{true, 5}};
    edit.dates[PersonEvent::Death] = u"31 Foo 1900"_s;
    SaveFailure failure;
    // The failure pointer receives the name of the field that stopped the save, along with an
    // error message.
    auto saved = SavePerson(*db, edit, before, SaveOf::ExistingRecord, LinkSorting::AsListed, options, &failure);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(failure.field, u"Death date"_s);
    EXPECT_FALSE(failure.error.message.isEmpty());
    // None of the changes reached the database: the surname is still empty and the link count is
    // unchanged.
    EXPECT_TRUE(value(u"SELECT Surname FROM People WHERE Code = 1"_s).isEmpty());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Links"_s), links);
}

TEST_F(RecordEditingTest, ChildrenSortedAndARemarriedWomanGetsBothAliases)
{
    PersonPresets woman;
    woman.male = false;
    PersonEdit ann = person(1, woman);
    ann.firstnames = u"Ann"_s;
    ann = save(ann, *LoadPerson(*db, 1, options.rules.dates));
    for (qint64 husband : {2, 3}) {
        PersonEdit man = person(husband);
        man.surname = husband == 2 ? u"Brown"_s : u"Green"_s;
        save(man, *LoadPerson(*db, husband, options.rules.dates));
    }
    // Each marriage gives woman 1 an alias with the husband's surname, which the query below
    // collects in sorted order.
    ASSERT_TRUE(CreateFamily(*db, 1, {2, 1, 0, 0, 0}, options).ok());
    ASSERT_TRUE(CreateFamily(*db, 2, {3, 1, 0, 0, 0}, options).ok());
    EXPECT_EQ(value(u"SELECT group_concat(Surname, ',') FROM (SELECT Surname FROM Aliases WHERE PersonCode = 1 "
                    "ORDER BY Surname)"_s),
              u"Brown,Green"_s);

    // Three children entered out of birth order are sorted on saving.
    const char16_t* births[] = {u"1890", u"1880", u"1885"};
    FamilyEdit family = *LoadFamily(*db, 1, options.rules.dates);
    const FamilyEdit before = family;
    for (qint64 c = 0; c < 3; ++c) {
        PersonEdit child = person(10 + c);
        child.dates[PersonEvent::Birth] = QString::fromUtf16(births[c]);
        save(child, *LoadPerson(*db, 10 + c, options.rules.dates));
        // The flag is true for children 10 and 12 and false for 11; after sorting, each flag must
        // travel with its own child.
        family.children << LinkEntry{c != 1, 10 + c};
    }
    auto saved = SaveFamily(*db, family, before, SaveOf::ExistingRecord, LinkSorting::ByDate, options);
    ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
    // Births 1890, 1880 and 1885 for codes 10, 11 and 12 sort by date to 11, 12, 10.
    EXPECT_EQ(saved->family.children, (QList<LinkEntry>{{false, 11}, {true, 12}, {true, 10}}));
    EXPECT_EQ(saved->chart.familiesToSketch.value(0), 1);
}

TEST_F(RecordEditingTest, HiddenChartPlacesOnlyUnplacedFamilies)
{
    // With the chart hidden, a new family gets the place 120,120 checked below, and saving an
    // already placed family leaves its place alone.
    options.treeShown = false;
    ASSERT_TRUE(CreateFamily(*db, 12, {}, options).ok());
    EXPECT_EQ(value(u"SELECT FamRectX || ',' || FamRectY FROM Families WHERE Code = 12"_s), u"120,120"_s);
    // Moving the family by hand stands for a user placing it on the chart.
    ASSERT_TRUE(db->exec(u"UPDATE Families SET FamRectX = 5000, FamRectY = 7000 WHERE Code = 12"_s).ok());
    FamilyEdit f = *LoadFamily(*db, 12, options.rules.dates);
    f.marriagePlace = u"Hull"_s;
    ASSERT_TRUE(SaveFamily(*db, f, f, SaveOf::ExistingRecord, LinkSorting::AsListed, options).ok());
    EXPECT_EQ(value(u"SELECT FamRectX || ',' || FamRectY FROM Families WHERE Code = 12"_s), u"5000,7000"_s)
        << "the user's place is kept";
    ASSERT_TRUE(CreateFamily(*db, 300000000, {}, options).ok()) << "10 x code beyond 32 bits";
    EXPECT_LE(value(u"SELECT FamRectX FROM Families WHERE Code = 300000000"_s).toLongLong(), MaxLongCoord);
}

TEST_F(RecordEditingTest, ParentsMustHaveTheRightSexAndAliasesNeedAName)
{
    PersonPresets woman;
    woman.male = false;
    person(1, woman);
    person(2);
    // An empty message means the person may take that role.
    EXPECT_EQ(wrongParentMessage(*db, 1, ParentRole::Father), u"You cannot make a female the father of a family."_s);
    EXPECT_EQ(wrongParentMessage(*db, 2, ParentRole::Mother), u"You cannot make a male the mother of a family."_s);
    EXPECT_TRUE(wrongParentMessage(*db, 2, ParentRole::Father).isEmpty());

    SaveFailure failure;
    // An alias with neither surname nor firstnames is refused, and the reason is put in failure.
    EXPECT_FALSE(SaveAlias(*db, 1, AliasRow{}, options.rules.dates, &failure).ok());
    EXPECT_EQ(failure.error.message, u"Must have a surname or firstnames"_s);
    AliasRow phrase;
    // A date starting with a quote is kept as a phrase rather than parsed.
    phrase.dateText = u"'after the war"_s;
    phrase.firstnames = u"Annie"_s;
    auto first = SaveAlias(*db, 1, phrase, options.rules.dates);
    ASSERT_TRUE(first.ok()) << first.error().message.toStdString();
    AliasRow dated{0, {}, u"1900"_s, u"Smith"_s, {}};
    ASSERT_TRUE(SaveAlias(*db, 1, dated, options.rules.dates).ok());
    auto rows = LoadAliases(*db, 1, options.rules.dates);
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->at(0).dateText, u"'after the war"_s) << "a phrase sorts with the undated";
    // The Smith alias gets the Soundex key S530 stored with it.
    EXPECT_EQ(value(u"SELECT Soundex FROM Aliases WHERE Surname = 'Smith'"_s), u"S530"_s);
    // Aliases are deleted by their order value, not by their row position.
    ASSERT_TRUE(DeleteAlias(*db, 1, rows->at(1).order).ok());
    EXPECT_EQ(LoadAliases(*db, 1, options.rules.dates)->size(), 1);
}

}  // namespace

#include "records/FamilyDeletion.h"
#include "settings/DatabaseSettings.h"

namespace {

// Deleting families "with children" takes each family's children along;
// a family that is already gone does not stop the others.
TEST_F(RecordEditingTest, DeletingFamiliesWithTheirChildren)
{
    // Families 1 to 3 each get one child, with codes 10, 20 and 30.
    for (qint64 f : {1, 2, 3}) {
        ASSERT_TRUE(CreateFamily(*db, f, {}, options).ok());
        PersonPresets child;
        child.childOf = f;
        person(10 * f, child);
    }
    person(99);  // unrelated
    // Code 77 names no family, yet the call must succeed and still delete families 2 and 3.
    ASSERT_TRUE(DeleteFamilies(*db, {1, 77, 2, 3}, {.children = true}, options.rules, nullptr, nullptr).ok());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Families"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT group_concat(Code) FROM People"_s), u"99"_s);
    // Every link went with the families and their children, leaving person 99 on his own.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Links"_s), u"0"_s);
}

// Deleting the start family clears the setting, so the family that later
// gets the freed code does not become the start; other deletes keep it.
TEST_F(RecordEditingTest, DeletingTheStartFamilyClearsTheSetting)
{
    for (qint64 f : {1, 2, 3})
        ASSERT_TRUE(CreateFamily(*db, f, {}, options).ok());
    DatabaseSettings settings;
    // The settings object is passed by pointer so the delete can clear the start family in it.
    settings.setText(SettingKey::StartFamily, u"2"_s);
    ASSERT_TRUE(DeleteFamilies(*db, {1, 3}, {}, options.rules, nullptr, &settings).ok());
    EXPECT_EQ(settings.text(SettingKey::StartFamily), u"2"_s);

    ASSERT_TRUE(DeleteFamilies(*db, {2}, {.parents = true, .children = true}, options.rules, nullptr, &settings).ok());
    EXPECT_EQ(settings.text(SettingKey::StartFamily), QString());
}

}  // namespace

namespace {

// A new child or marriage goes half-way before the selected entry, or 10
// after the last one.
TEST_F(RecordEditingTest, NewLinkOrderFallsBetweenNeighboursOrAfterTheLast)
{
    // With no links yet, the first order is 10.
    EXPECT_EQ(newLinkOrder(*db, LinkKind::Children, 1, -1).value(), 10) << "an empty list";
    for (qint64 child : {1, 2})
        ASSERT_TRUE(
            db->exec(u"INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\") VALUES ('F', 1, %1, %2)"_s.arg(child)
                         .arg(child * 10))
                .ok());
    const struct {
        int beforeRow;
        qint64 order;
    } cases[] = {{-1, 30}, {2, 30}, {0, 5}, {1, 15}};
    // With orders 10 and 20 present: row -1, or a row past the end such as 2, gives 20 + 10 = 30.
    // Row 0 gives half of 10, which is 5. Row 1 gives half-way between 10 and 20, which is 15.
    for (const auto& c : cases)
        EXPECT_EQ(newLinkOrder(*db, LinkKind::Children, 1, c.beforeRow).value(), c.order) << c.beforeRow;
    // Person 1's marriage list is empty, so it starts at 10 again.
    EXPECT_EQ(newLinkOrder(*db, LinkKind::Marriages, 1, 0).value(), 10) << "the person's marriages are another list";
}

}  // namespace
