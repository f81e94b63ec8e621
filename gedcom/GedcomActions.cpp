// The action table of the import: what each GEDCOM line does to the record
// being read (fields, dates, names, citations and the header's details).

#include "core/DateFields.h"
#include "core/db/Query.h"
#include "core/GedcomTagTree.h"
#include "core/Phonetics.h"
#include "core/SchemaFields.h"
#include "gedcom/GedcomDates.h"
#include "gedcom/GedcomDispatcher.h"

namespace tw {

namespace {

using db::DbValue;

bool startsWithYes(const QString& v)
{
    return v.startsWith(u'Y', Qt::CaseInsensitive);
}

}  // namespace

// ---------------------------------------------------------------- fields

QStringList GedcomDispatcher::tagPath(int fromLevel, int toLevel) const
{
    QStringList tags;
    for (int l = std::max(fromLevel, 0); l <= std::min(toLevel, 20); ++l)
        tags << m_tagStack[size_t(l)];
    return tags;
}

QString GedcomDispatcher::fieldName(RecordKind kind, const QStringList& tags)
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
    const QString key = recordKindLetter(kind) + tags.join(u' ');
    if (const auto c = m_fieldNameCache.constFind(key); c != m_fieldNameCache.constEnd())
        return *c;
    QString found;
    for (const QStringList& row : m_uFields[kindIndex(kind)]) {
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
    if (Status s = record.field(index).assign(v); !s)
        logError(s.message());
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
    QString calendarNote;
    DateParse parse = ParseGedcomDate(value, m_setup.rules.dates.rules, &calendarNote);
    if (!calendarNote.isEmpty())
        m_log.data(calendarNote, m_reader.recordLine(), m_reader.recordLineNumber());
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

void GedcomDispatcher::stringAction(RecordKind kind, const QStringList& tags)
{
    if (!setField(fieldName(kind, tags), m_line->value))
        additionalData();
}

void GedcomDispatcher::dateAction(RecordKind kind, const QStringList& tags)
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
    const RecordKind kind = m_currentType == u"FAM" ? RecordKind::Family : RecordKind::Person;
    const QStringList tags = tagPath(1, m_line->level);
    const QString key = QStringLiteral("~") + recordKindLetter(kind) + tags.join(u' ');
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
    const int k = kindIndex(m_currentType == u"FAM" ? RecordKind::Family : RecordKind::Person);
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
        m_record->field(PeopleField::Dead).setBool(true);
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
    m_aliases->field(AliasesField::PersonCode).setInt(m_currentCode);
    const QString surname = n.surname.value_or(QString());
    m_aliases->field(AliasesField::Surname).setString(surname);
    m_aliases->field(AliasesField::Firstnames).setString(n.firstnames.value_or(QString()));
    m_aliases->field(AliasesField::Soundex).setString(SoundexKey(surname));
    m_aliases->field(AliasesField::Metaphone).setString(MetaphoneKey(surname).left(StoredMetaphoneLength));
    if (date)
        setDateField(*m_aliases, AliasesField::DateOfChange.toString(), *date);
}

void GedcomDispatcher::name()
{
    if (m_record != m_people.get())
        return;
    const GedcomName n =
        splitGedcomName(m_line->value, m_options.uppercaseSurnames ? SurnameCase::Upper : SurnameCase::AsWritten);
    if (firstWins()) {
        if (m_record->field(PeopleField::Surname).isNull() && m_record->field(PeopleField::Firstnames).isNull()) {
            if (n.firstnames)
                m_record->field(PeopleField::Firstnames).setString(*n.firstnames);
            if (n.surname)
                m_record->field(PeopleField::Surname).setString(*n.surname);
            return;
        }
        writeAlias(n, std::nullopt);
        m_currentField = AliasesField::DateOfChange.toString();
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
    QString surname = m_record->field(PeopleField::Surname).asString();
    if (m_pendingName && m_pendingName->surname)
        surname = *m_pendingName->surname;
    for (const QString& part : tw::nicknames(m_line->value))
        writeAlias(GedcomName{part, surname}, std::nullopt);
}

// ---------------------------------------------------------------- citations

void GedcomDispatcher::addCitationRow(RecordKind owner, const QString& fieldName, std::optional<qint64> document,
                                      const QString& page, std::optional<int> quality, const QString& notes)
{
    if (m_sources->state() == db::Cursor::State::Insert)
        if (Status s = m_sources->post(); !s)
            logError(s.message());
    if (Status s = m_sources->append(); !s) {
        logError(s.message());
        return;
    }
    m_sources->field(SourcesField::Order).setInt(m_nextCitation++);
    m_sources->field(SourcesField::RecordType).setString(recordKindText(owner));
    m_sources->field(SourcesField::RecordCode).setInt(m_currentCode);
    m_sources->field(SourcesField::FieldName).setString(fieldName);
    if (document)
        m_sources->field(SourcesField::Document).setInt(*document);
    m_sources->field(SourcesField::Page).setString(page);
    if (quality)
        m_sources->field(SourcesField::Quay).setInt(*quality);
    m_sources->field(SourcesField::Notes).setString(notes);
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
            documents.field(DocumentsField::Code).setInt(code);
            documents.field(DocumentsField::Title)
                .setString(m_line->value.isEmpty() ? QStringLiteral("(see notes)") : m_line->value);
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
        field = fieldName(m_currentType == u"INDI" ? RecordKind::Person : RecordKind::Family,
                          tagPath(1, m_line->level - 1));
    if (field.isEmpty())
        field = QStringLiteral("~General");
    addCitationRow(m_currentType == u"INDI" ? RecordKind::Person : RecordKind::Family, field, std::nullopt, {},
                   std::nullopt, {});
    if (m_sources->state() != db::Cursor::State::Insert)
        return;
    m_citationCode = m_sources->field(SourcesField::Order).asInt();
    m_citationLevel = m_line->level + 1;
    addPointer({CitationOwner, m_citationCode}, QStringLiteral("SOUR"), QStringLiteral("SOUR"), target);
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
    else if (set != u"UNICODE")
        logError(QStringLiteral("Invalid character set"));
    else if (m_reader.encoding() == GedcomEncoding::Bytes) {
        // 16-bit text would have shown in the first bytes; 8-bit text that
        // calls itself Unicode is UTF-8 in practice.
        m_reader.setCharacterSet(CharacterSet::Utf8);
        logError(QStringLiteral("Character set UNICODE in a file of 8-bit text - read as UTF-8"));
    }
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
        stringAction(RecordKind::Family, {t});
        return;
    case 310: {
        if (!startsWithYes(v) || isFromOlderEdition())
            return;
        // "MARR Y" only says the marriage took place; there is nothing to store.
        if (t == u"MARR" || t == u"DIV")
            return;
        const QString n = fieldName(RecordKind::Family, {t});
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
        stringAction(RecordKind::Family, {parent(1), t});
        return;
    case 320:
        dateAction(RecordKind::Family, {parent(1), t});
        return;
    case 487:
    case 489:
        stringAction(RecordKind::Family, {parent(2), parent(1), t});
        return;
    case 704:
    case 790:
    case 1254:
    case 1256:
    case 1260:
    case 1270:
        stringAction(RecordKind::Person, {t});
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
        stringAction(RecordKind::Person, {parent(1), t});
        return;
    case 1120: {
        const QString n = fieldName(RecordKind::Person, {parent(1), t});
        stringAction(RecordKind::Person, {parent(1), t});
        if (m_record && !n.isEmpty() && m_record->fieldIndex(n) >= 0)
            markDead(parent(1));
        return;
    }
    case 812:
    case 910:
        dateAction(RecordKind::Person, {parent(1), t});
        return;
    case 1110:
        dateAction(RecordKind::Person, {parent(1), t});
        markDead(parent(1));
        return;
    case 900:
    case 1100:
        if (startsWithYes(v))
            markDead(t);
        return;
    case 780:
        if (m_record == m_people.get())
            m_record->field(PeopleField::Male).setBool(!v.startsWith(u'F', Qt::CaseInsensitive));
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
                m_record->field(FamiliesField::FamRectX).setInt(place->x);
                m_record->field(FamiliesField::FamRectY).setInt(place->y);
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
            (!firstWins() || m_sources->field(SourcesField::Page).isNull()))
            m_sources->field(SourcesField::Page).setString(v);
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
            m_sources->field(SourcesField::Quay).setInt(*quality);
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
