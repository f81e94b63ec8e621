/*
 * Builds a reproducible made-up family history inside one transaction. generateTree first writes
 * twenty documents and five repositories. It then repeatedly takes the oldest family from a queue,
 * founds a new couple whenever the queue is empty, and adds that family's children; each child who
 * marries creates a new family at the back of the queue, so families are made generation by
 * generation. Every random choice comes from one seeded Random in a fixed order. The parent family
 * of each family is recorded in parentFamily, and layOutFamilies uses it at the end to set the
 * chart positions before the commit.
 */
#include "core/TreeGenerator.h"

#include "base/Progress.h"
#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/Phonetics.h"
#include "core/RecordLinks.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace tw {

namespace {

// A small generator of our own: the standard distributions differ between
// library implementations, and the same seed must give the same tree.
class Random {
public:
    explicit Random(quint64 seed)
        : m_state(seed ^ 0x9E3779B97F4A7C15ull)
    {}
    // Each call advances the 64-bit state by a fixed step and mixes the result. A draw therefore
    // depends only on the seed and on how many draws came before it.
    quint64 next()
    {
        m_state += 0x9E3779B97F4A7C15ull;
        quint64 z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // below(n) is the remainder of one draw, in [0, n). between includes both ends; for example,
    // between(20, 35) uses below(16) and gives 20 to 35. chance(p) is true for p of every 100
    // values.
    int below(int n) { return int(next() % quint64(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    // Takes exactly one draw whatever the array's size, so a longer list changes which item is
    // picked but not the number of later draws.
    template <typename T, size_t N> const T& pick(const T (&items)[N]) { return items[below(int(N))]; }

private:
    quint64 m_state;
};

// Includes accented letters, apostrophes and multi-word surnames, so generated names exercise
// non-ASCII text and punctuation.
const char16_t* const Surnames[] = {
    u"Smith",    u"Jones",    u"Taylor",   u"Brown",   u"Williams",  u"Wilson",  u"Johnson",   u"Davies",  u"Robinson",
    u"Wright",   u"Thompson", u"Evans",    u"Walker",  u"White",     u"Roberts", u"Green",     u"Hall",    u"Wood",
    u"Jackson",  u"Clarke",   u"Müller",   u"Schmidt", u"Schneider", u"Fischer", u"Weber",     u"Dubois",  u"Lefèvre",
    u"Martin",   u"Bernard",  u"Ångström", u"Öberg",   u"Nilsson",   u"Larsen",  u"Jensen",    u"O'Brien", u"McCarthy",
    u"Kowalski", u"Nowak",    u"Novák",    u"Rossi",   u"Russo",     u"García",  u"Fernández", u"Silva",   u"van Dijk",
    u"de Vries", u"Horvat",   u"Kovač",    u"Ivanov",  u"Petrov"};
const char16_t* const MaleNames[] = {u"John",    u"William", u"James",  u"George",   u"Thomas",  u"Henry",
                                     u"Charles", u"Joseph",  u"Edward", u"Robert",   u"Richard", u"Johann",
                                     u"Pierre",  u"Lars",    u"Jan",    u"Giovanni", u"José",    u"Émile"};
const char16_t* const FemaleNames[] = {u"Mary",  u"Elizabeth", u"Sarah",     u"Ann",   u"Margaret", u"Jane",
                                       u"Emma",  u"Alice",     u"Catherine", u"Maria", u"Anna",     u"Johanna",
                                       u"Marie", u"Ingrid",    u"Zoë",       u"Lucía", u"Agnès",    u"Eleanor"};
const char16_t* const Places[] = {u"London",  u"York",     u"Bristol", u"Norwich",  u"Leeds",   u"Edinburgh",
                                  u"Dublin",  u"Cork",     u"Paris",   u"Lyon",     u"Hamburg", u"Bremen",
                                  u"Uppsala", u"Göteborg", u"Bergen",  u"Aarhus",   u"Kraków",  u"Praha",
                                  u"Napoli",  u"Sevilla",  u"Boston",  u"New York", u"Toronto", u"Sydney"};
const char16_t* const Months[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                  u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
const char16_t* const Phrases[] = {u"'Easter", u"'in infancy", u"'before the war", u"'Michaelmas"};

// A date text around a year, of the kinds genealogists really hold.
QString dateAround(Random& r, int year, const CalendarSwitch& calendar)
{
    // The kind splits 100 as follows: 60 day dates, 15 month and year, 10 year only, 8 ABT, 2 EST,
    // 2 BEF or AFT, and 3 phrases. The month is drawn before the kind is looked at, so every call
    // takes that draw.
    const int kind = r.below(100);
    const int monthIndex = r.below(int(std::size(Months)));
    const QString month = QString::fromUtf16(Months[monthIndex]);
    const QString y = QString::number(year);
    if (kind < 60) {
        // Days dropped by the calendar change never happened: the next day
        // that did is taken, without drawing again, so every other date
        // stays as the seed made it.
        int day = r.between(1, 28);
        // Walks the days cyclically from the drawn one, for example 27, 28, 1, 2. If none of the
        // 28 exists in that month under the calendar, the text falls back to month and year.
        for (int tries = 0; tries < 28; ++tries, day = day % 28 + 1)
            if (dayNumberOf({day, monthIndex + 1, year, false}, calendar))
                return QString::number(day) + u' ' + month + u' ' + y;
        return month + u' ' + y;
    }
    if (kind < 75)
        return month + u' ' + y;
    if (kind < 85)
        return y;
    if (kind < 93)
        return QStringLiteral("ABT ") + y;
    if (kind < 95)
        return QStringLiteral("EST ") + y;
    if (kind < 97)
        return (r.chance(50) ? QStringLiteral("BEF ") : QStringLiteral("AFT ")) + y;
    return QString::fromUtf16(r.pick(Phrases));
}

// A family's X is this origin plus SlotWidth per slot. Its Y, set in addFamily, is the origin plus
// 140 per generation.
constexpr qint64 ChartOrigin = 1070000000;
constexpr qint64 SlotWidth = 160;

// Places every family as an arranged chart would: one row per generation,
// the families of a couple's children side by side below it, and each
// couple centred over its descendants, so lines stay short as on a real
// chart. Children's families always have higher codes than their parents'.
Status layOutFamilies(db::Database& db, const std::vector<qint64>& parentFamily)
{
    // Family i has code i + 1, since addFamily assigns codes from 1 in the same order in which it
    // appends to parentFamily.
    const size_t n = parentFamily.size();
    std::vector<qint64> width(n, 0), left(n, 0), nextChild(n, 0);
    // The loop scans from the last family down. Because a child family always has a higher index
    // than its parent, each width is complete before it is added to the parent's, and a childless
    // family counts as 1.
    for (size_t i = n; i-- > 0;) {
        width[i] = std::max<qint64>(width[i], 1);  // holds the children's sum until now
        if (parentFamily[i] > 0)
            width[size_t(parentFamily[i] - 1)] += width[i];
    }
    db::Query move(db, QStringLiteral("UPDATE Families SET FamRectX = ? WHERE Code = ?"));
    qint64 founders = 0;
    // Worked example with parentFamily [0,1,1,3]. The widths are 2,1,1,1. Family 1 gets left 0 and
    // X origin+80, centred over its children. Family 2 gets left 0, family 3 gets left 1, and
    // family 4 takes family 3's left of 1.
    for (size_t i = 0; i < n; ++i) {
        if (parentFamily[i] > 0) {
            qint64& slot = nextChild[size_t(parentFamily[i] - 1)];
            left[i] = slot;
            slot += width[i];
        } else {
            left[i] = founders;
            founders += width[i];
        }
        // A family's own children start at its own left edge.
        nextChild[i] = left[i];
        move.reset();
        // The multiplication happens before the halving, so width 2 gives an offset of 80 rather
        // than 0.
        move.bind(0, ChartOrigin + SlotWidth * left[i] + SlotWidth * (width[i] - 1) / 2).bind(1, qint64(i + 1));
        if (Status s = move.exec(); !s)
            return s;
    }
    return {};
}

// A family whose children are still to be made. It holds the year the children's births count
// from, its generation, and the surname the children take.
struct PendingFamily {
    qint64 code;
    int marriageYear;
    int generation;
    QString surname;
};

}  // namespace

Result<GeneratedTree> generateTree(db::Database& db, qint64 people, quint64 seed, const RecordRulesConfig& config,
                                   Progress* progress)
{
    // A count of 0 or less passes this check but only writes the documents and repositories,
    // because the main loop never runs.
    if (people > MaxGeneratedPeople)
        return makeError(ErrorCode::WrongState,
                         QStringLiteral("At most %1 people can be generated.").arg(MaxGeneratedPeople));
    Random r(seed);
    GeneratedTree tree;
    // Every write below happens inside this transaction, which is committed only at the end, after
    // the layout.
    db::Transaction transaction(db);
    db::Cursor persons(db, table::People), families(db, table::Families);
    if (Status s = persons.open(); !s)
        return s.error();
    if (Status s = families.open(); !s)
        return s.error();
    db::Query link(db, QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\", Definite) "
                                      "VALUES (?, ?, ?, ?, ?)"));
    db::Query note(db, QStringLiteral("INSERT INTO Notes (RecordType, RecordCode, Description, Notes) "
                                      "VALUES ('P', ?, 'Research note', ?)"));
    db::Query citation(db, QStringLiteral("INSERT INTO Sources (\"Order\", RecordType, RecordCode, FieldName, "
                                          "Document, Page, Quay) VALUES (?, 'P', ?, 'Birth date', ?, ?, ?)"));
    db::Query alias(db, QStringLiteral("INSERT INTO Aliases (PersonCode, Surname, Firstnames, Soundex, Metaphone) "
                                       "VALUES (?, ?, ?, ?, ?)"));
    db::Query document(db, QStringLiteral("INSERT INTO Documents (Code, Title, Repository) VALUES (?, ?, ?)"));
    // Documents 1 to 20 are spread over repositories 1 to 5 by (d - 1) % 5 + 1; for example,
    // document 7 goes to repository 2. Citations pick a document from this same range.
    for (int d = 1; d <= 20; ++d) {
        document.reset();
        document.bind(0, d).bind(1, QStringLiteral("Parish register %1").arg(d)).bind(2, (d - 1) % 5 + 1);
        if (Status s = document.exec(); !s)
            return s.error();
    }
    db::Query repository(db, QStringLiteral("INSERT INTO Repositories (Code, Name) VALUES (?, ?)"));
    for (int rep = 1; rep <= 5; ++rep) {
        repository.reset();
        repository.bind(0, rep).bind(1, QStringLiteral("Archive %1").arg(rep));
        if (Status s = repository.exec(); !s)
            return s.error();
    }

    if (progress)
        progress->start(QStringLiteral("Generating a family history"), people, Progress::Abort::Offered);
    ProgressTicker ticker(progress);
    // One fixed change stamp serves every record instead of the clock, so two runs with the same
    // seed write identical stamps.
    TGenDate stamp =
        StrToGenDate(u"1 Jan 2020", DateSettings::defaultInput(), EmptyDate::Allowed, config.dates.rules).date;
    qint64 nextPerson = 1, nextFamily = 1, nextCitation = 1;
    // Each family's parent family (0 for a founding couple), by code - 1:
    // the chart is laid out from it once everything is written.
    std::vector<qint64> parentFamily;

    enum class Sex {
        Female,
        Male
    };
    // Appends and posts one People row, then may add a note, a citation and an alias keyed by the
    // new code. The new code is returned.
    auto addPerson = [&](Sex sex, const QString& surname, int birthYear) -> Result<qint64> {
        const bool male = sex == Sex::Male;
        const qint64 code = nextPerson++;
        if (Status s = persons.append(); !s)
            return s.error();
        persons.field(PeopleField::Code).setInt(code);
        persons.field(PeopleField::Male).setBool(male);
        if (!r.chance(1)) {  // a few people are known without any name
            persons.field(PeopleField::Surname).setString(surname);
            persons.field(PeopleField::Firstnames)
                .setString(QString::fromUtf16(male ? r.pick(MaleNames) : r.pick(FemaleNames)) +
                           (r.chance(30) ? u' ' + QString::fromUtf16(male ? r.pick(MaleNames) : r.pick(FemaleNames))
                                         : QString()));
        }
        // 3 in 100 people get no birth or christening date, and they never get a death date
        // either, because that branch requires a dated person. Of the dated people, 1 in 5 get a
        // christening instead of a birth, with the place stored in the matching field.
        const bool undated = r.chance(3);
        if (!undated) {
            const bool christened = r.chance(20);
            const QString when = dateAround(r, birthYear, config.dates.rules.calendar);
            if (Status s = StoreDateField(
                    when, christened ? PeopleField::ChristeningDate.toString() : PeopleField::BirthDate.toString(),
                    persons, config.dates);
                !s)
                return s.error();
            persons.field(christened ? PeopleField::ChristeningPlace : PeopleField::BirthPlace)
                .setString(QString::fromUtf16(r.pick(Places)));
        }
        // The death year is drawn for everyone, 0 to 95 years after birth. It is stored, with the
        // Dead flag, 85% of the time and only when it is before 1950.
        const int deathYear = birthYear + r.between(0, 95);
        if (deathYear < 1950 && !undated && r.chance(85)) {
            if (Status s = StoreDateField(dateAround(r, deathYear, config.dates.rules.calendar), PeopleField::DeathDate,
                                          persons, config.dates);
                !s)
                return s.error();
            persons.field(PeopleField::DeathPlace).setString(QString::fromUtf16(r.pick(Places)));
            persons.field(PeopleField::Dead).setBool(true);
        }
        SetSearchDate(persons, config.phrases);
        SetPersonDerived(persons, config);
        StampChange(persons, stamp, ChangedFlag::Cleared, config.dates);
        // The row is posted once, after the dates, the derived fields and the stamp are all in
        // place.
        if (Status s = persons.post(); !s)
            return s.error();
        if (r.chance(5)) {
            note.reset();
            note.bind(0, code).bind(1, QStringLiteral("Found in the register, entry %1.").arg(r.between(1, 999)));
            if (Status s = note.exec(); !s)
                return s.error();
        }
        if (r.chance(5)) {
            citation.reset();
            // Citation order numbers run from 1 across the whole tree. Each citation points at
            // document 1 to 20, with a quay of 0 to 3.
            citation.bind(0, nextCitation++)
                .bind(1, code)
                .bind(2, r.between(1, 20))
                .bind(3, QStringLiteral("p. %1").arg(r.between(1, 400)))
                .bind(4, r.between(0, 3));
            if (Status s = citation.exec(); !s)
                return s.error();
        }
        if (r.chance(3)) {
            const QString other = QString::fromUtf16(r.pick(Surnames));
            alias.reset();
            alias.bind(0, code)
                .bind(1, other)
                .bind(2, persons.field(PeopleField::Firstnames).asString())
                .bind(3, SoundexKey(other))
                .bind(4, MetaphoneKey(other).left(StoredMetaphoneLength));
            if (Status s = alias.exec(); !s)
                return s.error();
        }
        ++tree.people;
        return code;
    };
    auto addLink = [&](LinkKind kind, qint64 persFam, qint64 childMarr, double order) -> Status {
        link.reset();
        // 98 of every 100 links are marked definite. The link is counted before exec runs, and a
        // failure ends the whole run.
        link.bind(0, linkKindText(kind)).bind(1, persFam).bind(2, childMarr).bind(3, order).bind(4, !r.chance(2));
        ++tree.links;
        return link.exec();
    };
    // Writes both marriage links, each with order 1, before the Families row. The FamRectX set
    // here is only a placeholder until layOutFamilies rewrites it.
    auto addFamily = [&](qint64 husband, qint64 wife, int year, int generation, qint64 parent) -> Result<qint64> {
        const qint64 code = nextFamily++;
        if (Status s = addLink(LinkKind::Marriages, husband, code, 1); !s)
            return s.error();
        if (Status s = addLink(LinkKind::Marriages, wife, code, 1); !s)
            return s.error();
        if (Status s = families.append(); !s)
            return s.error();
        families.field(FamiliesField::Code).setInt(code);
        if (!r.chance(10)) {
            if (Status s = StoreDateField(dateAround(r, year, config.dates.rules.calendar), FamiliesField::MarriageDate,
                                          families, config.dates);
                !s)
                return s.error();
            families.field(FamiliesField::MarriagePlace).setString(QString::fromUtf16(r.pick(Places)));
        }
        families.field(FamiliesField::FamRectX).setInt(ChartOrigin);
        families.field(FamiliesField::FamRectY).setInt(ChartOrigin + 140 * generation);
        // Exactly one entry must be appended per family, in code order, because layOutFamilies
        // reads code c at index c - 1.
        parentFamily.push_back(parent);
        if (Status s = SetFamilyDerived(db, families, config); !s)
            return s.error();
        StampChange(families, stamp, ChangedFlag::Cleared, config.dates);
        if (Status s = families.post(); !s)
            return s.error();
        ++tree.families;
        // Founders are generation 0, so the count of generations is the deepest generation plus
        // one.
        tree.generations = std::max(tree.generations, generation + 1);
        return code;
    };

    std::deque<PendingFamily> pending;
    // The husband is born 20 to 35 years before the marriage and the wife 17 to 30 years before
    // it. Only the husband's surname is passed on to the children.
    auto foundFamily = [&](int year) -> Status {
        const QString surname = QString::fromUtf16(r.pick(Surnames));
        Result<qint64> husband = addPerson(Sex::Male, surname, year - r.between(20, 35));
        if (!husband)
            return husband.error();
        Result<qint64> wife = addPerson(Sex::Female, QString::fromUtf16(r.pick(Surnames)), year - r.between(17, 30));
        if (!wife)
            return wife.error();
        Result<qint64> family = addFamily(*husband, *wife, year, 0, 0);
        if (!family)
            return family.error();
        pending.push_back({*family, year, 0, surname});
        return {};
    };

    // The count is checked before each child and each spouse, but a founding couple adds two
    // people at once.
    while (tree.people < people) {
        if (pending.empty())
            if (Status s = foundFamily(r.between(1600, 1700)); !s)
                return s.error();
        const PendingFamily family = pending.front();
        pending.pop_front();
        // 15% of families have no children. Otherwise the count is 1–4 plus 0–4, plus another 0–4
        // one time in ten, capped at 12; for example, 3 + 4 + 4 gives 11.
        const int children =
            r.chance(15) ? 0 : std::min(12, r.between(1, 4) + r.between(0, 4) + (r.chance(10) ? r.between(0, 4) : 0));
        for (int c = 0; c < children && tree.people < people; ++c) {
            const bool male = r.chance(50);
            // Children come about two years apart from the year after the marriage. For example,
            // with a marriage in 1650, child c = 2 is born in 1655 or 1656.
            const int born = family.marriageYear + 1 + 2 * c + r.below(2);
            Result<qint64> child = addPerson(male ? Sex::Male : Sex::Female, family.surname, born);
            if (!child)
                return child.error();
            if (Status s = addLink(LinkKind::Children, family.code, *child, c + 1); !s)
                return s.error();
            // Checked after each child with the running count. Aborting returns before the commit.
            if (ticker.aborted(tree.people))
                return makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user."));
            // Most grown-up children marry someone from outside, some twice.
            if (born > 1980 || !r.chance(70) || tree.people >= people)
                continue;
            // The bound is drawn again each time the condition is tested. The first test always
            // passes, a second marriage needs the next draw to give 2, and a third test always
            // fails.
            for (int marriage = 0; marriage < (r.chance(8) ? 2 : 1) && tree.people < people; ++marriage) {
                // A second marriage is dated 12 years later than a first would be: born + 19..32 +
                // 12 × marriage.
                const int year = born + r.between(19, 32) + 12 * marriage;
                const QString spouseSurname = QString::fromUtf16(r.pick(Surnames));
                Result<qint64> spouse =
                    addPerson(male ? Sex::Female : Sex::Male, spouseSurname, born + r.between(-5, 5));
                if (!spouse)
                    return spouse.error();
                const int generation = family.generation + 1;
                // The man is always passed as the husband, whichever partner is the child. The new
                // family is one generation below its parent family.
                Result<qint64> marriageFamily = male ? addFamily(*child, *spouse, year, generation, family.code)
                                                     : addFamily(*spouse, *child, year, generation, family.code);
                if (!marriageFamily)
                    return marriageFamily.error();
                // The new family's children take the husband's surname: the child's own if the
                // child is male, the spouse's otherwise.
                pending.push_back(
                    {*marriageFamily, year, family.generation + 1, male ? family.surname : spouseSurname});
            }
        }
    }
    // Runs once every family exists, since each width needs all of that family's descendants.
    if (Status s = layOutFamilies(db, parentFamily); !s)
        return s.error();
    if (Status s = transaction.commit(); !s)
        return s.error();
    if (progress)
        progress->finish();
    return tree;
}

}  // namespace tw
