#pragma once

#include "base/Result.h"
#include "core/db/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tw {

// What an import keeps in memory between reading the file and linking its
// records: every record identifier with the code it was given, every
// pointer until all records exist, and every note text until its owners are
// known. Identifiers and tags are stored once each and referred to by
// number, so a pointer costs a few dozen bytes however long its strings.
class ImportWorkTables {
public:
    using Name = qint32;  // a stored tag or identifier

    // Codes and orders are 32-bit, as the fields they come from and go to.
    struct Pointer {
        qint32 owner = 0;  // the code of the record (or citation) that points
        qint32 order = 0;  // keeps the file's order within the owner
        Name ownerTag = 0, tag = 0, xrefTag = 0, xref = 0;
        bool definite = true;
    };
    struct NoteText {
        QString lines;
        QString description;
        int privacy = 0;
        bool split = false;
    };

    // False when the identifier of that record type already has a code.
    // Identifiers are compared exactly: GEDCOM tells I1 from i1.
    bool addIdentifier(const QString& tag, const QString& xref, qint64 code);
    std::optional<qint64> codeOf(Name tag, Name xref) const;
    // The code a record of the file got ("FAM", "F12"); none when the file
    // had no such record.
    std::optional<qint64> codeOf(const QString& tag, const QString& xref) const;

    void addPointer(const QString& ownerTag, qint64 owner, const QString& tag, qint64 order, const QString& xrefTag,
                    const QString& xref, bool definite);
    bool hasPointers() const { return !m_pointers.empty(); }
    void setLastPointerDefinite(bool definite) { m_pointers.back().definite = definite; }
    // By owner type, owner, tag and order (the order the links are made in),
    // once every pointer is in: sorted where they stand, without a copy.
    void sortPointers();
    const std::vector<Pointer>& pointers() const { return m_pointers; }

    // False when a note of that identifier was kept already.
    bool addNote(const QString& xref, NoteText note);
    const NoteText* note(Name xref) const;

    const QString& text(Name name) const { return m_names[name]; }
    // The codes given to records of a type, in the order of their
    // identifiers (as text, character by character).
    QList<qint64> codesInIdentifierOrder(const QString& tag) const;

private:
    Name nameOf(const QString& text);
    static quint64 key(Name tag, Name xref) { return (quint64(quint32(tag)) << 32) | quint32(xref); }

    QStringList m_names;
    QHash<QString, Name> m_nameIndex;
    QHash<quint64, qint64> m_codes;
    std::vector<Pointer> m_pointers;
    QHash<Name, NoteText> m_notes;
};

// New codes for imported records, one counter per record type: people,
// families, documents and repositories continue after the highest code in
// use (so that they never meet an existing record); objects, notes,
// submissions and submitters count from 1. The count of a type is how many
// codes it gave out.
class ImportCodes {
public:
    static Result<ImportCodes> start(db::Database& db);
    // Moves the counters past records written since the start (the import
    // window's general source may add a document and a repository); a
    // counter that took nothing yet starts again there.
    Status catchUp(db::Database& db);

    // The code for the next record of a type ("INDI", "FAM", ...): the
    // counter's, or one kept from the file (an identifier's number, when
    // the file comes from this program and the database was empty); a kept
    // document code below the counter is raised to it. Either way the
    // record is counted.
    qint64 take(const QString& tag, std::optional<qint64> kept = std::nullopt);
    qint64 peek(const QString& tag) const { return m_next.value(tag, 1); }
    qint64 count(const QString& tag) const { return m_next.value(tag, 1) - m_start.value(tag, 1); }

private:
    QHash<QString, qint64> m_start, m_next;
};

}  // namespace tw
