// The actions of the import: what each kind of GEDCOM line does to the
// record being read (fields, dates, names, citations and the header's
// details). Which kind a line is comes from the grammar and the rows of
// GedcomActionTable.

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

// Applies each GEDCOM line to the record being imported, once the grammar has chosen its action
// row. runAction switches on the row's effect and hands the line to helpers that set string,
// boolean and date fields, turn extra names into alias rows, add citations and read the header,
// including its character set. Field names come from the tags on m_tagStack and are resolved
// through the event words and the user-field rows, with results cached in m_fieldNameCache. A line
// with no field to go into is sent to additionalData, which puts it in notes, the log, both or
// neither. firstWins() decides whether a value already set is kept or replaced.
bool startsWithYes(const QString& v)
{
    return v.startsWith(u'Y', Qt::CaseInsensitive);
}

}  // namespace

// ---------------------------------------------------------------- fields

QStringList GedcomDispatcher::tagPath(int fromLevel, int toLevel) const
{
    QStringList tags;
    // Clamps the range to levels 0 to 20 so the stack is only indexed there; tagPath(1, 3) gives
    // the tags at levels 1, 2 and 3, and a start above the end gives an empty list.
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
    // The six events are named before any table lookup: BIRT gives "Birth", BIRT DATE gives "Birth
    // date" and BIRT PLAC gives "Birth place", while any other second tag falls through to the
    // user-field rows.
    if (const auto e = events.constFind(tags[0]); e != events.constEnd()) {
        if (tags.size() == 1)
            return *e;
        if (tags[1] == u"DATE")
            return *e + QStringLiteral(" date");
        if (tags[1] == u"PLAC")
            return *e + QStringLiteral(" place");
    }
    // The key joins the kind letter and the tags; describeTags puts "~" in front of its keys so
    // the two kinds of entry share one cache without clashing.
    const QString key = recordKindLetter(kind) + tags.join(u' ');
    if (const auto c = m_fieldNameCache.constFind(key); c != m_fieldNameCache.constEnd())
        return *c;
    QString found;
    // Each row holds the field name, then up to three tags. Only the tags in the path are
    // compared, so a one-tag path matches the first row that starts with that tag, and a path of
    // more than three tags never matches.
    for (const QStringList& row : m_uFields[kindIndex(kind)]) {
        bool match = true;
        for (int i = 0; i < tags.size() && i < 3 && match; ++i)
            match = row[i + 1] == tags[i];
        if (match && tags.size() <= 3) {
            found = row[0];
            break;
        }
    }
    // A miss is cached as an empty name too, so the same unknown path is not searched again.
    m_fieldNameCache.insert(key, found);
    return found;
}

bool GedcomDispatcher::setStringField(db::Cursor& record, int index, const QString& value)
{
    const db::FieldDef& def = record.def().fields[index];
    // A date field is handed over with its own name as the group; setDateField makes its own
    // first-wins check on the group's text field.
    if (def.type == db::FieldType::Date) {
        setDateField(record, def.name, value);
        return true;
    }
    if (firstWins() && !record.field(index).isNull())
        return true;
    DbValue v(value);
    // Booleans are true for text starting with Y or T in either case, or for "1" once trimmed:
    // "yes", "True" and " 1 " give true, and "N" or "0" give false.
    if (def.type == db::FieldType::Boolean)
        v = DbValue(startsWithYes(value) || value.startsWith(u'T', Qt::CaseInsensitive) || value.trimmed() == u"1");
    // A failed assign is only logged; the method still returns true, because the line did have a
    // field to go into.
    if (Status s = record.field(index).assign(v); !s)
        logError(s.message());
    return true;
}

// Returns false only when there is no record, no name or no such field on the record; stringAction
// then keeps the line as additional data.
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
    // A record without the group's text field is skipped silently; dateAction checks this first so
    // the line is not lost.
    if (record.fieldIndex(dateTextField(group)) < 0)
        return;
    if (firstWins() && !record.field(dateTextField(group)).isNull())
        return;
    QString calendarNote;
    DateParse parse = ParseGedcomDate(value, m_setup.rules.dates.rules, &calendarNote);
    // A note about the date's calendar goes to the log as data, apart from any parse error.
    if (!calendarNote.isEmpty())
        m_log.data(calendarNote, m_reader.recordLine(), m_reader.recordLineNumber());
    if (!parse.ok) {
        logError(parse.message);
        // An unparsable date is dropped unless the option keeps it; when kept, it is stored as a
        // date phrase made of at most the first 60 characters of the raw value.
        if (!m_options.invalidDatesToText)
            return;
        TGenDate phrase;
        ClearGenDate(phrase);
        phrase.setPhrase(QStringView(value).left(60));
        parse.date = phrase;
    }
    // Clearing the error first means lastError afterwards can only come from this write; it is
    // then logged and cleared so the cursor is clean for the next field.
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
    // Makes the same checks setDateField would make silently, so that a date with no group to go
    // into becomes additional data.
    if (!m_record || name.isEmpty() || m_record->fieldIndex(dateTextField(name)) < 0) {
        additionalData();
        return;
    }
    setDateField(*m_record, name, m_line->value);
}

void GedcomDispatcher::additionalData()
{
    // Any record type other than FAM is treated as a person, header included. The path starts at
    // level 1 so the record's own tag is left out.
    const RecordKind kind = m_currentType == u"FAM" ? RecordKind::Family : RecordKind::Person;
    additionalData(describeTags(kind, tagPath(1, m_line->level)));
}

QString GedcomDispatcher::describeTags(RecordKind kind, const QStringList& tags)
{
    // For each tag, the words after the first " = " of the matching tree node are used; for a path
    // not found in the tree, the raw tags joined by spaces are used.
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
    return description;
}

void GedcomDispatcher::eventDetail()
{
    // The tag tree offers no address or phone of an event, so they are
    // described by the event and words for the tags below it.
    static const QHash<QString, QString> words{
        {QStringLiteral("ADDR"), QStringLiteral("Address")},  {QStringLiteral("PHON"), QStringLiteral("Phone")},
        {QStringLiteral("ADR1"), QStringLiteral("Line 1")},   {QStringLiteral("ADR2"), QStringLiteral("Line 2")},
        {QStringLiteral("CITY"), QStringLiteral("City")},     {QStringLiteral("STAE"), QStringLiteral("State")},
        {QStringLiteral("POST"), QStringLiteral("Postcode")}, {QStringLiteral("CTRY"), QStringLiteral("Country")}};
    const RecordKind kind = m_currentType == u"FAM" ? RecordKind::Family : RecordKind::Person;
    // The first part describes only the event at level 1. Below it, tags with a word in the table
    // are added and all others are skipped, so BIRT ADDR CITY becomes the birth's description
    // followed by "Address City".
    QStringList parts{describeTags(kind, tagPath(1, 1)).trimmed()};
    for (const QString& tag : tagPath(2, m_line->level))
        if (const QString word = words.value(tag); !word.isEmpty())
            parts << word;
    additionalData(parts.join(u' '));
}

void GedcomDispatcher::additionalData(const QString& description)
{
    // Written as "description: value".
    const QString text = description.trimmed() + QStringLiteral(": ") + m_line->value;
    if (m_options.additionalDataInNotes)
        noteLine(text);
    if (m_options.additionalDataInLog)
        m_log.data(text, m_reader.recordLine(), m_reader.recordLineNumber());
}

void GedcomDispatcher::assertion(const QString& name)
{
    if (!m_record)
        return;
    // Tries the name as given, then with "Date" added. With neither present, the assertion is
    // logged as invalid.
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
    // m_currentField is set by an earlier UserFieldName line.
    if (m_currentField.isEmpty()) {
        logError(QStringLiteral("Field not specified for data: ") + m_line->value);
        return;
    }
    // Only the user's own fields may be named by a file: a file must not
    // write codes, keys or derived fields.
    const int k = kindIndex(m_currentType == u"FAM" ? RecordKind::Family : RecordKind::Person);
    // Names are compared in lower case against this kind's user fields; a name that is not found,
    // or a line with no record open, is kept as a note line "name: value".
    if (m_record && m_userFieldNames[k].contains(m_currentField.toLower())) {
        setField(m_currentField, m_line->value);
        return;
    }
    noteLine(m_currentField + QStringLiteral(": ") + m_line->value);
}

void GedcomDispatcher::markDead(const QString& eventTag)
{
    // Acts only on a person record and only for DEAT or BURI.
    if (m_record == m_people.get() && (eventTag == u"DEAT" || eventTag == u"BURI"))
        m_record->field(PeopleField::Dead).setBool(true);
}

// ---------------------------------------------------------------- names

void GedcomDispatcher::writeAlias(const GedcomName& n, const std::optional<QString>& date)
{
    // A row still being inserted from the previous call is posted first, so each alias gets its
    // own row; the new row is left unposted here.
    if (m_aliases->state() == db::Cursor::State::Insert)
        if (Status s = m_aliases->post(); !s)
            logError(s.message());
    // If append fails, no alias is written.
    if (Status s = m_aliases->append(); !s) {
        logError(s.message());
        return;
    }
    m_aliases->field(AliasesField::PersonCode).setInt(m_currentCode);
    const QString surname = n.surname.value_or(QString());
    m_aliases->field(AliasesField::Surname).setString(surname);
    m_aliases->field(AliasesField::Firstnames).setString(n.firstnames.value_or(QString()));
    // Both phonetic keys come from the alias's own surname, and the Metaphone key is cut to
    // StoredMetaphoneLength characters.
    m_aliases->field(AliasesField::Soundex).setString(SoundexKey(surname));
    m_aliases->field(AliasesField::Metaphone).setString(MetaphoneKey(surname).left(StoredMetaphoneLength));
    if (date)
        setDateField(*m_aliases, AliasesField::DateOfChange.toString(), *date);
}

void GedcomDispatcher::name()
{
    // Names are only taken for people.
    if (m_record != m_people.get())
        return;
    const GedcomName n =
        splitGedcomName(m_line->value, m_options.uppercaseSurnames ? SurnameCase::Upper : SurnameCase::AsWritten);
    // With first-wins, the first NAME fills the person's names only if both are still empty; later
    // names become aliases.
    if (firstWins()) {
        if (m_record->field(PeopleField::Surname).isNull() && m_record->field(PeopleField::Firstnames).isNull()) {
            if (n.firstnames)
                m_record->field(PeopleField::Firstnames).setString(*n.firstnames);
            if (n.surname)
                m_record->field(PeopleField::Surname).setString(*n.surname);
            return;
        }
        writeAlias(n, std::nullopt);
        // Lets a following AliasDate line (checked in runAction) date the alias just written.
        m_currentField = AliasesField::DateOfChange.toString();
        return;
    }
    // Otherwise the buffer keeps the newest name, and the name it replaces becomes an alias with
    // the date it was given.
    if (const std::optional<GedcomNameBuffer::Held> before = m_names.hold(n))
        writeAlias(before->name, before->date);
}

void GedcomDispatcher::nicknames()
{
    if (m_record != m_people.get())
        return;
    QString surname = m_record->field(PeopleField::Surname).asString();
    // The surname of a held name takes priority over the person's stored surname, so nicknames
    // share the name currently being read.
    if (m_names.held() && m_names.held()->name.surname)
        surname = *m_names.held()->name.surname;
    for (const QString& part : tw::nicknames(m_line->value))
        writeAlias(GedcomName{part, surname}, std::nullopt);
}

// ---------------------------------------------------------------- citations

void GedcomDispatcher::addCitationRow(RecordKind owner, const QString& fieldName, std::optional<qint64> document,
                                      const QString& page, std::optional<int> quality, const QString& notes)
{
    // A failed add is only logged.
    logIfFailed(m_citations.add({owner, m_currentCode, fieldName, document, page, quality, notes}));
}

void GedcomDispatcher::logIfFailed(const Status& status)
{
    if (!status)
        logError(status.message());
}

void GedcomDispatcher::citation(CitedField cited, const QString& pointer)
{
    // Needs a record with a positive code; the header runs with code 0, so it gets no citations.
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
        // The document gets an identifier of "~~" and its code (code 42 gives "~~42"), registered
        // like any SOUR identifier so that the pointer added below can find it.
        target = QStringLiteral("~~") + QString::number(code);
        if (s)
            s = addIdentifier(QStringLiteral("SOUR"), target, code);
        // If the document or its identifier fails, no citation is added.
        if (!s) {
            logError(QStringLiteral("Couldn't process %1 tag").arg(m_line->tag));
            return;
        }
        m_keptCodes[QStringLiteral("SOUR")].insert(code);
    }
    // Only INDI counts as a person here; any other current type is cited as a family.
    const RecordKind kind = m_currentType == u"INDI" ? RecordKind::Person : RecordKind::Family;
    QString field;
    switch (cited) {
    case CitedField::Name:
        field = QStringLiteral("~Name");
        break;
    case CitedField::UserField:
        field = m_currentField;
        break;
    case CitedField::General:
        break;
    case CitedField::OfParent:
        // The field is named by the path above this line: for SOUR under BIRT DATE, that is BIRT
        // DATE, giving "Birth date".
        field = fieldName(kind, tagPath(1, m_line->level - 1));
        break;
    case CitedField::EventPlace:
        field = placeCitationField(kind);
        break;
    }
    // General citations, and any whose field cannot be named, are filed under "~General".
    if (field.isEmpty())
        field = QStringLiteral("~General");
    addCitationRow(kind, field, std::nullopt, {}, std::nullopt, {});
    if (!m_citations.isOpen())
        return;
    // Following this level lets subordinate PAGE and QUAY lines attach to this citation before it
    // is linked to its source.
    m_citations.follow(m_line->level);
    addPointer({CitationOwner, m_citations.current()}, QStringLiteral("SOUR"), QStringLiteral("SOUR"), target);
}

QString GedcomDispatcher::placeCitationField(RecordKind kind)
{
    // The citation windows show the events' own place fields (Birth place,
    // Marriage place) with their event, and user fields by their names.
    const QString place = fieldName(kind, tagPath(1, m_line->level - 1));
    // For SOUR under BIRT PLAC, a "Birth place" that is a user field is used as it is; otherwise
    // the path one level higher (BIRT, giving "Birth") names the field.
    if (!place.isEmpty() && m_userFieldNames[kindIndex(kind)].contains(place.toLower()))
        return place;
    return fieldName(kind, tagPath(1, m_line->level - 2));
}

// ---------------------------------------------------------------- actions

void GedcomDispatcher::headerAction(const GedcomActionRow& row)
{
    const QString& v = m_line->value;
    // Every header line of these kinds is kept as the row's text followed by its value.
    m_header.details << QString::fromUtf16(row.text) + v;
    if (row.effect == GedcomEffect::SourceSystem)
        m_sourceSystem = v;
    if (row.effect != GedcomEffect::CharacterSet)
        return;
    const QString set = v.trimmed().toUpper();
    // IBMPC and ASCII set the code-page choice and are read as ANSI.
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
        // A UNICODE file that the reader is not reading as bytes keeps its current encoding.
        logError(QStringLiteral("Character set UNICODE in a file of 8-bit text - read as UTF-8"));
    }
}

QStringList GedcomDispatcher::fieldTags(int tags) const
{
    // Takes the last `tags` levels ending at this line: at level 3 with tags of 2, the levels are
    // 2 and 3.
    return tagPath(m_line->level - tags + 1, m_line->level);
}

void GedcomDispatcher::runAction(const GedcomActionRow& row)
{
    const QString& t = m_line->tag;
    const QString& v = m_line->value;
    // The record kind comes from the action row, not from the record being read.
    const RecordKind kind = row.record == GedcomRecordType::Family ? RecordKind::Family : RecordKind::Person;
    auto parent = [&] {
        const int level = m_line->level - 1;
        // The tag one level above this line, or empty outside levels 0 to 20.
        return level >= 0 && level <= 20 ? m_tagStack[size_t(level)] : QString();
    };
    auto tagIgnored = [&] {
        notImported(*m_line);
    };
    switch (row.effect) {
    case GedcomEffect::NotImported:
    case GedcomEffect::Record:
    case GedcomEffect::Link:
    case GedcomEffect::Note:
    case GedcomEffect::NoteLine:
        tagIgnored();
        return;
    case GedcomEffect::Nothing:
    case GedcomEffect::HeaderLine:
        return;
    case GedcomEffect::HeaderStart:
        // Starting a header resets the current record, its code, the order counter and the header
        // details.
        m_currentType = QStringLiteral("HEAD");
        m_currentCode = 0;
        m_orderCounter = 0;
        m_header.details.clear();
        return;
    case GedcomEffect::HeaderDetail:
    case GedcomEffect::SourceSystem:
    case GedcomEffect::CharacterSet:
        headerAction(row);
        return;
    case GedcomEffect::OlderEditionThreshold:
        if (isFromOlderEdition() && m_setThreshold)
            m_setThreshold(1);
        else
            tagIgnored();
        return;
    case GedcomEffect::StartFamily:
        // A start family already set in the setup takes priority; otherwise only a positive whole
        // number is taken.
        if (!m_setup.startFamilySet) {
            bool ok = false;
            const qint64 code = v.trimmed().toLongLong(&ok);
            if (ok && code > 0)
                m_startFamily = code;
        }
        return;
    case GedcomEffect::StringField:
        stringAction(kind, fieldTags(row.tags));
        return;
    case GedcomEffect::DateField:
        dateAction(kind, fieldTags(row.tags));
        return;
    case GedcomEffect::DeathPlace: {
        const QString n = fieldName(kind, fieldTags(row.tags));
        stringAction(kind, fieldTags(row.tags));
        // The person is only marked dead when the place was stored in a real field and the parent
        // tag is DEAT or BURI.
        if (m_record && !n.isEmpty() && m_record->fieldIndex(n) >= 0)
            markDead(parent());
        return;
    }
    case GedcomEffect::DeathDate:
        dateAction(kind, fieldTags(row.tags));
        // Marked dead even when the date could not be stored.
        markDead(parent());
        return;
    case GedcomEffect::EventAssertion: {
        // Only a value starting with Y counts, and files from an older edition are skipped.
        if (!startsWithYes(v) || isFromOlderEdition())
            return;
        // "MARR Y" only says the marriage took place; there is nothing to store.
        if (t == u"MARR" || t == u"DIV")
            return;
        const QString n = fieldName(kind, {t});
        if (n.isEmpty())
            additionalData();
        else
            assertion(n);
        return;
    }
    case GedcomEffect::VitalEvent:
        // "DEAT Y" or "BURI Y" marks the person dead without storing anything else.
        if (startsWithYes(v))
            markDead(t);
        return;
    case GedcomEffect::EventDetail:
        eventDetail();
        return;
    case GedcomEffect::RecordField:
        setField(QString::fromUtf16(row.text), v);
        return;
    case GedcomEffect::RecordText:
        if (m_currentType == gedcomRecordTag(row.record))
            newNote(v, QString::fromUtf16(row.text));
        return;
    case GedcomEffect::Sex:
        if (m_record == m_people.get())
            m_record->field(PeopleField::Male).setBool(!v.startsWith(u'F', Qt::CaseInsensitive));
        return;
    case GedcomEffect::Name:
        name();
        return;
    case GedcomEffect::AliasDate:
        // In last-wins mode the date goes with the held name; with first-wins it goes only to an
        // alias row still being inserted.
        if (!firstWins())
            m_names.setDate(v);
        else if (m_currentField == u"Date of change" && m_aliases->state() == db::Cursor::State::Insert)
            setDateField(*m_aliases, m_currentField, v);
        return;
    case GedcomEffect::NamePart:
        // With first-wins, a name part already set is kept.
        if (!firstWins() || !m_names.hasPart(t))
            m_names.setPart(t, v);
        return;
    case GedcomEffect::Nicknames:
        nicknames();
        return;
    case GedcomEffect::FamilyRectangle:
        if (m_record == m_families.get()) {
            if (const std::optional<RectPlace> place = familyRectPlace(v)) {
                m_record->field(FamiliesField::FamRectX).setInt(place->x);
                m_record->field(FamiliesField::FamRectY).setInt(place->y);
            } else {
                logError(QStringLiteral("Invalid family rect position"));
            }
        }
        return;
    case GedcomEffect::UserFieldName:
        m_currentField = v;
        return;
    case GedcomEffect::UserFieldData:
        userData();
        return;
    case GedcomEffect::OlderEditionOnly:
        if (!isFromOlderEdition())
            tagIgnored();
        return;
    case GedcomEffect::Citation:
        citation(row.cited, {});
        return;
    case GedcomEffect::CitationPage:
        // A repeated PAGE keeps the first or the last one, matching the field rule.
        m_citations.setPage(v, firstWins() ? GedcomCitationBuilder::Occurrence::First
                                           : GedcomCitationBuilder::Occurrence::Last);
        return;
    case GedcomEffect::CitationQuality:
        if (const std::optional<int> quality = citationQuality(v))
            m_citations.setQuality(*quality);
        else
            logError(QStringLiteral("Invalid QUAY value"));
        return;
    case GedcomEffect::NoteDated:
        newNote(QStringLiteral("Date: ") + v);
        return;
    case GedcomEffect::NoteText:
        newNote(v);
        return;
    case GedcomEffect::DefiniteLink:
        // Only files from this program mark a link definite, and only when a pointer exists to
        // mark.
        if (isFromThisProgram() && m_work.hasPointers())
            m_work.setLastPointerDefinite(startsWithYes(v));
        return;
    case GedcomEffect::NoteDescription:
        if (isFromThisProgram())
            m_notes.setDescription(v);
        return;
    case GedcomEffect::NotePrivacy:
        if (isFromThisProgram()) {
            bool ok = false;
            const int privacy = v.trimmed().toInt(&ok);
            if (!ok)
                logError(QStringLiteral("'%1' is not a valid integer value").arg(v));
            // A value that is not a number is logged and stored as privacy 0.
            m_notes.setPrivacy(ok ? privacy : 0);
        }
        return;
    case GedcomEffect::OlderNoteDescription:
        if (isFromOlderEdition())
            m_notes.holdDescription(v);
        return;
    case GedcomEffect::OlderNoteDescriptionEnd:
        if (isFromOlderEdition())
            m_notes.dropHeldDescription();
        return;
    case GedcomEffect::SubmitterLine:
        if (m_notes.isOpen())
            m_notes.addLine(QString::fromUtf16(row.text) + v);
        return;
    case GedcomEffect::Trailer:
        // The trailer stops the reader, so nothing after it is processed.
        m_reader.stop();
        return;
    }
    // Reached only by an effect with no case above.
    tagIgnored();
}

}  // namespace tw
