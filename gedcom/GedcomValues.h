#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tw {

// A NAME value ("John William /Smith/ Jr") taken apart: first names are
// what stands around the surname; without slashes the whole value is first
// names and the surname is left as it is; a value starting with "/" sets
// no first names.
struct GedcomName {
    std::optional<QString> firstnames;
    std::optional<QString> surname;
    bool operator==(const GedcomName&) const = default;
};
enum class SurnameCase {
    AsWritten,
    Upper
};
GedcomName splitGedcomName(QStringView value, SurnameCase surnameCase);

// The parts of a NICK value, one alias each.
QStringList nicknames(QStringView value);

// QUAY 0..3 (unreliable .. primary) as the program's quality (3 .. 0;
// anything else 4); nothing when the value is not a whole number.
std::optional<int> citationQuality(QStringView value);

// A family rectangle's place written by this program ("x y"), or by its
// older edition ("x y" with more after); nothing when not two whole
// numbers. The place is kept on the chart's plane.
struct RectPlace {
    qint64 x = 0, y = 0;
    bool operator==(const RectPlace&) const = default;
};
std::optional<RectPlace> familyRectPlace(QStringView value);

}  // namespace tw
