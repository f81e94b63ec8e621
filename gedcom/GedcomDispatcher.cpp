#include "GedcomDispatcher.h"

#include "DateFields.h"
#include "GedcomDates.h"
#include "GedcomTagTree.h"
#include "Phonetics.h"
#include "Query.h"
#include "Schema.h"
#include "UserFields.h"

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

bool startsWithYes(const QString& v)
{
    return v.startsWith(u'Y', Qt::CaseInsensitive);
}

const QString kNote = QStringLiteral("NOTE");
const QString kCitation = QStringLiteral("_CITN");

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
        const int k = ufields.string(0) == u"F" ? 1 : 0;
        m_uFields[k] << QStringList{ufields.string(1), ufields.string(2), ufields.string(3), ufields.string(4)};
    }
    if (!ufields.status())
        return ufields.status();
    for (int k = 0; k < 2; ++k) {
        const QChar kind = k ? u'F' : u'P';
        Result<db::TableDef> def = m_db.tableDef(userFieldTable(kind));
        if (!def)
            return def.error();
        for (const UserField& f : userFields(*def, kind))
            m_userFieldNames[k].insert(f.name.toLower());
    }

    m_insertIdentifier = QStringLiteral("INSERT INTO %1 (Tag, GEDXRef, Code) VALUES (?, ?, ?)")
                             .arg(m_db.qualifiedName(QStringLiteral("Temp1")));
    m_insertPointer = QStringLiteral("INSERT INTO %1 (CodeTag, Code, Tag, \"Order\", XRefTag, GEDXRef, Definite) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)")
                          .arg(m_db.qualifiedName(QStringLiteral("Temp2")));
    m_insertNote = QStringLiteral("INSERT INTO %1 (GEDXRef, NoteLines, Memo, Privacy, SplitNotes) "
                                  "VALUES (?, ?, ?, ?, ?)")
                       .arg(m_db.qualifiedName(QStringLiteral("Temp3")));
    m_updateDefinite =
        QStringLiteral("UPDATE %1 SET Definite = ? WHERE _RecNo = ?").arg(m_db.qualifiedName(QStringLiteral("Temp2")));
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
        if (tableOf(line.tag) || line.tag == kNote || line.tag == u"SUBM")
            return;
    } else if (line.level == 0) {
        m_currentType.clear();
        m_currentCode = 0;
        m_currentField.clear();
    }

    if (pointer && m_currentCode > 0 && m_action != 0 && line.tag != kNote && line.tag != u"SUBM") {
        if (line.tag == u"SOUR")
            citation(m_action, line.xref);
        else
            addPointer(owner(), line.tag, m_xrefType, line.xref);
        return;
    }

    if ((line.tag == kNote || line.tag == u"SUBM") && m_action != 0 && line.level > 0) {
        QString prefix;
        if (m_currentType == u"INDI" || m_currentType == u"FAM")
            prefix = fieldName(m_currentType == u"INDI" ? u'P' : u'F', tagPath(1, line.level - 1));
        if (!prefix.isEmpty())
            prefix += QStringLiteral(": ");
        if (pointer)
            addPointer(owner(), kNote, kNote, line.tag + line.xref);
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

    const bool contAsConc = line.tag == u"CONT" && isFromOlderEdition() && m_note.tag == kNote;
    if ((line.tag == u"CONC" && m_action != 0) || contAsConc) {
        addToNote(v, true, contAsConc);
        return;
    }
    if (line.tag == u"CONT" && m_action != 0) {
        addToNote(v, false, false);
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
        return {kCitation, m_citationCode};
    return {m_currentType, m_currentCode};
}

void GedcomDispatcher::startRecord(const GedcomLine& line)
{
    const QString& tag = line.tag;
    const QString& x = line.xref;
    m_currentType.clear();
    m_currentCode = 0;
    m_currentField.clear();
    if (tag == kNote || tag == u"SUBM") {
        startNote(tag + x, kNote, line.value);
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
    record->field(u"Code").setInt(code);
    if (tag == u"INDI") {
        record->field(u"Male").setBool(true);
        record->field(u"Dead").setBool(false);
    }
    m_record = record;
    m_currentCode = code;
    m_currentType = tag;
    m_orderCounter = 10;
    if ((tag == u"INDI" || tag == u"FAM") && m_options.generalSource) {
        const GeneralSource& g = *m_options.generalSource;
        addCitationRow(tag == u"INDI" ? u'P' : u'F', QStringLiteral("~General"), g.document, g.page, g.quality,
                       g.notes);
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
            m_record->field(u"Firstnames").setString(*m_pendingName->firstnames);
        if (m_pendingName->surname)
            m_record->field(u"Surname").setString(*m_pendingName->surname);
    }
    if (m_aliasDate && m_aliases->state() == db::Cursor::State::Insert)
        setDateField(*m_aliases, QStringLiteral("Date of change"), *m_aliasDate);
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
            const QString name = fieldName(u'P', {QStringLiteral("NAME"), tag});
            if (const int i = name.isEmpty() ? -1 : m_record->fieldIndex(name); i >= 0)
                setStringField(*m_record, i, value);
        }
    m_nameParts.clear();
}

// ---------------------------------------------------------------- work tables

Status GedcomDispatcher::insert(std::optional<db::Query>& query, const QString& sql,
                                std::initializer_list<DbValue> values)
{
    if (!query)
        query.emplace(m_db, sql);
    int position = 0;
    for (const DbValue& v : values)
        query->bind(position++, v);
    Status s = query->exec();
    if (!s)
        query.reset();  // a failed statement would keep its error
    return s;
}

Status GedcomDispatcher::addIdentifier(const QString& tag, const QString& xref, qint64 code)
{
    return insert(m_identifierInsert, m_insertIdentifier, {tag.left(15), xref, code});
}

void GedcomDispatcher::addPointer(const Owner& o, const QString& tag, const QString& xrefTag, const QString& xref,
                                  bool definite)
{
    const Status s =
        insert(m_pointerInsert, m_insertPointer,
               {o.codeTag.left(15), o.code, tag.left(15), m_orderCounter, xrefTag.left(15), xref, definite});
    m_orderCounter += 10;
    if (!s) {
        logError(QStringLiteral("Couldn't process %1 tag").arg(m_line ? m_line->tag : tag));
        return;
    }
    m_lastPointerRow = m_pointerInsert->lastInsertRowId();
}

void GedcomDispatcher::storePendingNote()
{
    if (m_note.id.isEmpty())
        return;
    if (Status s =
            insert(m_noteInsert, m_insertNote,
                   {m_note.id, m_note.lines.join(u'\n'), m_note.description.left(60), m_note.privacy, m_note.split});
        !s)
        logError(s.error().code == ErrorCode::DuplicateKey ? QStringLiteral("Duplicate NOTE reference") : s.message());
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
    const QString id = QStringLiteral("~~") + QString::number(m_codes.take(kNote));
    const Owner o = owner();
    startNote(id, tag, text);
    addPointer(o, tag, kNote, id);
}

void GedcomDispatcher::addToNote(const QString& value, bool conc, bool contAsConc)
{
    if (m_note.id.isEmpty()) {
        newNote(value);
        return;
    }
    if (!conc || m_note.lines.isEmpty()) {
        m_note.lines << value;
        return;
    }
    QString& last = m_note.lines.last();
    if (!last.isEmpty() && (m_options.spaceOutConc || contAsConc))
        last += u' ';
    last += value;
}

// ---------------------------------------------------------------- fields

QStringList GedcomDispatcher::tagPath(int fromLevel, int toLevel) const
{
    QStringList tags;
    for (int l = std::max(fromLevel, 0); l <= std::min(toLevel, 20); ++l)
        tags << m_tagStack[size_t(l)];
    return tags;
}

QString GedcomDispatcher::fieldName(QChar kind, const QStringList& tags)
{
    if (tags.isEmpty())
        return {};
    static const QHash<QString, QString> events{
        {QStringLiteral("BIRT"), QStringLiteral("Birth")},    {QStringLiteral("CHR"), QStringLiteral("Christening")},
        {QStringLiteral("DEAT"), QStringLiteral("Death")},    {QStringLiteral("BURI"), QStringLiteral("Burial")},
        {QStringLiteral("MARR"), QStringLiteral("Marriage")}, {QStringLiteral("DIV"), QStringLiteral("Divorce")}};
    if (const auto e = events.constFind(tags[0]); e != events.constEnd()) {
        if (tags.size() == 1)
            return *e;
        if (tags[1] == u"DATE")
            return *e + QStringLiteral(" date");
        if (tags[1] == u"PLAC")
            return *e + QStringLiteral(" place");
    }
    const QString key = kind + tags.join(u' ');
    if (const auto c = m_fieldNameCache.constFind(key); c != m_fieldNameCache.constEnd())
        return *c;
    QString found;
    for (const QStringList& row : m_uFields[kind == u'F' ? 1 : 0]) {
        bool match = true;
        for (int i = 0; i < tags.size() && i < 3 && match; ++i)
            match = row[i + 1] == tags[i];
        if (match && tags.size() <= 3) {
            found = row[0];
            break;
        }
    }
    m_fieldNameCache.insert(key, found);
    return found;
}

bool GedcomDispatcher::setStringField(db::Cursor& record, int index, const QString& value)
{
    const db::FieldDef& def = record.def().fields[index];
    if (def.type == db::FieldType::Date) {
        setDateField(record, def.name, value);
        return true;
    }
    if (firstWins() && !record.field(index).isNull())
        return true;
    DbValue v(value);
    if (def.type == db::FieldType::Boolean)
        v = DbValue(startsWithYes(value) || value.startsWith(u'T', Qt::CaseInsensitive) || value.trimmed() == u"1");
    record.clearError();
    record.field(index).setValue(v);
    if (record.lastError()) {
        logError(record.lastError()->message);
        record.clearError();
    }
    return true;
}

bool GedcomDispatcher::setField(const QString& name, const QString& value)
{
    if (!m_record || name.isEmpty())
        return false;
    const int i = m_record->fieldIndex(name);
    if (i < 0)
        return false;
    return setStringField(*m_record, i, value);
}

void GedcomDispatcher::setDateField(db::Cursor& record, const QString& group, const QString& value)
{
    if (record.fieldIndex(dateTextField(group)) < 0)
        return;
    if (firstWins() && !record.field(dateTextField(group)).isNull())
        return;
    DateParse parse = ParseGedcomDate(value, m_setup.rules.dates.rules);
    if (!parse.ok) {
        logError(parse.message);
        if (!m_options.invalidDatesToText)
            return;
        TGenDate phrase;
        ClearGenDate(phrase);
        phrase.setPhrase(QStringView(value).left(60));
        parse.date = phrase;
    }
    record.clearError();
    writeDateGroup(parse.date, group, record, m_setup.rules.dates);
    if (record.lastError()) {
        logError(QStringLiteral("Date field error: ") + record.lastError()->message);
        record.clearError();
    }
}

void GedcomDispatcher::stringAction(QChar kind, const QStringList& tags)
{
    if (!setField(fieldName(kind, tags), m_line->value))
        additionalData();
}

void GedcomDispatcher::dateAction(QChar kind, const QStringList& tags)
{
    const QString name = fieldName(kind, tags);
    if (!m_record || name.isEmpty() || m_record->fieldIndex(dateTextField(name)) < 0) {
        additionalData();
        return;
    }
    setDateField(*m_record, name, m_line->value);
}

void GedcomDispatcher::additionalData()
{
    const QChar kind = m_currentType == u"FAM" ? u'F' : u'P';
    const QStringList tags = tagPath(1, m_line->level);
    const QString key = QStringLiteral("~") + kind + tags.join(u' ');
    QString description = m_fieldNameCache.value(key);
    if (description.isEmpty()) {
        const TagPath path = findTagNode(kind, tags);
        if (path.isEmpty()) {
            description = tags.join(u' ');
        } else {
            const QList<TagNode>* level = &gedcomTagTree(kind);
            QStringList parts;
            for (int i : path) {
                const TagNode& node = (*level)[i];
                parts << node.text.section(QStringLiteral(" = "), 1).trimmed();
                level = &node.children;
            }
            description = parts.join(u' ');
        }
        m_fieldNameCache.insert(key, description);
    }
    const QString text = description.trimmed() + QStringLiteral(": ") + m_line->value;
    if (m_options.additionalDataInNotes) {
        if (m_note.id.isEmpty())
            newNote(text);
        else
            m_note.lines << text;
    }
    if (m_options.additionalDataInLog)
        m_log.data(text, m_reader.recordLine(), m_reader.recordLineNumber());
}

void GedcomDispatcher::assertion(const QString& name)
{
    if (!m_record)
        return;
    int i = name.isEmpty() ? -1 : m_record->fieldIndex(name);
    if (i < 0 && !name.isEmpty())
        i = m_record->fieldIndex(name + QStringLiteral("Date"));
    if (i < 0) {
        logError(QStringLiteral("Y assertion invalid for this tag"));
        return;
    }
    setStringField(*m_record, i, QStringLiteral("Yes"));
}

void GedcomDispatcher::userData()
{
    if (m_currentField.isEmpty()) {
        logError(QStringLiteral("Field not specified for data: ") + m_line->value);
        return;
    }
    // Only the user's own fields may be named by a file: a file must not
    // write codes, keys or derived fields.
    const int k = m_currentType == u"FAM" ? 1 : 0;
    if (m_record && m_userFieldNames[k].contains(m_currentField.toLower())) {
        setField(m_currentField, m_line->value);
        return;
    }
    const QString text = m_currentField + QStringLiteral(": ") + m_line->value;
    if (m_note.id.isEmpty())
        newNote(text);
    else
        m_note.lines << text;
}

void GedcomDispatcher::markDead(const QString& eventTag)
{
    if (m_record == m_people.get() && (eventTag == u"DEAT" || eventTag == u"BURI"))
        m_record->field(u"Dead").setBool(true);
}

// ---------------------------------------------------------------- names

void GedcomDispatcher::writeAlias(const GedcomName& n, const std::optional<QString>& date)
{
    if (m_aliases->state() == db::Cursor::State::Insert)
        if (Status s = m_aliases->post(); !s)
            logError(s.message());
    if (Status s = m_aliases->append(); !s) {
        logError(s.message());
        return;
    }
    m_aliases->field(u"PersonCode").setInt(m_currentCode);
    const QString surname = n.surname.value_or(QString());
    m_aliases->field(u"Surname").setString(surname);
    m_aliases->field(u"Firstnames").setString(n.firstnames.value_or(QString()));
    m_aliases->field(u"Soundex").setString(SoundexKey(surname));
    m_aliases->field(u"Metaphone").setString(MetaphoneKey(surname).left(StoredMetaphoneLength));
    if (date)
        setDateField(*m_aliases, QStringLiteral("Date of change"), *date);
}

void GedcomDispatcher::name()
{
    if (m_record != m_people.get())
        return;
    const GedcomName n = splitGedcomName(m_line->value, m_options.uppercaseSurnames);
    if (firstWins()) {
        if (m_record->field(u"Surname").isNull() && m_record->field(u"Firstnames").isNull()) {
            if (n.firstnames)
                m_record->field(u"Firstnames").setString(*n.firstnames);
            if (n.surname)
                m_record->field(u"Surname").setString(*n.surname);
            return;
        }
        writeAlias(n, std::nullopt);
        m_currentField = QStringLiteral("Date of change");
        return;
    }
    if (m_pendingName)
        writeAlias(*m_pendingName, m_aliasDate);
    m_pendingName = n;
    m_aliasDate.reset();
}

void GedcomDispatcher::nicknames()
{
    if (m_record != m_people.get())
        return;
    QString surname = m_record->field(u"Surname").asString();
    if (m_pendingName && m_pendingName->surname)
        surname = *m_pendingName->surname;
    for (const QString& part : tw::nicknames(m_line->value))
        writeAlias(GedcomName{part, surname}, std::nullopt);
}

// ---------------------------------------------------------------- citations

void GedcomDispatcher::addCitationRow(QChar recordType, const QString& fieldName, std::optional<qint64> document,
                                      const QString& page, std::optional<int> quality, const QString& notes)
{
    if (m_sources->state() == db::Cursor::State::Insert)
        if (Status s = m_sources->post(); !s)
            logError(s.message());
    if (Status s = m_sources->append(); !s) {
        logError(s.message());
        return;
    }
    m_sources->field(u"Order").setInt(m_nextCitation++);
    m_sources->field(u"RecordType").setString(QString(recordType));
    m_sources->field(u"RecordCode").setInt(m_currentCode);
    m_sources->field(u"FieldName").setString(fieldName);
    if (document)
        m_sources->field(u"Document").setInt(*document);
    m_sources->field(u"Page").setString(page);
    if (quality)
        m_sources->field(u"Quay").setInt(*quality);
    m_sources->field(u"Notes").setString(notes);
}

void GedcomDispatcher::citation(int action, const QString& pointer)
{
    if (m_currentCode <= 0)
        return;
    QString target = pointer;
    if (target.isEmpty()) {
        // A source written into the citation: a document of its own.
        qint64 code = m_codes.take(QStringLiteral("SOUR"));
        while (m_keptCodes[QStringLiteral("SOUR")].contains(code))
            code = m_codes.take(QStringLiteral("SOUR"));
        db::Cursor& documents = *m_inlineDocuments;
        Status s = documents.append();
        if (s) {
            documents.field(u"Code").setInt(code);
            documents.field(u"Title").setString(m_line->value.isEmpty() ? QStringLiteral("(see notes)")
                                                                        : m_line->value);
            s = documents.post();
        }
        target = QStringLiteral("~~") + QString::number(code);
        if (s)
            s = addIdentifier(QStringLiteral("SOUR"), target, code);
        if (!s) {
            logError(QStringLiteral("Couldn't process %1 tag").arg(m_line->tag));
            return;
        }
        m_keptCodes[QStringLiteral("SOUR")].insert(code);
    }
    QString field;
    if (action == 730)
        field = QStringLiteral("~Name");
    else if (action == 2000 || action == 2100)
        field = m_currentField;
    else if (action != 570 && action != 1310)
        field = fieldName(m_currentType == u"INDI" ? u'P' : u'F', tagPath(1, m_line->level - 1));
    if (field.isEmpty())
        field = QStringLiteral("~General");
    addCitationRow(m_currentType == u"INDI" ? u'P' : u'F', field, std::nullopt, {}, std::nullopt, {});
    if (m_sources->state() != db::Cursor::State::Insert)
        return;
    m_citationCode = m_sources->field(u"Order").asInt();
    m_citationLevel = m_line->level + 1;
    addPointer({kCitation, m_citationCode}, QStringLiteral("SOUR"), QStringLiteral("SOUR"), target);
}

// ---------------------------------------------------------------- actions

void GedcomDispatcher::headerAction(int a)
{
    static const QHash<int, QString> labels{{20, QStringLiteral("Source system: ")},
                                            {30, QStringLiteral("Source sys version: ")},
                                            {40, QStringLiteral("Source sys name: ")},
                                            {50, QStringLiteral("Source sys producer: ")},
                                            {60, QString()},
                                            {80, QString()},
                                            {140, QStringLiteral("Phone: ")},
                                            {142, QStringLiteral("Data: ")},
                                            {144, QStringLiteral("Data date: ")},
                                            {146, QStringLiteral("Data copyright: ")},
                                            {150, QStringLiteral("Destination system: ")},
                                            {160, QStringLiteral("File creation date: ")},
                                            {180, QStringLiteral("File name: ")},
                                            {190, QStringLiteral("Data copyright: ")},
                                            {210, QStringLiteral("GEDCOM version: ")},
                                            {220, QStringLiteral("GEDCOM form: ")},
                                            {230, QStringLiteral("Character set: ")}};
    const QString& v = m_line->value;
    m_header.details << labels.value(a) + v;
    if (a == 20)
        m_sourceSystem = v;
    if (a != 230)
        return;
    const QString set = v.trimmed().toUpper();
    m_header.codePageChoice = set == u"IBMPC" || set == u"ASCII";
    if (set == u"ANSEL")
        m_reader.setCharacterSet(CharacterSet::Ansel);
    else if (set == u"MACINTOSH")
        m_reader.setCharacterSet(CharacterSet::Macintosh);
    else if (set == u"ANSI" || m_header.codePageChoice)
        m_reader.setCharacterSet(CharacterSet::Ansi);
    else if (set == u"UTF-8" || set == u"UTF8")
        m_reader.setCharacterSet(CharacterSet::Utf8);
    else if (set != u"UNICODE" || m_reader.encoding() == GedcomEncoding::Bytes)
        logError(QStringLiteral("Invalid character set"));
}

void GedcomDispatcher::runAction(int a)
{
    const QString& t = m_line->tag;
    const QString& v = m_line->value;
    const int level = m_line->level;
    auto parent = [&](int up) {
        return level - up >= 0 && level - up <= 20 ? m_tagStack[size_t(level - up)] : QString();
    };
    switch (a) {
    case 10:
        m_currentType = QStringLiteral("HEAD");
        m_currentCode = 0;
        m_orderCounter = 0;
        m_header.details.clear();
        return;
    case 20:
    case 30:
    case 40:
    case 50:
    case 60:
    case 80:
    case 140:
    case 142:
    case 144:
    case 146:
    case 150:
    case 160:
    case 180:
    case 190:
    case 210:
    case 220:
    case 230:
        headerAction(a);
        return;
    case 200:
    case 282:
    case 284:
    case 286:
    case 288:
    case 472:
    case 485:
    case 488:
    case 602:
    case 692:
    case 882:
    case 1022:
    case 1222:
    case 1342:
    case 1390:
    case 680:
        return;
    case 270:
        if (isFromOlderEdition() && m_setThreshold)
            m_setThreshold(1);
        else
            logError(QStringLiteral("Tag ignored"));
        return;
    case 280:
        if (!m_setup.startFamilySet) {
            bool ok = false;
            const qint64 code = v.trimmed().toLongLong(&ok);
            if (ok && code > 0)
                m_startFamily = code;
        }
        return;
    case 302:
    case 513:
    case 520:
    case 530:
        stringAction(u'F', {t});
        return;
    case 310: {
        if (!startsWithYes(v) || isFromOlderEdition())
            return;
        // "MARR Y" only says the marriage took place; there is nothing to store.
        if (t == u"MARR" || t == u"DIV")
            return;
        const QString n = fieldName(u'F', {t});
        if (n.isEmpty())
            additionalData();
        else
            assertion(n);
        return;
    }
    case 314:
    case 330:
    case 402:
    case 404:
    case 406:
        stringAction(u'F', {parent(1), t});
        return;
    case 320:
        dateAction(u'F', {parent(1), t});
        return;
    case 487:
    case 489:
        stringAction(u'F', {parent(2), parent(1), t});
        return;
    case 704:
    case 790:
    case 1254:
    case 1256:
    case 1260:
    case 1270:
        stringAction(u'P', {t});
        return;
    case 811:
    case 813:
    case 822:
    case 824:
    case 826:
    case 904:
    case 920:
    case 952:
    case 953:
    case 955:
    case 1104:
    case 1153:
    case 1154:
    case 1155:
        stringAction(u'P', {parent(1), t});
        return;
    case 1120: {
        const QString n = fieldName(u'P', {parent(1), t});
        stringAction(u'P', {parent(1), t});
        if (m_record && !n.isEmpty() && m_record->fieldIndex(n) >= 0)
            markDead(parent(1));
        return;
    }
    case 812:
    case 910:
        dateAction(u'P', {parent(1), t});
        return;
    case 1110:
        dateAction(u'P', {parent(1), t});
        markDead(parent(1));
        return;
    case 900:
    case 1100:
        if (startsWithYes(v))
            markDead(t);
        return;
    case 780:
        if (m_record == m_people.get())
            m_record->field(u"Male").setBool(!v.startsWith(u'F', Qt::CaseInsensitive));
        return;
    case 710:
        name();
        return;
    case 720:
        if (!firstWins())
            m_aliasDate = v;
        else if (m_currentField == u"Date of change" && m_aliases->state() == db::Cursor::State::Insert)
            setDateField(*m_aliases, m_currentField, v);
        return;
    case 721:
    case 722:
    case 725:
    case 726:
    case 727:
        if (!firstWins() || !m_nameParts.contains(t))
            m_nameParts.insert(t, v);
        return;
    case 724:
        nicknames();
        return;
    case 690:
        if (m_record == m_families.get()) {
            if (const std::optional<RectPlace> place = familyRectPlace(v)) {
                m_record->field(u"FamRectX").setInt(place->x);
                m_record->field(u"FamRectY").setInt(place->y);
            } else {
                logError(QStringLiteral("Invalid family rect position"));
            }
        }
        return;
    case 694:
    case 1392:
        m_currentField = v;
        return;
    case 696:
    case 1394:
        userData();
        return;
    case 697:
    case 698:
    case 699:
    case 1395:
    case 1396:
    case 1397:
        if (!isFromOlderEdition())
            logError(QStringLiteral("Tag ignored"));
        return;
    case 440:
    case 570:
    case 730:
    case 850:
    case 990:
    case 1190:
    case 1310:
    case 2000:
    case 2100:
        citation(a, {});
        return;
    case 470:
    case 600:
    case 760:
    case 880:
    case 1020:
    case 1220:
    case 1340:
    case 2030:
    case 2130:
        if (m_citationCode > 0 && m_sources->state() == db::Cursor::State::Insert &&
            (!firstWins() || m_sources->field(u"Page").isNull()))
            m_sources->field(u"Page").setString(v);
        return;
    case 480:
    case 610:
    case 770:
    case 890:
    case 1030:
    case 1230:
    case 1350:
    case 2040:
    case 2140: {
        const std::optional<int> quality = citationQuality(v);
        if (!quality)
            logError(QStringLiteral("Invalid QUAY value"));
        else if (m_citationCode > 0 && m_sources->state() == db::Cursor::State::Insert)
            m_sources->field(u"Quay").setInt(*quality);
        return;
    }
    case 474:
    case 604:
    case 884:
    case 1024:
    case 1224:
    case 1344:
        newNote(QStringLiteral("Date: ") + v);
        return;
    case 476:
    case 606:
    case 886:
    case 1026:
    case 1226:
    case 1346:
    case 1692:
        newNote(v);
        return;
    case 511:
    case 1251:
        if (isFromThisProgram() && m_lastPointerRow > 0) {
            db::Query q(m_db, m_updateDefinite);
            q.addBind(startsWithYes(v)).addBind(m_lastPointerRow);
            if (Status s = q.exec(); !s)
                logError(s.message());
        }
        return;
    case 561:
    case 1301:
        if (isFromThisProgram()) {
            m_note.description = v;
            m_note.split = true;
        }
        return;
    case 562:
    case 1302:
        if (isFromThisProgram()) {
            bool ok = false;
            m_note.privacy = v.trimmed().toInt(&ok);
            if (!ok) {
                logError(QStringLiteral("'%1' is not a valid integer value").arg(v));
                m_note.privacy = 0;
            }
            m_note.split = true;
        }
        return;
    case 563:
    case 1303:
        if (isFromOlderEdition())
            m_pendingDescription = v;
        return;
    case 564:
    case 1304:
        if (isFromOlderEdition())
            m_pendingDescription.clear();
        return;
    case 1510:
        setField(QStringLiteral("Name"), v);
        return;
    case 1550:
        setField(QStringLiteral("Phone"), v);
        return;
    case 1552:
        setField(QStringLiteral("Email"), v);
        return;
    case 1554:
        setField(QStringLiteral("Web site"), v);
        return;
    case 1520:
    case 1540:
        if (m_currentType == u"REPO")
            newNote(v, QStringLiteral("ADDR"));
        return;
    case 1610:
        setField(QStringLiteral("Author"), v);
        return;
    case 1640:
        setField(QStringLiteral("Title"), v);
        return;
    case 1710:
        setField(QStringLiteral("Repositorys ref"), v);
        return;
    case 1720:
        setField(QStringLiteral("Media"), v);
        return;
    case 1670:
        if (m_currentType == u"SOUR")
            newNote(v, QStringLiteral("PUBL"));
        return;
    case 1810:
    case 1820:
    case 1830:
    case 1840:
    case 1850: {
        static const QHash<int, QString> labels{{1810, QStringLiteral("Submitter: ")},
                                                {1850, QStringLiteral("Phone: ")}};
        if (!m_note.id.isEmpty())
            m_note.lines << labels.value(a) + v;
        return;
    }
    case 10000:
        m_reader.stop();
        return;
    default:
        logError(QStringLiteral("Tag ignored"));
    }
}

}  // namespace tw
