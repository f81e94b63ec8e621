/*
 * A constant table of GEDCOM grammar actions is kept here, one row per action number, with
 * functions to read it. Each row pairs a number with a name, a record type, an import effect, a
 * note role, a count of path tags, a cited field and a text. Rows list only the fields they need;
 * the rest take the struct's defaults: note role Ends, no tags, cited field OfParent, empty text.
 * The table must be strictly ascending by number, because gedcomAction looks rows up by binary
 * search, and a compile-time check enforces that order. A number with no row resolves to one
 * shared default row whose effect is NotImported, and gedcomRecordTag maps each record type to its
 * GEDCOM tag.
 */
#include "gedcom/GedcomActionTable.h"

#include <algorithm>

namespace tw {

namespace {

using R = GedcomRecordType;
using E = GedcomEffect;
using N = NoteRole;
using C = CitedField;

// {number, name, record, effect, note role, field tags, cited field, text}
constexpr GedcomActionRow kRows[] = {
    // The header.
    {10, "Header", R::Header, E::HeaderStart},
    {20, "SourceSystem", R::Header, E::SourceSystem, N::Ends, 0, C::OfParent, u"Source system: "},
    {30, "SourceVersion", R::Header, E::HeaderDetail, N::Ends, 0, C::OfParent, u"Source sys version: "},
    {40, "SourceName", R::Header, E::HeaderDetail, N::Ends, 0, C::OfParent, u"Source sys name: "},
    {50, "SourceCorporation", R::Header, E::HeaderDetail, N::Ends, 0, C::OfParent, u"Source sys producer: "},
    {60, "SourceAddress", R::Header, E::HeaderDetail},
    {70, "SourceAddressLine", R::Header, E::HeaderLine},
    {80, "HeaderValue", R::Header, E::HeaderDetail},
    {140, "SourcePhone", R::Header, E::HeaderDetail, N::Ends, 0, C::OfParent, u"Phone: "},
    {142, "SourceData", R::Header, E::HeaderDetail, N::Ends, 0, C::OfParent, u"Data: "},
    {144, "SourceDataDate", R::Header, E::HeaderDetail, N::Ends, 0, C::OfParent, u"Data date: "},
    {146, "SourceDataCopyright", R::Header, E::HeaderDetail, N::Ends, 0, C::OfParent, u"Data copyright: "},
    {148, "CopyrightLine", R::Header, E::HeaderLine},
    {150, "Destination", R::Header, E::HeaderDetail, N::Ends, 0, C::OfParent, u"Destination system: "},
    {160, "FileDate", R::Header, E::HeaderDetail, N::Ends, 0, C::OfParent, u"File creation date: "},
    {180, "FileName", R::Header, E::HeaderDetail, N::Ends, 0, C::OfParent, u"File name: "},
    {190, "Copyright", R::Header, E::HeaderDetail, N::Ends, 0, C::OfParent, u"Data copyright: "},
    {200, "HeaderUnused", R::Header, E::Nothing},
    {210, "GedcomVersion", R::Header, E::HeaderDetail, N::Ends, 0, C::OfParent, u"GEDCOM version: "},
    {220, "GedcomForm", R::Header, E::HeaderDetail, N::Ends, 0, C::OfParent, u"GEDCOM form: "},
    {230, "CharacterSet", R::Header, E::CharacterSet, N::Ends, 0, C::OfParent, u"Character set: "},
    {240, "CharacterSetVersion", R::Header, E::HeaderLine},
    {250, "HeaderNote", R::Header, E::HeaderLine, N::Continues},
    {260, "HeaderNoteLine", R::Header, E::HeaderLine, N::Continues},
    {270, "OlderEditionThreshold", R::None, E::OlderEditionThreshold},
    {280, "StartFamily", R::Header, E::StartFamily},
    {282, "UserFieldDefinition", R::Header, E::Nothing},
    {284, "UserFieldType", R::Header, E::Nothing},
    {286, "UserFieldSize", R::Header, E::Nothing},
    {288, "UserFieldPrivacy", R::Header, E::Nothing},

    // Families.
    {300, "Family", R::Family, E::Record},
    {302, "FamilyField", R::Family, E::StringField, N::Ends, 1},
    {310, "FamilyEvent", R::Family, E::EventAssertion},
    {314, "FamilyEventType", R::Family, E::StringField, N::Ends, 2},
    {320, "FamilyEventDate", R::Family, E::DateField, N::Ends, 2},
    {330, "FamilyEventPlace", R::Family, E::StringField, N::Ends, 2},
    {350, "ContinuesNote", R::Family, E::NoteLine, N::Continues},
    {380, "ContinuesNote", R::Family, E::NoteLine, N::Continues},
    {390, "ContinuesNote", R::Family, E::NoteLine, N::Continues},
    {400, "ContinuesNote", R::Family, E::NoteLine, N::Continues},
    {402, "FamilyEventAge", R::Family, E::StringField, N::Ends, 2},
    {404, "FamilyEventAgency", R::Family, E::StringField, N::Ends, 2},
    {406, "FamilyEventCause", R::Family, E::StringField, N::Ends, 2},
    {420, "FamilyEventNote", R::Family, E::Note, N::Continues},
    {430, "FamilyEventNoteLine", R::Family, E::NoteLine, N::Continues},
    {440, "FamilyEventSource", R::Family, E::Citation},
    {450, "FamilyEventSourceLine", R::Family, E::NoteLine, N::Continues},
    {460, "ContinuesNote", R::Family, E::NoteLine, N::Continues},
    {470, "FamilyEventSourcePage", R::Family, E::CitationPage},
    {472, "FamilyEventSourceData", R::Family, E::Nothing},
    {474, "FamilyEventSourceDataDate", R::Family, E::NoteDated},
    {476, "CitationText", R::None, E::NoteText},
    {477, "CitationTextLine", R::None, E::NoteLine, N::Continues},
    {478, "ContinuesNote", R::Family, E::NoteLine, N::Continues},
    {480, "FamilyEventSourceQuality", R::Family, E::CitationQuality},
    {484, "FamilyEventSourceNote", R::Family, E::Note, N::Continues},
    // Also the HUSB line of a family event, which carries nothing itself.
    {485, "FamilyEventSourceNoteLine", R::Family, E::Nothing, N::Continues},
    {487, "FamilyEventHusbandAge", R::Family, E::StringField, N::Ends, 3},
    {488, "FamilyEventWife", R::Family, E::Nothing},
    {489, "FamilyEventWifeAge", R::Family, E::StringField, N::Ends, 3},
    {500, "Spouse", R::Family, E::Link},
    {510, "Child", R::Family, E::Link},
    {511, "ChildDefinite", R::Family, E::DefiniteLink},
    {513, "ChildCount", R::Family, E::StringField, N::Ends, 1},
    {520, "FamilyReference", R::Family, E::StringField, N::Ends, 1},
    {530, "FamilyReferenceType", R::Family, E::StringField, N::Ends, 1},
    {550, "FamilyNote", R::Family, E::Note, N::Continues},
    {560, "FamilyNoteLine", R::Family, E::NoteLine, N::Continues},
    {561, "FamilyNoteDescription", R::Family, E::NoteDescription, N::Continues},
    {562, "FamilyNotePrivacy", R::Family, E::NotePrivacy, N::Continues},
    {563, "FamilyOlderNoteDescription", R::Family, E::OlderNoteDescription},
    {564, "FamilyOlderNoteDescriptionEnd", R::Family, E::OlderNoteDescriptionEnd},
    {570, "FamilySource", R::Family, E::Citation, N::Ends, 0, C::General},
    {580, "FamilySourceLine", R::Family, E::NoteLine, N::Continues},
    {590, "ContinuesNote", R::Family, E::NoteLine, N::Continues},
    {600, "FamilySourcePage", R::Family, E::CitationPage},
    {602, "FamilySourceData", R::Family, E::Nothing},
    {604, "FamilySourceDataDate", R::Family, E::NoteDated},
    {606, "FamilySourceText", R::Family, E::NoteText},
    {607, "FamilySourceTextLine", R::Family, E::NoteLine, N::Continues},
    {608, "ContinuesNote", R::Family, E::NoteLine, N::Continues},
    {610, "FamilySourceQuality", R::Family, E::CitationQuality},
    {630, "FamilySourceNote", R::Family, E::Note, N::Continues},
    {640, "FamilySourceNoteLine", R::Family, E::NoteLine, N::Continues},
    {680, "FamilyUnused", R::Family, E::Nothing},
    {690, "FamilyRectangle", R::Family, E::FamilyRectangle},
    {692, "FamilyRectangleName", R::Family, E::Nothing},
    {694, "FamilyUserField", R::Family, E::UserFieldName},
    {696, "FamilyUserData", R::Family, E::UserFieldData},
    {697, "OlderEditionTag", R::Family, E::OlderEditionOnly},
    {698, "OlderEditionTag", R::Family, E::OlderEditionOnly},
    {699, "OlderEditionTag", R::Family, E::OlderEditionOnly},

    // People.
    {700, "Individual", R::Individual, E::Record},
    {704, "Restriction", R::Individual, E::StringField, N::Ends, 1},
    {710, "Name", R::Individual, E::Name},
    {720, "NameDate", R::Individual, E::AliasDate},
    {721, "NamePrefix", R::Individual, E::NamePart},
    {722, "GivenName", R::Individual, E::NamePart},
    {724, "Nickname", R::Individual, E::Nicknames},
    {725, "SurnamePrefix", R::Individual, E::NamePart},
    {726, "Surname", R::Individual, E::NamePart},
    {727, "NameSuffix", R::Individual, E::NamePart},
    {730, "NameSource", R::Individual, E::Citation, N::Ends, 0, C::Name},
    {740, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {750, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {760, "NameSourcePage", R::Individual, E::CitationPage},
    {770, "NameSourceQuality", R::Individual, E::CitationQuality},
    {774, "NameSourceLine", R::Individual, E::NoteLine, N::Continues},
    {776, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {780, "Sex", R::Individual, E::Sex},
    {790, "Event", R::Individual, E::StringField, N::Ends, 1},
    {800, "NameNote", R::Individual, E::Note, N::Continues},
    {810, "NameNoteLine", R::Individual, E::NoteLine, N::Continues},
    {811, "EventPlace", R::Individual, E::StringField, N::Ends, 2},
    {812, "EventDate", R::Individual, E::DateField, N::Ends, 2},
    {813, "EventAge", R::Individual, E::StringField, N::Ends, 2},
    {816, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {817, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {822, "EventAgency", R::Individual, E::StringField, N::Ends, 2},
    {824, "EventCause", R::Individual, E::StringField, N::Ends, 2},
    {826, "EventType", R::Individual, E::StringField, N::Ends, 2},
    {830, "EventNote", R::Individual, E::Note, N::Continues},
    {840, "EventNoteLine", R::Individual, E::NoteLine, N::Continues},
    {850, "EventSource", R::Individual, E::Citation},
    {860, "EventSourceLine", R::Individual, E::NoteLine, N::Continues},
    {870, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {880, "EventSourcePage", R::Individual, E::CitationPage},
    {882, "EventSourceData", R::Individual, E::Nothing},
    {884, "EventSourceDataDate", R::Individual, E::NoteDated},
    {886, "EventSourceText", R::Individual, E::NoteText},
    {887, "EventSourceTextLine", R::Individual, E::NoteLine, N::Continues},
    {888, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {890, "EventSourceQuality", R::Individual, E::CitationQuality},
    {894, "EventSourceNote", R::Individual, E::Note, N::Continues},
    {896, "EventSourceNoteLine", R::Individual, E::NoteLine, N::Continues},
    {900, "BirthEvent", R::Individual, E::VitalEvent},
    {904, "BirthPlace", R::Individual, E::StringField, N::Ends, 2},
    {910, "BirthDate", R::Individual, E::DateField, N::Ends, 2},
    {920, "BirthAge", R::Individual, E::StringField, N::Ends, 2},
    {940, "BirthNote", R::Individual, E::Note, N::Continues},
    {950, "BirthNoteLine", R::Individual, E::NoteLine, N::Continues},
    {952, "BirthAgency", R::Individual, E::StringField, N::Ends, 2},
    {953, "BirthCause", R::Individual, E::StringField, N::Ends, 2},
    {955, "BirthType", R::Individual, E::StringField, N::Ends, 2},
    {970, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {980, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {990, "BirthSource", R::Individual, E::Citation},
    {1000, "BirthSourceLine", R::Individual, E::NoteLine, N::Continues},
    {1010, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {1020, "BirthSourcePage", R::Individual, E::CitationPage},
    {1022, "BirthSourceData", R::Individual, E::Nothing},
    {1024, "BirthSourceDataDate", R::Individual, E::NoteDated},
    {1026, "BirthSourceText", R::Individual, E::NoteText},
    {1027, "BirthSourceTextLine", R::Individual, E::NoteLine, N::Continues},
    {1028, "BirthSourceNoteLine", R::Individual, E::NoteLine, N::Continues},
    {1030, "BirthSourceQuality", R::Individual, E::CitationQuality},
    {1050, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {1060, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {1100, "DeathEvent", R::Individual, E::VitalEvent},
    {1104, "DeathAge", R::Individual, E::StringField, N::Ends, 2},
    {1110, "DeathDate", R::Individual, E::DeathDate, N::Ends, 2},
    {1120, "DeathPlace", R::Individual, E::DeathPlace, N::Ends, 2},
    {1140, "DeathNote", R::Individual, E::Note, N::Continues},
    {1150, "DeathNoteLine", R::Individual, E::NoteLine, N::Continues},
    {1153, "DeathAgency", R::Individual, E::StringField, N::Ends, 2},
    {1154, "DeathCause", R::Individual, E::StringField, N::Ends, 2},
    {1155, "DeathType", R::Individual, E::StringField, N::Ends, 2},
    {1170, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {1180, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {1190, "DeathSource", R::Individual, E::Citation},
    {1200, "DeathSourceLine", R::Individual, E::NoteLine, N::Continues},
    {1210, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {1220, "DeathSourcePage", R::Individual, E::CitationPage},
    {1222, "DeathSourceData", R::Individual, E::Nothing},
    {1224, "DeathSourceDataDate", R::Individual, E::NoteDated},
    {1226, "DeathSourceText", R::Individual, E::NoteText},
    {1227, "DeathSourceTextLine", R::Individual, E::NoteLine, N::Continues},
    {1228, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {1230, "DeathSourceQuality", R::Individual, E::CitationQuality},
    {1234, "DeathSourceNote", R::Individual, E::Note, N::Continues},
    {1236, "DeathSourceNoteLine", R::Individual, E::NoteLine, N::Continues},
    {1240, "ChildOf", R::Individual, E::Link},
    {1250, "SpouseIn", R::Individual, E::Link},
    {1251, "SpouseInDefinite", R::Individual, E::DefiniteLink},
    {1254, "Reference", R::Individual, E::StringField, N::Ends, 1},
    {1256, "ReferenceType", R::Individual, E::StringField, N::Ends, 1},
    {1260, "IndividualField", R::Individual, E::StringField, N::Ends, 1},
    {1270, "IndividualField", R::Individual, E::StringField, N::Ends, 1},
    {1290, "IndividualNote", R::Individual, E::Note, N::Continues},
    {1300, "IndividualNoteLine", R::Individual, E::NoteLine, N::Continues},
    {1301, "IndividualNoteDescription", R::Individual, E::NoteDescription, N::Continues},
    {1302, "IndividualNotePrivacy", R::Individual, E::NotePrivacy, N::Continues},
    {1303, "IndividualOlderNoteDescription", R::Individual, E::OlderNoteDescription},
    {1304, "IndividualOlderNoteDescriptionEnd", R::Individual, E::OlderNoteDescriptionEnd},
    {1310, "IndividualSource", R::Individual, E::Citation, N::Ends, 0, C::General},
    {1320, "IndividualSourceLine", R::Individual, E::NoteLine, N::Continues},
    {1330, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {1340, "IndividualSourcePage", R::Individual, E::CitationPage},
    {1342, "IndividualSourceData", R::Individual, E::Nothing},
    {1344, "IndividualSourceDataDate", R::Individual, E::NoteDated},
    {1346, "IndividualSourceText", R::Individual, E::NoteText},
    {1347, "IndividualSourceTextLine", R::Individual, E::NoteLine, N::Continues},
    {1348, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {1350, "IndividualSourceQuality", R::Individual, E::CitationQuality},
    {1370, "IndividualSourceNote", R::Individual, E::Note, N::Continues},
    {1380, "IndividualSourceNoteLine", R::Individual, E::NoteLine, N::Continues},
    {1390, "Unused", R::None, E::Nothing},
    {1392, "IndividualUserField", R::Individual, E::UserFieldName},
    {1394, "IndividualUserData", R::Individual, E::UserFieldData},
    {1395, "OlderEditionTag", R::Individual, E::OlderEditionOnly},
    {1396, "OlderEditionTag", R::Individual, E::OlderEditionOnly},
    {1397, "OlderEditionTag", R::Individual, E::OlderEditionOnly},
    {1410, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {1420, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},

    // Details of the events of people and families.
    {1430, "EventPlaceSource", R::None, E::Citation, N::Ends, 0, C::EventPlace},
    {1440, "EventPlaceSourcePage", R::None, E::CitationPage},
    {1450, "EventPlaceSourceQuality", R::None, E::CitationQuality},
    {1460, "EventAddress", R::None, E::EventDetail},
    {1470, "EventAddressLine", R::None, E::EventDetail, N::OwnLines},
    {1480, "EventPhone", R::None, E::EventDetail},

    // Repositories and source documents.
    {1500, "Repository", R::Repository, E::Record},
    {1510, "RepositoryName", R::Repository, E::RecordField, N::Ends, 0, C::OfParent, u"Name"},
    {1520, "RepositoryAddress", R::Repository, E::RecordText, N::Ends, 0, C::OfParent, u"ADDR"},
    {1530, "RepositoryAddressLine", R::Repository, E::NoteLine, N::Continues},
    {1540, "RepositoryAddressText", R::Repository, E::RecordText, N::Ends, 0, C::OfParent, u"ADDR"},
    {1550, "RepositoryPhone", R::Repository, E::RecordField, N::Ends, 0, C::OfParent, u"Phone"},
    {1552, "RepositoryEmail", R::Repository, E::RecordField, N::Ends, 0, C::OfParent, u"Email"},
    {1554, "RepositoryWebSite", R::Repository, E::RecordField, N::Ends, 0, C::OfParent, u"Web site"},
    {1570, "RepositoryNote", R::Repository, E::Note, N::Continues},
    {1580, "RepositoryNoteLine", R::Repository, E::NoteLine, N::Continues},
    {1600, "Source", R::Source, E::Record},
    {1610, "SourceAuthor", R::Source, E::RecordField, N::Ends, 0, C::OfParent, u"Author"},
    {1620, "SourceAuthorLine", R::Source, E::NoteLine, N::Continues},
    {1630, "ContinuesNote", R::Source, E::NoteLine, N::Continues},
    {1640, "SourceTitle", R::Source, E::RecordField, N::Ends, 0, C::OfParent, u"Title"},
    {1650, "SourceTitleLine", R::Source, E::NoteLine, N::Continues},
    {1660, "ContinuesNote", R::Source, E::NoteLine, N::Continues},
    {1670, "SourcePublication", R::Source, E::RecordText, N::Ends, 0, C::OfParent, u"PUBL"},
    {1680, "SourcePublicationLine", R::Source, E::NoteLine, N::Continues},
    {1690, "ContinuesNote", R::Source, E::NoteLine, N::Continues},
    {1692, "SourceText", R::Source, E::NoteText},
    {1694, "SourceTextLine", R::Source, E::NoteLine, N::Continues},
    {1696, "ContinuesNote", R::Source, E::NoteLine, N::Continues},
    {1700, "SourceRepository", R::Source, E::Link},
    {1710, "SourceCallNumber", R::Source, E::RecordField, N::Ends, 0, C::OfParent, u"Repositorys ref"},
    {1720, "SourceMedia", R::Source, E::RecordField, N::Ends, 0, C::OfParent, u"Media"},
    {1740, "SourceNote", R::Source, E::Note, N::Continues},
    {1750, "SourceNoteLine", R::Source, E::NoteLine, N::Continues},

    // The submitter, and note records.
    {1800, "Submitter", R::Submitter, E::Record},
    {1810, "SubmitterName", R::Submitter, E::SubmitterLine, N::Continues, 0, C::OfParent, u"Submitter: "},
    {1820, "SubmitterAddress", R::Submitter, E::SubmitterLine, N::Continues},
    {1830, "SubmitterAddressLine", R::Submitter, E::SubmitterLine, N::Continues},
    {1840, "SubmitterContact", R::Submitter, E::SubmitterLine, N::Continues},
    {1850, "SubmitterPhone", R::Submitter, E::SubmitterLine, N::Continues, 0, C::OfParent, u"Phone: "},
    {1900, "NoteRecord", R::Note, E::Record},

    // Citations of user-defined fields.
    {2000, "FamilyUserFieldSource", R::Family, E::Citation, N::Ends, 0, C::UserField},
    {2010, "FamilyUserFieldSourceLine", R::Family, E::NoteLine, N::Continues},
    {2020, "ContinuesNote", R::Family, E::NoteLine, N::Continues},
    {2030, "FamilyUserFieldSourcePage", R::Family, E::CitationPage},
    {2040, "FamilyUserFieldSourceQuality", R::Family, E::CitationQuality},
    {2060, "FamilyUserFieldSourceNote", R::Family, E::Note, N::Continues},
    {2070, "FamilyUserFieldSourceNoteLine", R::Family, E::NoteLine, N::Continues},
    {2100, "IndividualUserFieldSource", R::Individual, E::Citation, N::Ends, 0, C::UserField},
    {2110, "IndividualUserFieldSourceLine", R::Individual, E::NoteLine, N::Continues},
    {2120, "ContinuesNote", R::Individual, E::NoteLine, N::Continues},
    {2130, "IndividualUserFieldSourcePage", R::Individual, E::CitationPage},
    {2140, "IndividualUserFieldSourceQuality", R::Individual, E::CitationQuality},
    {2160, "IndividualUserFieldSourceNote", R::Individual, E::Note, N::Continues},
    {2170, "IndividualUserFieldSourceNoteLine", R::Individual, E::NoteLine, N::Continues},

    {10000, "Trailer", R::Trailer, E::Trailer},
};

// Runs at compile time over the whole table and reports whether every number is strictly greater
// than the one before it. It stops at the first pair out of order or repeated, such as 302
// followed by 302 or 300. Names are not checked: "ContinuesNote" and "OlderEditionTag" appear on
// many rows, and that is allowed because only numbers must be unique.
constexpr bool ascendingAndUnique()
{
    // Each row is compared with its predecessor, starting at the second row. The test is `>=`
    // rather than `>`, so a repeated number fails just as a descending one does.
    for (size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].number >= kRows[i].number)
            return false;
    // Once the loop has shown the order is ascending, a positive first number means every number
    // is positive. Number 0 therefore never has a row of its own, so gedcomAction(0) always
    // returns kNotImported, as the header promises. The array has an initializer, so it is never
    // empty and kRows[0] always exists.
    return kRows[0].number > 0;
}
// A row inserted out of order, or with a number already used, stops the build here. Without this
// check, std::lower_bound in gedcomAction would get unsorted input and could silently miss rows
// that exist.
static_assert(ascendingAndUnique(), "action rows must be in ascending order of number, each number once");

// The default row has number 0, name "", record None, effect NotImported, note role Ends, no tags,
// cited field OfParent and empty text. It has static storage, so the reference gedcomAction
// returns stays valid for the whole run. Every unknown number shares this one object.
constexpr GedcomActionRow kNotImported{};

}  // namespace

// Returns a view of a UTF-16 string literal, whose storage lasts for the whole program, so a
// caller may keep the view without copying it. Only None gives an empty view; each other record
// type has its own tag.
QStringView gedcomRecordTag(GedcomRecordType type)
{
    // The switch covers every enumerator and has no default branch, so a compiler that warns on
    // unhandled enumerators will flag a new record type that is added without a tag here.
    switch (type) {
    // None stands for rows not tied to one record, such as 270 "OlderEditionThreshold" or the
    // event-detail rows from 1430 to 1480, so it has no tag.
    case GedcomRecordType::None:
        return {};
    case GedcomRecordType::Header:
        return u"HEAD";
    case GedcomRecordType::Family:
        return u"FAM";
    case GedcomRecordType::Individual:
        return u"INDI";
    case GedcomRecordType::Repository:
        return u"REPO";
    case GedcomRecordType::Source:
        return u"SOUR";
    case GedcomRecordType::Submitter:
        return u"SUBM";
    case GedcomRecordType::Note:
        return u"NOTE";
    case GedcomRecordType::Trailer:
        return u"TRLR";
    }
    // This return is reached only for a value outside the enumerators, such as a quint8 cast to
    // GedcomRecordType. It gives the same empty view as None, so callers cannot tell the two
    // apart.
    return {};
}

// The result is a span over the static array itself, in the order the static_assert guarantees:
// ascending by number, with no repeats. It starts with 10 "Header", ends with 10000 "Trailer", and
// stays valid for the whole program.
std::span<const GedcomActionRow> gedcomActions()
{
    // The array converts to a span of const rows that has the array's length. Adding a row to
    // kRows changes the size with no other edit needed.
    return kRows;
}

// Looks up a row by binary search, so the cost grows with the logarithm of the row count. For
// example, 310 matches "FamilyEvent" exactly. For 311, the search stops at 314 "FamilyEventType",
// the first number not below 311; since 314 is not 311, the result is kNotImported. For 10001, the
// search runs past 10000 to the end and also returns kNotImported.
const GedcomActionRow& gedcomAction(quint16 number)
{
    // The comparator takes a row and a number, which is the argument order lower_bound uses when
    // it compares against a value of another type. The row's number is its only key, and that is
    // the same key the static_assert checks for order.
    const auto* row = std::lower_bound(std::begin(kRows), std::end(kRows), number,
                                       [](const GedcomActionRow& r, quint16 n) { return r.number < n; });
    // The end check must come before the row is dereferenced, because a number above 10000 leaves
    // `row` at the end of the array. The equality check then turns a near miss into kNotImported
    // instead of returning the next row up.
    return row != std::end(kRows) && row->number == number ? *row : kNotImported;
}

}  // namespace tw
