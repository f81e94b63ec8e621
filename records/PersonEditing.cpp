/*
 * Reads a person row with its child link and marriage links into a PersonEdit, writes such an edit
 * back in one transaction, and creates new people through the same save. SavePerson stores the
 * record fields with search date and derived fields computed on the row, then updates the 'F'
 * child link, replaces every 'P' marriage link in list order, adds aliases, sorts, recomputes the
 * derived fields of every family in the old or new marriage list and rebuilds the person's layer
 * rows, and finally commits and reloads. CreatePerson appends a row, can add a layer row, and
 * passes a before state with no child-of family, so the preset link is inserted.
 */
#include "records/PersonEditing.h"

#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/RecordLinks.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

#include <QSet>

namespace tw {

namespace {

// The highest Order among the family's child links, or 0 when it has none.
Result<qint64> lastChildOrder(db::Database& db, qint64 family)
{
    Result<db::DbValue> last = db::Query::scalar(
        db, QStringLiteral("SELECT max(\"Order\") FROM Links WHERE RecType = 'F' AND PersFam = ?"), {family});
    if (!last)
        return last.error();
    return last->isNull() ? qint64(0) : last->toInt();
}

// The family a marriage partner of the person in the family is a child of.
qint64 spouseParentsFamily(db::Database& db, qint64 family, bool personIsMale)
{
    // The spouse holds the other parent role: for a male person the mother, else the father. With
    // no such parent the result is 0.
    const ParentLink spouse = FindParent(db, family, personIsMale ? ParentRole::Mother : ParentRole::Father);
    return spouse.code > 0 ? ChildOfFamily(db, spouse.code) : 0;
}

}  // namespace

// With the preference off the result is always false; dates or places made only of whitespace do
// not count.
bool deceasedByEvents(const PersonEdit& person, const EditingOptions& options)
{
    if (!options.deadOnDeathOrBurial)
        return false;
    for (PersonEvent event : {PersonEvent::Death, PersonEvent::Burial})
        if (!person.dates[event].trimmed().isEmpty() || !person.places[event].trimmed().isEmpty())
            return true;
    return false;
}

// Fails with NoCurrentRecord for an unknown code; dates are turned into editing text with the
// given DateConfig.
Result<PersonEdit> LoadPerson(db::Database& db, qint64 code, const DateConfig& dates)
{
    db::Cursor people(db, table::People);
    if (Status s = people.open(); !s)
        return s.error();
    if (!people.findKey({code}))
        return makeError(ErrorCode::NoCurrentRecord, QStringLiteral("Person %1 does not exist.").arg(code),
                         table::People);
    PersonEdit p;
    p.code = code;
    p.surname = people.field(PeopleField::Surname).asString();
    p.firstnames = people.field(PeopleField::Firstnames).asString();
    p.male = people.field(PeopleField::Male).asBool();
    p.dead = people.field(PeopleField::Dead).asBool();
    for (PersonEvent e : AllPersonEvents) {
        p.dates[e] = dateEditText(people.field(dateBytesField(personEventDateField(e))).asBytes(), dates);
        p.places[e] = people.field(personEventPlaceField(e)).asString();
    }
    p.userFields = readUserFields(people, RecordKind::Person, dates);
    p.description = people.field(PeopleField::Description).asString();
    p.changed = people.field(PeopleField::Changed).asBool();
    p.changeDate = people.field(dateTextField(PeopleField::ChangeDate)).asString();

    // Only the first child link by _RecNo is read, so the form shows one child-of family.
    db::Query child(db, QStringLiteral("SELECT PersFam, Definite FROM Links WHERE RecType = 'F' AND ChildMarr = ? "
                                       "ORDER BY _RecNo LIMIT 1"));
    child.addBind(code);
    if (child.next()) {
        p.childOf = child.integer(0);
        // A NULL Definite counts as definite, in the same way as the marriage links below.
        p.childDefinite = child.isNull(1) || child.integer(1) != 0;
    }
    db::Query marriages(db, QStringLiteral("SELECT ChildMarr, Definite FROM Links WHERE RecType = 'P' AND "
                                           "PersFam = ? ORDER BY \"Order\", _RecNo"));
    marriages.addBind(code);
    while (marriages.next())
        p.marriages << LinkEntry{marriages.isNull(1) || marriages.integer(1) != 0, marriages.integer(0)};
    // Both query statuses are checked only after both queries have run.
    if (!child.status())
        return child.status().error();
    if (!marriages.status())
        return marriages.status().error();
    return p;
}

Result<PersonSaved> SavePerson(db::Database& db, const PersonEdit& edit, const PersonEdit& before, SaveOf saveOf,
                               LinkSorting marriages, const EditingOptions& options, SaveFailure* failure)
{
    const bool isNew = saveOf == SaveOf::NewRecord;
    SaveFailure ownFailure;
    // Failure details go to the caller's SaveFailure when given, else to a local one that is
    // dropped.
    SaveFailure& failed = failure ? *failure : ownFailure;
    auto fail = [&](const Error& e) -> Result<PersonSaved> {
        failed = {e, {}};
        return e;
    };
    // Every step below runs inside this transaction; each early return happens before the commit.
    db::Transaction transaction(db);
    RecordFieldsSave fields;
    fields.table = table::People;
    fields.code = edit.code;
    fields.missingMessage = QStringLiteral("Person %1 does not exist.");
    fields.userFields = edit.userFields;
    for (PersonEvent e : AllPersonEvents)
        fields.dates.append({personEventDateField(e), edit.dates[e]});
    fields.fill = [&edit](db::Cursor& people) {
        people.field(PeopleField::Male).setBool(edit.male);
        people.field(PeopleField::Dead).setBool(edit.dead);
        people.field(PeopleField::Surname).setString(edit.surname);
        people.field(PeopleField::Firstnames).setString(edit.firstnames);
        for (PersonEvent e : AllPersonEvents)
            people.field(personEventPlaceField(e)).setString(edit.places[e]);
    };
    // derive runs after the user fields, dates and change stamp are on the row, so the search date
    // and derived fields are computed from the new values.
    fields.derive = [&options](db::Cursor& people) {
        SetSearchDate(people, options.rules.phrases);
        SetPersonDerived(people, options.rules);
        return Status();
    };
    // saveRecordFields fills in the failure itself, including the field name, so its error is
    // returned without fail().
    if (Status s = saveRecordFields(db, fields, options, failed); !s)
        return s.error();

    const qint64 code = edit.code;
    // The child link.
    const bool childChanged = edit.childOf != before.childOf;
    // Same family on an existing person: only Definite is rewritten, on each of the person's child
    // links.
    if (!isNew && !childChanged && edit.childDefinite != before.childDefinite)
        if (Status s =
                execSql(db, QStringLiteral("UPDATE Links SET Definite = ? WHERE RecType = 'F' AND ChildMarr = ?"),
                        {edit.childDefinite, code});
            !s)
            return fail(s.error());
    // A changed family on an existing person deletes all of the person's child links before the
    // new one is inserted.
    if (childChanged && !isNew)
        if (Status s = execSql(db, QStringLiteral("DELETE FROM Links WHERE RecType = 'F' AND ChildMarr = ?"), {code});
            !s)
            return fail(s.error());
    // A new person, or a changed family with a positive code, gets a link; a childOf of 0 leaves
    // the person with no child link.
    if (edit.childOf > 0 && (isNew || childChanged)) {
        qint64 order = edit.childOrder;
        // With no preset, the link goes after the last child: children at 10 and 20 give 30, a
        // childless family gives 10.
        if (order <= 0) {
            Result<qint64> last = lastChildOrder(db, edit.childOf);
            if (!last)
                return fail(last.error());
            order = *last + 10;
        }
        if (Status s = execSql(db,
                               QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\", "
                                              "Definite) VALUES ('F', ?, ?, ?, ?)"),
                               {edit.childOf, code, order, edit.childDefinite});
            !s)
            return fail(s.error());
    }
    // The marriages, in the list's order.
    if (Status s = execSql(db, QStringLiteral("DELETE FROM Links WHERE RecType = 'P' AND PersFam = ?"), {code}); !s)
        return fail(s.error());
    // Every marriage link of the person has just been deleted, even for a new person; each entry
    // comes back at 10 × (position + 1), so two marriages get 10 and 20.
    for (qsizetype i = 0; i < edit.marriages.size(); ++i)
        if (Status s = execSql(db,
                               QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\", "
                                              "Definite) VALUES ('P', ?, ?, ?, ?)"),
                               {code, edit.marriages[i].code, qint64(10 * (i + 1)), edit.marriages[i].definite});
            !s)
            return fail(s.error());
    // Aliases are added only for a female person, and only when the option asks for them.
    if (options.wifeAliases && !edit.male)
        if (Status s = AddWifeAliases(db, code); !s)
            return fail(s.error());
    // The marriage texts go to SortLinks as the order to sort; only its error is used here.
    if (marriages == LinkSorting::ByDate) {
        QStringList order = entryTexts(edit.marriages);
        if (Result<QList<qint64>> sorted = SortLinks(db, LinkKind::Marriages, code, &order); !sorted)
            return fail(sorted.error());
    }
    // The child-of family's children are sorted again, since this person's link in it may be new.
    if (edit.childOf > 0 && options.sortChildrenAndMarriages)
        if (Result<QList<qint64>> sorted = SortLinks(db, LinkKind::Children, edit.childOf); !sorted)
            return fail(sorted.error());
    // The families of the old and the new marriages.
    QList<qint64> families;
    // The old and new marriage lists are merged with each code kept once, so a family the person
    // left gets its derived fields recomputed too.
    for (const QList<LinkEntry>* list : {&before.marriages, &edit.marriages})
        for (const LinkEntry& m : *list)
            if (!families.contains(m.code))
                families << m.code;
    {
        db::Cursor family(db, table::Families);
        if (Status s = family.open(); !s)
            return fail(s.error());
        for (qint64 f : families) {
            // A family code with no record is skipped, not treated as an error.
            if (!family.findKey({f}))
                continue;
            // edit, SetFamilyDerived and post are chained, so the first failing step stops the
            // rest.
            Status s = family.edit();
            if (s)
                s = SetFamilyDerived(db, family, options.rules);
            if (s)
                s = family.post();
            if (!s)
                return fail(s.error());
        }
    }
    // Only this person's layer rows are rebuilt, not those of spouses or children.
    if (Status s = RebuildPersonLayers(db, code); !s)
        return fail(s.error());

    PersonSaved saved;
    // What the chart draws again: the child-of families, the marriages, and
    // the families the spouses in them are children of.
    auto sketch = [&](qint64 f) {
        // Collects each positive family code once, in the order first seen.
        if (f > 0 && !saved.chart.familiesToSketch.contains(f))
            saved.chart.familiesToSketch << f;
    };
    sketch(before.childOf);
    sketch(edit.childOf);
    for (qint64 f : families) {
        sketch(f);
        // Example: a man in marriage family 5 also adds the family that his wife in family 5 is a
        // child of.
        sketch(spouseParentsFamily(db, f, edit.male));
    }
    // Only this person's own code is listed as having its links dropped.
    saved.chart.peopleLinksDropped << code;
    // Committed before the reload, so LoadPerson reads the stored state.
    if (Status s = transaction.commit(); !s)
        return fail(s.error());

    saved.offers.surnames << edit.surname;
    saved.offers.firstnames << edit.firstnames;
    // Each event's place is offered, whether it is empty or not.
    for (const QString& place : edit.places)
        saved.offers.places << place;
    for (const UserFieldValue& v : edit.userFields)
        saved.offers.userValues << v.text;
    Result<PersonEdit> reloaded = LoadPerson(db, code, options.rules.dates);
    if (!reloaded)
        return fail(reloaded.error());
    saved.person = *reloaded;
    return saved;
}

Result<PersonSaved> CreatePerson(db::Database& db, qint64 code, const PersonPresets& presets,
                                 const EditingOptions& options)
{
    // This transaction encloses the append, the layer row and the save; SavePerson opens its own
    // Transaction inside it.
    db::Transaction transaction(db);
    {
        // The block ends the cursor's life before LoadPerson reads the new row.
        db::Cursor people(db, table::People);
        if (Status s = people.open(); !s)
            return s.error();
        if (Status s = people.append(); !s)
            return s.error();
        people.field(PeopleField::Code).setInt(code);
        people.field(PeopleField::Male).setBool(presets.male);
        people.field(PeopleField::Dead).setBool(presets.dead);
        // Example: person 12 starts with the description "[P12]".
        people.field(PeopleField::Description).setString(QStringLiteral("[P%1]").arg(code));
        people.field(PeopleField::Surname).setString(presets.surname);
        if (Status s = people.post(); !s)
            return s.error();
    }
    // INSERT OR IGNORE makes an existing row for this person and layer no error.
    if (presets.layer > 0)
        if (Status s =
                execSql(db, QStringLiteral("INSERT OR IGNORE INTO PLayers (PersonCode, LayerCode) VALUES (?, ?)"),
                        {code, presets.layer});
            !s)
            return s.error();
    Result<PersonEdit> loaded = LoadPerson(db, code, options.rules.dates);
    if (!loaded)
        return loaded.error();
    PersonEdit edit = *loaded;
    // The presets change only the edit; the loaded record stays the base of the before state.
    edit.childOf = presets.childOf;
    edit.childDefinite = true;
    edit.childOrder = presets.childOrder;
    if (presets.marriage > 0)
        edit.marriages = {LinkEntry{true, presets.marriage}};
    PersonEdit before = *loaded;
    // With before.childOf at 0, a preset family counts as changed; as a new record the link is
    // inserted and no delete runs.
    before.childOf = 0;
    // Saved as a new record with the marriages as listed and no failure details.
    Result<PersonSaved> saved = SavePerson(db, edit, before, SaveOf::NewRecord, LinkSorting::AsListed, options);
    if (!saved)
        return saved.error();
    if (Status s = transaction.commit(); !s)
        return s.error();
    return saved;
}

}  // namespace tw
