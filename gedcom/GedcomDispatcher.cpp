/*
 * Receives each parsed GEDCOM line with its grammar node and turns it into database rows. begin
 * prepares import codes, the citation builder, the table cursors and the user-field lookups.
 * dispatch handles each line in turn: it keeps the tag path, ends pending notes, citations, names
 * and the open record at the right moments, and starts records at level-0 definitions. It diverts
 * pointers, NOTE/SUBM lines and CONC/CONT continuations before handing the rest to runAction.
 * finish flushes what the last record left open, while pointers and note texts go to m_work for
 * the later cross-reference passes.
 */
#include "gedcom/GedcomDispatcher.h"

#include "core/db/Query.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "core/UserFields.h"

namespace tw {

namespace {

using db::DbValue;

}  // namespace

GedcomDispatcher::GedcomDispatcher(db::Database& db, const GedcomImportSetup& setup, GedcomReader& reader,
                                   GedcomLog& log)
    : m_db(db)
    , m_setup(setup)
    , m_reader(reader)
    , m_log(log)
    , m_options(setup.options)
    , m_ticker(setup.progress)
    , m_citations(db)
{}

GedcomDispatcher::~GedcomDispatcher() = default;

Status GedcomDispatcher::begin()
{
    Result<ImportCodes> codes = ImportCodes::start(m_db);
    if (!codes)
        return codes.error();
    m_codes = *codes;
    if (Status s = m_citations.open(); !s)
        return s;
    // m_wasEmpty is true only when People and Families both have no rows; only then may
    // startRecord keep the file's own codes.
    qint64 records = 0;
    for (const QString& t : {table::People, table::Families}) {
        Result<qint64> n = m_db.rowCount(t);
        if (!n)
            return n.error();
        records += *n;
    }
    m_wasEmpty = records == 0;

    auto open = [this](std::unique_ptr<db::Cursor>& cursor, const QString& name) -> Status {
        cursor = std::make_unique<db::Cursor>(m_db, name);
        return cursor->open();
    };
    // m_documents and m_inlineDocuments are two separate cursors on the same Documents table.
    for (auto [cursor, name] : {std::pair{&m_people, table::People},
                                {&m_families, table::Families},
                                {&m_documents, table::Documents},
                                {&m_repositories, table::Repositories},
                                {&m_inlineDocuments, table::Documents},
                                {&m_aliases, table::Aliases}})
        if (Status s = open(*cursor, name); !s)
            return s;

    // The user fields and the GEDCOM tags they take, in the order the
    // tag index keeps them.
    db::Query ufields(m_db, QStringLiteral("SELECT RecType, FieldName, GEDTag1, GEDTag2, GEDTag3 FROM UFields "
                                           "ORDER BY RecType, GEDTag1, GEDTag2, GEDTag3, _RecNo"));
    while (ufields.next()) {
        // A RecType that is not recognised counts as a person field.
        const int k = kindIndex(recordKindFromText(ufields.string(0)).value_or(RecordKind::Person));
        m_uFields[k] << QStringList{ufields.string(1), ufields.string(2), ufields.string(3), ufields.string(4)};
    }
    if (!ufields.status())
        return ufields.status();
    // Index 0 holds people and 1 families; names are stored in lower case.
    for (int k = 0; k < 2; ++k) {
        const RecordKind kind = k ? RecordKind::Family : RecordKind::Person;
        Result<db::TableDef> def = m_db.tableDef(userFieldTable(kind));
        if (!def)
            return def.error();
        for (const UserField& f : userFields(*def, kind))
            m_userFieldNames[k].insert(f.name.toLower());
    }

    return {};
}

void GedcomDispatcher::logError(const QString& message)
{
    // The record's first line and its number go with the message, so the log points at the record
    // as well as the line.
    m_log.error(message, m_line ? m_line->text : QString(), m_reader.recordLine(), m_reader.recordLineNumber());
}

void GedcomDispatcher::notImported(const GedcomLine& line)
{
    // The lines above it are the ones the walk handed over last.
    QStringList path = tagPath(0, line.level - 1);
    path << line.tag;
    m_log.notImported(path.join(u' '), m_reader.linesRead());
}

// ---------------------------------------------------------------- dispatch

void GedcomDispatcher::dispatch(const GedcomLine& line, const TGmrNode& node)
{
    // A GRAMMAR line with a negative level is skipped before anything else, even the abort check.
    if (line.tag == u"GRAMMAR" && line.level < 0)
        return;
    // Polled by bytes read; on abort the reader is stopped and this line is dropped.
    if (m_ticker.aborted(m_reader.bytesRead())) {
        m_aborted = true;
        m_reader.stop();
        return;
    }
    m_line = &line;
    const GedcomActionRow& row = gedcomAction(node.action);
    m_hasAction = node.action != 0;
    m_xrefType = node.xrefType;
    // The window and the user's confirmation come at the first level-0 line that does not start
    // the header, once the header's details have been gathered.
    if (!m_windowShown && line.level == 0 && row.effect != GedcomEffect::HeaderStart) {
        showImportWindow();
        if (m_aborted)
            return;
    }

    ++m_tagsProcessed;
    // Only levels 0 to 20 go into m_tagStack; a higher one is logged and leaves the stack
    // unchanged.
    if (line.level > 20)
        logError(QStringLiteral("Level %1 out of range").arg(line.level));
    else
        m_tagStack[size_t(line.level)] = line.tag;

    const QString& v = line.value;
    if (row.effect == GedcomEffect::HeaderLine) {
        m_header.details << v;
        return;
    }
    // Any line that does not continue a note stores the pending one in the work tables.
    if (row.note != NoteRole::Continues)
        storePendingNote();
    // A line at or above the open citation's level posts and closes it before this line is
    // handled.
    logIfFailed(m_citations.lineAt(line.level));
    if (line.level == 0) {
        // Unless firstWins, the held name is applied here, before finishRecord posts the record it
        // belongs to.
        if (!firstWins())
            applyPendingName();
    }
    applyNameParts();
    if (line.level == 0) {
        finishRecord();
        m_recordPlace = {m_reader.recordLine(), m_reader.recordLineNumber()};
    }

    // A pointer is an xref that refers to a record, as opposed to one that defines it.
    const bool pointer = !line.xref.isEmpty() && !line.xrefIsDefinition;
    if (line.xrefIsDefinition && !line.xref.isEmpty() && m_hasAction) {
        startRecord(line);
        // Records with a table, and NOTE and SUBM records, need nothing more from their level-0
        // line; other defined records go on to their action.
        if (tableOf(line.tag) || line.tag == NoteTag || line.tag == u"SUBM")
            return;
    } else if (line.level == 0) {
        m_currentType.clear();
        m_currentCode = 0;
        m_currentField.clear();
    }

    // A pointer inside a record: SOUR becomes a citation, and any other tag a work-table pointer
    // owned by the open citation if there is one, else by the record.
    if (pointer && m_currentCode > 0 && m_hasAction && line.tag != NoteTag && line.tag != u"SUBM") {
        if (line.tag == u"SOUR")
            citation(row.cited, line.xref);
        else
            addPointer(owner(), line.tag, m_xrefType, line.xref);
        return;
    }

    if ((line.tag == NoteTag || line.tag == u"SUBM") && m_hasAction && line.level > 0) {
        QString prefix;
        // For people and families the note text is prefixed with the field name that the path
        // above the note maps to, followed by ": ".
        if (m_currentType == u"INDI" || m_currentType == u"FAM")
            prefix = fieldName(m_currentType == u"INDI" ? RecordKind::Person : RecordKind::Family,
                               tagPath(1, line.level - 1));
        if (!prefix.isEmpty())
            prefix += QStringLiteral(": ");
        if (pointer)
            addPointer(owner(), NoteTag, NoteTag, line.tag + line.xref);
        if (!v.isEmpty())
            newNote(prefix + v);
        if (isFromThisProgram())
            m_notes.markSplit();
        m_notes.applyHeldDescription();
        return;
    }

    if (row.note != NoteRole::OwnLines) {
        // For an older edition, a CONT under a NOTE is joined like CONC, but with a blank between.
        const bool contAsConc = line.tag == u"CONT" && isFromOlderEdition() && m_notes.note().tag == NoteTag;
        if ((line.tag == u"CONC" && m_hasAction) || contAsConc) {
            addToNote(v, contAsConc ? NoteJoin::AppendedWithBlank : NoteJoin::Appended);
            return;
        }
        if (line.tag == u"CONT" && m_hasAction) {
            addToNote(v, NoteJoin::NewLine);
            return;
        }
    }
    runAction(row);
}

void GedcomDispatcher::showImportWindow()
{
    m_windowShown = true;
    adjustOptionsForSource(m_options, m_sourceSystem);
    if (m_setup.confirm && !m_setup.confirm(m_options, m_header)) {
        m_aborted = true;
        m_reader.stop();
        return;
    }
    // Codes are caught up with the database after confirmation, before any record takes one.
    if (Status s = m_codes.catchUp(m_db); !s)
        logError(s.message());
    if (m_header.codePageChoice)
        m_reader.setCharacterSet(m_options.codePage);
}

void GedcomDispatcher::finish()
{
    storePendingNote();
    if (!firstWins())
        applyPendingName();
    applyNameParts();
    finishRecord();
}

// ---------------------------------------------------------------- records

db::Cursor* GedcomDispatcher::tableOf(const QString& type)
{
    if (type == u"INDI")
        return m_people.get();
    if (type == u"FAM")
        return m_families.get();
    if (type == u"SOUR")
        return m_documents.get();
    if (type == u"REPO")
        return m_repositories.get();
    return nullptr;
}

GedcomDispatcher::Owner GedcomDispatcher::owner() const
{
    if (m_citations.current() > 0)
        return {CitationOwner, m_citations.current()};
    return {m_currentType, m_currentCode};
}

void GedcomDispatcher::startRecord(const GedcomLine& line)
{
    const QString& tag = line.tag;
    const QString& x = line.xref;
    m_currentType.clear();
    m_currentCode = 0;
    m_currentField.clear();
    if (tag == NoteTag || tag == u"SUBM") {
        startNote(tag + x, NoteTag, line.value);
        return;
    }
    db::Cursor* record = tableOf(tag);
    if (!record)
        return;
    std::optional<qint64> kept;
    // Only into an empty database, and only for files from this program or an older edition, the
    // identifier's digits after its first character become the code. Example: I42 keeps 42, while
    // I0 or Ix is rejected and logged.
    if (m_wasEmpty && (isFromOlderEdition() || isFromThisProgram())) {
        bool ok = false;
        const qint64 n = x.mid(1).toLongLong(&ok);
        // Codes are kept only where they are valid codes of this program.
        if (!ok || n <= 0 || n > std::numeric_limits<qint32>::max()) {
            m_codes.take(tag);
            logError(QStringLiteral("Invalid F&N %1 code: %2").arg(tag, x));
            return;
        }
        kept = n;
    }
    QSet<qint64>& used = m_keptCodes[tag];
    qint64 code = m_codes.take(tag, kept);
    // A counted document code may meet one kept from the file.
    while (!kept && used.contains(code))
        code = m_codes.take(tag);
    // A kept code already used by an earlier record of the same type is a duplicate, and no record
    // is created.
    if (kept && used.contains(code)) {
        logError(QStringLiteral("Duplicate %1 reference: %2").arg(tag, x));
        return;
    }
    if (Status s = addIdentifier(tag, x, code); !s) {
        if (s.error().code == ErrorCode::DuplicateKey)
            logError(QStringLiteral("Duplicate %1 reference: %2").arg(tag, x));
        else
            logError(s.message());
        return;
    }
    used.insert(code);
    if (Status s = record->append(); !s) {
        logError(s.message());
        return;
    }
    // New people start as male and not dead unless their lines set otherwise.
    record->field(RecordField::Code).setInt(code);
    if (tag == u"INDI") {
        record->field(PeopleField::Male).setBool(true);
        record->field(PeopleField::Dead).setBool(false);
    }
    m_record = record;
    m_currentCode = code;
    m_currentType = tag;
    // Pointer order restarts at 10 for each record and steps by 10 in addPointer.
    m_orderCounter = 10;
    // With a general source set, each person and family gets a ~General citation, written at once
    // so it is not left open for the record's own lines.
    if ((tag == u"INDI" || tag == u"FAM") && m_options.generalSource) {
        const GeneralSource& g = *m_options.generalSource;
        addCitationRow(tag == u"INDI" ? RecordKind::Person : RecordKind::Family, QStringLiteral("~General"), g.document,
                       g.page, g.quality, g.notes);
        if (Status s = m_citations.write(); !s)
            logError(QStringLiteral("Couldn't add general source"));
    }
}

void GedcomDispatcher::finishRecord()
{
    // An alias still in insert state is posted before the citation and the record.
    if (m_aliases->state() == db::Cursor::State::Insert)
        if (Status s = m_aliases->post(); !s)
            logError(s.message());
    logIfFailed(m_citations.write());
    if (!m_record)
        return;
    if (m_record == m_people.get()) {
        // Derived and search-date fields are set just before posting, after every line of the
        // person has been read.
        SetPersonDerived(*m_record, m_setup.rules);
        SetSearchDate(*m_record, m_setup.rules.phrases);
    }
    if (Status s = m_record->post(); !s) {
        logError(s.message());
        // A record that fails to post is cancelled, and m_record is cleared either way.
        m_record->cancel();
    }
    m_record = nullptr;
}

void GedcomDispatcher::applyPendingName()
{
    const std::optional<GedcomNameBuffer::Held> held = m_names.take();
    if (!held)
        return;
    if (m_record == m_people.get()) {
        if (held->name.firstnames)
            m_record->field(PeopleField::Firstnames).setString(*held->name.firstnames);
        if (held->name.surname)
            m_record->field(PeopleField::Surname).setString(*held->name.surname);
    }
    // The alias written last has its own date; the date of the name that
    // won has no field in the person's record.
    if (held->date && m_record == m_people.get())
        keepNameDate(*held->date);
}

void GedcomDispatcher::keepNameDate(const QString& date)
{
    // The next record's level-0 line has been read: the log and the note
    // go to the record the name belongs to.
    const QString text = describeTags(RecordKind::Person, {QStringLiteral("NAME")}).trimmed() + u' ' +
                         AliasesField::DateOfChange.toString() + QStringLiteral(": ") + date;
    if (m_options.additionalDataInNotes) {
        noteLine(text);
        storePendingNote();
    }
    if (m_options.additionalDataInLog)
        m_log.data(text, m_recordPlace.line, m_recordPlace.number);
}

void GedcomDispatcher::applyNameParts()
{
    if (!m_names.hasParts())
        return;
    const QHash<QString, QString> parts = m_names.takeParts();
    if (m_record == m_people.get())
        for (const char16_t* part : {u"NPFX", u"GIVN", u"SPFX", u"SURN", u"NSFX"}) {
            const QString tag = QString::fromUtf16(part);
            const QString value = parts.value(tag);
            if (value.isEmpty())
                continue;
            const QString name = fieldName(RecordKind::Person, {QStringLiteral("NAME"), tag});
            // A name part is written only if a person field is mapped to NAME plus its tag and the
            // table has that field.
            if (const int i = name.isEmpty() ? -1 : m_record->fieldIndex(name); i >= 0)
                setStringField(*m_record, i, value);
        }
}

// ---------------------------------------------------------------- work tables

Status GedcomDispatcher::addIdentifier(const QString& tag, const QString& xref, qint64 code)
{
    if (!m_work.addIdentifier(tag, xref, code))
        return makeError(ErrorCode::DuplicateKey, QStringLiteral("Duplicate %1 reference: %2").arg(tag, xref));
    return {};
}

void GedcomDispatcher::addPointer(const Owner& o, const QString& tag, const QString& xrefTag, const QString& xref,
                                  bool definite)
{
    m_work.addPointer(o.codeTag, o.code, tag, m_orderCounter, xrefTag, xref, definite);
    m_orderCounter += 10;
}

void GedcomDispatcher::storePendingNote()
{
    if (!m_notes.isOpen())
        return;
    const GedcomNoteCollector::Note& note = m_notes.note();
    // The description is cut to 60 characters; an id that was already stored is logged as a
    // duplicate.
    if (!m_work.addNote(note.id, {note.lines.join(u'\n'), note.description.left(60), note.privacy, note.split}))
        logError(QStringLiteral("Duplicate NOTE reference"));
    m_notes.stored();
}

void GedcomDispatcher::startNote(const QString& id, const QString& tag, const QString& firstLine)
{
    storePendingNote();
    m_notes.start(id, tag, firstLine);
}

void GedcomDispatcher::newNote(const QString& text, const QString& tag)
{
    // A note without an identifier of its own gets "~~" plus a NOTE code, which the pointer then
    // names.
    const QString id = QStringLiteral("~~") + QString::number(m_codes.take(NoteTag));
    // The owner is taken before startNote, which stores any pending note first.
    const Owner o = owner();
    startNote(id, tag, text);
    addPointer(o, tag, NoteTag, id);
}

void GedcomDispatcher::addToNote(const QString& value, NoteJoin join)
{
    // A continuation with no open note starts a new one.
    if (!m_notes.isOpen()) {
        newNote(value);
        return;
    }
    m_notes.join(value, join, m_options.spaceOutConc);
}

void GedcomDispatcher::noteLine(const QString& text)
{
    if (m_notes.isOpen())
        m_notes.addLine(text);
    else
        newNote(text);
}

}  // namespace tw
