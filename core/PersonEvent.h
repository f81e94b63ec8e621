#pragma once

#include "core/SchemaFields.h"

#include <QStringView>

#include <array>

namespace tw {

// The four events of a person's record, in the order the data form and
// descriptions show them.
enum class PersonEvent {
    Birth,
    Christening,
    Death,
    Burial
};

inline constexpr std::array<PersonEvent, 4> AllPersonEvents = {PersonEvent::Birth, PersonEvent::Christening,
                                                               PersonEvent::Death, PersonEvent::Burial};

// "Birth", "Christening", "Death", "Burial".
constexpr QStringView personEventName(PersonEvent event)
{
    constexpr std::array<QStringView, 4> names = {u"Birth", u"Christening", u"Death", u"Burial"};
    return names[size_t(event)];
}

// The event's date group ("Birth date") and place field ("Birth place").
constexpr QStringView personEventDateField(PersonEvent event)
{
    constexpr std::array<QStringView, 4> fields = {PeopleField::BirthDate, PeopleField::ChristeningDate,
                                                   PeopleField::DeathDate, PeopleField::BurialDate};
    return fields[size_t(event)];
}
constexpr QStringView personEventPlaceField(PersonEvent event)
{
    constexpr std::array<QStringView, 4> fields = {PeopleField::BirthPlace, PeopleField::ChristeningPlace,
                                                   PeopleField::DeathPlace, PeopleField::BurialPlace};
    return fields[size_t(event)];
}

// A value for each event, indexed by the event.
template <typename T> struct PerEvent {
    std::array<T, 4> values{};

    T& operator[](PersonEvent event) { return values[size_t(event)]; }
    const T& operator[](PersonEvent event) const { return values[size_t(event)]; }
    auto begin() { return values.begin(); }
    auto end() { return values.end(); }
    auto begin() const { return values.begin(); }
    auto end() const { return values.end(); }
    bool operator==(const PerEvent&) const = default;
};

}  // namespace tw
