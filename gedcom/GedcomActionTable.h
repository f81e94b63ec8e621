#pragma once

#include <QStringView>
#include <QtGlobal>

#include <span>

namespace tw {

// The vocabulary of the GEDCOM grammar: every action number a grammar line
// may carry, with what it names. The grammar file refers to actions only by
// number; everything else (the import, and a writer of files) goes by these
// rows. Kept free of the database so that any GEDCOM code can use it.

// The records of a GEDCOM file.
enum class GedcomRecordType : quint8 {
    None,  // not tied to one record type
    Header,
    Family,
    Individual,
    Repository,
    Source,  // a source document
    Submitter,
    Note,
    Trailer,
};

// "HEAD", "FAM", "INDI", ...; empty for None.
QStringView gedcomRecordTag(GedcomRecordType type);

// What the import does with a line.
enum class GedcomEffect : quint8 {
    NotImported,  // the program keeps nothing of it; listed in the log
    Nothing,      // known, and deliberately left out
    // The header.
    HeaderStart,
    HeaderLine,    // the value as it stands into the header's details, and nothing else
    HeaderDetail,  // the row's text and the value into the header's details
    SourceSystem,  // a header detail that also names the program that wrote the file
    CharacterSet,  // a header detail that also chooses the 8-bit character set
    StartFamily,
    OlderEditionThreshold,  // files of the older edition: report fewer lines out of place
    // Lines whose work is done before the action table is consulted: a record
    // with its identifier, a pointer to another record, a note (text or
    // pointer) and a continuation line of a note. Met anywhere else they
    // are not imported.
    Record,
    Link,
    Note,
    NoteLine,
    // Fields of the record being read.
    StringField,     // the field named by the last `tags` tags of the path
    DateField,       // likewise, a date field group
    DeathPlace,      // a string field that also marks the person dead (death, burial)
    DeathDate,       // a date field likewise
    EventAssertion,  // "MARR Y": the event took place
    VitalEvent,      // "DEAT Y": the person is dead
    EventDetail,     // the address or phone of an event: additional data
    RecordField,     // the field named by the row's text
    RecordText,      // a text of a repository or document, ending in its field for the row's text (a tag)
    // Names.
    Sex,
    Name,
    AliasDate,
    NamePart,
    Nicknames,
    // Families on the chart, user-defined fields.
    FamilyRectangle,
    UserFieldName,
    UserFieldData,
    OlderEditionOnly,  // written by the older edition; not imported from others
    // Citations and their notes.
    Citation,
    CitationPage,
    CitationQuality,
    NoteDated,  // a new note "Date: " and the value
    NoteText,   // a new note holding the value
    DefiniteLink,
    NoteDescription,
    NotePrivacy,
    OlderNoteDescription,
    OlderNoteDescriptionEnd,
    SubmitterLine,  // a line of the submitter's text, after the row's text
    Trailer,
};

// What a line does to the note being collected.
enum class NoteRole : quint8 {
    Ends,       // the note is complete before this line
    Continues,  // the line belongs to it (its CONT and CONC lines, description, privacy)
    // Ends it too; CONT and CONC lines of this action continue the line's
    // own value (an address) rather than a note.
    OwnLines,
};

// The field a citation made on this line cites.
enum class CitedField : quint8 {
    OfParent,    // the field of the tag above the SOUR line ("~General" when none)
    Name,        // "~Name"
    UserField,   // the user field named just before (_UDF/_FIELD)
    General,     // "~General"
    EventPlace,  // the field the place of the event above is cited under
};

struct GedcomActionRow {
    quint16 number = 0;
    // Names say what the line is; several numbers may name the same kind
    // of line in different places.
    const char* name = "";
    GedcomRecordType record = GedcomRecordType::None;
    GedcomEffect effect = GedcomEffect::NotImported;
    NoteRole note = NoteRole::Ends;
    quint8 tags = 0;  // field naming: how many tags of the line's path, ending with its own
    CitedField cited = CitedField::OfParent;
    const char16_t* text = u"";  // a label, a field name or a tag, as the effect says
};

// Every row, in ascending order of number.
std::span<const GedcomActionRow> gedcomActions();
// The row of a number; numbers without a row (0 among them) are not imported.
const GedcomActionRow& gedcomAction(quint16 number);

}  // namespace tw
