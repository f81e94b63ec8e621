/*
 * Works out which people, families, documents and repositories an export writes, as sorted lists
 * of codes without duplicates, so hasCode can test membership by binary search. Families come from
 * the chosen selection, and people are everyone, the parents and children of those families, or
 * one person, always checked against the People table. Sources add every document and repository
 * for a whole-database export; otherwise only the documents cited by the chosen people or
 * families, and their repositories, if these still exist. A failed query returns its error instead
 * of a partial set.
 */
#include "gedcom/GedcomExportSelection.h"

#include "core/db/Query.h"
#include "core/RecordKind.h"
#include "core/Schema.h"

#include <algorithm>

namespace tw {

// Needs `codes` sorted ascending, as sortUnique and readCodes leave them.
bool hasCode(const Codes& codes, qint64 code)
{
    return std::binary_search(codes.begin(), codes.end(), code);
}

namespace {

// Sorting puts duplicates side by side, so unique can drop them: {5, 2, 5} becomes {2, 5}.
void sortUnique(Codes& codes)
{
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
}

// Every key a query lists (its first column), sorted.
Result<Codes> readCodes(db::Database& db, const QString& sql, const QList<db::DbValue>& binds = {})
{
    db::Query q(db, sql);
    for (const db::DbValue& v : binds)
        q.addBind(v);
    Codes codes;
    while (q.next())
        codes.push_back(q.integer(0));
    // Checked after the loop, so a query that fails partway returns its error instead of a short
    // list.
    if (!q.status())
        return q.status().error();
    sortUnique(codes);
    return codes;
}

}  // namespace

Result<ExportSelectionSet> selectForExport(db::Database& db, const GedcomExportOptions& o)
{
    ExportSelectionSet s;
    const QString person = recordKindText(RecordKind::Person), family = recordKindText(RecordKind::Family);
    const QString marriage = linkKindText(LinkKind::Marriages), child = linkKindText(LinkKind::Children);
    // Links, citations and the one-person choice can name people who no longer exist; this list
    // lets each be checked.
    Result<Codes> everyPerson = readCodes(db, QStringLiteral("SELECT Code FROM People"));
    if (!everyPerson)
        return everyPerson.error();
    switch (o.what) {
    case ExportSelection::AllFamilies: {
        Result<Codes> f = readCodes(db, QStringLiteral("SELECT Code FROM Families"));
        if (!f)
            return f.error();
        s.families = std::move(*f);
        s.people = *everyPerson;  // those without a family too
        break;
    }
    case ExportSelection::SelectedFamilies:
    case ExportSelection::FamilyRange: {
        // BETWEEN includes both ends, so a range of 4 to 6 takes families 4, 5 and 6. Selected
        // families are matched against the table, which drops chosen codes with no family; the
        // result stays sorted because `f` is.
        Result<Codes> f = o.what == ExportSelection::FamilyRange
                              ? readCodes(db, QStringLiteral("SELECT Code FROM Families WHERE Code BETWEEN ? AND ?"),
                                          {o.rangeFrom, o.rangeTo})
                              : readCodes(db, QStringLiteral("SELECT Code FROM Families"));
        if (!f)
            return f.error();
        if (o.what == ExportSelection::SelectedFamilies) {
            Codes chosen(o.selectedFamilies.begin(), o.selectedFamilies.end());
            sortUnique(chosen);
            for (qint64 code : *f)
                if (hasCode(chosen, code))
                    s.families.push_back(code);
        } else {
            s.families = std::move(*f);
        }
        // Parents and children of those families that exist.
        db::Query links(db, QStringLiteral("SELECT RecType, PersFam, ChildMarr FROM Links WHERE RecType IN (?, ?)"));
        links.addBind(marriage).addBind(child);
        while (links.next()) {
            // A marriage link holds the person in PersFam and the family in ChildMarr; a child
            // link holds them the other way round.
            const bool isMarriage = links.string(0) == marriage;
            const qint64 fam = isMarriage ? links.integer(2) : links.integer(1);
            const qint64 who = isMarriage ? links.integer(1) : links.integer(2);
            if (hasCode(s.families, fam) && hasCode(*everyPerson, who))
                s.people.push_back(who);
        }
        if (!links.status())
            return links.status().error();
        // Someone who is a parent in one chosen family and a child in another is added twice; this
        // keeps one.
        sortUnique(s.people);
        break;
    }
    case ExportSelection::OnePerson:
        // A code with no person leaves the selection empty.
        if (hasCode(*everyPerson, o.person))
            s.people.push_back(o.person);
        break;
    }
    if (!o.sources)
        return s;
    if (o.what == ExportSelection::AllFamilies) {
        // The whole database: documents and repositories nothing cites too.
        for (auto [codes, table] :
             {std::pair{&s.documents, table::Documents}, {&s.repositories, table::Repositories}}) {
            Result<Codes> all = readCodes(db, QStringLiteral("SELECT Code FROM \"%1\"").arg(table));
            if (!all)
                return all.error();
            *codes = std::move(*all);
        }
        return s;
    }
    // The documents the written records cite, and their repositories.
    db::Query cited(db, QStringLiteral("SELECT RecordType, RecordCode, Document FROM Sources "
                                       "WHERE Document IS NOT NULL AND RecordType IN (?, ?)"));
    cited.addBind(person).addBind(family);
    while (cited.next()) {
        // Rows about a family are matched against the chosen families.
        const Codes& records = cited.string(0) == person ? s.people : s.families;
        if (hasCode(records, cited.integer(1)))
            s.documents.push_back(cited.integer(2));
    }
    if (!cited.status())
        return cited.status().error();
    sortUnique(s.documents);
    // Drops cited documents that no longer exist and gathers the repositories of the rest; a null
    // Repository names none.
    db::Query documents(db, QStringLiteral("SELECT Code, Repository FROM Documents"));
    Codes existing;
    while (documents.next())
        if (hasCode(s.documents, documents.integer(0))) {
            existing.push_back(documents.integer(0));
            if (!documents.isNull(1))
                s.repositories.push_back(documents.integer(1));
        }
    if (!documents.status())
        return documents.status().error();
    sortUnique(existing);
    s.documents = std::move(existing);
    Result<Codes> repositories = readCodes(db, QStringLiteral("SELECT Code FROM Repositories"));
    if (!repositories)
        return repositories.error();
    // Several documents can share one repository, so duplicates are removed after the missing ones
    // are dropped.
    Codes kept;
    for (qint64 r : s.repositories)
        if (hasCode(*repositories, r))
            kept.push_back(r);
    sortUnique(kept);
    s.repositories = std::move(kept);
    return s;
}

}  // namespace tw
