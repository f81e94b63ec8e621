/*
 * Turns the age calculator's texts into results and fills it from the database. calculateAge reads
 * birth, death and event in that order with the configured input format and rules, stops at the
 * first text that fails and names its edit, then has AgeText work out the age. The smaller helpers
 * parse or write single dates, and lookUpAgePerson reads one person's row from the People table.
 */
#include "utilities/AgeCalculator.h"

#include "core/DateFields.h"
#include "core/db/Query.h"
#include "core/SchemaFields.h"

namespace tw {

namespace {

QString column(QStringView name)
{
    return db::quoteIdentifier(name.toString());
}

}  // namespace

AgeCalculation calculateAge(QStringView birthText, QStringView deathText, QStringView eventText,
                            const DateConfig& dates)
{
    // Birth may not be empty; death may, as no death.
    const DateParse birth = StrToGenDate(birthText, dates.input, EmptyDate::Refused, dates.rules);
    if (!birth.ok)
        return {false, {}, birth.message, AgeEntry::Birth};
    const DateParse death = StrToGenDate(deathText, dates.input, EmptyDate::Allowed, dates.rules);
    if (!death.ok)
        return {false, {}, death.message, AgeEntry::Death};
    // The order is checked only when the death has a known year and is not a phrase; otherwise the
    // parse alone decides.
    if (!death.date.yearUnknown && !death.date.isPhrase() && death.date.dayNumber < birth.date.dayNumber)
        return {false, {}, QStringLiteral("Death date is before birth date"), AgeEntry::Death};
    const DateParse event = StrToGenDate(eventText, dates.input, EmptyDate::Refused, dates.rules);
    if (!event.ok)
        return {false, {}, event.message, AgeEntry::Event};
    const AgeResult age = AgeText(birth.date, death.date, event.date, dates.rules.calendar);
    // A failure inside AgeText names no edit, so no focus is given, and its text follows a fixed
    // first line.
    if (!age.ok)
        return {false, {}, QStringLiteral("Can't calculate age...\n") + age.text, std::nullopt};
    return {true, age.text, {}, std::nullopt};
}

bool readsAsDate(QStringView text, const DateConfig& dates, EmptyDate empty)
{
    return StrToGenDate(text, dates.input, empty, dates.rules).ok;
}

std::optional<QString> clickedEventDate(QStringView text, const DateConfig& dates)
{
    const DateParse parsed = StrToGenDate(text, dates.input, EmptyDate::Refused, dates.rules);
    // A phrase parses but is no date to edit, so it gives nothing.
    if (!parsed.ok || parsed.date.isPhrase())
        return std::nullopt;
    return GenDateToStr(parsed.date, dates.input, dates.rules, DateTextFor::Editing);
}

QString todayEditText(QDate today, const DateConfig& dates)
{
    return GenDateToStr(TodayGenDate(today, dates.rules), dates.input, dates.rules, DateTextFor::Editing);
}

std::optional<AgePerson> lookUpAgePerson(db::Database& db, QStringView codeText, const DateConfig& dates)
{
    bool isNumber = false;
    // The text is trimmed first, so " 42 " reads as 42, while "4a" gives nothing.
    const qint64 code = codeText.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    // Column names are quoted identifiers, and the code is bound as a parameter, not put in the
    // text.
    db::Query q(db, QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM People WHERE %6 = ?")
                        .arg(column(PeopleField::Description), column(dateBytesField(PeopleField::SearchDate)),
                             column(dateBytesField(PeopleField::DeathDate)),
                             column(dateBytesField(PeopleField::BurialDate)), column(PeopleField::Dead),
                             column(PeopleField::Code)));
    q.bind(0, code);
    if (!q.next())
        return std::nullopt;
    AgePerson person;
    person.code = code;
    person.description = q.string(0);
    // Birth comes from the search date; death prefers the death date and falls back to burial, and
    // stays empty when both are null.
    person.birth = q.isNull(1) ? QString() : dateEditText(q.bytes(1), dates);
    if (!q.isNull(2))
        person.death = dateEditText(q.bytes(2), dates);
    else if (!q.isNull(3))
        person.death = dateEditText(q.bytes(3), dates);
    // Dead is set only for a non-null, non-zero value.
    person.dead = !q.isNull(4) && q.integer(4) != 0;
    return person;
}

}  // namespace tw
