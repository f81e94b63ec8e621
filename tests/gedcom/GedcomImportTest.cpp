/*
 * Runs whole imports through the shared fixture and checks what lands in the People, Families,
 * Links, Documents, Sources, Notes and Aliases tables and what the log and statistics say. It also
 * checks how the setup's confirm, nextVolume and progress hooks steer or stop the import.
 * ProgressRecorder records each step's text and reports an abort once the current step begins with
 * a chosen text, so a test can check that an abort anywhere leaves the database as it was.
 */
#include "gedcom/GedcomImport.h"

#include "base/Progress.h"
#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "GedcomImportFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

using namespace tw;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

// Compared as standard strings, which the test framework prints readably.
#define EXPECT_ROWS(query, expected) EXPECT_EQ(rows query, QString(expected).toStdString())

// What the status window would show, and an abort in a step chosen.
struct ProgressRecorder : Progress {
    // started holds every step text in order, and now holds the running step, empty between finish
    // and the next start. abortIn is the prefix of the step that aborts; when it is empty, no step
    // aborts.
    QStringList started;
    QString now, abortIn;
    void start(const QString& text, qint64, Abort) override { started << (now = text); }
    bool aborted(qint64) override { return !abortIn.isEmpty() && now.startsWith(abortIn); }
    void finish() override { now.clear(); }
};

class GedcomImportTest : public tw::test::GedcomImportFixture {};

// Three people and one family: I17 and I20 are F3's parents and I21 its child, with an approximate
// date, a dual year and a phrase in parentheses.
const QString kFamily = uR"(0 @I17@ INDI
1 NAME John William /Smith/ Jr
1 SEX M
1 BIRT
2 DATE ABT 1850
2 PLAC Leeds
1 DEAT Y
1 FAMS @F3@
0 @I20@ INDI
1 NAME Mary /Jones/
1 SEX F
1 CHR
2 DATE 12 FEB 1750/51
1 FAMS @F3@
0 @I21@ INDI
1 NAME Ann /Smith/
1 SEX F
1 BIRT
2 DATE (in the spring)
1 FAMC @F3@
0 @F3@ FAM
1 HUSB @I17@
1 WIFE @I20@
1 CHIL @I21@
1 MARR
2 DATE 3 MAR 1871
0 TRLR
)"_s;

TEST_F(GedcomImportTest, PeopleFamiliesDatesAndLinks)
{
    auto result = import(kFamily);
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_FALSE(result->aborted);
    // A file from another source gets codes 1, 2, 3 in file order instead of 17, 20, 21. Each
    // Description is the bracketed code, the first names and the surname, followed by a trailing
    // space.
    EXPECT_ROWS(
        (u"SELECT Code, Surname, Firstnames, Male, Dead, \"Birth date~D\", \"Birth place\", "
         "\"Christening date~D\", Description FROM People ORDER BY Code"_s),
        u"1|Smith|John William Jr|1|1|ABT 1850|Leeds||[P1] John William Jr Smith  / 2|Jones|Mary|0|0|||12 February 1750|[P2] Mary Jones  / 3|Smith|Ann|0|0|in the spring|||[P3] Ann Smith "_s)
        << "new codes for a file from elsewhere; a dual year keeps its first year; a phrase stays a phrase";
    // The F row ties family 1 to its child 3, and the P rows tie persons 1 and 2 to family 1. All
    // three rows are definite.
    EXPECT_ROWS((u"SELECT RecType, PersFam, ChildMarr, Definite FROM Links ORDER BY RecType, PersFam"_s),
                u"F|1|3|1 / P|1|1|1 / P|2|1|1"_s);
    // Parents' names are written surname first, as in Smith, John William Jr.
    EXPECT_ROWS((u"SELECT Code, \"Marriage date~D\", \"Fathers name\", \"Mothers name\" FROM Families"_s),
                u"1|3 March 1871|Smith, John William Jr|Jones, Mary"_s);
    EXPECT_EQ(result->lastFamily, 1);
    EXPECT_EQ(result->statistics.recordCounts().join(u" / "), u"1 FAM records / 3 INDI records"_s);
    EXPECT_EQ(result->statistics.counts().last(), u"0 errors found"_s) << log().toStdString();
    EXPECT_TRUE(db->tempTables().isEmpty()) << "the work tables go at the end";
}

TEST_F(GedcomImportTest, FilesFromThisProgramKeepTheirCodesOnlyInAnEmptyDatabase)
{
    ASSERT_TRUE(import(kFamily, u"TARWELL_PRO"_s).ok());
    EXPECT_ROWS((u"SELECT Code FROM People ORDER BY Code"_s), u"17 / 20 / 21"_s);
    EXPECT_ROWS((u"SELECT Code FROM Families"_s), u"3"_s);

    // The same file again meets codes already in use, so its people get 22 to 24, after the
    // highest code 21.
    ASSERT_TRUE(import(kFamily, u"TARWELL_PRO"_s).ok());
    EXPECT_ROWS((u"SELECT Code FROM People ORDER BY Code"_s), u"17 / 20 / 21 / 22 / 23 / 24"_s);

    ASSERT_TRUE(db->exec(u"DELETE FROM People; DELETE FROM Families; DELETE FROM Links"_s).ok());
    // Only I5 is imported, as code 5. I0 and X99999999999 are logged as invalid codes, and P5,
    // whose number repeats I5's, is logged as a duplicate.
    ASSERT_TRUE(import(u"0 @I0@ INDI\n1 NAME A /B/\n0 @X99999999999@ INDI\n0 @I5@ INDI\n0 @P5@ INDI\n0 TRLR\n"_s,
                       u"TARWELL_PRO"_s)
                    .ok());
    EXPECT_ROWS((u"SELECT Code FROM People"_s), u"5"_s);
    EXPECT_TRUE(log().contains(u"*** Invalid F&N INDI code: I0"_s));
    EXPECT_TRUE(log().contains(u"*** Invalid F&N INDI code: X99999999999"_s));
    EXPECT_TRUE(log().contains(u"*** Duplicate INDI reference: P5"_s));
}

TEST_F(GedcomImportTest, RepeatedNamesUnderFirstAndLastOccurrence)
{
    const QString person = u"0 @I1@ INDI\n1 NAME Anna /Berg/\n1 NAME Anne /Hill/\n2 _ADATE 1880\n"
                           "2 NICK Nan, Annie\n0 TRLR\n"_s;
    // Under the default first occurrence, the first NAME stays the person's name and the second
    // becomes an alias with its _ADATE. NICK yields one alias per comma-separated name, each
    // taking the main surname Berg and its Soundex B620.
    ASSERT_TRUE(import(person).ok());
    EXPECT_ROWS((u"SELECT Firstnames, Surname FROM People"_s), u"Anna|Berg"_s);
    EXPECT_ROWS((u"SELECT Firstnames, Surname, \"Date of change~D\", Soundex FROM Aliases ORDER BY \"Order\""_s),
                u"Anne|Hill|1880|H400 / Nan|Berg||B620 / Annie|Berg||B620"_s);

    ASSERT_TRUE(db->exec(u"DELETE FROM People; DELETE FROM Aliases"_s).ok());
    // With UseLast the roles swap: Anne Hill becomes the name and Anna Berg the first alias.
    setup.options.duplicates = DuplicateTags::UseLast;
    ASSERT_TRUE(import(person).ok());
    EXPECT_ROWS((u"SELECT Firstnames, Surname FROM People"_s), u"Anne|Hill"_s);
    EXPECT_ROWS((u"SELECT Firstnames, Surname FROM Aliases ORDER BY \"Order\" LIMIT 1"_s), u"Anna|Berg"_s);
}

TEST_F(GedcomImportTest, IntegrityKeepsOneFatherOneMotherAndOneFamilyPerChild)
{
    // F1 has two husbands, and I3 is a child of both F1 and F2. The second of each is removed and
    // I9 has no record, which leaves one child link and one parent link.
    auto result = import(u"0 @I1@ INDI\n1 SEX M\n0 @I2@ INDI\n1 SEX M\n0 @I3@ INDI\n1 SEX F\n"
                         "0 @F1@ FAM\n1 HUSB @I1@\n1 HUSB @I2@\n1 CHIL @I3@\n"
                         "0 @F2@ FAM\n1 CHIL @I3@\n1 CHIL @I9@\n0 TRLR\n"_s);
    ASSERT_TRUE(result.ok());
    EXPECT_ROWS((u"SELECT RecType, PersFam, ChildMarr FROM Links ORDER BY RecType, PersFam"_s), u"F|1|3 / P|1|1"_s);
    const QString text = log();
    EXPECT_TRUE(text.contains(u"*** Parent [P2] removed from [F1]"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"*** Child [P3] removed from [F2]"_s));
    EXPECT_TRUE(text.contains(u"*** INDI record reference I9 not found"_s));
}

TEST_F(GedcomImportTest, CitationsDocumentsAndNotes)
{
    // CONC appends its value, here with a leading space, to the line before, while CONT starts a
    // new line. The shared note N1 is cited twice.
    auto result = import(uR"(0 @N1@ NOTE First line
1 CONC  continued
1 CONT Second line
0 @R1@ REPO
1 NAME County Archive
1 ADDR 1 High Street
2 CONT Townsville
0 @S1@ SOUR
1 TITL Census 1881
1 REPO @R1@
0 @I1@ INDI
1 NAME Tom /Reed/
1 SOUR Parish register
1 BIRT
2 DATE 1 JAN 1900
2 SOUR @S1@
3 PAGE folio 7
3 QUAY 0
3 NOTE Seen in person
1 NOTE @N1@
1 NOTE @N1@
1 NOTE Inline text
2 CONT and more
1 OCCU Miller
0 TRLR
)"_s);
    ASSERT_TRUE(result.ok());
    // S1 becomes document 1 with repository 1, and the inline SOUR text becomes document 2 with no
    // repository.
    EXPECT_ROWS((u"SELECT Code, Title, Repository FROM Documents ORDER BY Code"_s),
                u"1|Census 1881|1 / 2|Parish register|"_s);
    EXPECT_ROWS((u"SELECT Name, Address FROM Repositories"_s), u"County Archive|1 High Street\nTownsville"_s);
    // The person-level citation is filed under ~General and the birth's under Birth. QUAY 0 is
    // stored as 3, and the citation's NOTE is stored as its notes.
    EXPECT_ROWS((u"SELECT RecordType, RecordCode, FieldName, Document, Page, Quay, Notes FROM Sources "
                 "ORDER BY \"Order\""_s),
                u"P|1|~General|2||| / P|1|Birth|1|folio 7|3|Seen in person"_s);
    // Both copies of N1, the inline note and the OCCU line as additional data all share one note
    // record for the person.
    EXPECT_ROWS((u"SELECT RecordType, RecordCode, Notes FROM Notes"_s),
                u"P|1|First line continued\nSecond line\nFirst line continued\nSecond line\n"
                "Inline text\nand more\nOccupation: Miller"_s)
        << "one note record per person for texts that are not split apart";
}

TEST_F(GedcomImportTest, AGeneralSourceIsCitedForEveryPersonAndFamily)
{
    // The source is described once the import window has been confirmed,
    // and may be a document made just then: the file's own documents come
    // after it.
    ASSERT_TRUE(db->exec(u"INSERT INTO Documents (Code, Title) VALUES (1, 'Old register')"_s).ok());
    // The hook runs while document 1 already exists and inserts document 2 as the general source,
    // so the file's SOUR has to take code 3.
    setup.confirm = [this](GedcomImportOptions& options, const GedcomHeader&) {
        EXPECT_TRUE(db->exec(u"INSERT INTO Documents (Code, Title) VALUES (2, 'Family bible')"_s).ok());
        options.generalSource = GeneralSource{2, u"box 3"_s, 1, u"From the family bible"_s};
        return true;
    };
    ASSERT_TRUE(import(u"0 @I1@ INDI\n0 @F1@ FAM\n0 @S1@ SOUR\n1 TITL Census\n0 TRLR\n"_s).ok());
    EXPECT_ROWS((u"SELECT RecordType, RecordCode, FieldName, Document, Page, Quay, Notes FROM Sources "
                 "ORDER BY \"Order\""_s),
                u"P|1|~General|2|box 3|1|From the family bible / F|1|~General|2|box 3|1|From the family bible"_s);
    EXPECT_ROWS((u"SELECT Code, Title FROM Documents ORDER BY Code"_s),
                u"1|Old register / 2|Family bible / 3|Census"_s);
}

TEST_F(GedcomImportTest, UserFieldsNamedByTheFileAreTheOnlyFieldsItCanWrite)
{
    ASSERT_TRUE(db->exec(u"ALTER TABLE People ADD COLUMN \"Nickname\" VARCHAR(30)"_s).ok());
    db->schemaChanged();
    // The first _UDF has no _FIELD and is logged. The second writes the Nickname column added
    // above. The third names Code, which is not a user field, so its value goes to the notes.
    auto result = import(u"0 @I1@ INDI\n1 NAME A /B/\n1 _UDF\n2 _DATA lost\n1 _UDF\n2 _FIELD Nickname\n"
                         "2 _DATA Bob\n1 _UDF\n2 _FIELD Code\n2 _DATA 999\n0 TRLR\n"_s);
    ASSERT_TRUE(result.ok());
    EXPECT_ROWS((u"SELECT Code, Nickname FROM People"_s), u"1|Bob"_s);
    EXPECT_ROWS((u"SELECT Notes FROM Notes"_s), u"Code: 999"_s);
    EXPECT_TRUE(log().contains(u"*** Field not specified for data: lost"_s));
}

TEST_F(GedcomImportTest, AnAbortOrAMissingVolumeLeavesTheDatabaseAsItWas)
{
    // Returning false from confirm cancels the import before anything is written, so the result is
    // ok but marked aborted.
    setup.confirm = [](GedcomImportOptions&, const GedcomHeader& header) {
        EXPECT_TRUE(header.details.contains(u"Source system: OTHER"_s));
        return false;
    };
    auto cancelled = import(kFamily);
    ASSERT_TRUE(cancelled.ok());
    EXPECT_TRUE(cancelled->aborted);
    EXPECT_TRUE(log().endsWith(u"\n*** Aborted by user\n"_s));

    // A file set whose first volume has no trailer asks for the next one.
    setup.confirm = nullptr;
    QString asked;
    setup.nextVolume = [&asked](const QString& name, const QString&) {
        asked = name;
        return NextVolume{NextVolume::Choice::Cancel, {}};
    };
    // The volume has a header but no TRLR line, and bytes is cleared so that the text comes from
    // the file written here.
    const QString path = m_folder.filePath(u"set.ged"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 HEAD\n1 SOUR X\n0 @I1@ INDI\n1 NAME A /B/\n");
    file.close();
    setup.gedcomFile = path;
    setup.bytes.clear();
    setup.logFile = m_folder.filePath(u"GedErr.txt"_s);
    setup.grammar = &GedcomImportFixture::grammar();
    auto stopped = ImportGEDCOM(*db, setup);
    ASSERT_TRUE(stopped.ok());
    EXPECT_TRUE(stopped->aborted);
    // The next volume is asked for as set.G00, and cancelling leaves no people and no links.
    EXPECT_EQ(asked, u"set.G00"_s);
    EXPECT_ROWS((u"SELECT count(*) FROM People"_s), u"0"_s);
    EXPECT_ROWS((u"SELECT count(*) FROM Links"_s), u"0"_s);

    // A file cut short is taken as far as it goes when the user says so.
    // The question is not asked under the status window.
    ProgressRecorder progress;
    setup.progress = &progress;
    // now must be empty when the question comes, which means no step of the status window is
    // running at that time.
    setup.nextVolume = [&progress](const QString&, const QString&) {
        EXPECT_TRUE(progress.now.isEmpty()) << progress.now.toStdString();
        return NextVolume{NextVolume::Choice::ImportWhatWasRead, {}};
    };
    auto cut = ImportGEDCOM(*db, setup);
    ASSERT_TRUE(cut.ok());
    EXPECT_FALSE(cut->aborted);
    EXPECT_ROWS((u"SELECT Firstnames, Surname FROM People"_s), u"A|B"_s);
    EXPECT_TRUE(log().contains(u"*** The file ends without a TRLR line after line 4: the records read so far "
                               "are imported"_s))
        << log().toStdString();
}

// Dates in another calendar arrive as the day they name, or as text when
// the program cannot count in that calendar; the log says which.
TEST_F(GedcomImportTest, CalendarEscapesInDates)
{
    // The Julian 1 MAR 1800 is stored 12 days later, as 13 March. The Hebrew date cannot be
    // counted, so the date field keeps the whole escape as text and its ~J column stays NULL.
    auto result = import(u"0 @I1@ INDI\n1 BIRT\n2 DATE @#DJULIAN@ 1 MAR 1800\n"
                         "1 DEAT\n2 DATE @#DHEBREW@ 5 TSH 5600\n0 TRLR\n"_s);
    ASSERT_TRUE(result.ok());
    EXPECT_ROWS((u"SELECT \"Birth date~D\", \"Death date~D\", \"Death date~J\" IS NULL FROM People"_s),
                u"13 March 1800|@#DHEBREW@ 5 TSH 5600|1"_s);
    const QString text = log();
    EXPECT_TRUE(text.contains(u"    Julian date 1 MAR 1800 stored as 13 MAR 1800"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"    Date in the calendar HEBREW kept as text: @#DHEBREW@ 5 TSH 5600"_s));
    // Both calendar messages are log notes, not errors.
    EXPECT_EQ(result->statistics.errors, 0) << text.toStdString();
}

// Control characters are dropped from values, with one word in the log.
TEST_F(GedcomImportTest, ControlCharactersAreDroppedAndLoggedOnce)
{
    // The NUL byte is appended on its own because a string literal would end there. The literal is
    // split after \x7F because \x7Fee would be read as a single hex escape.
    const QByteArray file = QByteArray("0 HEAD\n1 SOUR OTHER\n0 @I1@ INDI\n1 NAME An") + '\0' +
                            QByteArray("n /L\x01\x7F"
                                       "ee/\n1 OCCU Mill\ter\x02\n0 TRLR\n");
    auto result = importBytes(file);
    ASSERT_TRUE(result.ok());
    // The bytes 0x00, 0x01, 0x7F and 0x02 are removed from the values.
    EXPECT_ROWS((u"SELECT Firstnames, Surname FROM People"_s), u"Ann|Lee"_s);
    EXPECT_ROWS((u"SELECT Notes FROM Notes"_s), u"Occupation: Mill\ter"_s) << "a tab is text";
    const QString text = log();
    EXPECT_EQ(text.count(u"Control characters removed"_s), 1) << text.toStdString();
    // The log shows the raw line once, with each removed byte written as [0x..] in lower-case hex.
    EXPECT_TRUE(text.contains(u"  1 NAME An[0x00]n /L[0x01][0x7f]ee/\n"_s)) << text.toStdString();
}

// A person or family that is its own ancestor is reported, each loop once;
// the links stay as the file has them.
TEST_F(GedcomImportTest, LoopsOfDescentAreLogged)
{
    // I1 is the father in F1 of I2, who is the father in F2 of I1, so one loop runs through both
    // families. All four links are kept.
    auto result = import(u"0 @I1@ INDI\n1 SEX M\n0 @I2@ INDI\n1 SEX M\n"
                         "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 @F2@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 TRLR\n"_s);
    ASSERT_TRUE(result.ok());
    EXPECT_ROWS((u"SELECT count(*) FROM Links"_s), u"4"_s);
    const QString text = log();
    EXPECT_EQ(text.count(u"Loop of descent"_s), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(u"*** Loop of descent: [P1] is their own ancestor: [P1] > [F1] > [P2] > [F2] > [P1]"_s));
}

// A header that says UNICODE over 8-bit text (16-bit text would have
// shown in its first bytes) is read as UTF-8, with a word in the log.
TEST_F(GedcomImportTest, UnicodeSaidOfEightBitText)
{
    // The bytes C3 AB encode ë in UTF-8, so reading the file as UTF-8 gives U+00EB.
    auto result = importBytes("0 HEAD\n1 SOUR OTHER\n1 CHAR UNICODE\n0 @I1@ INDI\n1 NAME Zo\xC3\xAB /Lee/\n0 TRLR\n");
    ASSERT_TRUE(result.ok());
    EXPECT_ROWS((u"SELECT Firstnames FROM People"_s), u"Zo\u00EB"_s);
    EXPECT_TRUE(log().contains(u"*** Character set UNICODE in a file of 8-bit text - read as UTF-8"_s));
}

// The header's start family and submitter, as files from this program and
// from others give them.
TEST_F(GedcomImportTest, StartFamilyAndSubmitterFromTheHeader)
{
    // A file from this program whose _SFAM 7 names F7 as the start family, with a submitter whose
    // address lines and phone follow.
    const QString file = u"0 HEAD\n1 SOUR TARWELL_PRO\n1 SUBM @U1@\n1 _SFAM 7\n0 @U1@ SUBM\n1 NAME Ann Lee\n"
                         "1 ADDR\n2 CONT 1 High Street\n2 CONT Leeds\n1 PHON 0113 555\n1 RIN 5\n"
                         "0 @F7@ FAM\n0 @F3@ FAM\n0 TRLR\n"_s;
    // Into an empty database the file's codes are kept.
    auto kept = importBytes(file.toUtf8());
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept->startFamily, 7);
    EXPECT_EQ(kept->statistics.submitter,
              (QStringList{u"Submitter: Ann Lee"_s, u"1 High Street"_s, u"Leeds"_s, u"Phone: 0113 555"_s}));
    // Into a database that has them, the families are numbered anew, and
    // the start family with them.
    auto renumbered = importBytes(file.toUtf8());
    ASSERT_TRUE(renumbered.ok());
    // The second pass finds codes 3 and 7 taken, so F7 and F3 become 8 and 9 in file order, and
    // the start family follows F7 to 8.
    EXPECT_ROWS((u"SELECT Code FROM Families ORDER BY Code"_s), u"3 / 7 / 8 / 9"_s);
    EXPECT_EQ(renumbered->startFamily, 8);

    // _SFAM 5 names no family in the file, so no start family is returned and the log says so.
    auto missing = importBytes(QString(file).replace(u"_SFAM 7"_s, u"_SFAM 5"_s).toUtf8());
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing->startFamily, std::nullopt);
    EXPECT_TRUE(log().contains(u"*** Start family [F5] is not in the file - no start family taken"_s));
}

// Progress shows once the import window is confirmed, not on top of it;
// an abort in any step, even one that stops quietly (the arranging of new
// families), rolls the whole import back.
TEST_F(GedcomImportTest, ProgressAfterTheWindowAndAnAbortAnywhere)
{
    ProgressRecorder progress;
    setup.progress = &progress;
    // The hook checks that no step has started before the window is answered.
    setup.confirm = [&progress](GedcomImportOptions&, const GedcomHeader&) {
        EXPECT_TRUE(progress.started.isEmpty()) << progress.started.join(u", "_s).toStdString();
        return true;
    };
    ImportPlacement placement;
    placement.style.metrics = CalcFamRectAttrs(13, 13, 60, FamRectNames::Surnames, FamRectYear::Hidden);
    // Text is measured as 6 units per character, so the placements do not depend on a font.
    placement.style.textWidth = [](const QString& t) {
        return int(t.size()) * 6;
    };
    setup.placement = placement;
    // The abort comes only when the arranging step starts, after loading, yet no person remains.
    progress.abortIn = u"Arranging"_s;
    auto result = import(kFamily);
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_TRUE(result->aborted);
    EXPECT_ROWS((u"SELECT count(*) FROM People"_s), u"0"_s);
    EXPECT_TRUE(log().endsWith(u"\n*** Aborted by user\n"_s));
    ASSERT_FALSE(progress.started.isEmpty());
    EXPECT_EQ(progress.started.first(), u"Loading GEDCOM file "_s + setup.gedcomFile);
}

TEST_F(GedcomImportTest, NewFamiliesArePlacedOnTheChartAndFilePlacesKept)
{
    ImportPlacement placement;
    placement.style.metrics = CalcFamRectAttrs(13, 13, 60, FamRectNames::Surnames, FamRectYear::Hidden);
    placement.style.textWidth = [](const QString& t) {
        return int(t.size()) * 6;
    };
    setup.placement = placement;
    // F1 and F2 have no place of their own and are placed by the import. F3 carries a _FRECT whose
    // negative y is stored as 0.
    auto result = import(u"0 @I1@ INDI\n1 FAMS @F1@\n0 @I2@ INDI\n1 FAMC @F1@\n1 FAMS @F2@\n"
                         "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 @F2@ FAM\n1 HUSB @I2@\n"
                         "0 @F3@ FAM\n1 _FRECT 1070001000 -5\n0 TRLR\n"_s);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->firstNewFamily, 1);
    const QStringList places =
        QString::fromStdString(rows(u"SELECT Code, FamRectX, FamRectY FROM Families ORDER BY Code"_s)).split(u" / "_s);
    ASSERT_EQ(places.size(), 3);
    const auto y = [&](int i) {
        return places[i].section(u'|', 2, 2).toLongLong();
    };
    // The first placed family has an x of at least StartOrigin.
    EXPECT_GE(places[0].section(u'|', 1, 1).toLongLong(), StartOrigin) << places.join(u' ').toStdString();
    EXPECT_LT(y(0), y(1)) << "the child's family is placed below its parents'";
    EXPECT_EQ(places[2], u"3|1070001000|0"_s) << "a place from the file is kept, on the plane";
}

}  // namespace
