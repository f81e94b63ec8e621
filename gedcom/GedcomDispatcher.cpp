#include "gedcom/GedcomDispatcher.h"

#include "core/db/Query.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "core/UserFields.h"

namespace tw {

namespace {

using db::DbValue;

// Actions whose lines continue the note being collected (CONC, CONT and
// the lines that describe a note), so that it is not stored before them.
bool continuesNote(int a)
{
    static const QSet<int> actions{250,  260,  350,  380,  390,  400,  420,  430,  450,  460,  477,  478,  484,  485,
                                   550,  560,  561,  562,  580,  590,  607,  608,  630,  640,  740,  750,  774,  776,
                                   800,  810,  816,  817,  830,  840,  860,  870,  887,  888,  894,  896,  940,  950,
                                   970,  980,  1000, 1010, 1027, 1028, 1050, 1060, 1140, 1150, 1170, 1180, 1200, 1210,
                                   1227, 1228, 1234, 1236, 1290, 1300, 1301, 1302, 1320, 1330, 1347, 1348, 1370, 1380,
                                   1410, 1420, 1530, 1570, 1580, 1620, 1630, 1650, 1660, 1680, 1690, 1694, 1696, 1740,
                                   1750, 1810, 1820, 1830, 1840, 1850, 2010, 2020, 2060, 2070, 2110, 2120, 2160, 2170};
    return actions.contains(a);
}

}  // namespace

GedcomDispatcher::GedcomDispatcher(db::Database& db, const GedcomImportSetup& setup, GedcomReader& reader,
                                   GedcomLog& log)
    : m_db(db)
    , m_setup(setup)
    , m_reader(reader)
    , m_log(log)
    , m_options(setup.options)
    , m_ticker(setup.progress)
{}

GedcomDispatcher::~GedcomDispatcher() = default;

Status GedcomDispatcher::begin()
{
    Result<ImportCodes> codes = ImportCodes::start(m_db);
    if (!codes)
        return codes.error();
    m_codes = *codes;
    Result<qint64> citation = NextCode(m_db, CodeKind::Sources, false);
    if (!citation)
        return citation.error();
    m_nextCitation = *citation;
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
    for (auto [cursor, name] : {std::pair{&m_people, table::People},
                                {&m_families, table::Families},
                                {&m_documents, table::Documents},
                                {&m_repositories, table::Repositories},
                                {&m_inlineDocuments, table::Documents},
                                {&m_aliases, table::Aliases},
                                {&m_sources, table::Sources}})
        if (Status s = open(*cursor, name); !s)
            return s;

    // The user fields and the GEDCOM tags they take, in the order the
    // tag index keeps them.
    db::Query ufields(m_db, QStringLiteral("SELECT RecType, FieldName, GEDTag1, GEDTag2, GEDTag3 FROM UFields "
                                           "ORDER BY RecType, GEDTag1, GEDTag2, GEDTag3, _RecNo"));
    while (ufields.next()) {
        const int k = kindIndex(recordKindFromText(ufields.string(0)).value_or(RecordKind::Person));
        m_uFields[k] << QStringList{ufields.string(1), ufields.string(2), ufields.string(3), ufields.string(4)};
    }
    if (!ufields.status())
        return ufields.status();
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
    m_log.error(message, m_line ? m_line->text : QString(), m_reader.recordLine(), m_reader.recordLineNumber());
}

// ---------------------------------------------------------------- dispatch

void GedcomDispatcher::dispatch(const GedcomLine& line, const TGmrNode& node)
{
    if (line.tag == u"GRAMMAR" && line.level < 0)
        return;
    if (m_ticker.aborted(m_reader.bytesRead())) {
        m_aborted = true;
        m_reader.stop();
        return;
    }
    m_line = &line;
    m_action = node.action;
    m_xrefType = node.xrefType;
    if (!m_windowShown && line.level == 0 && m_action != 10) {
        showImportWindow();
        if (m_aborted)
            return;
    }

    ++m_tagsProcessed;
    if (line.level > 20)
        logError(QStringLiteral("Level %1 out of range").arg(line.level));
    else
        m_tagStack[size_t(line.level)] = line.tag;

    const QString& v = line.value;
    if (m_action == 70 || m_action == 148 || m_action == 240 || m_action == 250 || m_action == 260) {
        m_header.details << v;
        return;
    }
    if (!continuesNote(m_action))
        storePendingNote();
    if (line.level < m_citationLevel) {
        if (m_sources->state() == db::Cursor::State::Insert)
            if (Status s = m_sources->post(); !s)
                logError(s.message());
        m_citationCode = 0;
        m_citationLevel = 0;
    }
    if (line.level == 0) {
        if (!firstWins())
            applyPendingName();
    }
    applyNameParts();
    if (line.level == 0)
        finishRecord();

    const bool pointer = !line.xref.isEmpty() && !line.xrefIsDefinition;
    if (line.xrefIsDefinition && !line.xref.isEmpty() && m_action != 0) {
        startRecord(line);
        if (tableOf(line.tag) || line.tag == NoteTag || line.tag == u"SUBM")
            return;
    } else if (line.level == 0) {
        m_currentType.clear();
        m_currentCode = 0;
        m_currentField.clear();
    }

    if (pointer && m_currentCode > 0 && m_action != 0 && line.tag != NoteTag && line.tag != u"SUBM") {
        if (line.tag == u"SOUR")
            citation(m_action, line.xref);
        else
            addPointer(owner(), line.tag, m_xrefType, line.xref);
        return;
    }

    if ((line.tag == NoteTag || line.tag == u"SUBM") && m_action != 0 && line.level > 0) {
        QString prefix;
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
            m_note.split = true;
        if (!m_pendingDescription.isEmpty()) {
            m_note.description = m_pendingDescription;
            m_note.split = true;
            m_pendingDescription.clear();
        }
        return;
    }

    const bool contAsConc = line.tag == u"CONT" && isFromOlderEdition() && m_note.tag == NoteTag;
    if ((line.tag == u"CONC" && m_action != 0) || contAsConc) {
        addToNote(v, contAsConc ? NoteJoin::AppendedWithBlank : NoteJoin::Appended);
        return;
    }
    if (line.tag == u"CONT" && m_action != 0) {
        addToNote(v, NoteJoin::NewLine);
        return;
    }
    runAction(m_action);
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
    if (m_citationCode > 0)
        return {CitationOwner, m_citationCode};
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
    record->field(RecordField::Code).setInt(code);
    if (tag == u"INDI") {
        record->field(PeopleField::Male).setBool(true);
        record->field(PeopleField::Dead).setBool(false);
    }
    m_record = record;
    m_currentCode = code;
    m_currentType = tag;
    m_orderCounter = 10;
    if ((tag == u"INDI" || tag == u"FAM") && m_options.generalSource) {
        const GeneralSource& g = *m_options.generalSource;
        addCitationRow(tag == u"INDI" ? RecordKind::Person : RecordKind::Family, QStringLiteral("~General"), g.document,
                       g.page, g.quality, g.notes);
        if (m_sources->state() == db::Cursor::State::Insert)
            if (Status s = m_sources->post(); !s)
                logError(QStringLiteral("Couldn't add general source"));
    }
}

void GedcomDispatcher::finishRecord()
{
    if (m_aliases->state() == db::Cursor::State::Insert)
        if (Status s = m_aliases->post(); !s)
            logError(s.message());
    if (m_sources->state() == db::Cursor::State::Insert)
        if (Status s = m_sources->post(); !s)
            logError(s.message());
    if (!m_record)
        return;
    if (m_record == m_people.get()) {
        SetPersonDerived(*m_record, m_setup.rules);
        SetSearchDate(*m_record, m_setup.rules.phrases);
    }
    if (Status s = m_record->post(); !s) {
        logError(s.message());
        m_record->cancel();
    }
    m_record = nullptr;
}

void GedcomDispatcher::applyPendingName()
{
    if (!m_pendingName)
        return;
    if (m_record == m_people.get()) {
        if (m_pendingName->firstnames)
            m_record->field(PeopleField::Firstnames).setString(*m_pendingName->firstnames);
        if (m_pendingName->surname)
            m_record->field(PeopleField::Surname).setString(*m_pendingName->surname);
    }
    if (m_aliasDate && m_aliases->state() == db::Cursor::State::Insert)
        setDateField(*m_aliases, AliasesField::DateOfChange.toString(), *m_aliasDate);
    m_pendingName.reset();
    m_aliasDate.reset();
}

void GedcomDispatcher::applyNameParts()
{
    if (m_nameParts.isEmpty())
        return;
    if (m_record == m_people.get())
        for (const char16_t* part : {u"NPFX", u"GIVN", u"SPFX", u"SURN", u"NSFX"}) {
            const QString tag = QString::fromUtf16(part);
            const QString value = m_nameParts.value(tag);
            if (value.isEmpty())
                continue;
            const QString name = fieldName(RecordKind::Person, {QStringLiteral("NAME"), tag});
            if (const int i = name.isEmpty() ? -1 : m_record->fieldIndex(name); i >= 0)
                setStringField(*m_record, i, value);
        }
    m_nameParts.clear();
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
    if (m_note.id.isEmpty())
        return;
    if (!m_work.addNote(m_note.id,
                        {m_note.lines.join(u'\n'), m_note.description.left(60), m_note.privacy, m_note.split}))
        logError(QStringLiteral("Duplicate NOTE reference"));
    m_note.id.clear();
    m_note.lines.clear();
    m_note.split = false;
    m_pendingDescription.clear();
}

void GedcomDispatcher::startNote(const QString& id, const QString& tag, const QString& firstLine)
{
    storePendingNote();
    m_note = PendingNote{};
    m_note.id = id;
    m_note.tag = tag;
    if (!firstLine.isEmpty())
        m_note.lines << firstLine;
}

void GedcomDispatcher::newNote(const QString& text, const QString& tag)
{
    const QString id = QStringLiteral("~~") + QString::number(m_codes.take(NoteTag));
    const Owner o = owner();
    startNote(id, tag, text);
    addPointer(o, tag, NoteTag, id);
}

void GedcomDispatcher::addToNote(const QString& value, NoteJoin join)
{
    if (m_note.id.isEmpty()) {
        newNote(value);
        return;
    }
    if (join == NoteJoin::NewLine || m_note.lines.isEmpty()) {
        m_note.lines << value;
        return;
    }
    QString& last = m_note.lines.last();
    if (!last.isEmpty() && (m_options.spaceOutConc || join == NoteJoin::AppendedWithBlank))
        last += u' ';
    last += value;
}

}  // namespace tw
