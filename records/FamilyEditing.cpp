/*
 * Reads a family row and its parent and child links into a FamilyEdit, writes such an edit back in
 * one transaction, and creates new families through the same save path. SaveFamily stores the
 * record fields through saveRecordFields first, then rewrites the parents' 'P' links through
 * saveParent, replaces every 'F' child link in list order, sorts, rebuilds layer rows, recomputes
 * the family's derived fields and applies a pending child removal; after commit it reloads with
 * LoadFamily, so the caller gets what was stored. CreateFamily appends a bare row and passes the
 * loaded row to SaveFamily as the before state, so every preset link counts as new.
 */
#include "records/FamilyEditing.h"

#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/RecordLinks.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "tree/TreeCoordinates.h"

namespace tw {

namespace {

// A parent's marriage link to the family: changed parents are replaced,
// a changed Definite flag alone is rewritten.
Status saveParent(db::Database& db, qint64 family, bool male, qint64 parent, bool definite, qint64 oldParent,
                  bool oldDefinite, bool isNew, qint64 presetOrder)
{
    // Selects the 'P' links to this family whose person has the given Male value, so the father's
    // or mother's link is found by sex, not by the old parent's code; it binds family first, then
    // male.
    const QString ofSex = QStringLiteral("RecType = 'P' AND ChildMarr = ? AND PersFam IN "
                                         "(SELECT Code FROM People WHERE Male = ?)");
    // An existing family with the same parent differs at most in Definite; when that is equal too,
    // nothing is written.
    const bool changed = parent != oldParent;
    if (!isNew && !changed) {
        if (definite == oldDefinite)
            return {};
        return execSql(db, QStringLiteral("UPDATE Links SET Definite = ? WHERE ") + ofSex, {definite, family, male});
    }
    // For an existing family a changed parent means deleting the old link of that sex before
    // inserting the new one; a new family has no old link to remove.
    if (!isNew)
        if (Status s = execSql(db, QStringLiteral("DELETE FROM Links WHERE ") + ofSex, {family, male}); !s)
            return s;
    // A parent code of 0 or less means no parent, so clearing a parent only deletes the old link.
    if (parent <= 0)
        return {};
    // Only a new family uses the preset order; an existing family's new parent link always goes
    // after that parent's last marriage.
    qint64 order = isNew ? presetOrder : 0;
    if (order <= 0) {
        Result<db::DbValue> last = db::Query::scalar(
            db, QStringLiteral("SELECT max(\"Order\") FROM Links WHERE RecType = 'P' AND PersFam = ?"), {parent});
        if (!last)
            return last.error();
        // max() is NULL for a parent with no marriage links, giving 10; a parent whose links have
        // Orders 10 and 20 gets 30.
        order = (last->isNull() ? 0 : last->toInt()) + 10;
    }
    return execSql(db,
                   QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\", Definite) "
                                  "VALUES ('P', ?, ?, ?, ?)"),
                   {parent, family, order, definite});
}

}  // namespace

// A missing person, a failed query or a NULL Male gives an empty message, so only a known sex can
// block a role.
QString wrongParentMessage(db::Database& db, qint64 person, ParentRole role)
{
    Result<db::DbValue> male =
        db::Query::scalar(db, QStringLiteral("SELECT Male FROM People WHERE Code = ?"), {person});
    if (!male || male->isNull())
        return {};
    if (role == ParentRole::Father && !male->toBool())
        return QStringLiteral("You cannot make a female the father of a family.");
    if (role == ParentRole::Mother && male->toBool())
        return QStringLiteral("You cannot make a male the mother of a family.");
    return {};
}

// Fails with NoCurrentRecord for an unknown code; dates come back as editing text rendered with
// the given DateConfig.
Result<FamilyEdit> LoadFamily(db::Database& db, qint64 code, const DateConfig& dates)
{
    db::Cursor families(db, table::Families);
    if (Status s = families.open(); !s)
        return s.error();
    if (!families.findKey({code}))
        return makeError(ErrorCode::NoCurrentRecord, QStringLiteral("Family %1 does not exist.").arg(code),
                         table::Families);
    FamilyEdit f;
    f.code = code;
    f.marriageDate = dateEditText(families.field(dateBytesField(FamiliesField::MarriageDate)).asBytes(), dates);
    f.marriagePlace = families.field(FamiliesField::MarriagePlace).asString();
    f.divorceDate = dateEditText(families.field(dateBytesField(FamiliesField::DivorceDate)).asBytes(), dates);
    f.divorcePlace = families.field(FamiliesField::DivorcePlace).asString();
    f.userFields = readUserFields(families, RecordKind::Family, dates);
    f.description = families.field(FamiliesField::Description).asString();
    f.layer = families.field(FamiliesField::Layer).asInt();
    f.changed = families.field(FamiliesField::Changed).asBool();
    f.changeDate = families.field(dateTextField(FamiliesField::ChangeDate)).asString();
    const ParentLink father = FindParent(db, code, ParentRole::Father);
    const ParentLink mother = FindParent(db, code, ParentRole::Mother);
    f.father = father.code;
    // A missing parent counts as definite, so the flag already has its default when the user picks
    // a parent.
    f.fatherDefinite = father.code <= 0 || father.definite;
    f.mother = mother.code;
    f.motherDefinite = mother.code <= 0 || mother.definite;
    db::Query children(db, QStringLiteral("SELECT ChildMarr, Definite FROM Links WHERE RecType = 'F' AND "
                                          "PersFam = ? ORDER BY \"Order\", _RecNo"));
    children.addBind(code);
    // A NULL Definite counts as definite; ordering by Order and then _RecNo keeps links with equal
    // Orders in insertion order.
    while (children.next())
        f.children << LinkEntry{children.isNull(1) || children.integer(1) != 0, children.integer(0)};
    if (!children.status())
        return children.status().error();
    return f;
}

Result<FamilySaved> SaveFamily(db::Database& db, const FamilyEdit& edit, const FamilyEdit& before, SaveOf saveOf,
                               LinkSorting children, const EditingOptions& options, const PendingRemoval& removal,
                               SaveFailure* failure)
{
    const bool isNew = saveOf == SaveOf::NewRecord;
    SaveFailure ownFailure;
    // Failure details go to the caller's SaveFailure when one is given, else to a local one that
    // is dropped.
    SaveFailure& failed = failure ? *failure : ownFailure;
    auto fail = [&](const Error& e) -> Result<FamilySaved> {
        failed = {e, {}};
        return e;
    };
    const qint64 code = edit.code;
    // Every step below runs inside this transaction; each early return happens before the commit
    // further down.
    db::Transaction transaction(db);
    RecordFieldsSave fields;
    fields.table = table::Families;
    fields.code = code;
    fields.missingMessage = QStringLiteral("Family %1 does not exist.");
    fields.userFields = edit.userFields;
    fields.dates = {{FamiliesField::MarriageDate, edit.marriageDate}, {FamiliesField::DivorceDate, edit.divorceDate}};
    // Runs on the found row inside saveRecordFields, before the user fields and dates are stored.
    fields.fill = [&edit, &options, code](db::Cursor& families) {
        families.field(FamiliesField::MarriagePlace).setString(edit.marriagePlace);
        families.field(FamiliesField::DivorcePlace).setString(edit.divorcePlace);
        // With the chart hidden a family still needs a place; one the user
        // gave it is kept.
        if (!options.treeShown &&
            (families.field(FamiliesField::FamRectX).isNull() || families.field(FamiliesField::FamRectY).isNull())) {
            // On the plane; the chart keeps the whole rectangle on it when it reads it.
            const qint64 place = std::clamp<qint64>(10 * code, 0, MaxLongCoord);
            // Example: family 7 gets X = Y = 70; a negative code clamps to 0 and a very large one
            // to MaxLongCoord.
            families.field(FamiliesField::FamRectX).setInt(place);
            families.field(FamiliesField::FamRectY).setInt(place);
        }
    };
    // saveRecordFields fills in the failure itself, including the field name, so its error is
    // returned without going through fail().
    if (Status s = saveRecordFields(db, fields, options, failed); !s)
        return s.error();

    // Father first, then mother; both receive edit.parentOrder, which saveParent uses only for a
    // new family.
    if (Status s = saveParent(db, code, true, edit.father, edit.fatherDefinite, before.father, before.fatherDefinite,
                              isNew, edit.parentOrder);
        !s)
        return fail(s.error());
    if (Status s = saveParent(db, code, false, edit.mother, edit.motherDefinite, before.mother, before.motherDefinite,
                              isNew, edit.parentOrder);
        !s)
        return fail(s.error());
    // The children, in the list's order.
    Result<QList<qint64>> oldChildren =
        codesOf(db, QStringLiteral("SELECT ChildMarr FROM Links WHERE RecType = 'F' AND PersFam = ?"), {code});
    // The old child codes are read before their links are deleted, so those children's layer rows
    // and chart links can be handled afterwards.
    if (!oldChildren)
        return fail(oldChildren.error());
    // All child links are deleted and inserted again, so the stored order always matches the list
    // order.
    if (Status s = execSql(db, QStringLiteral("DELETE FROM Links WHERE RecType = 'F' AND PersFam = ?"), {code}); !s)
        return fail(s.error());
    // Orders follow list positions: three children get 10, 20 and 30.
    for (qsizetype i = 0; i < edit.children.size(); ++i)
        if (Status s = execSql(db,
                               QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\", "
                                              "Definite) VALUES ('F', ?, ?, ?, ?)"),
                               {code, edit.children[i].code, qint64(10 * (i + 1)), edit.children[i].definite});
            !s)
            return fail(s.error());
    // Aliases are added only for a set mother, and only when the option asks for them.
    if (options.wifeAliases && edit.mother > 0)
        if (Status s = AddWifeAliases(db, edit.mother); !s)
            return fail(s.error());
    // The list's texts go to SortLinks as the order to sort; only its error is used here.
    if (children == LinkSorting::ByDate) {
        QStringList order = entryTexts(edit.children);
        if (Result<QList<qint64>> sorted = SortLinks(db, LinkKind::Children, code, &order); !sorted)
            return fail(sorted.error());
    }
    // Each set parent's marriage list is sorted again, because this family's link in it may be new
    // or changed.
    if (options.sortChildrenAndMarriages)
        for (qint64 parent : {edit.father, edit.mother})
            if (parent > 0)
                if (Result<QList<qint64>> sorted = SortLinks(db, LinkKind::Marriages, parent); !sorted)
                    return fail(sorted.error());
    // Layer rows of everyone whose links changed.
    QList<qint64> people = *oldChildren;
    // Old and new parents are both included, so a parent who was removed also gets layer rows
    // rebuilt; codes of 0 or less are skipped below.
    for (qint64 p : {before.father, edit.father, before.mother, edit.mother})
        people << p;
    for (const LinkEntry& c : edit.children)
        people << c.code;
    // A person can appear as old child, new child and parent at once; done keeps each rebuild to
    // one.
    QList<qint64> done;
    for (qint64 p : people) {
        if (p <= 0 || done.contains(p))
            continue;
        done << p;
        if (Status s = RebuildPersonLayers(db, p); !s)
            return fail(s.error());
    }
    // The derived fields, with the links as they now are.
    db::Cursor families(db, table::Families);
    // The record is found again so the derived fields are computed from the links as they now
    // stand.
    if (Status s = families.open(); !s)
        return fail(s.error());
    if (!families.findKey({code}))
        return fail(makeError(ErrorCode::NoCurrentRecord, QStringLiteral("Family %1 does not exist.").arg(code)));
    // edit, SetFamilyDerived and post are chained, so the first failing step stops the rest.
    Status derived = families.edit();
    if (derived)
        derived = SetFamilyDerived(db, families, options.rules);
    if (derived)
        derived = families.post();
    if (!derived)
        return fail(derived.error());
    // The removal needs both codes set and a family other than this one; on this family the delete
    // would undo the child list just written.
    if (removal.child > 0 && removal.family > 0 && removal.family != code)
        if (Status s = execSql(db,
                               QStringLiteral("DELETE FROM Links WHERE RecType = 'F' AND PersFam = ? AND "
                                              "ChildMarr = ?"),
                               {removal.family, removal.child});
            !s)
            return fail(s.error());
    families.close();

    FamilySaved saved;
    // Collects each positive family code once, in the order first seen.
    auto sketch = [&](qint64 f) {
        if (f > 0 && !saved.chart.familiesToSketch.contains(f))
            saved.chart.familiesToSketch << f;
    };
    if (isNew)
        saved.chart.newFamilies << code;
    sketch(removal.family);
    sketch(code);
    // Each old and new parent's own child-of family is drawn again as well.
    for (qint64 parent : {before.father, edit.father, before.mother, edit.mother})
        if (parent > 0)
            sketch(ChildOfFamily(db, parent));
    // Only the old children are listed; the new ones come from the edit.
    saved.chart.peopleLinksDropped = *oldChildren;
    // Committed before the reload, so LoadFamily reads the stored state.
    if (Status s = transaction.commit(); !s)
        return fail(s.error());

    // Both places are offered whether they are empty or not.
    saved.offers.places << edit.marriagePlace << edit.divorcePlace;
    for (const UserFieldValue& v : edit.userFields)
        saved.offers.userValues << v.text;
    // Reloading gives the caller the stored values, for example dates as dateEditText renders
    // them.
    Result<FamilyEdit> reloaded = LoadFamily(db, code, options.rules.dates);
    if (!reloaded)
        return fail(reloaded.error());
    saved.family = *reloaded;
    return saved;
}

Result<FamilySaved> CreateFamily(db::Database& db, qint64 code, const FamilyPresets& presets,
                                 const EditingOptions& options)
{
    // This transaction encloses both the append and the save; SaveFamily opens its own Transaction
    // inside it.
    db::Transaction transaction(db);
    {
        // The block ends the cursor's life before LoadFamily reads the new row.
        db::Cursor families(db, table::Families);
        if (Status s = families.open(); !s)
            return s.error();
        if (Status s = families.append(); !s)
            return s.error();
        families.field(FamiliesField::Code).setInt(code);
        // Example: family 12 starts with the description "[F12]".
        families.field(FamiliesField::Description).setString(QStringLiteral("[F%1]").arg(code));
        families.field(FamiliesField::FamRectName).setString(QStringLiteral(" = "));
        // With no positive layer preset, Layer keeps whatever the append gave it.
        if (presets.layer > 0)
            families.field(FamiliesField::Layer).setInt(presets.layer);
        if (Status s = families.post(); !s)
            return s.error();
    }
    Result<FamilyEdit> loaded = LoadFamily(db, code, options.rules.dates);
    if (!loaded)
        return loaded.error();
    FamilyEdit edit = *loaded;
    // The presets change only the edit; *loaded stays the before state with no parents or
    // children, so every preset link is inserted.
    edit.father = presets.father;
    edit.mother = presets.mother;
    edit.fatherDefinite = edit.motherDefinite = true;
    edit.parentOrder = presets.parentOrder;
    // A preset child becomes the family's only child, marked definite.
    if (presets.child > 0)
        edit.children = {LinkEntry{true, presets.child}};
    // Saved as a new record with the children as listed, no pending removal and no failure
    // details.
    Result<FamilySaved> saved = SaveFamily(db, edit, *loaded, SaveOf::NewRecord, LinkSorting::AsListed, options);
    if (!saved)
        return saved.error();
    if (Status s = transaction.commit(); !s)
        return s.error();
    return saved;
}

}  // namespace tw
