/*
 * Turns the pointers gathered during a GEDCOM import into database rows, then checks the result.
 * resolveCrossReferences walks the pointer list twice. The first pass writes family links,
 * citations' documents, documents' repositories and notes; the second adds only the parent links
 * the first left out. NoteCollector groups note texts per owner and routes them to the Notes
 * table, to a field of Sources, Documents or Repositories, or to the submitter list.
 * checkLinkIntegrity deletes surplus child and parent links and logs loops of descent,
 * updateImportedFamilies recomputes family fields, and unplacedImportedFamilies lists families
 * without a chart position.
 */
#include "gedcom/GedcomCrossReferences.h"

#include "base/Progress.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/RecordKind.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "gedcom/DescentLoops.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tw {

namespace {

using db::DbValue;

// Every loop that polls the ticker returns this error when the user stops the progress.
Status aborted()
{
    return makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user"));
}

// Note texts gathered for one owner until the owner changes. A split note
// (one with its own description or privacy, or from this program) is a
// note row of its own: neither the note before nor the one after joins it.
class NoteCollector {
public:
    // m_submitter is the caller's list, which store appends to for HEAD notes; the notes cursor
    // opens only when the first person or family note is stored.
    NoteCollector(db::Database& db, QStringList& submitter)
        : m_db(db)
        , m_submitter(submitter)
        , m_notes(db, table::Notes)
    {}

    void add(const QString& codeTag, qint64 code, const QString& tag, const QString& lines, const QString& description,
             int privacy, bool split)
    {
        // A new group starts when this note or the previous one is split, or when the owner's code
        // tag, code or tag differ; the group so far is stored first. Example: two NOTE pointers of
        // INDI 5 under the same tag join into one text, while one under another tag starts a new
        // row.
        if (split || m_split || !m_owner || m_owner->codeTag != codeTag || m_owner->code != code ||
            m_owner->tag != tag) {
            // A store failure is kept in m_error; store hands it back only on a later call that
            // finds no lines to write.
            if (Status s = store(); !s)
                m_error = s;
            m_owner = Owner{codeTag, code, tag};
        }
        m_split = split;
        m_lines << lines;
        // Description and privacy come from the last note added to the group, while the lines of
        // all of them are kept.
        m_description = description;
        m_privacy = privacy;
    }

    Status store()
    {
        // With nothing gathered the lines are cleared and any failure kept by add is returned, so
        // store can be called before every non-note pointer.
        if (!m_owner || m_lines.isEmpty()) {
            m_lines.clear();
            return m_error;
        }
        const QString text = m_lines.join(u'\n');
        m_lines.clear();
        const Owner o = *m_owner;
        // Person and family notes become Notes rows tied to the record by type and code; other
        // owners write the text into a field of an existing row.
        if (o.codeTag == u"INDI" || o.codeTag == u"FAM") {
            if (!m_notes.isOpen())
                if (Status s = m_notes.open(); !s)
                    return s;
            db::Cursor& notes = m_notes;
            if (Status s = notes.append(); !s)
                return s;
            notes.field(NotesField::RecordType)
                .setString(recordKindText(o.codeTag == u"INDI" ? RecordKind::Person : RecordKind::Family));
            notes.field(NotesField::RecordCode).setInt(o.code);
            notes.field(NotesField::Description).setString(m_description);
            notes.field(NotesField::PrivacyLevel).setInt(m_privacy);
            notes.field(NotesField::Notes).setString(text);
            return notes.post();
        }
        // A _CITN owner is a citation: its code is the Sources row's Order, the number
        // GedcomCitationBuilder handed out.
        if (o.codeTag == u"_CITN")
            return update(table::Sources, QStringLiteral("Notes"), QStringLiteral("Order"), text, o.code);
        if (o.codeTag == u"SOUR" || o.codeTag == u"REPO") {
            // ADDR and PUBL lines fill Address and Publication; any other tag goes to Notes.
            const QString field = o.tag == u"ADDR"   ? QStringLiteral("Address")
                                  : o.tag == u"PUBL" ? QStringLiteral("Publication")
                                                     : QStringLiteral("Notes");
            const QString t = o.codeTag == u"SOUR" ? table::Documents : table::Repositories;
            Result<db::TableDef> def = m_db.tableDef(t);
            if (!def)
                return def.error();
            // A table without that field returns success without writing the text.
            if (def->fieldIndex(field) < 0)
                return {};
            return update(t, field, QStringLiteral("Code"), text, o.code);
        }
        // An ADDR line whose address is all in the lines below it leaves
        // an empty line; the window shows the lines that say something.
        if (o.codeTag == u"HEAD")
            for (const QString& line : text.split(u'\n'))
                if (!line.trimmed().isEmpty())
                    m_submitter << line;
        return {};
    }

private:
    struct Owner {
        QString codeTag;
        qint64 code = 0;
        QString tag;
    };

    // One statement per table and field, prepared at its first use.
    Status update(const QString& table, const QString& field, const QString& key, const QString& text, qint64 code)
    {
        // Keyed by table and field, so Documents.Notes and Repositories.Notes get separate
        // statements, each reused for every row.
        const QString id = table + u'.' + field;
        auto it = m_updates.find(id);
        if (it == m_updates.end())
            it = m_updates
                     .emplace(id, std::make_unique<db::Query>(m_db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                                                        .arg(m_db.qualifiedName(table),
                                                                             db::quoteIdentifier(field),
                                                                             db::quoteIdentifier(key))))
                     .first;
        db::Query& q = *it->second;
        q.bind(0, text).bind(1, code);
        return q.exec();
    }

    db::Database& m_db;
    QStringList& m_submitter;
    db::Cursor m_notes;
    std::optional<Owner> m_owner;
    QStringList m_lines;
    QString m_description;
    int m_privacy = 0;
    bool m_split = false;
    Status m_error;
    std::map<QString, std::unique_ptr<db::Query>> m_updates;
};

// A note pointer's identifier as the file wrote it: "NOTEN1" is N1.
QString writtenIdentifier(const QString& ref)
{
    // SUBM pointers, stored under NOTE as tag plus identifier by the dispatcher, lose their
    // four-letter prefix the same way.
    return ref.startsWith(u"NOTE") || ref.startsWith(u"SUBM") ? ref.mid(4) : ref;
}

}  // namespace

Status resolveCrossReferences(db::Database& db, ImportWorkTables& work, Progress* progress, const ImportLog& log,
                              QStringList& submitter)
{
    // The pointers are walked in the order sortPointers leaves them, and NoteCollector joins only
    // consecutive notes of the same owner.
    work.sortPointers();
    const std::vector<ImportWorkTables::Pointer>& pointers = work.pointers();
    // OR IGNORE drops a row that breaks a table constraint instead of failing the statement.
    const QString addLink =
        QStringLiteral("INSERT OR IGNORE INTO %1 (RecType, PersFam, ChildMarr, \"Order\", Definite) "
                       "VALUES (?, ?, ?, ?, ?)")
            .arg(db.qualifiedName(table::Links));
    // A missing link goes after the others of the same person or family.
    const QString addMissingLink =
        QStringLiteral("INSERT INTO %1 (RecType, PersFam, ChildMarr, \"Order\", Definite) "
                       "SELECT ?1, ?2, ?3, coalesce((SELECT max(\"Order\") FROM %1 WHERE RecType = ?1 AND "
                       "PersFam = ?2), 0) + 10, 1 WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE RecType = ?1 AND "
                       "PersFam = ?2 AND ChildMarr = ?3)")
            .arg(db.qualifiedName(table::Links));
    db::Query setDocument(
        db, QStringLiteral("UPDATE %1 SET Document = ? WHERE \"Order\" = ?").arg(db.qualifiedName(table::Sources)));
    db::Query setRepository(
        db, QStringLiteral("UPDATE %1 SET Repository = ? WHERE Code = ?").arg(db.qualifiedName(table::Documents)));

    // The second pass only links parents and children the first left out.
    for (int pass = 1; pass <= 2; ++pass) {
        if (progress)
            progress->start(QStringLiteral("Processing cross refs: Pass %1 of 2").arg(pass), qint64(pointers.size()),
                            Progress::Abort::Offered);
        ProgressTicker ticker(progress);
        // Each pass gets a fresh collector. In pass 2 no note pointer gets past the tag filter, so
        // its stores find nothing to write.
        NoteCollector notes(db, submitter);
        db::Query link(db, pass == 1 ? addLink : addMissingLink);
        qint64 done = 0;
        for (const ImportWorkTables::Pointer& p : pointers) {
            if (ticker.aborted(++done))
                return aborted();
            const QString& tag = work.text(p.tag);
            // Pass 2 handles the other side of each link: HUSB and WIFE (family to person) and
            // FAMC (person to family), which name the same links as FAMS and CHIL with owner and
            // target swapped.
            if (pass == 2 && tag != u"HUSB" && tag != u"WIFE" && tag != u"FAMC")
                continue;
            const QString& codeTag = work.text(p.ownerTag);
            const QString& xrefTag = work.text(p.xrefTag);
            if (xrefTag == u"NOTE") {
                if (pass != 1)
                    continue;
                if (const ImportWorkTables::NoteText* note = work.note(p.xref))
                    notes.add(codeTag, p.owner, tag, note->lines, note->description, note->privacy, note->split);
                else
                    log(QStringLiteral("NOTE record reference %1 not found").arg(writtenIdentifier(work.text(p.xref))));
                continue;
            }
            // Any pointer other than a note ends the run of notes, so notes of one owner join only
            // when nothing else lies between them.
            if (Status s = notes.store(); !s)
                return s;
            const std::optional<qint64> target = work.codeOf(p.xrefTag, p.xref);
            // A target that no record defined is logged in pass 1 only, so pass 2 does not repeat
            // the message.
            if (!target) {
                if (pass == 1)
                    log(QStringLiteral("%1 record reference %2 not found").arg(xrefTag, work.text(p.xref)));
                continue;
            }
            Status s;
            // Example: a FAMS pointer from person 12 to family 3 writes a Marriages row with
            // PersFam 12, ChildMarr 3 and the pointer's order; a CHIL pointer from family 3 to
            // person 12 writes a Children row with PersFam 3, ChildMarr 12.
            if (pass == 1 && (tag == u"FAMS" || tag == u"CHIL")) {
                link.bind(0, linkKindText(tag == u"FAMS" ? LinkKind::Marriages : LinkKind::Children))
                    .bind(1, p.owner)
                    .bind(2, *target)
                    .bind(3, double(p.order))
                    .bind(4, p.definite);
                s = link.exec();
            } else if (pass == 2) {
                link.bind(0, linkKindText(tag == u"FAMC" ? LinkKind::Children : LinkKind::Marriages))
                    .bind(1, *target)
                    .bind(2, p.owner);
                s = link.exec();
            } else if (pass == 1 && tag == u"SOUR" && codeTag == u"_CITN") {
                setDocument.bind(0, *target).bind(1, p.owner);
                s = setDocument.exec();
            } else if (pass == 1 && tag == u"REPO" && codeTag == u"SOUR") {
                setRepository.bind(0, *target).bind(1, p.owner);
                s = setRepository.exec();
            }
            // Pointers of other tags leave s at its default success and the walk goes on.
            if (!s)
                return s;
        }
        if (Status s = notes.store(); !s)
            return s;
        if (progress)
            progress->finish();
    }
    return {};
}

Status checkLinkIntegrity(db::Database& db, Progress* progress, const ImportLog& log)
{
    // The row count only sets the progress total.
    Result<qint64> total = db.rowCount(table::Links);
    if (!total)
        return total.error();
    if (progress)
        progress->start(QStringLiteral("Checking integrity"), *total, Progress::Abort::Offered);
    ProgressTicker ticker(progress);
    // The left join fills Male and the missing flag only for rows whose RecType is 'P'. The
    // ordering groups rows by kind and ChildMarr, lowest _RecNo first, so the first row of each
    // group is the one kept.
    db::Query links(db, QStringLiteral("SELECT l._RecNo, l.RecType, l.PersFam, l.ChildMarr, p.Male, p.Code IS NULL "
                                       "FROM %1 l LEFT JOIN %2 p ON l.RecType = 'P' AND p.Code = l.PersFam "
                                       "ORDER BY l.RecType, l.ChildMarr, l._RecNo")
                            .arg(db.qualifiedName(table::Links), db.qualifiedName(table::People)));
    QList<qint64> removed;
    std::vector<DescentLink> descent;  // the links kept
    std::optional<LinkKind> lastKind;
    qint64 lastOwner = -1;
    bool maleSeen = false, femaleSeen = false;
    qint64 done = 0;
    while (links.next()) {
        if (ticker.aborted(++done))
            return aborted();
        const std::optional<LinkKind> kind = linkKindFromText(links.string(1));
        const qint64 persFam = links.integer(2);
        const qint64 childMarr = links.integer(3);
        // A group starts whenever the kind or ChildMarr changes. Example: a child linked to two
        // families gives two Children rows with the same ChildMarr; the one with the lower _RecNo
        // is kept and the other removed.
        const bool first = kind != lastKind || childMarr != lastOwner;
        lastKind = kind;
        lastOwner = childMarr;
        if (kind == LinkKind::Children) {
            if (!first) {
                removed << links.integer(0);
                log(QStringLiteral("Child [P%1] removed from [F%2]").arg(childMarr).arg(persFam));
            } else {
                // Only the links kept are passed to findDescentLoops.
                descent.push_back({DescentLink::Kind::ChildIn, childMarr, persFam});
            }
            continue;
        }
        if (kind != LinkKind::Marriages)
            continue;
        if (first)
            maleSeen = femaleSeen = false;
        // A parent row is kept only if the joined person exists and no parent of the same sex came
        // earlier for this family; a row with no person found is always removed.
        bool keep = false;
        if (links.integer(5) != 0) {
            log(QStringLiteral("Record for person [P%1] not found").arg(persFam));
        } else {
            bool& seen = links.integer(4) != 0 ? maleSeen : femaleSeen;
            keep = !seen;
            seen = true;
        }
        if (!keep) {
            removed << links.integer(0);
            log(QStringLiteral("Parent [P%1] removed from [F%2]").arg(persFam).arg(childMarr));
        } else {
            descent.push_back({DescentLink::Kind::ParentOf, persFam, childMarr});
        }
    }
    if (!links.status())
        return links.status();
    // Rows are deleted only after the SELECT has been read to the end.
    for (qint64 row : removed) {
        db::Query q(db, QStringLiteral("DELETE FROM %1 WHERE _RecNo = ?").arg(db.qualifiedName(table::Links)));
        q.addBind(row);
        if (Status s = q.exec(); !s)
            return s;
    }
    // Nothing is removed for a loop: which of its links is wrong is for the
    // user to decide.
    for (const DescentLoop& loop : findDescentLoops(descent))
        log(QStringLiteral("Loop of descent: ") + loop.text);
    if (progress)
        progress->finish();
    return {};
}

Result<qint64> updateImportedFamilies(db::Database& db, const ImportWorkTables& work, const RecordRulesConfig& rules,
                                      Progress* progress)
{
    const QList<qint64> codes = work.codesInIdentifierOrder(QStringLiteral("FAM"));
    if (progress)
        progress->start(QStringLiteral("Updating descriptions"), codes.size(), Progress::Abort::Offered);
    ProgressTicker ticker(progress);
    db::Cursor families(db, table::Families);
    if (Status s = families.open(); !s)
        return s.error();
    qint64 done = 0;
    // From the last identifier to the first, as the descriptions were
    // always made.
    for (auto it = codes.crbegin(); it != codes.crend(); ++it) {
        if (ticker.aborted(++done))
            return aborted().error();
        // A family whose code has no row in Families is skipped.
        if (!families.findKey({DbValue(*it)}))
            continue;
        // edit, SetFamilyDerived and post run in order, each only if the step before succeeded;
        // the first failure ends the update.
        Status s = families.edit();
        if (s)
            s = SetFamilyDerived(db, families, rules);
        if (s)
            s = families.post();
        if (!s)
            return s.error();
    }
    if (progress)
        progress->finish();
    // Example: codes 4, 9, 2 in identifier order return 2, the last one; with no families it
    // returns -1.
    return codes.isEmpty() ? qint64(-1) : codes.last();
}

Result<QList<qint32>> unplacedImportedFamilies(db::Database& db, const ImportWorkTables& work)
{
    db::Query placed(
        db,
        QStringLiteral("SELECT FamRectX IS NOT NULL FROM %1 WHERE Code = ?").arg(db.qualifiedName(table::Families)));
    QList<qint32> codes;
    for (qint64 code : work.codesInIdentifierOrder(QStringLiteral("FAM"))) {
        placed.bind(0, code);
        // A code with no family row gives no next() and is left out; a null FamRectX reads as 0,
        // so the family is listed.
        if (placed.next() && placed.integer(0) == 0)
            codes << qint32(code);
        if (!placed.status())
            return placed.status().error();
        // reset lets the one prepared query be bound again for the next code.
        placed.reset();
    }
    return codes;
}

}  // namespace tw
