#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

namespace tw {

// What a row that belongs to a record (a note, a citation, a picture, an
// object, a user field) belongs to. The tables store it as one letter in
// their RecordType (RecType) column; only the two functions below know the
// letters.
enum class RecordKind {
    Person,    // 'P'
    Family,    // 'F'
    Citation,  // 'S': a row of the Sources table, e.g. the owner of a picture
    Document,  // 'D': a row of the Documents table, the owner of its pictures
    // 'G': the owner of the one citation that describes the general source
    // of a GEDCOM import; it lives only while the user fills it in.
    ImportSource,
};

QChar recordKindLetter(RecordKind kind);
std::optional<RecordKind> recordKindFromLetter(QChar letter);
// The column's text: exactly one known letter, else nothing.
std::optional<RecordKind> recordKindFromText(QStringView text);
// The letter as text, the form a query binds.
inline QString recordKindText(RecordKind kind)
{
    return QString(recordKindLetter(kind));
}

// What a row of the Links table says. Its RecType column reuses the record
// letters with a meaning of their own: 'F' a child of a family (PersFam the
// family, ChildMarr the child), 'P' a person's marriage (PersFam the person,
// ChildMarr the family).
enum class LinkKind {
    Children,   // 'F'
    Marriages,  // 'P'
};

QChar linkKindLetter(LinkKind kind);
std::optional<LinkKind> linkKindFromLetter(QChar letter);
std::optional<LinkKind> linkKindFromText(QStringView text);
inline QString linkKindText(LinkKind kind)
{
    return QString(linkKindLetter(kind));
}

}  // namespace tw
