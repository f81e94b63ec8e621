/*
 * Writes a tree's people, families, documents and repositories as a GEDCOM 5.5 file. Exporter::run
 * picks the records, reads the user field rows of both kinds, writes the header, then every record
 * of each kind in turn through a GedcomLineWriter, and ends with TRLR. The record cursors and the
 * RowsByKey streams of related rows are made on first use and kept for the whole run. ExportGEDCOM
 * runs the Exporter into GedcomVolumes and discards them on any failure. checkGedcomCharacters
 * runs the same export into a device that keeps nothing, only to count the characters the chosen
 * set cannot carry.
 */
#include "gedcom/GedcomExport.h"

#include "base/Progress.h"
#include "core/DateFields.h"
#include "core/db/Query.h"
#include "core/ProgramInfo.h"
#include "core/RecordKind.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "core/StoredDate.h"
#include "core/UserFields.h"
#include "gedcom/GedcomExportReading.h"
#include "gedcom/GedcomExportSelection.h"
#include "gedcom/GedcomLineWriter.h"
#include "gedcom/LdsTemples.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <limits>
#include <vector>

namespace tw {

namespace {

// Indexed by month minus one in gedcomDateValue; each entry holds three letters and the
// terminator.
constexpr char16_t MonthTags[12][4] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                       u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
// Indexed by the qualifier's enumerator value; gedcomDateValue reaches it only when the qualifier
// is not None.
constexpr char16_t QualifierTags[4][4] = {u"ABT", u"AFT", u"BEF", u"EST"};

// A user-defined field as the export writes it.
// The two companions of a date group a value is read from.
struct DateGroupFields {
    // The names of the group's text field and its stored-date bytes field; dateOf reads the text
    // to decide whether there is a date at all, and decodes the bytes.
    QString text, bytes;
    // Defaults to an empty group so that ExportField can have a default member initializer.
    explicit DateGroupFields(QStringView group = {})
        : text(dateTextField(group))
        , bytes(dateBytesField(group))
    {}
};

// One UFields row matched to a column of the kind's user field table.
struct ExportField {
    QString name;
    // A Date column, which fieldValue reads through dateOf instead of as a plain value.
    bool isDate = false;
    // Trimmed; an empty tag1 sends the field to the `own` list.
    QString tag1, tag2, tag3;
    // The row's PrivacyLevel, written as _PRIV in the header's field definitions.
    qint64 privacy = 0;
    // The default initializer reads `name`, which is declared above it and so is set first.
    DateGroupFields date{name};
};

// The fields of a kind the privacy level lets through, those with a GEDCOM
// tag and those without, in UFields order.
struct ExportFields {
    // `mapped` fields are written under their tags for any receiver; `own` fields are written as
    // _UDF only for this program.
    std::vector<ExportField> mapped, own;
};

// Keeps only the UFields rows whose level is at most `privacy` and whose FieldName matches a
// column of the table exactly. For example, with privacy 2 a row at level 3 is dropped and a row
// at level 2 is kept. Rows without a column are dropped silently.
Result<ExportFields> exportFields(db::Database& db, RecordKind kind, int privacy)
{
    Result<db::TableDef> def = db.tableDef(userFieldTable(kind));
    if (!def)
        return def.error();
    const QList<UserField> columns = userFields(*def, kind);
    ExportFields fields;
    db::Query q(db, QStringLiteral("SELECT FieldName, GEDTag1, GEDTag2, GEDTag3, PrivacyLevel FROM UFields "
                                   "WHERE RecType = ? ORDER BY FieldName"));
    q.addBind(recordKindText(kind));
    while (q.next()) {
        if (q.integer(4) > privacy)
            continue;
        // A linear search through the columns for each row.
        const auto column =
            std::find_if(columns.begin(), columns.end(), [&](const UserField& f) { return f.name == q.string(0); });
        if (column == columns.end())
            continue;
        ExportField f{column->name,
                      column->type == UserFieldType::Date,
                      q.string(1).trimmed(),
                      q.string(2).trimmed(),
                      q.string(3).trimmed(),
                      q.integer(4),
                      DateGroupFields(column->name)};
        (f.tag1.isEmpty() ? fields.own : fields.mapped).push_back(f);
    }
    // A query error shows only after the loop, so fields gathered before it are discarded along
    // with it.
    if (!q.status())
        return q.status().error();
    return fields;
}

// One value of a record for a group of lines: the level-1 tag, the deeper
// tags, and the field its citations are filed under.
struct TaggedValue {
    // The Sources FieldName whose citations go with this value; tagged groups citations by it.
    QString citationField;
    QString tag1, tag2, tag3;
    // Empty means nothing to write; tagged skips the value.
    QString value;
};

using Rows = RowsByKey::Rows;

// The events of the standard fields: the name their citations are filed
// under, the GEDCOM tag, the date group and the place field.
struct Event {
    QString name, tag;
    DateGroupFields date;
    QString place;
};

const std::vector<Event>& personEvents()
{
    // Built once, on the first call, and shared by every person written afterwards.
    static const std::vector<Event> events{
        {QStringLiteral("Birth"), QStringLiteral("BIRT"), DateGroupFields(PeopleField::BirthDate),
         PeopleField::BirthPlace.toString()},
        {QStringLiteral("Christening"), QStringLiteral("CHR"), DateGroupFields(PeopleField::ChristeningDate),
         PeopleField::ChristeningPlace.toString()},
        {QStringLiteral("Death"), QStringLiteral("DEAT"), DateGroupFields(PeopleField::DeathDate),
         PeopleField::DeathPlace.toString()},
        {QStringLiteral("Burial"), QStringLiteral("BURI"), DateGroupFields(PeopleField::BurialDate),
         PeopleField::BurialPlace.toString()}};
    return events;
}

const std::vector<Event>& familyEvents()
{
    static const std::vector<Event> events{
        {QStringLiteral("Marriage"), QStringLiteral("MARR"), DateGroupFields(FamiliesField::MarriageDate),
         FamiliesField::MarriagePlace.toString()},
        {QStringLiteral("Divorce"), QStringLiteral("DIV"), DateGroupFields(FamiliesField::DivorceDate),
         FamiliesField::DivorcePlace.toString()}};
    return events;
}

class Exporter {
public:
    // m_tarwell is set when the receiver is this program; it gates every underscore tag and the
    // field definitions.
    Exporter(db::Database& db, const GedcomExportSetup& setup, QIODevice& out)
        : m_db(db)
        , m_setup(setup)
        , m_o(setup.options)
        , m_out(out, setup.options.characterSet)
        , m_tarwell(setup.options.receiver == GedcomReceiver::TarwellPro)
    {}

    Result<GedcomExportResult> run()
    {
        Progress* progress = m_setup.progress;
        // Selection is not abortable and has no known total, so the range is zero.
        if (progress)
            progress->start(QStringLiteral("Preparing tree data for export."), 0, Progress::Abort::NotOffered);
        Result<ExportSelectionSet> selection = selectForExport(m_db, m_o);
        if (progress)
            progress->finish();
        if (!selection)
            return selection.error();
        // Kept for the whole run; the FAMC and FAMS lines use it to point only to families that
        // are written.
        m_sel = std::move(*selection);
        for (RecordKind kind : {RecordKind::Person, RecordKind::Family}) {
            Result<ExportFields> f = exportFields(m_db, kind, m_o.privacy);
            if (!f)
                return f.error();
            (kind == RecordKind::Person ? m_personFields : m_familyFields) = std::move(*f);
        }
        // One tick per record over all four kinds, which is what `done` counts.
        const qint64 total =
            qint64(m_sel.people.size() + m_sel.families.size() + m_sel.documents.size() + m_sel.repositories.size());
        if (progress)
            progress->start(QStringLiteral("Exporting GEDCOM file ") + m_setup.file, total, Progress::Abort::Offered);
        ProgressTicker ticker(progress);
        // Asked once at the start, then as the ticker allows.
        Status s = progress && progress->aborted(0)
                       ? Status(makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user")))
                       : header();
        qint64 done = 0;
        // Stops at the first failed status. `done` runs across all four calls, so the ticker sees
        // progress over the whole export and not per kind.
        const auto each = [&](const Codes& codes, Status (Exporter::*write)(qint64)) {
            for (qint64 code : codes) {
                if (!s)
                    return;
                if (ticker.aborted(++done)) {
                    s = makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user"));
                    return;
                }
                s = (this->*write)(code);
            }
        };
        // People, then families, documents and repositories, all after the header.
        each(m_sel.people, &Exporter::person);
        each(m_sel.families, &Exporter::family);
        each(m_sel.documents, &Exporter::document);
        each(m_sel.repositories, &Exporter::repository);
        // The trailer, and the writer's finish, happen only when every record was written.
        if (s) {
            m_out.pointerLine(QStringLiteral("0 TRLR"));
            s = m_out.finish();
        }
        // The progress is finished on the failing path as well, before the error is returned.
        if (progress)
            progress->finish();
        if (!s)
            return s.error();
        // The total of unwritable characters is copied only when the run succeeds.
        m_result.unwritable = m_out.unwritable();
        return m_result;
    }

private:
    // After each record: the reading's and the writing's state, and
    // whether the record held characters the set cannot carry.
    Status recordDone(QStringView prefix, qint64 code, std::initializer_list<const Status*> reads = {})
    {
        // Compares the writer's running count of unwritable characters with the count after the
        // previous record. If it grew, the record's label is kept: prefix "I" with code 12 gives
        // "I12", and code 0 gives the prefix alone, as in "HEAD".
        if (m_out.unwritable() > m_unwritableSoFar) {
            m_result.unwritableRecords.append(prefix.toString() + (code ? QString::number(code) : QString()));
            m_unwritableSoFar = m_out.unwritable();
        }
        // The first failed read status wins over the writer's status.
        for (const Status* s : reads)
            if (!*s)
                return *s;
        return m_out.status();
    }

    Status header()
    {
        // Indexed by the receiver's enumerator value, so its order follows GedcomReceiver's.
        static const char16_t* const Destinations[] = {u"FILE", u"TARWELL_PRO", u"ANSTFILE", u"TempleReady"};
        // Only the two LDS receivers get a SUBN record, which the header points to.
        const bool submission =
            m_o.receiver == GedcomReceiver::AncestralFile || m_o.receiver == GedcomReceiver::TempleReady;
        m_out.pointerLine(QStringLiteral("0 HEAD"));
        m_out.value(1, u"SOUR", u"TARWELL_PRO");
        m_out.value(2, u"VERS", ProgramVersion);
        m_out.value(2, u"NAME", u"Tarwell Pro");
        m_out.value(2, u"CORP", ProgramMaker);
        m_out.value(3, u"ADDR", QStringLiteral("E-mail: ") + QString::fromUtf16(SupportAddress));
        m_out.value(1, u"DEST", Destinations[int(m_o.receiver)]);
        // Today's date in the setup's calendar, in the same words as the record dates.
        m_out.value(1, u"DATE", gedcomDateValue(TodayGenDate(m_setup.today, {}), m_setup.calendar));
        // The submitter is always @U1@, and it is written right after the header's lines.
        m_out.pointerLine(QStringLiteral("1 SUBM @U1@"));
        if (submission)
            m_out.pointerLine(QStringLiteral("1 SUBN @X1@"));
        m_out.value(1, u"FILE", QFileInfo(m_setup.file).fileName());
        if (!m_o.copyright.isEmpty())
            m_out.value(1, u"COPR", m_o.copyright);
        m_out.value(1, u"GEDC", {});
        m_out.value(2, u"VERS", u"5.5");
        m_out.value(2, u"FORM", u"LINEAGE-LINKED");
        // Names the set the writer was built with in the constructor; any set other than ANSEL and
        // UTF-8 is called ANSI.
        m_out.value(1, u"CHAR",
                    m_o.characterSet == CharacterSet::Ansel  ? u"ANSEL"
                    : m_o.characterSet == CharacterSet::Utf8 ? u"UTF-8"
                                                             : u"ANSI");
        if (!m_o.fileNotes.isEmpty())
            m_out.text(1, u"NOTE", m_o.fileNotes);
        if (m_tarwell) {
            if (m_setup.startFamily)
                m_out.value(1, u"_SFAM", QString::number(*m_setup.startFamily));
            // Reads m_personFields and m_familyFields, so run must load them before it calls
            // header.
            if (m_o.nonGedcomFields)
                if (Status s = fieldDefinitions(); !s)
                    return s;
        }
        // The submitter, and for the two LDS systems the submission.
        m_out.pointerLine(QStringLiteral("0 @U1@ SUBM"));
        m_out.value(1, u"NAME", m_o.submitterName);
        if (!m_o.submitterAddress.isEmpty())
            m_out.text(1, u"ADDR", m_o.submitterAddress);
        if (!m_o.submitterPhone.isEmpty())
            m_out.value(1, u"PHON", m_o.submitterPhone);
        if (submission) {
            m_out.pointerLine(QStringLiteral("0 @X1@ SUBN"));
            m_out.pointerLine(QStringLiteral("1 SUBM @U1@"));
            if (m_o.receiver == GedcomReceiver::TempleReady) {
                // The part before " = ", trimmed: an entry "ABC = Some temple" gives "ABC". An
                // entry equal to NoTempleEntry writes no TEMP.
                const QString temple = m_o.templeEntry.section(QStringLiteral(" = "), 0, 0).trimmed();
                if (!temple.isEmpty() && m_o.templeEntry != NoTempleEntry)
                    m_out.value(1, u"TEMP", temple);
                if (!m_o.familyFile.isEmpty())
                    m_out.value(1, u"FAMF", m_o.familyFile);
            }
        }
        // Unwritable characters in the header are reported under "HEAD".
        return recordDone(u"HEAD", 0);
    }

    // The definitions of the fields without a GEDCOM tag, for this
    // program's import to make them again.
    Status fieldDefinitions()
    {
        for (RecordKind kind : {RecordKind::Person, RecordKind::Family}) {
            // The table definition is read again to get each column's type and size.
            Result<db::TableDef> def = m_db.tableDef(userFieldTable(kind));
            if (!def)
                return def.error();
            const std::vector<ExportField>& own = (kind == RecordKind::Person ? m_personFields : m_familyFields).own;
            for (const ExportField& f : own) {
                const auto field = std::find_if(def->fields.begin(), def->fields.end(),
                                                [&](const db::FieldDef& d) { return d.name == f.name; });
                // An own field whose column is not in the definition gets no definition line.
                if (field == def->fields.end())
                    continue;
                // The value is the kind's text, a dot and the field name; _TYPE is the column
                // type's integer value.
                m_out.value(1, u"_UDF", recordKindText(kind) + u'.' + f.name);
                m_out.value(2, u"_TYPE", QString::number(int(field->type)));
                m_out.value(2, u"_SIZE", QString::number(field->size));
                m_out.value(2, u"_PRIV", QString::number(f.privacy));
            }
        }
        return {};
    }

    Status person(qint64 code)
    {
        // The cursor is made on the first call and moved to each code in turn; a failed move
        // returns the cursor's status.
        if (!m_people)
            m_people = std::make_unique<RecordCursor>(m_db, table::People);
        if (!m_people->moveTo(code))
            return m_people->status();
        const RecordCursor& p = *m_people;
        const QString letter = recordKindText(RecordKind::Person);
        // This person's Sources rows without the key, as (FieldName, Document, Page, Quay, Notes),
        // shared by tagged, ownFields and citations.
        const Rows cites = stream(m_personCites, citationsSql(), {letter}).rowsOf(code);
        m_out.pointerLine(QStringLiteral("0 @I") + QString::number(code) + QStringLiteral("@ INDI"));
        // The reference number is simply the record code.
        if (m_o.refNumbers)
            m_out.value(1, u"REFN", QString::number(code));
        // The slashes are written even when the surname is empty, as "John //".
        m_out.value(1, u"NAME",
                    p.string(PeopleField::Firstnames) + QStringLiteral(" /") + p.string(PeopleField::Surname) + u'/');
        // The fields filed under NAME belong to the name's group.
        // Kept between records: their room is made once.
        std::vector<TaggedValue>& nameFields = m_nameFields;
        // The member vectors are reused between records, so they must be cleared here.
        std::vector<TaggedValue>& other = m_otherFields;
        nameFields.clear();
        other.clear();
        // Mapped fields under NAME join the name's group; all others are written after the events.
        for (const ExportField& f : m_personFields.mapped)
            (f.tag1 == u"NAME" ? nameFields : other).push_back({f.name, f.tag1, f.tag2, f.tag3, fieldValue(p, f)});
        // Current is "NAME" because the NAME line is already out, so the name fields add only
        // level-2 lines. "~Name" is due from the start, so the name's own citations follow those
        // fields even when there are none.
        tagged(nameFields, cites, QStringLiteral("NAME"), {QStringLiteral("~Name")});
        if (m_o.aliases)
            for (const RowsByKey::Row a : stream(m_aliases, QStringLiteral("SELECT PersonCode, Firstnames, Surname, "
                                                                           "\"Date of change~D\", \"Date of change~B\" "
                                                                           "FROM Aliases ORDER BY PersonCode, "
                                                                           "\"Date of change~J\", \"Order\""))
                                              .rowsOf(code)) {
                const QString first = a[0].toString(), surname = a[1].toString();
                // An alias with neither part is skipped.
                if (first.isEmpty() && surname.isEmpty())
                    continue;
                // Without a surname only the first names are written, with no slashes: "John"
                // instead of "John /Smith/".
                m_out.value(1, u"NAME", surname.isEmpty() ? first : first + QStringLiteral(" /") + surname + u'/');
                // _ADATE only for this program, and only when the date text is set and the stored
                // bytes decode.
                if (m_tarwell && !a[2].toString().isEmpty())
                    if (const std::optional<TGenDate> d = decodeStoredDate(a[3].toBytes()))
                        m_out.value(2, u"_ADATE", gedcomDateValue(*d, m_setup.calendar));
            }
        // Any nonzero Male is "M", anything else "F"; no unknown sex is written.
        m_out.value(1, u"SEX", p.integer(PeopleField::Male) ? u"M" : u"F");
        const bool dead = p.integer(PeopleField::Dead) != 0;
        // With keepBirthsPrivate, births and christenings are shown only for the dead.
        const bool birthsShown = !m_o.keepBirthsPrivate || dead;
        std::vector<TaggedValue>& events = m_events;
        events.clear();
        for (const Event& e : personEvents())
            if (birthsShown || (e.tag != u"BIRT" && e.tag != u"CHR")) {
                // Each event gives a DATE and a PLAC value under its tag; empty ones are dropped
                // later by tagged.
                events.push_back({e.name, e.tag, QStringLiteral("DATE"), {}, dateOf(p, e.date)});
                events.push_back({e.name, e.tag, QStringLiteral("PLAC"), {}, p.string(e.place)});
            }
        // The last four values are always the Death and Burial dates and places, because those
        // events come last in personEvents and are never filtered. A dead person with all four
        // empty gets "1 DEAT Y", so the death still shows.
        const bool deathUnknown =
            std::all_of(events.end() - 4, events.end(), [](const TaggedValue& v) { return v.value.isEmpty(); });
        if (dead && deathUnknown)
            events.push_back({QStringLiteral("Death"), QStringLiteral("DEAT"), {}, {}, QStringLiteral("Y")});
        // Mapped fields follow the events, so a field tagged BIRT is a second BIRT group unless it
        // is adjacent to the event.
        events.insert(events.end(), other.begin(), other.end());
        tagged(events, cites);
        // Own fields come after the tagged values, then the notes, then the general citations at
        // level 1.
        ownFields(p, m_personFields.own, cites);
        notes(stream(m_personNotes, notesSql(), {letter}).rowsOf(code));
        citations(1, cites, {QStringLiteral("~General")});
        // The first family the person is a child of, if it is written.
        for (const RowsByKey::Row c : stream(m_childOf,
                                             QStringLiteral("SELECT ChildMarr, PersFam FROM Links "
                                                            "WHERE RecType = ? ORDER BY ChildMarr, _RecNo"),
                                             {linkKindText(LinkKind::Children)})
                                          .rowsOf(code))
            if (hasCode(m_sel.families, c[0].toInt())) {
                m_out.pointerLine(QStringLiteral("1 FAMC @F") + QString::number(c[0].toInt()) + u'@');
                break;
            }
        for (const RowsByKey::Row m :
             stream(m_marriages,
                    QStringLiteral("SELECT PersFam, ChildMarr, Definite FROM Links WHERE RecType = ? "
                                   "ORDER BY PersFam, \"Order\", _RecNo"),
                    {linkKindText(LinkKind::Marriages)})
                 .rowsOf(code)) {
            // Families outside the selection are skipped so that no FAMS points to a record that
            // is not in the file.
            if (!hasCode(m_sel.families, m[0].toInt()))
                continue;
            m_out.pointerLine(QStringLiteral("1 FAMS @F") + QString::number(m[0].toInt()) + u'@');
            // _DEFT N only when Definite is present and zero; a null Definite writes nothing.
            if (m_tarwell && !m[1].isNull() && m[1].toInt() == 0)
                m_out.value(2, u"_DEFT", u"N");
        }
        ++m_result.people;
        // Only the record cursor and the citation stream are checked here.
        return recordDone(u"I", code, {&m_people->status(), &m_personCites->status()});
    }

    Status family(qint64 code)
    {
        // Made on first use and moved per code, as for people.
        if (!m_families)
            m_families = std::make_unique<RecordCursor>(m_db, table::Families);
        if (!m_families->moveTo(code))
            return m_families->status();
        const RecordCursor& f = *m_families;
        const QString letter = recordKindText(RecordKind::Family);
        const Rows cites = stream(m_familyCites, citationsSql(), {letter}).rowsOf(code);
        m_out.pointerLine(QStringLiteral("0 @F") + QString::number(code) + QStringLiteral("@ FAM"));
        if (m_o.refNumbers)
            m_out.value(1, u"REFN", QString::number(code));
        std::vector<TaggedValue>& events = m_events;
        events.clear();
        // Family events are not filtered by privacy: both events always give their DATE and PLAC
        // values.
        for (const Event& e : familyEvents()) {
            events.push_back({e.name, e.tag, QStringLiteral("DATE"), {}, dateOf(f, e.date)});
            events.push_back({e.name, e.tag, QStringLiteral("PLAC"), {}, f.string(e.place)});
        }
        for (const ExportField& field : m_familyFields.mapped)
            events.push_back({field.name, field.tag1, field.tag2, field.tag3, fieldValue(f, field)});
        tagged(events, cites);
        ownFields(f, m_familyFields.own, cites);
        notes(stream(m_familyNotes, notesSql(), {letter}).rowsOf(code));
        citations(1, cites, {QStringLiteral("~General")});
        if (m_tarwell) {
            if (!f.string(FamiliesField::FamRectName).isEmpty())
                m_out.value(1, u"_PNAME", f.string(FamiliesField::FamRectName));
            // _FRECT needs both coordinates and is written as "X Y", as in "120 45".
            if (!f.isNull(FamiliesField::FamRectX) && !f.isNull(FamiliesField::FamRectY))
                m_out.value(1, u"_FRECT",
                            QStringLiteral("%1 %2")
                                .arg(f.integer(FamiliesField::FamRectX))
                                .arg(f.integer(FamiliesField::FamRectY)));
        }
        for (const RowsByKey::Row parent :
             stream(m_parents,
                    QStringLiteral("SELECT ChildMarr, PersFam FROM Links WHERE RecType = ? ORDER BY ChildMarr, _RecNo"),
                    {linkKindText(LinkKind::Marriages)})
                 .rowsOf(code)) {
            const qint64 who = parent[0].toInt();
            // A parent that is not in People is skipped; sex alone decides HUSB or WIFE, and the
            // parent is not checked against the selection.
            if (const std::optional<bool> male = maleOf(who))
                m_out.pointerLine(QStringLiteral("1 %1 @I%2@").arg(*male ? u"HUSB" : u"WIFE").arg(who));
        }
        for (const RowsByKey::Row child :
             stream(m_children,
                    QStringLiteral("SELECT PersFam, ChildMarr, Definite FROM Links WHERE RecType = ? "
                                   "ORDER BY PersFam, \"Order\", _RecNo"),
                    {linkKindText(LinkKind::Children)})
                 .rowsOf(code)) {
            const qint64 who = child[0].toInt();
            // maleOf is used here only to learn whether the person exists.
            if (!maleOf(who))
                continue;
            m_out.pointerLine(QStringLiteral("1 CHIL @I") + QString::number(who) + u'@');
            // _DEFT N only for a Definite that is present and zero, as for FAMS.
            if (m_tarwell && !child[1].isNull() && child[1].toInt() == 0)
                m_out.value(2, u"_DEFT", u"N");
        }
        ++m_result.families;
        return recordDone(u"F", code, {&m_families->status(), &m_familyCites->status()});
    }

    Status document(qint64 code)
    {
        if (!m_documents)
            m_documents = std::make_unique<RecordCursor>(m_db, table::Documents);
        if (!m_documents->moveTo(code))
            return m_documents->status();
        const RecordCursor& d = *m_documents;
        // Sources are written under the "@S<code>@" pointers that citations use.
        m_out.pointerLine(QStringLiteral("0 @S%1@ SOUR").arg(code));
        if (!d.string(DocumentsField::Title).isEmpty())
            m_out.value(1, u"TITL", d.string(DocumentsField::Title));
        if (!d.string(DocumentsField::Author).isEmpty())
            m_out.value(1, u"AUTH", d.string(DocumentsField::Author));
        if (!d.string(DocumentsField::Publication).isEmpty())
            m_out.text(1, u"PUBL", d.string(DocumentsField::Publication));
        // The REPO pointer only for a set repository. CALN is written, possibly empty, when either
        // the reference or the media is set, with MEDI beneath it.
        if (!d.isNull(DocumentsField::Repository)) {
            m_out.pointerLine(QStringLiteral("1 REPO @R%1@").arg(d.integer(DocumentsField::Repository)));
            const QString reference = d.string(DocumentsField::RepositorysRef), media = d.string(DocumentsField::Media);
            if (!reference.isEmpty() || !media.isEmpty()) {
                m_out.value(2, u"CALN", reference);
                if (!media.isEmpty())
                    m_out.value(3, u"MEDI", media);
            }
        }
        if (!d.string(DocumentsField::Notes).isEmpty())
            m_out.text(1, u"NOTE", d.string(DocumentsField::Notes));
        ++m_result.documents;
        return recordDone(u"S", code, {&m_documents->status()});
    }

    Status repository(qint64 code)
    {
        if (!m_repositories)
            m_repositories = std::make_unique<RecordCursor>(m_db, table::Repositories);
        if (!m_repositories->moveTo(code))
            return m_repositories->status();
        const RecordCursor& r = *m_repositories;
        // Repositories are written under the "@R<code>@" pointers that documents use.
        m_out.pointerLine(QStringLiteral("0 @R%1@ REPO").arg(code));
        if (!r.string(RepositoriesField::Name).isEmpty())
            m_out.value(1, u"NAME", r.string(RepositoriesField::Name));
        if (!r.string(RepositoriesField::Address).isEmpty())
            m_out.text(1, u"ADDR", r.string(RepositoriesField::Address));
        if (!r.string(RepositoriesField::Phone).isEmpty())
            m_out.value(1, u"PHON", r.string(RepositoriesField::Phone));
        // E-mail and web site have no standard tag, so they are written only for this program.
        if (m_tarwell) {
            if (!r.string(RepositoriesField::Email).isEmpty())
                m_out.value(1, u"_EMAIL", r.string(RepositoriesField::Email));
            if (!r.string(RepositoriesField::WebSite).isEmpty())
                m_out.value(1, u"_WEB", r.string(RepositoriesField::WebSite));
        }
        if (!r.string(RepositoriesField::Notes).isEmpty())
            m_out.text(1, u"NOTE", r.string(RepositoriesField::Notes));
        ++m_result.repositories;
        return recordDone(u"R", code, {&m_repositories->status()});
    }

    static QString citationsSql()
    {
        // Bound with the kind's text and ordered by record code, then Order, so that each record's
        // citations come in their stored order.
        return QStringLiteral("SELECT RecordCode, FieldName, Document, Page, Quay, Notes FROM Sources "
                              "WHERE RecordType = ? ORDER BY RecordCode, \"Order\"");
    }
    static QString notesSql()
    {
        // Ordered by record code, then note Code, so notes keep the order they were made in.
        return QStringLiteral("SELECT RecordCode, Notes, Description, PrivacyLevel FROM Notes "
                              "WHERE RecordType = ? ORDER BY RecordCode, Code");
    }

    // Whether a person exists, and their sex.
    std::optional<bool> maleOf(qint64 person)
    {
        // Loads every person once, in code order, and appends a sentinel with the largest code.
        // lower_bound then never returns end, and the vector is never empty again, so it is never
        // reloaded.
        if (m_sexes.empty()) {
            db::Query q(m_db, QStringLiteral("SELECT Code, Male FROM People ORDER BY Code"));
            while (q.next())
                m_sexes.emplace_back(q.integer(0), q.integer(1) != 0);
            m_sexes.emplace_back(std::numeric_limits<qint64>::max(), false);  // never empty again
        }
        // The binary search relies on the ORDER BY Code. With codes 3 and 7, asking for 5 lands on
        // 7, which differs, so the answer is nullopt.
        auto it = std::lower_bound(m_sexes.begin(), m_sexes.end(), std::pair(person, false),
                                   [](const auto& a, const auto& b) { return a.first < b.first; });
        return it->first == person ? std::optional(it->second) : std::nullopt;
    }

    // A date group's value: its stored date in GEDCOM's words, or its text
    // when the stored date cannot be read.
    QString dateOf(const RecordCursor& row, const DateGroupFields& names) const
    {
        // An empty text means no date, even if stored bytes are present.
        const QString shown = row.string(names.text);
        if (shown.isEmpty())
            return {};
        const std::optional<TGenDate> date = decodeStoredDate(row.value(names.bytes).toBytes());
        // When the bytes do not decode, the text is written as it was entered.
        return date ? gedcomDateValue(*date, m_setup.calendar) : shown;
    }
    QString fieldValue(const RecordCursor& row, const ExportField& f) const
    {
        // Non-date fields are written as their value's string form.
        return f.isDate ? dateOf(row, f.date) : row.value(f.name).toString();
    }

    // Values under their level-1 tags, each group's citations after it;
    // `current` is a group already begun (the name).
    void tagged(const std::vector<TaggedValue>& values, const Rows& cites, QString current = {}, QStringList due = {})
    {
        // `written` starts with the fields already due, so the second pass does not write them
        // again.
        QStringList written = due;
        for (const TaggedValue& v : values) {
            // An empty value neither opens a group nor counts as written.
            if (v.value.isEmpty())
                continue;
            // A new level-1 tag writes the previous group's citations at level 2, then opens the
            // new group. Values with the same tag1 must be adjacent: BIRT DATE and BIRT PLAC give
            // "1 BIRT", "2 DATE ...", "2 PLAC ...", then Birth's citations.
            if (v.tag1 != current) {
                citations(2, cites, due);
                due.clear();
                current = v.tag1;
                // The level-1 line carries the value only when there is no tag2; otherwise the
                // value goes on the deepest tag that is given.
                m_out.value(1, v.tag1, v.tag2.isEmpty() ? v.value : QString());
            }
            if (!v.tag2.isEmpty()) {
                m_out.value(2, v.tag2, v.tag3.isEmpty() ? v.value : QString());
                if (!v.tag3.isEmpty())
                    m_out.value(3, v.tag3, v.value);
            }
            // Each field is due only once, so its citations are not written twice within a group.
            if (!due.contains(v.citationField))
                due.append(v.citationField);
            written.append(v.citationField);
        }
        // The citations of the last group, or of `due` alone when no value was written.
        citations(2, cites, due);
        // An event with citations but no date or place: the event alone,
        // so that its citations are not lost.
        for (const TaggedValue& v : values)
            if (!written.contains(v.citationField) && hasCitations(cites, v.citationField)) {
                m_out.value(1, v.tag1, {});
                citations(2, cites, {v.citationField});
                written.append(v.citationField);
            }
    }

    static bool hasCitations(const Rows& cites, const QString& field)
    {
        // A linear scan of the FieldName column.
        for (const RowsByKey::Row c : cites)
            if (c[0].toString() == field)
                return true;
        return false;
    }

    // The citations of some fields at a level, from Sources rows
    // (FieldName, Document, Page, Quay, Notes).
    void citations(int level, const Rows& cites, const QStringList& fields)
    {
        // With sources off, no citation is written anywhere, including the general ones.
        if (!m_o.sources)
            return;
        // Citations come in the order of `fields`, then in row order within each field.
        for (const QString& field : fields)
            for (const RowsByKey::Row c : cites) {
                if (c[0].toString() != field)
                    continue;
                // A citation without a document is a bare SOUR line, with no pointer.
                if (c[1].isNull())
                    m_out.value(level, u"SOUR", {});
                else
                    m_out.pointerLine(QStringLiteral("%1 SOUR @S%2@").arg(level).arg(c[1].toInt()));
                if (!c[2].toString().isEmpty())
                    m_out.value(level + 1, u"PAGE", c[2].toString());
                // Stored Quay 0 to 3 is written reversed as 3 minus Quay: stored 0 gives QUAY 3
                // and stored 3 gives QUAY 0. Stored values of 4 or more give no QUAY line.
                if (!c[3].isNull() && c[3].toInt() < 4)
                    m_out.value(level + 1, u"QUAY", QString::number(3 - c[3].toInt()));
                if (!c[4].toString().isEmpty())
                    m_out.text(level + 1, u"NOTE", c[4].toString());
            }
    }

    void ownFields(const RecordCursor& row, const std::vector<ExportField>& fields, const Rows& cites)
    {
        // Own fields are written only to this program, and only when the option asks for them.
        if (!m_tarwell || !m_o.nonGedcomFields)
            return;
        for (const ExportField& f : fields) {
            const QString value = fieldValue(row, f);
            if (value.isEmpty())
                continue;
            // An empty _UDF line opens the field, and _FIELD and _DATA go beneath it, followed by
            // the field's citations at level 2.
            m_out.value(1, u"_UDF", {});
            m_out.value(2, u"_FIELD", f.name);
            m_out.value(2, u"_DATA", value);
            citations(2, cites, {f.name});
        }
    }

    // Notes rows (Notes, Description, PrivacyLevel).
    void notes(const Rows& rows)
    {
        // With notes off, no NOTE is written for people or families; the notes of documents and
        // repositories do not depend on this option.
        if (!m_o.notes)
            return;
        for (const RowsByKey::Row n : rows) {
            const QString text = n[0].toString();
            // Empty notes, and notes above the export's privacy level, are skipped.
            if (text.isEmpty() || n[2].toInt() > m_o.privacy)
                continue;
            m_out.text(1, u"NOTE", text);
            if (m_tarwell) {
                if (!n[1].toString().isEmpty())
                    m_out.value(2, u"_MEMO", n[1].toString());
                // The description goes in _MEMO, and the note's level is kept in _PRIV so that
                // this program's import can restore them.
                m_out.value(2, u"_PRIV", QString::number(n[2].toInt()));
            }
        }
    }

    // The stream is made on the first call from this sql and these binds. Later calls return it as
    // it is and ignore their arguments, so each member must always be passed the same query.
    RowsByKey& stream(std::unique_ptr<RowsByKey>& s, const QString& sql, const QList<db::DbValue>& binds = {})
    {
        if (!s)
            s = std::make_unique<RowsByKey>(m_db, sql, binds);
        return *s;
    }

    db::Database& m_db;
    const GedcomExportSetup& m_setup;
    // Refers to setup.options, which must outlive the Exporter.
    const GedcomExportOptions& m_o;
    GedcomLineWriter m_out;
    bool m_tarwell;
    ExportSelectionSet m_sel;
    ExportFields m_personFields, m_familyFields;
    GedcomExportResult m_result;
    // The writer's unwritable count after the last record that added to it.
    qint64 m_unwritableSoFar = 0;
    // (code, male) pairs sorted by code, with a sentinel at the end.
    std::vector<std::pair<qint64, bool>> m_sexes;
    // Reused from record to record so that their storage is allocated once.
    std::vector<TaggedValue> m_nameFields, m_otherFields, m_events;
    std::unique_ptr<RecordCursor> m_people, m_families, m_documents, m_repositories;
    std::unique_ptr<RowsByKey> m_aliases, m_personNotes, m_familyNotes, m_personCites, m_familyCites, m_childOf,
        m_marriages, m_parents, m_children;
};

// A device that takes every byte and keeps none.
class NullDevice : public QIODevice {
protected:
    // A read is an error; a write reports that all n bytes were taken.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 n) override { return n; }
};

}  // namespace

// A phrase is written in parentheses. An empty date, or one GenDateToParts cannot convert, gives
// an empty string. Otherwise the qualifier, day, month and year are joined by spaces, leaving out
// the unknown parts, with " B.C." appended when needed. For example, qualifier ABT with an unknown
// day, month 3 and year 1850 gives "ABT MAR 1850".
QString gedcomDateValue(const TGenDate& date, const CalendarSwitch& calendar)
{
    if (date.isPhrase())
        return u'(' + date.phraseText().toString() + u')';
    if (date.isEmpty())
        return {};
    const std::optional<DateParts> parts = GenDateToParts(date, calendar);
    if (!parts)
        return {};
    QStringList words;
    if (date.qualifier != DateQualifier::None)
        words << QString::fromUtf16(QualifierTags[int(date.qualifier)]);
    if (!date.dayUnknown)
        words << QString::number(parts->day);
    if (!date.monthUnknown)
        words << QString::fromUtf16(MonthTags[parts->month - 1]);
    if (!date.yearUnknown)
        words << QString::number(parts->year);
    QString text = words.join(u' ');
    if (parts->bc)
        text += QStringLiteral(" B.C.");
    return text;
}

// Returns the box to focus and a message, or an empty result when all is valid. The numbers are
// checked only for a family range: from "5" and to "3" fails on the To box. The submitter name is
// always required.
ExportOptionsCheck checkExportOptions(const QString& fromText, const QString& toText, ExportSelection what,
                                      const QString& submitterName)
{
    using Box = ExportOptionsCheck::Box;
    if (what == ExportSelection::FamilyRange) {
        bool fromOk = false, toOk = false;
        // Trimmed first, so " 12 " is accepted; a text that is not a number fails as if it were
        // below 1.
        const qint64 from = fromText.trimmed().toLongLong(&fromOk), to = toText.trimmed().toLongLong(&toOk);
        if (!fromOk || from < 1)
            return {Box::From, QStringLiteral("\"From\" must be a number greater than 0")};
        if (!toOk || to < 1)
            return {Box::To, QStringLiteral("\"To\" must be a number greater than 0")};
        if (to < from)
            return {Box::To, QStringLiteral("\"To\" must not be less than \"From\"")};
    }
    if (submitterName.trimmed().isEmpty())
        return {Box::SubmitterName, QStringLiteral("\"Submitter name\" must have an entry")};
    return {};
}

Result<GedcomExportResult> ExportGEDCOM(db::Database& db, const GedcomExportSetup& setup)
{
    // By default, the free space of the file's folder; a negative answer, meaning unknown, is
    // treated as no limit.
    const GedcomVolumes::FreeSpace freeSpace = setup.freeSpace ? setup.freeSpace : [](const QString& file) {
        const qint64 free = QStorageInfo(QFileInfo(file).absolutePath()).bytesAvailable();
        return free >= 0 ? free : std::numeric_limits<qint64>::max();  // unknown: no limit
    };
    // Each volume written beside its name and put in place only when complete.
    GedcomVolumes out(setup.file, freeSpace, setup.nextVolume);
    if (!out.openFirst())
        return makeError(ErrorCode::Io, out.errorString());
    // The Exporter writes through the volumes as its device.
    Exporter exporter(db, setup, out);
    Result<GedcomExportResult> result = exporter.run();
    // Any export failure, an abort included, discards everything written so far.
    if (!result) {
        out.discard();
        return result;
    }
    // The volumes are finished only after the writer has finished, so they receive the last
    // buffered lines.
    if (!out.finish()) {
        out.discard();
        return makeError(ErrorCode::Io, QStringLiteral("Could not write file %1: %2")
                                            .arg(QFileInfo(setup.file).absoluteFilePath(), out.errorString()));
    }
    // The file list is filled in only on success.
    result->files = out.files();
    return result;
}

Result<GedcomExportResult> checkGedcomCharacters(db::Database& db, const GedcomExportSetup& setup)
{
    // The device must be open for writing, or the writer could not write to it.
    NullDevice nowhere;
    nowhere.open(QIODevice::WriteOnly);
    GedcomExportSetup quiet = setup;
    // The check runs without progress, so it shows no window and cannot be aborted.
    quiet.progress = nullptr;
    Exporter exporter(db, quiet, nowhere);
    return exporter.run();
}

QString unwritableCharactersText(const GedcomExportResult& check, CharacterSet set)
{
    // At most 20 record labels, followed by "..." when there are more: 25 records give 20 labels
    // and "...".
    QStringList records = check.unwritableRecords.mid(0, 20);
    if (check.unwritableRecords.size() > 20)
        records << QStringLiteral("...");
    // The singular wording is used only for exactly one character; any set other than ANSEL is
    // named Windows ANSI.
    return (check.unwritable == 1 ? QStringLiteral("%1 character cannot be written in %2 (records %3)")
                                  : QStringLiteral("%1 characters cannot be written in %2 (records %3)"))
        .arg(check.unwritable)
        .arg(set == CharacterSet::Ansel ? u"ANSEL" : u"Windows ANSI")
        .arg(records.join(QStringLiteral(", ")));
}

}  // namespace tw
