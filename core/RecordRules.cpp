/*
 * Hands out record codes and builds the text and search fields stored on people and families.
 * NextCode and unusedCodes walk a table's code column in ascending order looking for gaps. The
 * text helpers read the cursor's current row, take an alternative event when the main one is blank
 * and assemble labelled date and place text; the Set functions write that text and the phonetic
 * keys back into the row, which callers such as rebuildAll edit and post. Parent lookups take the
 * earliest spouse or child link by _RecNo.
 */
#include "core/RecordRules.h"

#include "core/DateFields.h"
#include "core/db/Query.h"
#include "core/Phonetics.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

namespace tw {

namespace {

// Names a table and the column holding its record codes; for Sources that is the Order column.
struct CodeColumn {
    const QString& table;
    QStringView column;
};

CodeColumn codeColumnOf(CodeKind kind)
{
    switch (kind) {
    case CodeKind::People:
        return {table::People, PeopleField::Code};
    case CodeKind::Families:
        return {table::Families, FamiliesField::Code};
    case CodeKind::Documents:
        return {table::Documents, DocumentsField::Code};
    case CodeKind::Repositories:
        return {table::Repositories, RepositoriesField::Code};
    case CodeKind::Pictures:
        return {table::Pictures, PicturesField::Code};
    case CodeKind::Sources:
        return {table::Sources, SourcesField::Order};
    case CodeKind::Layers:
        return {table::Layers, LayersField::Code};
    }
    return {table::People, PeopleField::Code};
}

QString text(db::Cursor& record, const QString& field)
{
    return record.field(field).asString();
}

// The text column of "<event> date"; a field the cursor lacks gives empty text, so an event a
// table does not have reads as blank.
QString dateText(db::Cursor& record, const QString& event)
{
    const db::Field f = record.field(dateTextField(event + QStringLiteral(" date")));
    return f.isValid() ? f.asString() : QString();
}

QString placeText(db::Cursor& record, const QString& event)
{
    const db::Field f = record.field(event + QStringLiteral(" place"));
    return f.isValid() ? f.asString() : QString();
}

}  // namespace

Result<qint64> NextCode(db::Database& db, CodeKind kind, bool reuseCodes)
{
    const CodeColumn c = codeColumnOf(kind);
    const QString column = db::quoteIdentifier(c.column.toString());
    // Gaps are reused only for people and families; other kinds, and these two when the scan finds
    // no gap, take max+1.
    if (reuseCodes && (kind == CodeKind::People || kind == CodeKind::Families)) {
        // The first number below the highest code that no record uses. The
        // walk starts where the last one ended while no row went away since.
        const qint64 start = db.codeSearchStart(c.table);
        db::Query codes(
            db,
            QStringLiteral("SELECT %2 FROM %1 WHERE %2 >= ?1 ORDER BY %2").arg(db::quoteIdentifier(c.table), column));
        codes.bind(0, start);
        // E.g. start 1 and codes 1, 2, 4: expected goes 1, 2, 3, and code 4 > 3 returns 3 and
        // keeps 3 as the next start. The code is not reserved, so calling again before a row with
        // it exists gives 3 again.
        qint64 expected = start;
        while (codes.next()) {
            const qint64 code = codes.integer(0);
            if (code > expected) {
                db.setCodeSearchStart(c.table, expected);
                return expected;
            }
            // code + 1 rather than ++expected, so a duplicate code is not taken for a gap.
            expected = code + 1;
        }
        if (!codes.status())
            return codes.status().error();
        // No gap up to the highest code: the start moves one past it and the code comes from max+1
        // below.
        db.setCodeSearchStart(c.table, expected);
    }
    Result<db::DbValue> highest =
        db::Query::scalar(db, QStringLiteral("SELECT max(%2) FROM %1").arg(db::quoteIdentifier(c.table), column));
    if (!highest)
        return highest.error();
    // An empty table gives 1 and a highest code below 0 counts as 0; e.g. max 41 gives 42.
    return highest->isNull() ? qint64(1) : std::max<qint64>(highest->toInt(), 0) + 1;
}

// Lists every missing code from 1 up to the highest in use, for any kind, without touching the
// cached search start. E.g. codes 2 and 5 give 1, 3, 4; an empty table gives an empty list.
Result<QList<qint64>> unusedCodes(db::Database& db, CodeKind kind)
{
    const CodeColumn c = codeColumnOf(kind);
    db::Query codes(db, QStringLiteral("SELECT %2 FROM %1 WHERE %2 >= 1 ORDER BY %2")
                            .arg(db::quoteIdentifier(c.table), db::quoteIdentifier(c.column.toString())));
    QList<qint64> unused;
    qint64 expected = 1;
    while (codes.next()) {
        const qint64 code = codes.integer(0);
        for (; expected < code; ++expected)
            unused << expected;
        expected = std::max(expected, code + 1);
    }
    if (!codes.status())
        return codes.status().error();
    return unused;
}

QString EventText(db::Cursor& record, const QString& event, const QString& alternativeEvent, LivingDates living,
                  PlacePart placePart, const QString& alternativeLabel, const QString& label)
{
    QString date = dateText(record, event);
    QString place = placeText(record, event);
    QString usedLabel = label;
    // With no date, an alternative date wins with its own place and label; failing that, an empty
    // place is taken from the alternative event with its label, while a present place keeps the
    // main label.
    if (date.isEmpty()) {
        const QString alternativeDate = dateText(record, alternativeEvent);
        if (!alternativeDate.isEmpty()) {
            date = alternativeDate;
            place = placeText(record, alternativeEvent);
            usedLabel = alternativeLabel;
        } else if (place.isEmpty()) {
            place = placeText(record, alternativeEvent);
            usedLabel = alternativeLabel;
        }
    }
    // A living person's date is dropped after the choice, so the chosen place and label stay.
    if (living == LivingDates::Hidden && !record.field(PeopleField::Dead).asBool())
        date.clear();
    if (placePart == PlacePart::Omitted)
        place.clear();
    if (date.isEmpty() && place.isEmpty())
        return {};
    // E.g. label L, date 1900 and place York give "L 1900, York"; without the date "L York"; with
    // neither, an empty string.
    QString result = usedLabel + u' ' + date;
    if (!place.isEmpty())
        result += (date.isEmpty() ? QString() : QStringLiteral(", ")) + place;
    return result;
}

QString PersonDescription(db::Cursor& person, CodePart code, DatePart dates, const ReportPhrases& phrases)
{
    QString description;
    // Gives "[P12] " then first names, surname and a space; that trailing space stays when dates
    // are omitted.
    if (code == CodePart::Included)
        description = QStringLiteral("[P%1] ").arg(person.field(PeopleField::Code).asInt());
    description += text(person, QStringLiteral("Firstnames")) + u' ' + text(person, QStringLiteral("Surname")) + u' ';
    // Birth is the main event and christening the alternative, with living dates always shown.
    if (dates == DatePart::Included)
        description += EventText(person, QStringLiteral("Birth"), QStringLiteral("Christening"), LivingDates::Shown,
                                 PlacePart::Included, phrases.phrase(phrase::Christened), phrases.phrase(phrase::Born));
    return description;
}

void SetPersonDerived(db::Cursor& person, const RecordRulesConfig& config)
{
    const DatePart dates = config.datesInPersonDescription ? DatePart::Included : DatePart::Omitted;
    person.field(PeopleField::Description)
        .setString(PersonDescription(person, CodePart::Included, dates, config.phrases));
    const QString surname = text(person, QStringLiteral("Surname"));
    // The phonetic keys come from the surname alone, the Metaphone key cut to the stored length.
    person.field(PeopleField::Metaphone).setString(MetaphoneKey(surname).left(StoredMetaphoneLength));
    person.field(PeopleField::Soundex).setString(SoundexKey(surname));
}

void SetSearchDate(db::Cursor& person, const ReportPhrases& phrases)
{
    const QString search = PeopleField::SearchDate.toString();
    // Copies the group's four columns, the text and its ~D, ~J and ~B forms, into the search date.
    auto copyGroup = [&](const QString& from) {
        for (const QString& suffix : {QString(), QStringLiteral("~D"), QStringLiteral("~J"), QStringLiteral("~B")})
            person.field(search + suffix).setValue(person.field(from + suffix).value());
    };
    auto placeWith = [&](const QString& place, int label) {
        return place + QStringLiteral(" (") + phrases.phrase(label) + u')';
    };
    const QString birthPlace = placeText(person, QStringLiteral("Birth"));
    const QString christeningPlace = placeText(person, QStringLiteral("Christening"));
    // Birth wins when its dateBytesField column is not null, else christening; the place comes
    // from the same event followed by that event's phrase in parentheses, e.g. "York (L)".
    if (!person.field(dateBytesField(PeopleField::BirthDate)).isNull()) {
        copyGroup(PeopleField::BirthDate.toString());
        person.field(PeopleField::SearchPlace).setString(placeWith(birthPlace, phrase::Born));
    } else if (!person.field(dateBytesField(PeopleField::ChristeningDate)).isNull()) {
        copyGroup(PeopleField::ChristeningDate.toString());
        person.field(PeopleField::SearchPlace).setString(placeWith(christeningPlace, phrase::Christened));
    } else {
        for (const QString& suffix : {QString(), QStringLiteral("~D"), QStringLiteral("~J"), QStringLiteral("~B")})
            person.field(search + suffix).clear();
        if (!birthPlace.isEmpty())
            person.field(PeopleField::SearchPlace).setString(placeWith(birthPlace, phrase::Born));
        else if (!christeningPlace.isEmpty())
            person.field(PeopleField::SearchPlace).setString(placeWith(christeningPlace, phrase::Christened));
        else
            person.field(PeopleField::SearchPlace).clear();
    }
}

void StampChange(db::Cursor& record, const TGenDate& date, ChangedFlag changed, const DateConfig& dates)
{
    writeDateGroup(date, RecordField::ChangeDate.toString(), record, dates);
    record.field(RecordField::Changed).setBool(changed == ChangedFlag::Set);
}

QString yearText(const TGenDate& date, const CalendarSwitch& calendar)
{
    // A phrase date gives its phrase; an unknown year or a failed conversion gives empty text;
    // year 44 before Christ gives "44BC".
    if (date.isPhrase())
        return date.phraseText().toString();
    if (date.yearUnknown)
        return {};
    const std::optional<DateParts> parts = GenDateToParts(date, calendar);
    if (!parts)
        return {};
    return QString::number(parts->year) + (parts->bc ? QStringLiteral("BC") : QString());
}

QString LifeSpanText(db::Cursor& person, LivingDates living, const CalendarSwitch& calendar)
{
    auto yearOf = [&](const QString& event, const QString& alternative) {
        QString year = yearText(readDateGroup(event, person), calendar);
        if (year.isEmpty())
            year = yearText(readDateGroup(alternative, person), calendar);
        return year;
    };
    // The birth year shows only for the dead or when living dates are shown, the death year
    // always; e.g. "1850-" or "-1920", and empty when neither is known.
    QString born;
    if (living == LivingDates::Shown || person.field(PeopleField::Dead).asBool())
        born = yearOf(PeopleField::BirthDate.toString(), PeopleField::ChristeningDate.toString());
    const QString died = yearOf(PeopleField::DeathDate.toString(), PeopleField::BurialDate.toString());
    if (born.isEmpty() && died.isEmpty())
        return {};
    return born + u'-' + died;
}

QString FirstPlaceText(db::Cursor& person)
{
    for (const char16_t* event : {u"Birth", u"Christening", u"Death", u"Burial"}) {
        const QString place = placeText(person, QString::fromUtf16(event));
        if (!place.isEmpty())
            return place;
    }
    return {};
}

QString MarriageText(db::Cursor& family, EmptyMarriage empty, DatePart datePart, PlacePart placePart,
                     const ReportPhrases& phrases)
{
    const QString label = phrases.phrase(phrase::Married);
    // With dates omitted the label and a space come back even for a family with no marriage data,
    // and the place is dropped too.
    if (datePart == DatePart::Omitted)
        return label + u' ';
    const QString date = dateText(family, QStringLiteral("Marriage"));
    const QString place = placePart == PlacePart::Included ? placeText(family, QStringLiteral("Marriage")) : QString();
    QString result = date;
    if (!place.isEmpty())
        result += (date.isEmpty() ? QString() : QStringLiteral(", ")) + place;
    if (!result.isEmpty())
        return label + u' ' + result;
    return empty == EmptyMarriage::Label ? label : QString();
}

ParentLink FindParent(db::Database& db, qint64 family, ParentRole role)
{
    // Any lookup error is folded into an empty ParentLink, so callers see code 0 as no parent.
    Result<ParentLink> parent = FindParentLink(db, family, role);
    return parent ? *parent : ParentLink{};
}

Result<ParentLink> FindParentLink(db::Database& db, qint64 family, ParentRole role)
{
    // The earliest spouse link by _RecNo whose person matches the sex; a null Male counts as 0, so
    // such a spouse is taken as the mother, and a link without a People row drops out of the join.
    db::Query q(db, QStringLiteral("SELECT l.PersFam, l.Definite FROM Links l JOIN People p ON p.Code = l.PersFam "
                                   "WHERE l.RecType = 'P' AND l.ChildMarr = ?1 AND coalesce(p.Male, 0) = ?2 "
                                   "ORDER BY l._RecNo LIMIT 1"));
    q.bind(0, family).bind(1, role == ParentRole::Father ? 1 : 0);
    if (!q.next())
        return q.status() ? Result<ParentLink>(ParentLink{}) : Result<ParentLink>(q.status().error());
    return ParentLink{q.integer(0), q.integer(1) != 0};
}

// The first family the person is a child of by _RecNo, or 0 when there is none or the query fails.
qint64 ChildOfFamily(db::Database& db, qint64 person)
{
    db::Query q(db, QStringLiteral("SELECT PersFam FROM Links WHERE RecType = 'F' AND ChildMarr = ?1 "
                                   "ORDER BY _RecNo LIMIT 1"));
    q.bind(0, person);
    return q.next() ? q.integer(0) : 0;
}

namespace {

struct Parent {
    bool found = false;
    qint64 code = 0;
    QString description, firstnames, surname;
};

// A missing parent shows as "[]"; with birth dates the stored person description is used, else
// "[P12] " and the names.
QString parentText(const Parent& p, bool birthDates)
{
    if (!p.found)
        return QStringLiteral("[]");
    if (birthDates)
        return p.description;
    return QStringLiteral("[P%1] ").arg(p.code) + p.firstnames + u' ' + p.surname;
}

QString sortName(const Parent& p)
{
    if (!p.found)
        return {};
    if (p.surname.isEmpty() || p.firstnames.isEmpty())
        return p.surname + p.firstnames;
    return p.surname + QStringLiteral(", ") + p.firstnames;
}

struct RectPart {
    QString firstnames, surname;  // around "##"
};

// A parent without names gets "P12" in the first-names place so the rectangle still names someone.
RectPart rectPart(const Parent& p)
{
    if (!p.found)
        return {};
    if (p.firstnames.isEmpty() && p.surname.isEmpty())
        return {QStringLiteral("P%1").arg(p.code), {}};
    return {p.firstnames, p.surname};
}

QString joined(const RectPart& p)
{
    return p.firstnames + QStringLiteral("##") + p.surname;
}

// Shortens the longer parent part so the whole text fits in 100 characters:
// its surname when that is longer than its first names, else the first
// names, losing the excess and three more characters for "...". When both
// parents' names are long, one cut cannot make room (it would need more
// characters than the piece has), so the next longest piece is cut in turn:
// the text keeps its "##", "==" and "!!" marks and never passes 100.
QString familyRectName(RectPart father, RectPart mother, const QString& year)
{
    constexpr qsizetype Limit = 100;
    auto whole = [&] {
        return joined(father) + QStringLiteral("==") + joined(mother) + QStringLiteral("!!") + year;
    };
    struct Marks {
        bool first = false, surname = false;
    } fatherMarks, motherMarks;
    // At most eight cuts; whatever is still over the limit is cut off by left() at the end.
    for (int round = 0; round < 8; ++round) {
        const qsizetype excess = whole().size() - Limit;
        if (excess <= 0)
            break;
        const bool fatherLonger = joined(father).size() > joined(mother).size();
        RectPart& part = fatherLonger ? father : mother;
        Marks& marks = fatherLonger ? fatherMarks : motherMarks;
        const bool cutFirstnames = part.surname.size() <= part.firstnames.size();
        QString& piece = cutFirstnames ? part.firstnames : part.surname;
        bool& marked = cutFirstnames ? marks.first : marks.surname;
        // A piece cut before still ends in "...", which is dropped and added back, so a later cut
        // takes just the excess; a first cut takes three more for the dots. E.g. excess 10 on an
        // uncut 40-character surname: 13 go, 27 remain, 30 with "...", exactly 10 shorter.
        QString kept = marked ? piece.chopped(3) : piece;
        if (kept.isEmpty())
            break;  // nothing left to cut
        // min keeps the chop within the piece; a too-short piece becomes "..." alone and the next
        // round measures again.
        kept.chop(std::min(excess + (marked ? 0 : 3), kept.size()));
        piece = kept + QStringLiteral("...");
        marked = true;
    }
    return whole().left(Limit);
}

}  // namespace

Status SetFamilyDerived(db::Database& db, db::Cursor& family, const RecordRulesConfig& config)
{
    const qint64 code = family.field(FamiliesField::Code).asInt();
    db::Query parents(db, QStringLiteral("SELECT p.Code, p.Male, p.Description, p.Firstnames, p.Surname FROM Links l "
                                         "JOIN People p ON p.Code = l.PersFam WHERE l.RecType = 'P' AND "
                                         "l.ChildMarr = ?1 ORDER BY l._RecNo"));
    parents.bind(0, code);
    Parent father, mother;
    while (parents.next()) {
        // The first man is the father, the first woman the mother.
        Parent& slot = parents.integer(1) != 0 ? father : mother;
        if (slot.found)
            continue;
        slot = {true, parents.integer(0), parents.string(2), parents.string(3), parents.string(4)};
    }
    // A query failure returns before any field is written.
    if (!parents.status())
        return parents.status();

    // E.g. "[F7] - ", the father, the join phrase and the mother, then the marriage text when
    // dates are configured; an empty marriage adds only a space.
    QString description =
        QStringLiteral("[F%1] - ").arg(code) + parentText(father, config.birthDatesInFamilyDescription) + u' ' +
        config.phrases.phrase(phrase::SpouseJoin) + u' ' + parentText(mother, config.birthDatesInFamilyDescription);
    if (config.datesInFamilyDescription)
        description += u' ' + MarriageText(family, EmptyMarriage::Nothing, DatePart::Included, PlacePart::Included,
                                           config.phrases);
    family.field(FamiliesField::Description).setString(description);
    family.field(FamiliesField::FathersName).setString(sortName(father));
    family.field(FamiliesField::MothersName).setString(sortName(mother));
    const TGenDate marriage = readDateGroup(FamiliesField::MarriageDate.toString(), family);
    // yearText would return a phrase date's phrase, so a phrase marriage leaves the year out of
    // the rectangle name.
    const QString year = marriage.isPhrase() ? QString() : yearText(marriage, config.dates.rules.calendar);
    family.field(FamiliesField::FamRectName).setString(familyRectName(rectPart(father), rectPart(mother), year));
    if (family.lastError())
        return *family.lastError();
    return {};
}

}  // namespace tw
