/*
 * Turns GEDCOM field values into the program's terms: a NAME into first names and surname, a NICK
 * list into aliases, a QUAY number into a quality, and a family rectangle's "x y" into a place.
 * The functions share no state.
 */
#include "gedcom/GedcomValues.h"

#include "tree/TreeCoordinates.h"

namespace tw {

GedcomName splitGedcomName(QStringView value, SurnameCase surnameCase)
{
    GedcomName name;
    const qsizetype first = value.indexOf(u'/');
    if (first < 0) {
        name.firstnames = value.trimmed().toString();
        return name;
    }
    // Without a closing slash the surname runs to the end of the value: "Ann /Lee" gives the
    // surname "Lee".
    const qsizetype second = value.indexOf(u'/', first + 1);
    QString surname =
        (second < 0 ? value.mid(first + 1) : value.mid(first + 1, second - first - 1)).trimmed().toString();
    if (surnameCase == SurnameCase::Upper)
        surname = surname.toUpper();
    name.surname = surname;
    // A value starting with "/" leaves firstnames unset. "John William /Smith/ Jr" joins "John
    // William" and "Jr" into "John William Jr".
    if (first > 0) {
        const QString before = value.left(first).trimmed().toString();
        const QString after = second < 0 ? QString() : value.mid(second + 1).trimmed().toString();
        name.firstnames = after.isEmpty() ? before : (before + u' ' + after).trimmed();
    }
    return name;
}

QStringList nicknames(QStringView value)
{
    QStringList parts;
    for (QStringView part : value.split(u','))
        if (const QString p = part.trimmed().toString(); !p.isEmpty())
            parts << p;
    return parts;
}

std::optional<int> citationQuality(QStringView value)
{
    bool ok = false;
    const int quay = value.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // QUAY 3 gives 0 and 0 gives 3; a whole number such as 7 or -1 gives 4.
    return quay >= 0 && quay <= 3 ? 3 - quay : 4;
}

std::optional<RectPlace> familyRectPlace(QStringView value)
{
    const QList<QStringView> parts = value.trimmed().split(u' ', Qt::SkipEmptyParts);
    // Parts after the second are ignored, which lets "x y" with more after it still give a place.
    if (parts.size() < 2)
        return std::nullopt;
    bool okX = false, okY = false;
    const qint64 x = parts[0].toLongLong(&okX);
    const qint64 y = parts[1].toLongLong(&okY);
    if (!okX || !okY)
        return std::nullopt;
    // Positions from a file are kept on the plane.
    return RectPlace{clampToPlane(x, 0), clampToPlane(y, 0)};
}

}  // namespace tw
