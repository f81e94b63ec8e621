/*
 * Tests the search for duplicate people, families, documents and repositories, and the merge of
 * one duplicate into a kept record. Each test uses a fresh database folder with empty standard
 * tables and fills it through the fixture's helpers. family() links the parents first and then
 * rebuilds the family's derived fields, so its description names them. Merge tests compare table
 * rows afterwards, the counts in the returned DuplicateMerge, and the order of calls a
 * RecordChangeObserver receives. everything() snapshots every table, so a refused or failed merge
 * can be shown to leave the database unchanged.
 */
#include "maintenance/Duplicates.h"

#include "core/DatabaseFolder.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/RecordLinks.h"
#include "core/Schema.h"
#include "core/TreeGenerator.h"
#include "maintenance/DuplicateMerge.h"
#include "maintenance/DuplicateSearch.h"
#include "settings/DatabaseSettings.h"
#include "TestSupport.h"

#include <QSet>

#include <tuple>

namespace tw {
namespace {

using test::TempFolder;
using namespace Qt::StringLiterals;

// What the chart heard, in order.
class HeardChanges : public RecordChangeObserver {
public:
    // Each callback appends one line, such as "drop P2" or "redraw F20", so a test can compare the
    // whole sequence of calls.
    void personLinksDropped(qint64 person) override { heard << QStringLiteral("drop P%1").arg(person); }
    void familyRemoved(qint64 family) override { heard << QStringLiteral("remove F%1").arg(family); }
    void familyNeedsRedraw(qint64 family) override { heard << QStringLiteral("redraw F%1").arg(family); }
    QStringList heard;
};

class DuplicatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
    }

    // Values are bound in list order to the statement's placeholders; a failure stops the test and
    // shows the statement with the database's message.
    void sql(const QString& text, const QList<db::DbValue>& values = {})
    {
        db::Query q(*db, text);
        for (const db::DbValue& v : values)
            q.addBind(v);
        ASSERT_TRUE(q.exec().ok()) << text.toStdString() << ": " << q.status().message().toStdString();
    }
    // A person with the description the rules would give (no dates).
    void person(qint64 code, const QString& firstnames, const QString& surname, bool male)
    {
        // Empty names are stored as NULL, not as empty text. The description follows "[P<code>]
        // <first names> <surname> ", so person 3 with no first names gets "[P3]  smith ".
        sql(QStringLiteral("INSERT INTO People (Code, Firstnames, Surname, Male, Description) VALUES (?, ?, ?, ?, ?)"),
            {code, firstnames.isEmpty() ? db::DbValue() : db::DbValue(firstnames),
             surname.isEmpty() ? db::DbValue() : db::DbValue(surname), male,
             QStringLiteral("[P%1] %2 %3 ").arg(code).arg(firstnames, surname)});
    }
    void link(LinkKind kind, qint64 persFam, qint64 childMarr, double order)
    {
        sql(QStringLiteral(
                "INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\", Definite) VALUES (?, ?, ?, ?, 1)"),
            {linkKindText(kind), persFam, childMarr, order});
    }
    // A family with its parents (0 for none) and its derived fields.
    void family(qint64 code, qint64 father, qint64 mother, qint64 layer = 0)
    {
        // The parents' links must exist before rebuild, which derives the description from them;
        // both get marriage order 10.
        sql(QStringLiteral("INSERT INTO Families (Code, Layer) VALUES (?, ?)"), {code, layer});
        for (qint64 parent : {father, mother})
            if (parent)
                link(LinkKind::Marriages, parent, code, 10);
        rebuild(code);
    }
    void rebuild(qint64 family)
    {
        // The derived fields are set through a cursor in edit mode and take effect only on post.
        db::Cursor c(*db, table::Families);
        ASSERT_TRUE(c.open().ok());
        ASSERT_TRUE(c.findKey({family}));
        ASSERT_TRUE(c.edit().ok());
        ASSERT_TRUE(SetFamilyDerived(*db, c, config).ok());
        ASSERT_TRUE(c.post().ok());
    }
    // Each row becomes its columns joined by single spaces; for example, ChildMarr 21 with Order
    // 20 gives "21 20".
    QStringList rows(const QString& text, const QList<db::DbValue>& values = {})
    {
        db::Query q(*db, text);
        for (const db::DbValue& v : values)
            q.addBind(v);
        QStringList found;
        while (q.next()) {
            QStringList columns;
            for (int i = 0; i < q.columnCount(); ++i)
                columns << q.value(i).toString();
            found << columns.join(u' ');
        }
        EXPECT_TRUE(q.status().ok()) << q.status().message().toStdString();
        return found;
    }
    QList<qint64> candidates(DuplicateKind kind, qint64 kept)
    {
        // The codes keep the order findDuplicates returns, which some expectations below depend
        // on.
        Result<QList<DuplicateCandidate>> found = findDuplicates(*db, kind, kept);
        EXPECT_TRUE(found.ok()) << (found ? "" : found.message().toStdString());
        QList<qint64> codes;
        if (found)
            for (const DuplicateCandidate& c : *found)
                codes << c.code;
        return codes;
    }
    // Every row of every table, to prove that nothing changed.
    QStringList everything()
    {
        QStringList all;
        for (const QString& name : standardTableNames())
            all << name << rows(QStringLiteral("SELECT * FROM %1 ORDER BY _RecNo").arg(db::quoteIdentifier(name)));
        return all;
    }

    TempFolder folder;
    // Owned by the fixture and opened in SetUp, after the tables have been created.
    std::unique_ptr<db::Database> db;
    // A default configuration, shared by the derived-field rebuilds, the tree generator and the
    // merges.
    RecordRulesConfig config;
};

TEST_F(DuplicatesTest, PeopleAreCandidatesBySurnameInUpperCaseSexAndFirstNames)
{
    person(1, u"John"_s, u"Smith"_s, true);
    person(2, u"John"_s, u"SMITH"_s, true);   // surname in other case
    person(3, {}, u"smith"_s, true);          // no first names: matches any
    person(4, u"John"_s, u"Smith"_s, false);  // other sex
    person(5, u"Jim"_s, u"Smith"_s, true);    // other first names
    person(6, u"john"_s, u"Smith"_s, true);   // first names are compared exactly
    person(7, u"John"_s, u"Smithson"_s, true);
    person(8, u"Åsa"_s, u"Ångström"_s, false);
    person(9, u"Åsa"_s, u"ÅNGSTRÖM"_s, false);
    person(10, {}, {}, true);
    person(11, u"Tom"_s, {}, true);

    // Person 3 has no first names and so matches John; 4 is of the other sex, 5 and 6 differ in
    // first names, and 7 in surname.
    EXPECT_EQ(candidates(DuplicateKind::People, 1), (QList<qint64>{3, 2}));
    // From the nameless person 3, every male Smith with first names qualifies, 7 does not, and the
    // list comes in index order rather than code order.
    EXPECT_EQ(candidates(DuplicateKind::People, 3), (QList<qint64>{5, 1, 2, 6})) << "index order";
    EXPECT_EQ(candidates(DuplicateKind::People, 8), (QList<qint64>{9})) << "upper case beyond ASCII";
    EXPECT_EQ(candidates(DuplicateKind::People, 10), (QList<qint64>{11})) << "no surname matches no surname";
    EXPECT_EQ(candidates(DuplicateKind::People, 4), QList<qint64>());

    // A kept record that does not exist makes the search yield nothing and leaves the reason in
    // its status.
    DuplicateSearch missing(*db, DuplicateKind::People, 99);
    EXPECT_FALSE(missing.next());
    EXPECT_EQ(missing.status().message(), u"Person 99 does not exist."_s);
}

TEST_F(DuplicatesTest, FamiliesAreCandidatesByParentsNamesOrAMissingParent)
{
    person(1, u"John"_s, u"Smith"_s, true);
    person(2, u"Mary"_s, u"Brown"_s, false);
    person(3, u"JOHN"_s, u"smith"_s, true);  // another man of the same name
    person(4, u"Mary"_s, u"Brown"_s, false);
    person(5, u"Ann"_s, u"Jones"_s, false);
    person(6, u"Jim"_s, u"Smith"_s, true);
    family(1, 1, 2);  // kept
    family(2, 0, 4);  // no father, the same mother's name
    family(3, 1, 5);  // the same father, another mother
    family(4, 3, 4);  // both names the same in upper case
    family(5, 0, 0);  // no parents: matches every family
    family(6, 6, 0);  // another father
    family(7, 1, 0);  // the same father, no mother

    // Family 3 names another mother and family 6 another father; family 4's John and Mary match
    // once upper-cased, and families 5 and 7 lack the parent that differs.
    EXPECT_EQ(candidates(DuplicateKind::Families, 1), (QList<qint64>{2, 4, 5, 7}));
    EXPECT_EQ(candidates(DuplicateKind::Families, 2), (QList<qint64>{1, 4, 5, 6, 7}))
        << "no father: any father; the mothers must agree unless one is missing";
    // Family 5 has no parents, so every other family is a candidate.
    EXPECT_EQ(candidates(DuplicateKind::Families, 5), (QList<qint64>{1, 2, 3, 4, 6, 7}));
}

TEST_F(DuplicatesTest, DocumentsAndRepositoriesAreCandidatesByTitleAndName)
{
    sql(u"INSERT INTO Documents (Code, Title, Author) VALUES (1, 'Parish register', 'St Mary'), "
        "(2, 'PARISH REGISTER', NULL), (3, 'Parish registers', NULL), (4, 'parish Register', 'Clerk')"_s);
    sql(u"INSERT INTO Repositories (Code, Name) VALUES (1, 'County archive'), (2, 'County Archive'), "
        "(3, 'City archive')"_s);
    // Only the title is compared, in upper case: documents 1 and 4 match despite different
    // authors, and "Parish registers" differs by one letter.
    EXPECT_EQ(candidates(DuplicateKind::Documents, 1), (QList<qint64>{2, 4}));
    EXPECT_EQ(candidates(DuplicateKind::Repositories, 2), (QList<qint64>{1}));
    EXPECT_EQ(candidates(DuplicateKind::Repositories, 3), QList<qint64>());

    Result<QList<DuplicateCandidate>> documents = findDuplicates(*db, DuplicateKind::Documents, 1);
    ASSERT_TRUE(documents.ok());
    // An entry is the bracketed code and the title as stored, followed by ", " and the author when
    // there is one.
    EXPECT_EQ(documents->constFirst().entry, u"[S2] PARISH REGISTER"_s);
    EXPECT_EQ(documents->constLast().entry, u"[S4] parish Register, Clerk"_s);
    EXPECT_EQ(listEntry(*db, DuplicateKind::Repositories, 1).value(), u"[R1] County archive"_s);
    EXPECT_FALSE(listEntry(*db, DuplicateKind::Repositories, 9).ok());
    // listEntryCode reads the number inside the first bracket, with its letter; an entry with no
    // bracketed code gives 0.
    for (auto [entry, code] : {std::pair{u"[S4] parish Register, Clerk"_s, 4}, std::pair{u"[F123] - [] = []"_s, 123},
                               std::pair{u"[P12] A [B] "_s, 12}, std::pair{u"no code"_s, 0}})
        EXPECT_EQ(listEntryCode(entry), code) << entry.toStdString();
}

// The groups of a whole table hold exactly the pairs the search finds for
// each record: every pair in some group, no group with a non-pair.
TEST_F(DuplicatesTest, GroupsOfAWholeTableHoldExactlyTheCandidatePairs)
{
    // The generated tree supplies many ordinary records, and the ones added below give candidates
    // with missing parents, missing names and NULL titles.
    ASSERT_TRUE(generateTree(*db, 400, 7, config).ok());
    // Odd families: lone fathers, lone mothers, none at all.
    person(9001, u"John"_s, u"Smith"_s, true);
    person(9002, u"Mary"_s, u"Jones"_s, false);
    person(9003, {}, u"Smith"_s, true);
    family(9001, 9001, 0);
    family(9002, 0, 9002);
    family(9003, 0, 0);
    family(9004, 9003, 0);
    sql(u"INSERT INTO Documents (Code, Title) VALUES (9001, 'Census'), (9002, 'CENSUS'), (9003, 'Wills'), "
        "(9004, NULL), (9005, NULL)"_s);
    sql(u"INSERT INTO Repositories (Code, Name) VALUES (9001, 'Archive'), (9002, 'ARCHIVE'), (9003, 'Library')"_s);

    for (DuplicateKind kind : AllDuplicateKinds) {
        const DuplicateKindInfo& info = duplicateKindInfo(kind);
        // Pairs are stored as (smaller code, larger code), so a pair found from either end counts
        // once.
        QSet<QPair<qint64, qint64>> expected, grouped;
        for (const QString& code : rows(QStringLiteral("SELECT Code FROM %1").arg(info.table)))
            for (qint64 other : candidates(kind, code.toLongLong()))
                expected.insert({std::min(code.toLongLong(), other), std::max(code.toLongLong(), other)});
        int groups = 0;
        // The callback gets one group at a time, and each pair inside a group must be among the
        // searched pairs.
        ASSERT_TRUE(listDuplicateGroups(*db, kind, [&](const QList<DuplicateCandidate>& group) {
                        ++groups;
                        for (const DuplicateCandidate& a : group)
                            for (const DuplicateCandidate& b : group)
                                if (a.code < b.code) {
                                    EXPECT_TRUE(expected.contains({a.code, b.code}))
                                        << info.plural.toStdString() << ' ' << a.code << " and " << b.code;
                                    grouped.insert({a.code, b.code});
                                }
                    }).ok());
        // Together with the check inside the callback, this proves that the groups hold exactly
        // the searched pairs.
        EXPECT_EQ(grouped, expected) << info.plural.toStdString();
        EXPECT_GT(groups, 0) << info.plural.toStdString();
    }
}

TEST_F(DuplicatesTest, MergedPersonKeepsMarriagesInOrderAfterTheKeptOnesAndTakesEverythingAttached)
{
    person(1, u"John"_s, u"Smith"_s, true);  // kept
    person(2, u"John"_s, u"Smith"_s, true);  // the duplicate, married twice
    person(3, u"Ann"_s, u"Bell"_s, false);
    person(4, u"Eve"_s, u"Hart"_s, false);
    person(5, u"Sue"_s, u"Gray"_s, false);
    person(6, u"Old"_s, u"Gray"_s, true);
    family(10, 1, 3);
    family(20, 2, 5);
    family(21, 2, 4);
    family(30, 6, 0);
    link(LinkKind::Children, 30, 5, 10);  // Sue's parents
    // The duplicate's marriages now have orders 7 for F20 and 3 for F21. After the merge, F21
    // comes first, at 20, and F20 at 30, both after the kept person's 10.
    sql(u"UPDATE Links SET \"Order\" = 7 WHERE RecType = 'P' AND PersFam = 2 AND ChildMarr = 20"_s);
    sql(u"UPDATE Links SET \"Order\" = 3 WHERE RecType = 'P' AND PersFam = 2 AND ChildMarr = 21"_s);
    sql(u"INSERT INTO Aliases (PersonCode, Surname) VALUES (2, 'Smyth')"_s);
    sql(u"INSERT INTO Notes (RecordType, RecordCode, Description) VALUES ('P', 2, 'a note')"_s);
    // Both rows cite document 7, but only the one of type 'P' belongs to person 2.
    sql(u"INSERT INTO Sources (\"Order\", RecordType, RecordCode, Document) VALUES (1, 'P', 2, 7), "
        "(2, 'F', 2, 7)"_s);  // the second belongs to family 2, not to person 2
    // The kept person's picture has order 100, so the duplicate's pictures follow in their own
    // order: code 3 (order 50) becomes 110 and code 2 (order 100) becomes 120.
    sql(u"INSERT INTO Pictures (RecordType, RecordCode, Code, \"Order\") VALUES ('P', 1, 1, 100), ('P', 2, 2, 100), "
        "('P', 2, 3, 50)"_s);
    sql(u"INSERT INTO Objects (RecordType, RecordCode, \"Order\") VALUES ('P', 2, 100)"_s);

    HeardChanges chart;
    Result<DuplicateMerge> merged = MergeDuplicate(*db, DuplicateKind::People, 1, 2, config, &chart);
    ASSERT_TRUE(merged.ok()) << merged.message().toStdString();
    EXPECT_EQ(rows(u"SELECT ChildMarr, \"Order\" FROM Links WHERE RecType = 'P' AND PersFam = 1 ORDER BY \"Order\""_s),
              (QStringList{u"10 10"_s, u"21 20"_s, u"20 30"_s}))
        << "the duplicate's marriages in their order, 10 apart after the kept person's";
    EXPECT_EQ(merged->marriages, 2);
    EXPECT_EQ(rows(u"SELECT Code FROM People WHERE Code = 2"_s), QStringList());
    EXPECT_EQ(rows(u"SELECT PersonCode, Surname FROM Aliases"_s), QStringList{u"1 Smyth"_s});
    EXPECT_EQ(rows(u"SELECT RecordType, RecordCode FROM Notes"_s), QStringList{u"P 1"_s});
    EXPECT_EQ(rows(u"SELECT \"Order\", RecordType, RecordCode FROM Sources ORDER BY 1"_s),
              (QStringList{u"1 P 1"_s, u"2 F 2"_s}));
    EXPECT_EQ(rows(u"SELECT Code, \"Order\" FROM Pictures WHERE RecordType = 'P' AND RecordCode = 1 ORDER BY 2"_s),
              (QStringList{u"1 100"_s, u"3 110"_s, u"2 120"_s}))
        << "pictures after the kept person's, whose Orders are unique per record";
    EXPECT_EQ(rows(u"SELECT RecordCode, \"Order\" FROM Objects"_s), QStringList{u"1 100"_s});
    EXPECT_EQ((QList<int>{merged->aliases, merged->notes, merged->citations, merged->pictures, merged->objects}),
              (QList<int>{1, 1, 1, 2, 1}));
    // The merged families' descriptions are rebuilt to name the kept person.
    EXPECT_EQ(
        rows(u"SELECT Description FROM Families WHERE Code IN (20, 21) ORDER BY Code"_s),
        (QStringList{u"[F20] - [P1] John Smith  = [P5] Sue Gray "_s, u"[F21] - [P1] John Smith  = [P4] Eve Hart "_s}));
    EXPECT_EQ(merged->familiesRedrawn, (QList<qint64>{20, 21, 30})) << "the marriages and Sue's parents";
    // The duplicate's links are dropped first, then each touched family is redrawn in code order.
    EXPECT_EQ(chart.heard, (QStringList{u"drop P2"_s, u"redraw F20"_s, u"redraw F21"_s, u"redraw F30"_s}));
}

// A link the kept person already has is not made twice (the Links key is
// unique); the duplicate's parentage goes over when the kept person has none.
TEST_F(DuplicatesTest, MergedPersonDoesNotDoubleLinksAndBringsParentageWhenTheKeptHasNone)
{
    sql(u"INSERT INTO Layers (Code, Description) VALUES (3, 'Smiths'), (5, 'Bells')"_s);
    person(9, u"Ann"_s, u"Bell"_s, false);
    // Family 40 has layer 3, and families 41 and 42 have layer 0.
    family(40, 0, 0, 3);
    family(41, 0, 0, 0);
    family(42, 0, 0, 0);
    struct Case {
        const char* name;
        qint64 kept, duplicate, keptParents, duplicateParents, marriage;
        QStringList keptChildOf, keptLayers;
    } cases[] = {
        {"kept person without parents", 1, 2, 0, 40, 50, {u"40"_s}, {u"3"_s, u"5"_s}},
        {"kept person with parents", 3, 4, 41, 42, 51, {u"41"_s}, {u"5"_s}},
    };
    for (const Case& c : cases) {
        // Both cases share one database, so their codes are kept apart.
        SCOPED_TRACE(c.name);
        person(c.kept, u"John"_s, u"Smith"_s, true);
        person(c.duplicate, u"John"_s, u"Smith"_s, true);
        if (c.keptParents)
            link(LinkKind::Children, c.keptParents, c.kept, 10);
        link(LinkKind::Children, c.duplicateParents, c.duplicate, 20);
        // Both men are the husband of the same family, an earlier mistake.
        family(c.marriage, c.kept, 9, 5);
        link(LinkKind::Marriages, c.duplicate, c.marriage, 20);

        Result<DuplicateMerge> merged = MergeDuplicate(*db, DuplicateKind::People, c.kept, c.duplicate, config);
        ASSERT_TRUE(merged.ok()) << merged.message().toStdString();
        // The kept person already has this marriage, so the duplicate's link is dropped instead of
        // being made a second time.
        EXPECT_EQ(rows(u"SELECT PersFam FROM Links WHERE RecType = 'P' AND ChildMarr = ? ORDER BY 1"_s, {c.marriage}),
                  (QStringList{QString::number(c.kept), u"9"_s}));
        EXPECT_EQ(merged->droppedLinks, 1);
        EXPECT_EQ(merged->marriages, 0);
        EXPECT_EQ(rows(u"SELECT PersFam FROM Links WHERE RecType = 'F' AND ChildMarr = ?"_s, {c.kept}), c.keptChildOf);
        EXPECT_EQ(merged->parentage, c.keptParents ? 0 : 1);
        EXPECT_EQ(rows(u"SELECT count(*) FROM Links WHERE PersFam = ?1 OR ChildMarr = ?1"_s, {c.duplicate}),
                  QStringList{u"0"_s});
        // Layer 5 comes from the marriage. Layer 3 comes only when the parentage of family 40 came
        // over; family 41's layer 0 adds none.
        EXPECT_EQ(rows(u"SELECT LayerCode FROM PLayers WHERE PersonCode = ? ORDER BY 1"_s, {c.kept}), c.keptLayers);
        EXPECT_TRUE(merged->familiesRedrawn.contains(c.keptParents ? c.keptParents : c.duplicateParents));
    }
}

TEST_F(DuplicatesTest, MergedFamilyTakesChildrenAfterTheKeptOnesAndFillsAMissingParent)
{
    person(1, u"John"_s, u"Smith"_s, true);
    person(2, u"Mary"_s, u"Brown"_s, false);
    person(3, u"Other"_s, u"Man"_s, true);
    for (qint64 child : {11, 12, 13})
        person(child, u"Child"_s, u"Smith"_s, true);
    // Kept family 1 has child 11 at order 10; the duplicate has 12 at 5, 11 at 6 and 13 at 8.
    family(1, 0, 2);  // kept: no father yet
    family(2, 1, 2);  // the duplicate, with the father and the same mother
    link(LinkKind::Children, 1, 11, 10);
    link(LinkKind::Children, 2, 12, 5);
    link(LinkKind::Children, 2, 11, 6);  // a child of both
    link(LinkKind::Children, 2, 13, 8);
    sql(u"INSERT INTO Notes (RecordType, RecordCode) VALUES ('F', 2)"_s);
    DatabaseSettings settings;
    // The start family is set to the duplicate, to show that the merge moves it to the kept
    // family.
    settings.setText(SettingKey::StartFamily, u"2"_s);

    HeardChanges chart;
    Result<DuplicateMerge> merged = MergeDuplicate(*db, DuplicateKind::Families, 1, 2, config, &chart, &settings);
    ASSERT_TRUE(merged.ok()) << merged.message().toStdString();
    // Child 11 is already in the kept family, so it is dropped. Children 12 and 13 follow in the
    // duplicate's order at 20 and 30.
    EXPECT_EQ(rows(u"SELECT ChildMarr, \"Order\" FROM Links WHERE RecType = 'F' ORDER BY PersFam, \"Order\""_s),
              (QStringList{u"11 10"_s, u"12 20"_s, u"13 30"_s}));
    EXPECT_EQ(merged->children, 2);
    EXPECT_EQ(merged->droppedLinks, 2) << "child 11 and the mother were in both";
    EXPECT_EQ(rows(u"SELECT PersFam FROM Links WHERE RecType = 'P' AND ChildMarr = 1 ORDER BY PersFam"_s),
              (QStringList{u"1"_s, u"2"_s}))
        << "the father the kept family lacked came along";
    EXPECT_EQ(merged->parents, 1);
    EXPECT_EQ(rows(u"SELECT Code, Description FROM Families"_s),
              QStringList{u"1 [F1] - [P1] John Smith  = [P2] Mary Brown "_s});
    EXPECT_EQ(rows(u"SELECT RecordCode FROM Notes"_s), QStringList{u"1"_s});
    EXPECT_EQ(settings.text(SettingKey::StartFamily), u"1"_s) << "the start family was merged into the kept one";
    // Each child of the duplicate is dropped in the order of its links, then the duplicate family
    // is removed and the kept one redrawn.
    EXPECT_EQ(chart.heard, (QStringList{u"drop P12"_s, u"drop P11"_s, u"drop P13"_s, u"remove F2"_s, u"redraw F1"_s}));

    // The kept family has a father now: another man's family leaves him behind.
    person(4, u"Jane"_s, u"Doe"_s, false);
    // Family 3's father and mother both differ from family 1's, which now has both parents.
    family(3, 3, 4);
    ASSERT_TRUE(MergeDuplicate(*db, DuplicateKind::Families, 1, 3, config).ok());
    // Neither parent of family 3 is linked to family 1 afterwards.
    EXPECT_EQ(rows(u"SELECT PersFam FROM Links WHERE RecType = 'P' ORDER BY PersFam"_s), (QStringList{u"1"_s, u"2"_s}));
}

TEST_F(DuplicatesTest, MergedDocumentTakesItsCitationsAndPicturesAndARepositoryItsDocuments)
{
    sql(u"INSERT INTO Documents (Code, Title, Repository) VALUES (1, 'Census', 1), (2, 'Census', 2), "
        "(3, 'Wills', 2)"_s);
    sql(u"INSERT INTO Repositories (Code, Name) VALUES (1, 'Archive'), (2, 'Archive')"_s);
    sql(u"INSERT INTO Sources (\"Order\", RecordType, RecordCode, Document) VALUES (1, 'P', 1, 2), (2, 'P', 2, 2), "
        "(3, 'F', 1, 2), (4, 'P', 1, 1), (5, 'P', 1, 3)"_s);
    sql(u"INSERT INTO Pictures (RecordType, RecordCode, Code, \"Order\") VALUES ('D', 1, 1, 100), "
        "('D', 2, 2, 100)"_s);

    Result<DuplicateMerge> document = MergeDuplicate(*db, DuplicateKind::Documents, 1, 2, config);
    ASSERT_TRUE(document.ok()) << document.message().toStdString();
    // The three citations of document 2 now cite document 1, while the citation of document 3 is
    // left alone.
    EXPECT_EQ(rows(u"SELECT Document FROM Sources ORDER BY \"Order\""_s),
              (QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"3"_s}));
    EXPECT_EQ(document->citations, 3);
    // Document 2's picture follows document 1's, at order 110.
    EXPECT_EQ(rows(u"SELECT RecordCode, Code, \"Order\" FROM Pictures ORDER BY Code"_s),
              (QStringList{u"1 1 100"_s, u"1 2 110"_s}));
    EXPECT_EQ(rows(u"SELECT Code FROM Documents ORDER BY Code"_s), (QStringList{u"1"_s, u"3"_s}));

    Result<DuplicateMerge> repository = MergeDuplicate(*db, DuplicateKind::Repositories, 1, 2, config);
    ASSERT_TRUE(repository.ok()) << repository.message().toStdString();
    EXPECT_EQ(rows(u"SELECT Code, Repository FROM Documents ORDER BY Code"_s), (QStringList{u"1 1"_s, u"3 1"_s}));
    // Only document 3 still pointed at repository 2, since document 2 was deleted by the first
    // merge.
    EXPECT_EQ(repository->documents, 1);
    EXPECT_EQ(rows(u"SELECT Code FROM Repositories"_s), QStringList{u"1"_s});
}

TEST_F(DuplicatesTest, AMergeThatFailsChangesNothing)
{
    person(1, u"John"_s, u"Smith"_s, true);
    person(2, u"John"_s, u"Smith"_s, true);
    person(3, u"Ann"_s, u"Bell"_s, false);
    family(20, 2, 3);
    sql(u"INSERT INTO Notes (RecordType, RecordCode) VALUES ('P', 2)"_s);
    // The last step, deleting the duplicate, is refused.
    sql(u"CREATE TEMP TRIGGER refuse BEFORE DELETE ON People BEGIN SELECT RAISE(ABORT, 'refused by test'); END"_s);
    const QStringList before = everything();
    HeardChanges chart;
    Result<DuplicateMerge> merged = MergeDuplicate(*db, DuplicateKind::People, 1, 2, config, &chart);
    ASSERT_FALSE(merged.ok());
    // Every earlier step of the merge is undone along with the refused delete.
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(chart.heard.isEmpty()) << "the chart hears only of a merge that was done";
}

TEST_F(DuplicatesTest, RecordsThatCannotBeMergedOrAddedByHand)
{
    person(1, u"John"_s, u"Smith"_s, true);
    person(2, u"Jane"_s, u"Smith"_s, false);
    person(3, u"Jim"_s, u"Smith"_s, true);
    sql(u"INSERT INTO Documents (Code, Title) VALUES (1, 'Census')"_s);
    EXPECT_EQ(checkAddByHand(*db, DuplicateKind::People, 1, 1).value(), AddRefusal::SameRecord);
    EXPECT_EQ(checkAddByHand(*db, DuplicateKind::People, 1, 2).value(), AddRefusal::OtherSex);
    EXPECT_EQ(checkAddByHand(*db, DuplicateKind::People, 1, 3).value(), AddRefusal::None);
    // Family 4 does not exist, yet the same code on both sides is refused as the same record.
    EXPECT_EQ(checkAddByHand(*db, DuplicateKind::Families, 4, 4).value(), AddRefusal::SameRecord);
    EXPECT_EQ(addRefusalText(DuplicateKind::People, AddRefusal::SameRecord),
              u"You can't add the same person that's selected in the top list."_s);
    EXPECT_EQ(addRefusalText(DuplicateKind::Repositories, AddRefusal::SameRecord),
              u"You can't add the same source repository that's selected in the top list."_s);
    EXPECT_EQ(addRefusalText(DuplicateKind::People, AddRefusal::OtherSex), u"Person must be of the same sex."_s);

    const QStringList before = everything();
    // Each of these merges is refused with its message, and none of them touches any table.
    for (auto [kind, kept, duplicate, message] :
         {std::tuple{DuplicateKind::People, 1, 1, u"A record cannot be merged into itself."_s},
          std::tuple{DuplicateKind::People, 1, 2, u"Person must be of the same sex."_s},
          std::tuple{DuplicateKind::People, 1, 9, u"Person 9 does not exist."_s},
          std::tuple{DuplicateKind::Documents, 5, 1, u"Source document 5 does not exist."_s}}) {
        Result<DuplicateMerge> merged = MergeDuplicate(*db, kind, kept, duplicate, config);
        ASSERT_FALSE(merged.ok());
        EXPECT_EQ(merged.message(), message);
    }
    EXPECT_EQ(everything(), before);
}

TEST(DuplicateTexts, CaptionsAndListLabels)
{
    EXPECT_EQ(duplicatesCaption(DuplicateKind::People), u"Identify and remove duplicate people"_s);
    EXPECT_EQ(duplicatesCaption(DuplicateKind::Repositories), u"Identify and remove duplicate source repositories"_s);
    // The label is worded for one record or for several, depending on the count.
    EXPECT_EQ(candidatesLabel(DuplicateKind::Families, 2), u"These families may be the same:"_s);
    EXPECT_EQ(candidatesLabel(DuplicateKind::Families, 1), u"This family may be the same:"_s);
    EXPECT_EQ(candidatesLabel(DuplicateKind::Documents, 1), u"These documents may be the same:"_s);
}

}  // namespace
}  // namespace tw
