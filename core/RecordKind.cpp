/*
 * Converts record and link kinds to the single letters the tables store and back again; for every
 * enumerator the letter function and its FromLetter inverse round-trip, and the FromText forms
 * first insist on exactly one character.
 */
#include "core/RecordKind.h"

namespace tw {

QChar recordKindLetter(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Person:
        return u'P';
    case RecordKind::Family:
        return u'F';
    case RecordKind::Citation:
        return u'S';
    case RecordKind::Document:
        return u'D';
    case RecordKind::ImportSource:
        return u'G';
    }
    // A value outside the enumerators, such as one cast from an integer, falls back to the person
    // letter.
    return u'P';
}

std::optional<RecordKind> recordKindFromLetter(QChar letter)
{
    switch (letter.unicode()) {
    case u'P':
        return RecordKind::Person;
    case u'F':
        return RecordKind::Family;
    case u'S':
        return RecordKind::Citation;
    case u'D':
        return RecordKind::Document;
    case u'G':
        return RecordKind::ImportSource;
    default:
        return std::nullopt;
    }
}

std::optional<RecordKind> recordKindFromText(QStringView text)
{
    // Empty text or a longer string such as "PF" gives nothing rather than its first letter.
    return text.size() == 1 ? recordKindFromLetter(text.front()) : std::nullopt;
}

QChar linkKindLetter(LinkKind kind)
{
    switch (kind) {
    case LinkKind::Children:
        return u'F';
    case LinkKind::Marriages:
        return u'P';
    }
    return u'F';
}

std::optional<LinkKind> linkKindFromLetter(QChar letter)
{
    switch (letter.unicode()) {
    case u'F':
        return LinkKind::Children;
    case u'P':
        return LinkKind::Marriages;
    default:
        return std::nullopt;
    }
}

std::optional<LinkKind> linkKindFromText(QStringView text)
{
    return text.size() == 1 ? linkKindFromLetter(text.front()) : std::nullopt;
}

}  // namespace tw
