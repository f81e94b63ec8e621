// Data that other programs' files carry where the program has no field of
// its own still arrives: as additional data, as citations of the field the
// citation window shows, or apart from its neighbours.

#include "GedcomImportFixture.h"

using namespace tw;
using tw::test::GedcomImportFixture;
using namespace Qt::StringLiterals;

namespace {

class GedcomImportKeepsData : public GedcomImportFixture {};

// An event's address and phone are additional data like the event's other
// details: note lines, log lines, or both, as the options say.
TEST_F(GedcomImportKeepsData, EventAddressesAndPhonesAreAdditionalData)
{
    const QString body = uR"(0 @I1@ INDI
1 BIRT
2 DATE 1900
2 ADDR 1 High Street
3 CONT Townsville
3 CITY Leeds
2 PHON 0113 496 0000
0 @F1@ FAM
1 MARR
2 PHON 555-0199
0 TRLR
)"_s;
    const struct {
        bool notes, log;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(db->exec(u"DELETE FROM People; DELETE FROM Families; DELETE FROM Notes"_s).ok());
        setup.options.additionalDataInNotes = c.notes;
        setup.options.additionalDataInLog = c.log;
        ASSERT_TRUE(import(body).ok());
        const QString lines = u"Birth Address: 1 High Street\nBirth Address: Townsville\nBirth Address City: Leeds\n"
                              "Birth Phone: 0113 496 0000"_s;
        EXPECT_EQ(rows(u"SELECT RecordType, RecordCode, Notes FROM Notes ORDER BY RecordType DESC"_s),
                  c.notes ? (u"P|1|"_s + lines + u" / F|1|Marriage Phone: 555-0199"_s).toStdString() : "");
        const QString text = log();
        EXPECT_EQ(text.contains(u"\n    Birth Address City: Leeds\n"_s), c.log) << text.toStdString();
        EXPECT_EQ(text.contains(u"\n    Marriage Phone: 555-0199\n"_s), c.log) << text.toStdString();
    }
}

// A citation of an event's place is one the citation windows and the
// export find: the person's or family's row under the field that shows the
// place (the event for the fields of its own, else the place's user field),
// with its page and quality.
TEST_F(GedcomImportKeepsData, CitationsOfPlacesAreCitationsOfTheirField)
{
    ASSERT_TRUE(db->exec(u"ALTER TABLE People ADD COLUMN \"Census place\" VARCHAR(60)"_s).ok());
    ASSERT_TRUE(db->exec(u"INSERT INTO UFields (RecType, FieldName, GEDTag1, GEDTag2) "
                         "VALUES ('P', 'Census place', 'CENS', 'PLAC')"_s)
                    .ok());
    db->schemaChanged();
    ASSERT_TRUE(import(uR"(0 @S1@ SOUR
1 TITL Parish book
0 @I1@ INDI
1 BIRT
2 PLAC Leeds
3 SOUR @S1@
4 PAGE folio 9
4 QUAY 2
1 CENS
2 PLAC York
3 SOUR @S1@
4 PAGE p. 4
1 RESI
2 PLAC Hull
3 SOUR Street directory
0 @F1@ FAM
1 MARR
2 PLAC Leeds
3 SOUR @S1@
4 PAGE folio 12
0 TRLR
)"_s)
                    .ok());
    EXPECT_EQ(rows(u"SELECT \"Birth place\", \"Census place\" FROM People"_s), "Leeds|York");
    EXPECT_EQ(rows(u"SELECT RecordType, RecordCode, FieldName, Document, Page, Quay FROM Sources ORDER BY \"Order\""_s),
              "P|1|Birth|1|folio 9|1 / P|1|Census place|1|p. 4| / P|1|~General|2|| / F|1|Marriage|1|folio 12|");
}

// Under "last occurrence" every NAME but the last becomes an alias with its
// own date of change; the last one's date has no field of the person and
// is additional data, logged under the person's record.
TEST_F(GedcomImportKeepsData, UnderLastOccurrenceEachAliasKeepsItsOwnDate)
{
    setup.options.duplicates = DuplicateTags::UseLast;
    ASSERT_TRUE(import(u"0 @I1@ INDI\n1 NAME Anna /Berg/\n2 _ADATE 1870\n1 NAME Anne /Hill/\n2 _ADATE 1880\n"
                       "0 @I2@ INDI\n1 NAME Tom /Reed/\n0 TRLR\n"_s)
                    .ok());
    EXPECT_EQ(rows(u"SELECT Code, Firstnames, Surname FROM People ORDER BY Code"_s), "1|Anne|Hill / 2|Tom|Reed");
    EXPECT_EQ(rows(u"SELECT PersonCode, Firstnames, Surname, \"Date of change~D\" FROM Aliases"_s), "1|Anna|Berg|1870");
    EXPECT_EQ(rows(u"SELECT RecordCode, Notes FROM Notes"_s), "1|Name Date of change: 1880");
    EXPECT_TRUE(log().contains(u"0 @I1@ INDI\n    Name Date of change: 1880\n"_s)) << log().toStdString();
}

// A note with its own description and privacy stays a note of its own; a
// plain note of the same person after it (here additional data) does not
// join it and take its description and privacy away.
TEST_F(GedcomImportKeepsData, ASplitNoteKeepsItsDescriptionBesideAPlainOne)
{
    ASSERT_TRUE(import(u"0 @I1@ INDI\n1 NAME A /B/\n1 NOTE First\n2 _MEMO Described\n2 _PRIV 2\n"
                       "1 OCCU Miller\n1 OCCU Baker\n0 TRLR\n"_s,
                       u"TARWELL_PRO"_s)
                    .ok());
    EXPECT_EQ(rows(u"SELECT RecordCode, Description, PrivacyLevel, Notes FROM Notes ORDER BY _RecNo"_s),
              "1|Described|2|First / 1||0|Occupation: Miller\nOccupation: Baker");
}

}  // namespace
