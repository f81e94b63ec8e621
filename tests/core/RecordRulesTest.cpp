/*
 * Tests the rules that keep derived person and family fields in step with their source fields. The
 * same rules pick new codes, order linked children, add married-name aliases and delete records
 * with everything attached. The fixture opens People and Families cursors on a fresh database.
 * addPerson and addFamily store dates through StoreDateField and derive the remaining fields
 * before posting, while link writes Links rows directly. Assertions read the derived columns back
 * or count rows with plain SQL.
 */
#include "core/RecordRules.h"

#include "core/DatabaseFolder.h"
#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/RecordLinks.h"
#include "core/Schema.h"
#include "TestSupport.h"

using namespace tw;
using tw::test::TempFolder;

namespace {

// Tests fill these fields by aggregate initialisation in this order: code, names, sex, then birth,
// birth place, christening, christening place, death and burial, and the dead flag. So {3, ...,
// true, {}, {}, "1851", "Leeds"} is a christening in 1851 at Leeds.
struct PersonData {
    qint64 code;
    QString firstnames, surname;
    bool male = true;
    QString birth = {}, birthPlace = {}, christening = {}, christeningPlace = {}, death = {}, burial = {};
    bool dead = false;
};

class RecordRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        // Output format 1 gives day, short month and year, which the expected descriptions rely
        // on.
        config.dates.output = DateSettings{1, u' ', false};  // 12 Mar 1850
        people = std::make_unique<db::Cursor>(*db, table::People);
        families = std::make_unique<db::Cursor>(*db, table::Families);
        ASSERT_TRUE(people->open().ok());
        ASSERT_TRUE(families->open().ok());
    }

    // Dates are stored first because SetSearchDate and SetPersonDerived read the stored date
    // fields. A date that fails to parse stops the test and prints its text.
    void addPerson(const PersonData& p)
    {
        db::Cursor& c = *people;
        ASSERT_TRUE(c.append().ok());
        c[u"Code"].setInt(p.code);
        c[u"Firstnames"].setString(p.firstnames);
        c[u"Surname"].setString(p.surname);
        c[u"Male"].setBool(p.male);
        c[u"Dead"].setBool(p.dead);
        c[u"Birth place"].setString(p.birthPlace);
        c[u"Christening place"].setString(p.christeningPlace);
        for (const auto& [name, value] :
             {std::pair{QStringLiteral("Birth date"), p.birth},
              std::pair{QStringLiteral("Christening date"), p.christening},
              std::pair{QStringLiteral("Death date"), p.death}, std::pair{QStringLiteral("Burial date"), p.burial}})
            ASSERT_TRUE(StoreDateField(value, name, c, config.dates).ok()) << value.toStdString();
        SetSearchDate(c, config.phrases);
        SetPersonDerived(c, config);
        ASSERT_TRUE(c.post().ok());
    }

    // Appends a family with only a marriage date and place; its derived texts are built later by
    // familyTexts.
    void addFamily(qint64 code, const QString& marriage = {}, const QString& place = {})
    {
        db::Cursor& c = *families;
        ASSERT_TRUE(c.append().ok());
        c[u"Code"].setInt(code);
        c[u"Marriage place"].setString(place);
        ASSERT_TRUE(StoreDateField(marriage, QStringLiteral("Marriage date"), c, config.dates).ok());
        ASSERT_TRUE(c.post().ok());
    }

    // Inserts a Links row with SQL, bypassing cursors. persFam is the family for a child link and
    // the person for a marriage; childMarr is the child or the family.
    void link(LinkKind kind, qint64 persFam, qint64 childMarr, bool definite = true)
    {
        db::Query q(*db,
                    QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr, Definite) VALUES (?, ?, ?, ?)"));
        q.addBind(linkKindText(kind)).addBind(persFam).addBind(childMarr).addBind(definite);
        ASSERT_TRUE(q.exec().ok());
    }

    // Rebuilds the family's derived fields and gives Description and FamRectName.
    std::pair<QString, QString> familyTexts(qint64 code)
    {
        db::Cursor& c = *families;
        EXPECT_TRUE(c.findKey({code}));
        EXPECT_TRUE(c.edit().ok());
        EXPECT_TRUE(SetFamilyDerived(*db, c, config).ok());
        EXPECT_TRUE(c.post().ok());
        return {c[u"Description"].asString(), c[u"FamRectName"].asString()};
    }

    // Moves the shared People cursor to the person and returns it, so the next call repositions
    // that same cursor.
    db::Cursor& person(qint64 code)
    {
        EXPECT_TRUE(people->findKey({code}));
        return *people;
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Cursor> people, families;
    RecordRulesConfig config;
};

TEST_F(RecordRulesTest, FamilyTextsWithMissingAndNamelessParents)
{
    // A family with no linked parents shows empty brackets, and its rectangle text is only the
    // separators ##, ==, ## and !!.
    addFamily(7);
    EXPECT_EQ(familyTexts(7), (std::pair{QStringLiteral("[F7] - [] = []"), QStringLiteral("##==##!!")}));
    // With dates turned on, an undated family gains only the trailing space before its empty date
    // part.
    config.datesInFamilyDescription = true;
    EXPECT_EQ(familyTexts(7).first, QStringLiteral("[F7] - [] = [] "));

    config.datesInFamilyDescription = false;
    config.birthDatesInFamilyDescription = false;
    // Person 12 is a man with no names, so he appears by code alone: [P12] in the description and
    // P12 in the rectangle text.
    addPerson({12, {}, {}, true});
    addPerson({13, QStringLiteral("Ann"), QStringLiteral("Bell"), false});
    addPerson({14, QStringLiteral("Second"), QStringLiteral("Man"), true});
    addFamily(8, QStringLiteral("1 Jan 1870"), QStringLiteral("London"));
    link(LinkKind::Marriages, 12, 8);
    link(LinkKind::Marriages, 14, 8);  // a second man is never the father
    link(LinkKind::Marriages, 13, 8);
    // The first linked man is the father. His empty name leaves blank space after [P12] and an
    // empty Fathers name, while the mother's name is stored surname first.
    EXPECT_EQ(familyTexts(8),
              (std::pair{QStringLiteral("[F8] - [P12]   = [P13] Ann Bell"), QStringLiteral("P12##==Ann##Bell!!1870")}));
    EXPECT_EQ((*families)[u"Fathers name"].asString(), QString());
    EXPECT_EQ((*families)[u"Mothers name"].asString(), QStringLiteral("Bell, Ann"));
    EXPECT_EQ(FindParent(*db, 8, ParentRole::Father).code, 12);
    EXPECT_EQ(FindParent(*db, 8, ParentRole::Mother).code, 13);
    // An unknown family has no parent, which is reported as code 0.
    EXPECT_EQ(FindParent(*db, 99, ParentRole::Father).code, 0);

    config.datesInFamilyDescription = true;
    config.phrases.setPhrase(phrase::Married, QStringLiteral("oo"));
    config.phrases.setPhrase(phrase::SpouseJoin, QStringLiteral("&"));
    // The Married and SpouseJoin phrases replace m. and = in the description, which now ends with
    // the marriage date and place.
    EXPECT_EQ(familyTexts(8).first, QStringLiteral("[F8] - [P12]   & [P13] Ann Bell oo 1 Jan 1870, London"));
}

// Long names: the longer parent part is shortened so the text is never
// longer than 100 characters, however the lengths fall.
TEST_F(RecordRulesTest, FamilyRectangleTextFitsInAHundredCharacters)
{
    struct Case {
        QString fatherFirst, fatherSurname, motherFirst, motherSurname;
    } cases[] = {
        {QString(50, u'F'), QStringLiteral("Smith"), QStringLiteral("Ann"), QStringLiteral("Bell")},
        {QStringLiteral("John"), QString(60, u'S'), QStringLiteral("Ann"), QStringLiteral("Bell")},
        {QString(60, u'F'), QString(60, u'S'), QString(60, u'f'), QString(60, u's')},
        {QString(), QString(60, u'S'), QString(60, u'f'), QString(60, u's')},
    };
    // Each case adds a couple and a family married in 50 BC; codes step by two so every person
    // code stays unique.
    int code = 100;
    for (const Case& c : cases) {
        addPerson({code, c.fatherFirst, c.fatherSurname, true});
        addPerson({code + 1, c.motherFirst, c.motherSurname, false});
        addFamily(code, QStringLiteral("50 BC"));
        link(LinkKind::Marriages, code, code);
        link(LinkKind::Marriages, code + 1, code);
        const QString rect = familyTexts(code).second;
        EXPECT_LE(rect.size(), 100) << rect.toStdString();
        EXPECT_TRUE(rect.endsWith(QStringLiteral("!!50BC"))) << rect.toStdString();
        EXPECT_EQ(rect.count(QStringLiteral("##")), 2);
        // The unshortened length is the four names plus the two ##, the ==, the !! and the four
        // characters of 50BC. The first case totals 74 and fits. The third totals 252, so it must
        // be cut to exactly 100 with an ellipsis.
        const qsizetype natural = c.fatherFirst.size() + c.fatherSurname.size() + c.motherFirst.size() +
                                  c.motherSurname.size() + 2 + 2 + 2 + 2 + 4;
        if (natural > 100) {
            EXPECT_EQ(rect.size(), 100);
            EXPECT_TRUE(rect.contains(QStringLiteral("...")));
        }
        code += 2;
    }
}

TEST_F(RecordRulesTest, SearchDateAndPlace)
{
    // Person 1 has a birth date with no birth place and a christening at York, yet the search
    // place reads ' (b.)': a dated birth is taken over the christening even without a place.
    addPerson({1, QStringLiteral("A"), QStringLiteral("X"), true, QStringLiteral("? Mar 1850"), QString(),
               QStringLiteral("1 Apr 1850"), QStringLiteral("York")});
    addPerson({2, QStringLiteral("B"), QStringLiteral("X"), true, {}, {}, {}, QStringLiteral("London")});
    addPerson(
        {3, QStringLiteral("C"), QStringLiteral("X"), true, {}, {}, QStringLiteral("1851"), QStringLiteral("Leeds")});
    addPerson({4, QStringLiteral("D"), QStringLiteral("X")});
    struct Case {
        qint64 code;
        const char16_t* place;
        bool dated;
    } cases[] = {{1, u" (b.)", true}, {2, u"London (c.)", false}, {3, u"Leeds (c.)", true}, {4, nullptr, false}};
    // Person 2 has only a christening place, so it gets a search place but no search date; person
    // 4 gets neither.
    for (const Case& c : cases) {
        db::Cursor& p = person(c.code);
        EXPECT_EQ(p[u"Search place"].asString(), c.place ? QString::fromUtf16(c.place) : QString()) << c.code;
        EXPECT_EQ(!p[u"Search date~J"].isNull(), c.dated) << c.code;
    }
    // The search date copies the stored bytes of the birth date, and its display text drops the
    // question mark of the unknown day.
    EXPECT_EQ(person(1)[u"Search date~B"].asBytes(), person(1)[u"Birth date~B"].asBytes());
    EXPECT_EQ(person(1)[u"Search date~D"].asString(), QStringLiteral("Mar 1850"));
}

TEST_F(RecordRulesTest, DescriptionsAndEventTexts)
{
    // Turning on dates before the people are added makes addPerson build descriptions that include
    // dates.
    config.datesInPersonDescription = true;
    addPerson({1,
               QStringLiteral("John"),
               QStringLiteral("Smith"),
               true,
               QStringLiteral("12 Mar 1850"),
               QStringLiteral("London"),
               {},
               {},
               QStringLiteral("1910")});
    addPerson({2, QStringLiteral("Mary"), QStringLiteral("Jones"), false, {}, {}, QStringLiteral("1851")});
    addPerson({3, QStringLiteral("Tom"), QStringLiteral("Brown"), true, {}, QStringLiteral("London")});
    addPerson({4,
               QStringLiteral("Old"),
               QStringLiteral("Roman"),
               true,
               QStringLiteral("ABT 50 BC"),
               {},
               {},
               {},
               {},
               QStringLiteral("'Ides of March"),
               true});
    // A description takes the first event that has a date or place: birth for persons 1 and 3,
    // christening for person 2. The Metaphone column holds the surname key.
    EXPECT_EQ(person(1)[u"Description"].asString(), QStringLiteral("[P1] John Smith b. 12 Mar 1850, London"));
    EXPECT_EQ(person(1)[u"Metaphone"].asString(), QStringLiteral("SM0"));
    EXPECT_EQ(person(2)[u"Description"].asString(), QStringLiteral("[P2] Mary Jones c. 1851"));
    EXPECT_EQ(person(3)[u"Description"].asString(), QStringLiteral("[P3] Tom Brown b. London"));
    // Without the code and date parts, only the names and a trailing space remain.
    EXPECT_EQ(PersonDescription(person(3), CodePart::Omitted, DatePart::Omitted, config.phrases),
              QStringLiteral("Tom Brown "));

    const CalendarSwitch& calendar = config.dates.rules.calendar;
    // Person 1 is not marked dead, so Hidden drops the birth year. Person 4 is dead, so nothing is
    // hidden, and the burial phrase stands in for the missing death date. Person 3 has no dates,
    // so the text is empty.
    EXPECT_EQ(LifeSpanText(person(1), LivingDates::Shown, calendar), QStringLiteral("1850-1910"));
    EXPECT_EQ(LifeSpanText(person(1), LivingDates::Hidden, calendar), QStringLiteral("-1910"))
        << "alive: no birth year";
    EXPECT_EQ(LifeSpanText(person(3), LivingDates::Shown, calendar), QString());
    EXPECT_EQ(LifeSpanText(person(4), LivingDates::Hidden, calendar), QStringLiteral("50BC-Ides of March"));
    // Birth is tried before Christening; with the date hidden, only the birth label and place
    // remain.
    EXPECT_EQ(EventText(person(1), QStringLiteral("Birth"), QStringLiteral("Christening"), LivingDates::Hidden,
                        PlacePart::Included, QStringLiteral("c."), QStringLiteral("b.")),
              QStringLiteral("b. London"))
        << "the living keep their dates private";
    // Person 2 has a christening date but no place at all, so the first place is empty.
    EXPECT_EQ(FirstPlaceText(person(2)), QString());
    EXPECT_EQ(FirstPlaceText(person(3)), QStringLiteral("London"));

    // A translated phrase shows up in every description built afterwards.
    config.phrases.setPhrase(phrase::Born, QStringLiteral("geb."));
    // Changing a phrase alters nothing stored until SetPersonDerived runs again between edit and
    // post.
    db::Cursor& john = person(1);
    ASSERT_TRUE(john.edit().ok());
    SetPersonDerived(john, config);
    ASSERT_TRUE(john.post().ok());
    EXPECT_EQ(john[u"Description"].asString(), QStringLiteral("[P1] John Smith geb. 12 Mar 1850, London"));
}

TEST_F(RecordRulesTest, MarriageTexts)
{
    addFamily(1, QStringLiteral("1 Jan 1870"), QStringLiteral("London"));
    addFamily(2);
    ASSERT_TRUE(families->findKey({1}));
    using E = EmptyMarriage;
    using D = DatePart;
    using P = PlacePart;
    // Marriage text is the married label, then the date and place as chosen. Omitting the date
    // gives 'm. ' with no place either.
    EXPECT_EQ(MarriageText(*families, E::Nothing, D::Included, P::Included, config.phrases),
              QStringLiteral("m. 1 Jan 1870, London"));
    EXPECT_EQ(MarriageText(*families, E::Nothing, D::Included, P::Omitted, config.phrases),
              QStringLiteral("m. 1 Jan 1870"));
    EXPECT_EQ(MarriageText(*families, E::Nothing, D::Omitted, P::Included, config.phrases), QStringLiteral("m. "));
    ASSERT_TRUE(families->findKey({2}));
    // For a family with no date or place, Label gives the bare label and Nothing gives empty text.
    EXPECT_EQ(MarriageText(*families, E::Label, D::Included, P::Included, config.phrases), QStringLiteral("m."));
    EXPECT_EQ(MarriageText(*families, E::Nothing, D::Included, P::Included, config.phrases), QString());
}

TEST_F(RecordRulesTest, NewCodesAndReuse)
{
    // With reuse on, NextCode returns the lowest unused code; with it off, it returns one past the
    // highest code.
    EXPECT_EQ(*NextCode(*db, CodeKind::People, true), 1);
    for (qint64 code : {1, 2, 4, 5})
        addPerson({code, QStringLiteral("P"), QStringLiteral("Q")});
    EXPECT_EQ(*NextCode(*db, CodeKind::People, true), 3);
    EXPECT_EQ(*NextCode(*db, CodeKind::People, false), 6);
    addPerson({3, QStringLiteral("P"), QStringLiteral("Q")});
    // Once the gap at 3 is filled, the reuse search finds no gap below and returns 6, and then 7.
    EXPECT_EQ(*NextCode(*db, CodeKind::People, true), 6);
    addPerson({6, QStringLiteral("P"), QStringLiteral("Q")});
    EXPECT_EQ(*NextCode(*db, CodeKind::People, true), 7) << "the search goes on where it stopped";
    // Deleting (or renumbering) a person opens a gap the next search sees.
    ASSERT_TRUE(person(2).remove().ok());
    EXPECT_EQ(*NextCode(*db, CodeKind::People, true), 2);
    addPerson({2, QStringLiteral("P"), QStringLiteral("Q")});
    EXPECT_EQ(*NextCode(*db, CodeKind::People, true), 7);
    // Moving person 4 to code 40 opens a gap at 4, which the next search finds.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE People SET Code = 40 WHERE Code = 4")).ok());
    EXPECT_EQ(*NextCode(*db, CodeKind::People, true), 4);
    for (qint64 code : {1, 2, 5})
        addFamily(code);
    // unusedCodes lists every gap below the highest family code: with 1, 2 and 5 in use, it gives
    // 3 and 4.
    EXPECT_EQ(*unusedCodes(*db, CodeKind::Families), (QList<qint64>{3, 4}));
    EXPECT_EQ(*NextCode(*db, CodeKind::Sources, true), 1) << "citations count by Order and never reuse";
    EXPECT_EQ(*NextCode(*db, CodeKind::Layers, false), 1);

    // For a child link persFam is the family. ChildOfFamily for person 3 returns family 5, the
    // first one linked, and a person with no child link gets 0.
    link(LinkKind::Children, 5, 3);
    link(LinkKind::Children, 2, 3);
    EXPECT_EQ(ChildOfFamily(*db, 3), 5) << "the first family the person was made a child of";
    EXPECT_EQ(ChildOfFamily(*db, 4), 0);
}

}  // namespace

namespace {

// The chart's side of a deletion, recorded.
struct ChartSpy : RecordChangeObserver {
    // Each callback appends the code it was given, so tests can compare both the codes and the
    // order of the calls.
    void personLinksDropped(qint64 person) override { dropped << person; }
    void familyRemoved(qint64 family) override { removed << family; }
    void familyNeedsRedraw(qint64 family) override { redrawn << family; }
    QList<qint64> dropped, removed, redrawn;
};

TEST_F(RecordRulesTest, ChildrenSortByDateUndatedLastBelowTheEarliestDay)
{
    // Person 1 is born in 1860, person 2 is undated and person 3 is christened in 1855. The date
    // order uses whichever event is dated and puts the undated child last.
    addPerson({1, QStringLiteral("Late"), QStringLiteral("X"), true, QStringLiteral("1860")});
    addPerson({2, QStringLiteral("Undated"), QStringLiteral("X")});
    addPerson({3, QStringLiteral("Early"), QStringLiteral("X"), true, {}, {}, QStringLiteral("5 May 1855")});
    addFamily(1);
    for (qint64 child : {1, 2, 3})
        link(LinkKind::Children, 1, child);
    // SortLinks returns the child codes in their new order and rewrites the Order of each link to
    // match.
    const Result<QList<qint64>> order = SortLinks(*db, LinkKind::Children, 1);
    ASSERT_TRUE(order.ok());
    EXPECT_EQ(*order, (QList<qint64>{3, 1, 2}));
    const qint64 earliest = person(3)[u"Christening date~J"].asInt();
    // Each Order is a real number above 0 and below the earliest child's day number, and reading
    // Links by Order gives the same sequence.
    db::Query orders(*db,
                     QStringLiteral("SELECT ChildMarr, \"Order\" FROM Links WHERE RecType = 'F' ORDER BY \"Order\""));
    QList<qint64> walked;
    while (orders.next()) {
        walked << orders.integer(0);
        EXPECT_LT(orders.real(1), double(earliest));
        EXPECT_GT(orders.real(1), 0.0);
    }
    EXPECT_EQ(walked, *order) << "the index order follows";

    // The data form's own list, with a child not saved yet (code 9).
    QStringList list{QStringLiteral("N 9"), QStringLiteral("Y 1"), QStringLiteral("N 2"), QStringLiteral("Y 3")};
    // The caller's list of prefixed codes is sorted in place. Dated children come first by date,
    // and the rest, here unsaved 9 and undated 2, keep their given order after them.
    ASSERT_TRUE(SortLinks(*db, LinkKind::Children, 1, &list).ok());
    EXPECT_EQ(list, (QStringList{QStringLiteral("Y 3"), QStringLiteral("Y 1"), QStringLiteral("N 9"),
                                 QStringLiteral("N 2")}));
}

TEST_F(RecordRulesTest, MarriageGivesTheWifeHerHusbandsSurname)
{
    // Mary marries John Smith in 1870 and, in family 2, a man with no surname.
    addPerson({1, QStringLiteral("John"), QStringLiteral("Smith"), true});
    addPerson({2, QStringLiteral("Mary"), QStringLiteral("Jones"), false});
    addPerson({3, QStringLiteral("Nameless"), QString(), true});
    addFamily(1, QStringLiteral("1 Jan 1870"));
    addFamily(2);
    link(LinkKind::Marriages, 1, 1);
    link(LinkKind::Marriages, 2, 1);
    link(LinkKind::Marriages, 3, 2);
    link(LinkKind::Marriages, 2, 2);
    // AddWifeAliases takes a person code. Only the marriage to a man with a surname gives an
    // alias, dated from the marriage, and a repeated call adds no duplicate.
    ASSERT_TRUE(AddWifeAliases(*db, 2).ok());
    ASSERT_TRUE(AddWifeAliases(*db, 2).ok()) << "twice adds nothing";
    ASSERT_TRUE(AddWifeAliases(*db, 1).ok()) << "men get no alias";
    db::Query aliases(*db, QStringLiteral("SELECT PersonCode, Firstnames, Surname, Soundex, \"Date of change~D\" "
                                          "FROM Aliases"));
    QStringList rows;
    while (aliases.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(aliases.string(0), aliases.string(1), aliases.string(2), aliases.string(3), aliases.string(4));
    // The alias carries Mary's first names, the husband's surname with its Soundex key, and the
    // marriage date text.
    EXPECT_EQ(rows, QStringList{QStringLiteral("2 Mary Smith S530 1 Jan 1870")});
}

TEST_F(RecordRulesTest, DeletingAPersonLeavesNothingBehindAndRebuildsTheFamily)
{
    addPerson({1, QStringLiteral("John"), QStringLiteral("Smith"), true});
    addPerson({2, QStringLiteral("Mary"), QStringLiteral("Jones"), false});
    addPerson({3, QStringLiteral("Tom"), QStringLiteral("Smith"), true});
    addFamily(1);
    addFamily(2);  // Mary's parents
    link(LinkKind::Marriages, 1, 1);
    link(LinkKind::Marriages, 2, 1);
    link(LinkKind::Children, 1, 3);
    link(LinkKind::Children, 2, 2);
    // These rows belong to person 2: a note, a citation with Order 9, a picture of that citation
    // (type S, code 9), her own picture and object, an alias and a layer membership. All of them
    // must go when she is deleted.
    for (const QString& sql :
         {QStringLiteral("INSERT INTO Notes (RecordType, RecordCode, Description) VALUES ('P', 2, 'n')"),
          QStringLiteral("INSERT INTO Sources (\"Order\", RecordType, RecordCode) VALUES (9, 'P', 2)"),
          QStringLiteral("INSERT INTO Pictures (RecordType, RecordCode, Code, \"Order\") VALUES ('S', 9, 1, 1)"),
          QStringLiteral("INSERT INTO Pictures (RecordType, RecordCode, Code, \"Order\") VALUES ('P', 2, 2, 1)"),
          QStringLiteral("INSERT INTO Objects (RecordType, RecordCode, \"Order\") VALUES ('P', 2, 1)"),
          QStringLiteral("INSERT INTO Aliases (PersonCode, Surname) VALUES (2, 'Smith')"),
          QStringLiteral("INSERT INTO PLayers (PersonCode, LayerCode) VALUES (2, 1)")})
        ASSERT_TRUE(db->exec(sql).ok());
    config.birthDatesInFamilyDescription = false;
    EXPECT_EQ(familyTexts(1).first, QStringLiteral("[F1] - [P1] John Smith = [P2] Mary Jones"));

    ChartSpy chart;
    // Deleting Mary tells the chart her links are gone and asks for redraws of family 1, her
    // marriage, and family 2, her parents. Family 1's description is rebuilt with an empty mother.
    ASSERT_TRUE(DeleteRecord(*db, 2, RecordKind::Person, config, &chart).ok());
    EXPECT_EQ(chart.dropped, QList<qint64>{2});
    EXPECT_EQ(chart.redrawn, (QList<qint64>{1, 2}));
    ASSERT_TRUE(families->findKey({1}));
    EXPECT_EQ((*families)[u"Description"].asString(), QStringLiteral("[F1] - [P1] John Smith = []"));
    for (const char16_t* sql :
         {u"SELECT count(*) FROM People WHERE Code = 2",
          u"SELECT count(*) FROM Links WHERE PersFam = 2 AND RecType = 'P'",
          u"SELECT count(*) FROM Links WHERE ChildMarr = 2 AND RecType = 'F'", u"SELECT count(*) FROM Notes",
          u"SELECT count(*) FROM Sources", u"SELECT count(*) FROM Pictures", u"SELECT count(*) FROM Objects",
          u"SELECT count(*) FROM Aliases", u"SELECT count(*) FROM PLayers"})
        EXPECT_EQ(db::Query::scalar(*db, QString::fromUtf16(sql))->toInt(), 0) << QString::fromUtf16(sql).toStdString();
    // Only John's marriage link and Tom's child link remain.
    EXPECT_EQ(db::Query::scalar(*db, QStringLiteral("SELECT count(*) FROM Links"))->toInt(), 2);

    ChartSpy familyChart;
    // Deleting family 1 removes it and both of its links, and its child Tom is reported as having
    // lost his links.
    ASSERT_TRUE(DeleteRecord(*db, 1, RecordKind::Family, config, &familyChart).ok());
    EXPECT_EQ(familyChart.removed, QList<qint64>{1});
    EXPECT_EQ(familyChart.dropped, QList<qint64>{3});
    EXPECT_EQ(db::Query::scalar(*db, QStringLiteral("SELECT count(*) FROM Links"))->toInt(), 0);
}

TEST_F(RecordRulesTest, RebuildsUseTheCurrentPhrases)
{
    // Three people born in 1900 get descriptions with the default birth label before the phrase
    // changes.
    config.datesInPersonDescription = true;
    for (qint64 code = 1; code <= 3; ++code)
        addPerson({code, QStringLiteral("P"), QStringLiteral("Q"), true, QStringLiteral("1900")});
    config.phrases.setPhrase(phrase::Born, QStringLiteral("geb."));
    // Each rebuild rereads every row and applies the phrase in force now; the third argument is
    // left null here.
    ASSERT_TRUE(RebuildPersonDescriptions(*db, config, nullptr).ok());
    EXPECT_EQ(db::Query::scalar(*db, QStringLiteral("SELECT count(*) FROM People WHERE Description LIKE '%geb. 1900'"))
                  ->toInt(),
              3);
    // With the search fields cleared, RebuildPersonSearchFields refills them from the birth date
    // and the new phrase, and the empty birth place gives ' (geb.)'.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE People SET \"Search date~J\" = NULL, \"Search place\" = NULL")).ok());
    ASSERT_TRUE(RebuildPersonSearchFields(*db, config, nullptr).ok());
    EXPECT_EQ(db::Query::scalar(*db, QStringLiteral("SELECT count(*) FROM People WHERE \"Search date~J\" = "
                                                    "\"Birth date~J\" AND \"Search place\" = ' (geb.)'"))
                  ->toInt(),
              3);
    // A family with no parents rebuilds to the description with empty brackets.
    addFamily(1);
    ASSERT_TRUE(RebuildFamilyDescriptions(*db, config, nullptr).ok());
    EXPECT_EQ(db::Query::scalar(*db, QStringLiteral("SELECT Description FROM Families"))->toString(),
              QStringLiteral("[F1] - [] = []"));
}

}  // namespace
