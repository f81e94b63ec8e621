/*
 * Keeps the import's working tables. Every tag and identifier string is stored once in a numbered
 * list, and record codes, pointers and notes refer to those numbers. A record's code is kept under
 * a 64-bit key built from its tag number and identifier number, so addIdentifier and both codeOf
 * overloads use the same hash. Pointers are appended while records are read and sorted once by
 * sortPointers before linking. ImportCodes hands out the codes that addIdentifier records: one
 * counter per record type, first brought up to date with the database by catchUp.
 */
#include "gedcom/GedcomImportTables.h"

#include "core/RecordRules.h"

#include <algorithm>
#include <tuple>

namespace tw {

// Looks a string up in the name table: a known string keeps its number, and a new one gets the
// next index in m_names. Numbers therefore run densely from 0 and index m_names directly. Example:
// storing "INDI" and then "I1" gives 0 and 1, and asking for "INDI" again gives 0.
ImportWorkTables::Name ImportWorkTables::nameOf(const QString& text)
{
    if (const auto it = m_nameIndex.constFind(text); it != m_nameIndex.constEnd())
        return *it;
    const Name name = Name(m_names.size());
    m_names << text;
    m_nameIndex.insert(text, name);
    return name;
}

bool ImportWorkTables::addIdentifier(const QString& tag, const QString& xref, qint64 code)
{
    // The key puts the tag number in the high 32 bits and the identifier number in the low 32
    // bits, so ("FAM", "F1") and ("INDI", "F1") are different entries.
    const quint64 k = key(nameOf(tag), nameOf(xref));
    // A second identifier of the same type keeps the first code; the false tells the caller it was
    // a duplicate.
    if (m_codes.contains(k))
        return false;
    m_codes.insert(k, code);
    return true;
}

std::optional<qint64> ImportWorkTables::codeOf(Name tag, Name xref) const
{
    if (const auto it = m_codes.constFind(key(tag, xref)); it != m_codes.constEnd())
        return *it;
    return std::nullopt;
}

// Only looks strings up and never adds them, so an unseen tag or identifier yields no code and
// leaves the tables unchanged.
std::optional<qint64> ImportWorkTables::codeOf(const QString& tag, const QString& xref) const
{
    const auto t = m_nameIndex.constFind(tag);
    const auto x = m_nameIndex.constFind(xref);
    if (t == m_nameIndex.constEnd() || x == m_nameIndex.constEnd())
        return std::nullopt;
    return codeOf(*t, *x);
}

// Owner and order are narrowed to the 32-bit Pointer fields, and all four strings go through the
// name table, so a pointer holds only numbers.
void ImportWorkTables::addPointer(const QString& ownerTag, qint64 owner, const QString& tag, qint64 order,
                                  const QString& xrefTag, const QString& xref, bool definite)
{
    m_pointers.push_back(
        {qint32(owner), qint32(order), nameOf(ownerTag), nameOf(tag), nameOf(xrefTag), nameOf(xref), definite});
}

// Ranks each name number by the text order of m_names, then stable-sorts on (owner tag rank,
// owner, tag rank, order). This gives text order while comparing only integers. Pointers that tie
// on all four keep the order in which they were added.
void ImportWorkTables::sortPointers()
{
    // Tags compare as text: rank each stored name once instead.
    std::vector<Name> byText(size_t(m_names.size()));
    for (size_t i = 0; i < byText.size(); ++i)
        byText[i] = Name(i);
    std::sort(byText.begin(), byText.end(), [this](Name a, Name b) { return m_names[a] < m_names[b]; });
    // rank inverts byText. Example: names 0 "INDI", 1 "FAM", 2 "CHIL" sort to byText 2,1,0, which
    // gives rank[2]=0, rank[1]=1, rank[0]=2.
    std::vector<qint32> rank(byText.size());
    for (size_t i = 0; i < byText.size(); ++i)
        rank[size_t(byText[i])] = qint32(i);
    std::stable_sort(m_pointers.begin(), m_pointers.end(), [&rank](const Pointer& a, const Pointer& b) {
        const auto ra = std::tuple(rank[size_t(a.ownerTag)], a.owner, rank[size_t(a.tag)], a.order);
        const auto rb = std::tuple(rank[size_t(b.ownerTag)], b.owner, rank[size_t(b.tag)], b.order);
        return ra < rb;
    });
}

// Only the first note under an identifier is kept; a later one is dropped and reported by false.
bool ImportWorkTables::addNote(const QString& xref, NoteText note)
{
    const Name name = nameOf(xref);
    if (m_notes.contains(name))
        return false;
    m_notes.insert(name, std::move(note));
    return true;
}

// The pointer refers into m_notes, so it is only usable until the hash changes, for example
// through a further addNote.
const ImportWorkTables::NoteText* ImportWorkTables::note(Name xref) const
{
    const auto it = m_notes.constFind(xref);
    return it == m_notes.constEnd() ? nullptr : &*it;
}

// An unknown tag gives an empty list. Otherwise every code whose key has the tag's number in its
// high half is collected, and the low half (the identifier number) is used to sort by identifier
// text. So "I10" comes before "I2".
QList<qint64> ImportWorkTables::codesInIdentifierOrder(const QString& tag) const
{
    const auto t = m_nameIndex.constFind(tag);
    if (t == m_nameIndex.constEnd())
        return {};
    QList<std::pair<Name, qint64>> found;
    for (auto it = m_codes.constBegin(); it != m_codes.constEnd(); ++it)
        if (Name(it.key() >> 32) == *t)
            found.append({Name(quint32(it.key())), *it});
    std::sort(found.begin(), found.end(),
              [this](const auto& a, const auto& b) { return m_names[a.first] < m_names[b.first]; });
    QList<qint64> codes;
    codes.reserve(found.size());
    for (const auto& [xref, code] : found)
        codes << code;
    return codes;
}

// Starts with empty counters and lets catchUp fill the four that follow the database; if any query
// fails, the error is returned instead of codes.
Result<ImportCodes> ImportCodes::start(db::Database& db)
{
    ImportCodes codes;
    if (Status s = codes.catchUp(db); !s)
        return s.error();
    return codes;
}

// For families, people, documents and repositories, the counter moves to the database's next code
// whenever that code is higher. The start moves with it only while nothing has been taken.
// Example: start 10, next 10, database 12 gives 12 and 12. Start 10, next 11, database 15 gives
// next 15 with start still 10, so count() reports 5.
Status ImportCodes::catchUp(db::Database& db)
{
    const std::pair<const char16_t*, CodeKind> kinds[] = {{u"FAM", CodeKind::Families},
                                                          {u"INDI", CodeKind::People},
                                                          {u"SOUR", CodeKind::Documents},
                                                          {u"REPO", CodeKind::Repositories}};
    for (const auto& [tag, kind] : kinds) {
        Result<qint64> next = NextCode(db, kind, false);
        if (!next)
            return next.error();
        const QString key = QString::fromUtf16(tag);
        if (!m_next.contains(key) || *next > m_next[key]) {
            // On the first call both values are absent and read as 0, so they match and the start
            // is set as well.
            if (m_next.value(key) == m_start.value(key))
                m_start.insert(key, *next);
            m_next.insert(key, *next);
        }
    }
    return {};
}

// A type without a database counter (objects, notes, ...) starts at 1 on first use. The counter
// advances even when a kept code is returned. Only SOUR raises a kept code: with kept 3 and
// counter 7, SOUR gets 7 (the counter becomes 8), while INDI gets 3.
qint64 ImportCodes::take(const QString& tag, std::optional<qint64> kept)
{
    if (!m_next.contains(tag)) {
        m_start.insert(tag, 1);
        m_next.insert(tag, 1);
    }
    const qint64 next = m_next[tag]++;
    if (!kept)
        return next;
    return tag == u"SOUR" && *kept < next ? next : *kept;
}

}  // namespace tw
