/*
 * Exercises the GEDCOM export end to end against a database filled by importing a fixed sample
 * file. The fixture imports the sample, adds two user fields, writes the database with
 * ExportGEDCOM and reads the file back decoded. everything() dumps every table into sorted rows
 * without the values a new import renumbers or restamps, so two databases can be compared. The
 * tests check that an export for this program imports again to the same rows, what other receivers
 * get, line cutting, at-sign doubling and encoding, the check for unwritable characters, cleanup
 * after a stopped or failed export, splitting across volumes, and a round trip of the shared
 * sample files.
 */
#include "gedcom/GedcomExport.h"

#include "base/Progress.h"
#include "core/Schema.h"
#include "core/UserFields.h"
#include "gedcom/GedcomDates.h"
#include "gedcom/GedcomLineWriter.h"
#include "GedcomImportFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tw {
namespace {

// Everything the program keeps that a file can carry, written as this
// program writes it, so that it reads in without loss.
const char* const EveryKindOfData = R"(1 _SFAM 1
0 @I1@ INDI
1 NAME Ann Marie /Lee/
1 NAME Annie /Leigh/
2 _ADATE 1 JAN 1950
1 SEX F
1 BIRT
2 DATE ABT 1900
2 PLAC Cork, Ireland
2 SOUR @S1@
3 PAGE p. 12
3 QUAY 3
1 CHR
2 DATE BEF 3 MAR 1900
1 DEAT
2 DATE (about Easter 1970)
1 BURI
2 DATE EST 1970
1 OCCU Teacher
1 _UDF
2 _FIELD Nickname
2 _DATA Nan
1 NOTE First line with an @@ sign
2 CONT second line
2 _MEMO Life
2 _PRIV 2
1 SOUR
2 PAGE general, no document
1 FAMS @F1@
0 @I2@ INDI
1 NAME John /Lee/
1 SEX M
1 BIRT
2 DATE 12 FEB 44 B.C.
1 FAMS @F1@
2 _DEFT N
0 @I3@ INDI
1 NAME Zoë /Łęcka/
1 SEX F
1 BIRT
2 DATE AFT MAR 1925
1 FAMC @F1@
0 @I4@ INDI
1 NAME Single /Person/
1 SEX M
0 @F1@ FAM
1 MARR
2 DATE 5 JUN 1920
2 PLAC Dublin
1 DIV
2 SOUR @S1@
1 _FRECT 1070000100 1070000200
1 HUSB @I2@
1 WIFE @I1@
1 CHIL @I3@
2 _DEFT N
0 @S1@ SOUR
1 TITL Parish register
1 AUTH Church
1 PUBL Dublin
2 CONT 1901
1 REPO @R1@
2 CALN 12/3
3 MEDI Book
1 NOTE Source note
0 @R1@ REPO
1 NAME Archive
1 ADDR 1 Main St
2 CONT Dublin
1 PHON 123
1 _EMAIL a@@b.ie
1 _WEB http://example.org
0 @S2@ SOUR
1 TITL Cited by nothing
0 TRLR
)";

// A progress sink that asks to stop at its first check, so the export is aborted before it
// finishes.
class StopAtOnce : public Progress {
public:
    void start(const QString&, qint64, Abort) override {}
    bool aborted(qint64) override { return true; }
    void finish() override {}
};

class GedcomExportTest : public test::GedcomImportFixture {
protected:
    // The user fields are added before any import, as they are on the second database in each
    // round trip, so both sides have the same columns.
    void SetUp() override
    {
        GedcomImportFixture::SetUp();
        addFields(*db);
    }
    // A field with a GEDCOM tag and one without.
    static void addFields(db::Database& into)
    {
        // Occupation carries the OCCU tag, so the sample's OCCU line has a field to go into;
        // Nickname has no tag and travels as a _UDF line with _FIELD and _DATA.
        ASSERT_TRUE(AddUserField(into, RecordKind::Person,
                                 {QStringLiteral("Occupation"), UserFieldType::String, 40, 0, {QStringLiteral("OCCU")}})
                        .ok());
        ASSERT_TRUE(
            AddUserField(into, RecordKind::Person, {QStringLiteral("Nickname"), UserFieldType::String, 20, 0, {}})
                .ok());
    }
    void importEveryKind()
    {
        // The second argument names the sending system; the sample is written as this program
        // writes it.
        auto r = import(QString::fromUtf8(EveryKindOfData), QStringLiteral("TARWELL_PRO"));
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
    }
    // Options for an export meant to come back without loss: this program as receiver, aliases and
    // non-GEDCOM fields included, and privacy at 255, with which the sample's note marked _PRIV 2
    // still comes back.
    static GedcomExportOptions ownOptions(CharacterSet set = CharacterSet::Utf8)
    {
        GedcomExportOptions o;
        o.receiver = GedcomReceiver::TarwellPro;
        o.aliases = o.nonGedcomFields = true;
        o.privacy = 255;
        o.characterSet = set;
        o.submitterName = QStringLiteral("Tester");
        return o;
    }
    Result<GedcomExportResult> exportTo(const QString& file, const GedcomExportOptions& o, Progress* progress = nullptr)
    {
        GedcomExportSetup s;
        s.file = file;
        s.options = o;
        s.startFamily = 1;
        s.progress = progress;
        return ExportGEDCOM(*db, s);
    }
    // The file's text as the import would read it.
    QString exported(const GedcomExportOptions& o)
    {
        const QString file = m_folder.filePath(QStringLiteral("out.ged"));
        auto r = exportTo(file, o);
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Decoded with the same character set it was written in, so the expectations can be
        // written as plain text.
        return decodeGedcomBytes(f.readAll(), o.characterSet);
    }
    // Every row of every table, sorted, without row numbers, the order
    // numbers a new import gives again and the change dates.
    static QStringList everything(db::Database& from)
    {
        QStringList all;
        for (const QString& name : {table::People, table::Aliases, table::Families, table::Links, table::Sources,
                                    table::Documents, table::Repositories, table::Notes, table::UFields}) {
            QStringList rows;
            db::Query q(from, QStringLiteral("SELECT * FROM \"%1\"").arg(name));
            while (q.next()) {
                QStringList cells{name};
                for (int i = 0; i < q.columnCount(); ++i) {
                    const QString column = q.columnName(i);
                    // Row numbers, order numbers and change stamps are left out, since a new
                    // import assigns them again and they would never match.
                    if (column != u"_RecNo" && column != u"Order" && !column.startsWith(u"Change date") &&
                        column != u"Changed")
                        cells << column + u'=' + q.value(i).toString();
                }
                rows << cells.join(u'|');
            }
            EXPECT_TRUE(q.status().ok());
            // Sorted per table, so the order in which the database returns rows does not matter.
            rows.sort();
            all << rows;
        }
        return all;
    }
};

TEST_F(GedcomExportTest, ForThisProgramTheDatabaseComesBackAsItWas)
{
    importEveryKind();
    const QStringList before = everything(*db);
    for (CharacterSet set : {CharacterSet::Utf8, CharacterSet::Ansel, CharacterSet::Ansi}) {
        const QString file = m_folder.filePath(QStringLiteral("again.ged"));
        auto written = exportTo(file, ownOptions(set));
        ASSERT_TRUE(written.ok()) << written.message().toStdString();
        EXPECT_EQ(written->people, 4);
        // Only the Ansi export loses characters, and it is not imported again: Ł and ę come back
        // as blanks, so the rows could not match.
        EXPECT_EQ(written->unwritable, set == CharacterSet::Ansi ? 2 : 0);  // Ł and ę are not in Windows-1252
        if (set == CharacterSet::Ansi)
            continue;
        test::TempFolder other;
        ASSERT_TRUE(createDatabaseTables(other.path()).ok());
        // A second database with the same user fields, filled from the exported file alone.
        auto second = std::move(openDatabaseFolder(other.path()).value());
        addFields(*second);
        GedcomImportSetup s = setup;
        s.gedcomFile = file;
        // bytes is cleared so that the import reads gedcomFile rather than the fixture's sample
        // text.
        s.bytes.clear();
        ASSERT_TRUE(ImportGEDCOM(*second, s).ok());
        EXPECT_EQ(everything(*second), before) << int(set);
    }
}

TEST_F(GedcomExportTest, WhatTheFileSaysForOtherPrograms)
{
    importEveryKind();
    // A citation without a document (the import makes one for a bare SOUR).
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE Sources SET Document = NULL WHERE FieldName = '~General'")).ok());
    // The document code the import gave the birth citation, since the export writes documents as
    // @S followed by that code.
    const QString document =
        QString::fromStdString(rows(QStringLiteral("SELECT Document FROM Sources WHERE FieldName = 'Birth'")));
    GedcomExportOptions o = ownOptions();
    o.receiver = GedcomReceiver::AncestralFile;
    // Without non-GEDCOM fields, no tag starting with an underscore may appear at any level.
    o.nonGedcomFields = false;
    const QString text = exported(o);
    // Every person, also one without a family; the submission the header
    // points to; no tags of this program's own.
    EXPECT_TRUE(text.contains(u"0 @I4@ INDI\r\n1 NAME Single /Person/\r\n"));
    EXPECT_TRUE(text.contains(u"1 SUBN @X1@\r\n"));
    EXPECT_TRUE(text.contains(u"0 @X1@ SUBN\r\n1 SUBM @U1@\r\n"));
    EXPECT_FALSE(text.contains(u"\r\n1 _") || text.contains(u"\r\n2 _"));
    // "@" doubled in text, single in pointers; a citation without a
    // document; Quay 0 written back as 3.
    EXPECT_TRUE(text.contains(u"1 NOTE First line with an @@ sign\r\n2 CONT second line\r\n"));
    EXPECT_TRUE(text.contains(u"1 SOUR\r\n2 PAGE general, no document\r\n"));
    // The sample's QUAY 3 became quality 0 on import and is written back as 3.
    EXPECT_TRUE(text.contains(QStringLiteral("2 SOUR @S%1@\r\n3 PAGE p. 12\r\n3 QUAY 3\r\n").arg(document)));
    // A divorce known only from its citation keeps the citation.
    EXPECT_TRUE(text.contains(QStringLiteral("1 DIV\r\n2 SOUR @S%1@\r\n").arg(document)));

    // A family's selection: only its people; a person without the family
    // is left out.
    o.what = ExportSelection::SelectedFamilies;
    o.selectedFamilies = {1};
    o.keepBirthsPrivate = true;
    const QString selected = exported(o);
    // I4 belongs to no family, so a selection of family 1 leaves them out.
    EXPECT_FALSE(selected.contains(u"@I4@"));
    // Births of the living kept private, deaths and burials not.
    EXPECT_FALSE(selected.contains(u"2 DATE AFT MAR 1925"));
    EXPECT_TRUE(selected.contains(u"2 DATE (about Easter 1970)"));

    o.what = ExportSelection::OnePerson;
    o.person = 3;
    const QString one = exported(o);
    EXPECT_TRUE(one.contains(u"0 @I3@ INDI"));
    // One person alone is written without any family or link to one.
    EXPECT_FALSE(one.contains(u"FAMC") || one.contains(u"0 @F1@ FAM"));
}

TEST_F(GedcomExportTest, ALineBreakInAOneLineFieldCannotStartARecord)
{
    importEveryKind();
    // A line feed followed by text that looks like a record header, put into a first name.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE People SET Firstnames = 'Ann' || char(10) || '0 @I9@ INDI' "
                                        "WHERE Code = 4"))
                    .ok());
    const QString text = exported(ownOptions());
    // The break becomes a CONT line, the at signs after it are doubled so they cannot be read as a
    // pointer, and the surname follows in the same NAME value.
    EXPECT_TRUE(text.contains(u"1 NAME Ann\r\n2 CONT 0 @@I9@@ INDI /Person/\r\n")) << text.toStdString();
}

TEST_F(GedcomExportTest, CharactersASetCannotCarryAreCountedByRecordBeforeWriting)
{
    importEveryKind();
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE People SET Surname = 'Петров' WHERE Code = 4")).ok());
    GedcomExportSetup s;
    s.file = m_folder.filePath(QStringLiteral("never.ged"));
    s.options = ownOptions(CharacterSet::Ansel);
    // The check only counts characters; it writes no file, as the last expectation confirms.
    auto check = checkGedcomCharacters(*db, s);
    ASSERT_TRUE(check.ok());
    // Six Cyrillic letters, none of which ANSEL has, all in record I4.
    EXPECT_EQ(check->unwritable, 6);
    EXPECT_EQ(check->unwritableRecords, QStringList{QStringLiteral("I4")});
    EXPECT_FALSE(QFile::exists(s.file));
}

TEST_F(GedcomExportTest, AStoppedOrFailedExportLeavesNoFile)
{
    importEveryKind();
    const QString file = m_folder.filePath(QStringLiteral("stopped.ged"));
    StopAtOnce stop;
    auto stopped = exportTo(file, ownOptions(), &stop);
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().code, ErrorCode::Aborted);
    EXPECT_FALSE(QFile::exists(file));
    auto nowhere = exportTo(m_folder.filePath(QStringLiteral("no/such/folder/x.ged")), ownOptions());
    ASSERT_FALSE(nowhere.ok());
    EXPECT_TRUE(nowhere.message().startsWith(u"Could not write file ")) << nowhere.message().toStdString();
}

TEST_F(GedcomExportTest, AFullDiskGoesOnInTheNextVolumeOfTheSet)
{
    importEveryKind();
    const QString whole = m_folder.filePath(QStringLiteral("whole.ged"));
    ASSERT_TRUE(exportTo(whole, ownOptions()).ok());
    QFile wholeFile(whole);
    ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
    const QByteArray all = wholeFile.readAll();

    // Room for about 1,000 bytes on the first disk, plenty on the next.
    GedcomExportSetup s;
    s.file = m_folder.filePath(QStringLiteral("set.ged"));
    s.options = ownOptions();
    s.startFamily = 1;
    s.today = QDate::currentDate();
    QStringList asked;
    // The first free-space query gets 1020 bytes and every later one 2^40; asked stays empty until
    // nextVolume is called, so the switch happens at the second volume.
    s.freeSpace = [&asked](const QString&) {
        return asked.isEmpty() ? qint64(1020) : qint64(1) << 40;
    };
    // Records the file name of each next volume asked for and accepts it; the first continuation
    // takes the extension .G00.
    s.nextVolume = [&asked](const QString& next) {
        asked << QFileInfo(next).fileName();
        return true;
    };
    auto written = ExportGEDCOM(*db, s);
    ASSERT_TRUE(written.ok()) << written.message().toStdString();
    EXPECT_EQ(asked, QStringList{QStringLiteral("set.G00")});
    ASSERT_EQ(written->files.size(), 2);
    QByteArray joined;
    for (const QString& f : written->files) {
        QFile part(f);
        ASSERT_TRUE(part.open(QIODevice::ReadOnly));
        const QByteArray bytes = part.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));  // a volume ends after a whole line
        // The first volume stays within 1000 bytes although 1020 were reported; later volumes are
        // at most the size of the whole file.
        EXPECT_LE(bytes.size(), f.endsWith(u".ged") ? 1000 : all.size());
        joined += bytes;
    }
    // The joined volumes equal the single-file export, except for the FILE line in the header,
    // which names the file being written.
    EXPECT_EQ(joined.replace("1 FILE set.ged", "1 FILE whole.ged"), all);
    // The import reads the set as one file.
    test::TempFolder other;
    ASSERT_TRUE(createDatabaseTables(other.path()).ok());
    auto second = std::move(openDatabaseFolder(other.path()).value());
    addFields(*second);
    GedcomImportSetup in = setup;
    in.gedcomFile = s.file;
    in.bytes.clear();
    ASSERT_TRUE(ImportGEDCOM(*second, in).ok());
    // The import of the set is compared with the database that was exported.
    EXPECT_EQ(everything(*second), everything(*db));

    // No disk offered: nothing stays behind.
    s.file = m_folder.filePath(QStringLiteral("stopped.ged"));
    asked.clear();
    // Refusing the next disk ends the export with a Disk full error, and neither the first volume
    // nor its continuation remains.
    s.nextVolume = [](const QString&) {
        return false;
    };
    auto stopped = ExportGEDCOM(*db, s);
    ASSERT_FALSE(stopped.ok());
    EXPECT_TRUE(stopped.message().contains(u"Disk full.")) << stopped.message().toStdString();
    EXPECT_FALSE(QFile::exists(s.file));
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("stopped.G00"))));
}

TEST(GedcomExportText, DatesAreWrittenWithGedcomKeywords)
{
    DateRules localised;
    // Localised qualifier words in the order about, after, before, estimated, as the expected
    // keywords show.
    localised.names.qualifiers = {QStringLiteral("ca."), QStringLiteral("nach"), QStringLiteral("vor"),
                                  QStringLiteral("ges.")};
    for (const auto& [typed, expected] : {std::pair{"ca. 1900", "ABT 1900"},
                                          {"nach 3 MAR 1900", "AFT 3 MAR 1900"},
                                          {"vor MAR 1900", "BEF MAR 1900"},
                                          {"ges. 1970", "EST 1970"},
                                          {"12 FEB 44 B.C.", "12 FEB 44 B.C."},
                                          {"(about Easter)", "(about Easter)"}}) {
        const DateParse parsed = ParseGedcomDate(QString::fromUtf8(typed), localised);
        ASSERT_TRUE(parsed.ok) << typed;
        // GEDCOM's English keywords are written whatever words the user typed; B.C. and bracketed
        // phrases pass through unchanged.
        EXPECT_EQ(gedcomDateValue(parsed.date, localised.calendar), QString::fromUtf8(expected));
    }
}

TEST(GedcomExportText, LinesAreCutBetweenNonBlanksAndAtSignsDoubled)
{
    const QString longWord(200, u'x');
    const QString blanks(81, u' ');
    const QString words = QStringLiteral("word ").repeated(30).trimmed();
    // Worked cases: 200 x's with no blank are cut at 80, 80 and 40, and 81 blanks stay one piece
    // because there are no two non-blanks to cut between. Thirty words (149 characters) are cut
    // into 78 and 71: a cut at 80 would leave a trailing blank, so the cut moves back to fall
    // inside a word.
    for (const auto& [line, pieces] : {std::pair{longWord, QList<qsizetype>{80, 80, 40}},
                                       {blanks, QList<qsizetype>{81}},
                                       {words, QList<qsizetype>{78, 71}}}) {
        QList<qsizetype> sizes;
        for (QStringView piece : gedcomPieces(line)) {
            sizes << piece.size();
            EXPECT_FALSE(piece.size() < line.size() && (piece.startsWith(u' ') || piece.endsWith(u' ')));
        }
        EXPECT_EQ(sizes, pieces);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    GedcomLineWriter w(buffer, CharacterSet::Ansel);
    // The note's 200 x's are cut into 80, 80 and 40 with CONC lines, and its line break starts a
    // CONT line in which the at sign is doubled; pointerLine writes its line as given.
    w.text(1, u"NOTE", longWord + QStringLiteral("\nmail me@home"));
    w.pointerLine(QStringLiteral("1 FAMS @F1@"));
    w.value(1, u"NAME", QStringLiteral("Éa €"));
    ASSERT_TRUE(w.finish().ok());
    EXPECT_EQ(buffer.data(), QByteArray("1 NOTE ") + QByteArray(80, 'x') + "\r\n2 CONC " + QByteArray(80, 'x') +
                                 "\r\n2 CONC " + QByteArray(40, 'x') +
                                 "\r\n2 CONT mail me@@home\r\n1 FAMS @F1@\r\n1 NAME \xE2"
                                 "Ea  \r\n");
    // In ANSEL, É is written as a combining accent byte before E, and the euro sign, which ANSEL
    // lacks, becomes a blank and is the one character counted.
    EXPECT_EQ(w.unwritable(), 1);  // the euro sign
}

TEST(GedcomExportText, CharacterSetsWriteWhatTheyCanCarry)
{
    // ANSEL writes accents as a combining byte before the base letter and has single bytes for ß
    // and ø. Each character a set lacks becomes a blank and is counted, and UTF-8 carries them
    // all.
    for (const auto& [set, text, bytes, lost] : {std::tuple{CharacterSet::Ansel, u"é Š ß ø",
                                                            QByteArray("\xE2"
                                                                       "e \xE9"
                                                                       "S \xCF \xB2"),
                                                            0},
                                                 {CharacterSet::Ansel, u"€ Ж", QByteArray("   "), 2},
                                                 {CharacterSet::Ansi, u"é Ж", QByteArray("\xE9  "), 1},
                                                 {CharacterSet::Utf8, u"é Ж", QByteArray("\xC3\xA9 \xD0\x96"), 0}}) {
        qint64 unwritable = 0;
        EXPECT_EQ(encodeGedcomText(QString::fromUtf16(text), set, &unwritable), bytes);
        EXPECT_EQ(unwritable, lost);
    }
}

// Every shared file, imported, exported for this program and imported
// again, keeps its people, families, links, notes and sources.
TEST(SharedGedcomFiles, ExportedAndImportedAgainKeepEveryRecord)
{
    // The path comes from a build definition; without the folder the test is skipped rather than
    // failed.
    const QDir folder(QStringLiteral(TARWELL_SHARED_GEDCOM) + QStringLiteral("/realistic"));
    if (!folder.exists())
        GTEST_SKIP() << "no shared GEDCOM files";
    // Key columns from each table, padded with NULL to eight columns so the UNION ALL lines up,
    // with a first column that tags the table.
    const QString keys = QStringLiteral(
        "SELECT 'P', Code, Surname, Firstnames, \"Birth date~D\", \"Birth place\", \"Death date~D\", "
        "\"Death place\" FROM People UNION ALL SELECT 'F', Code, \"Marriage date~D\", \"Marriage place\", "
        "NULL, NULL, NULL, NULL FROM Families UNION ALL SELECT 'L', RecType, PersFam, ChildMarr, NULL, NULL, "
        "NULL, NULL FROM Links UNION ALL SELECT 'N', RecordType, RecordCode, Notes <> '', NULL, NULL, NULL, "
        "NULL FROM Notes UNION ALL SELECT 'S', RecordType, RecordCode, FieldName, Document, Page, NULL, NULL "
        "FROM Sources UNION ALL SELECT 'D', Code, Title, NULL, NULL, NULL, NULL, NULL FROM Documents");
    const auto rowsOf = [&keys](db::Database& d) {
        QStringList rows;
        db::Query q(d, keys);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i)
                cells << q.value(i).toString();
            rows << cells.join(u'|');
        }
        rows.sort();
        return rows;
    };
    const GedcomGrammar grammar = std::move(LoadGrammar(QStringLiteral(TARWELL_GRAMMAR_FILE)).value());
    for (const QString& name : folder.entryList({QStringLiteral("*.ged")})) {
        test::TempFolder work;
        std::unique_ptr<db::Database> dbs[2];
        QStringList rows[2];
        // Round 0 imports the shared file and exports it; round 1 imports that export and stops
        // before exporting again.
        for (int round = 0; round < 2; ++round) {
            const QString at = work.filePath(QString::number(round));
            QDir().mkpath(at);
            ASSERT_TRUE(createDatabaseTables(at).ok());
            dbs[round] = std::move(openDatabaseFolder(at).value());
            GedcomImportSetup in;
            in.gedcomFile = round == 0 ? folder.filePath(name) : work.filePath(QStringLiteral("out.ged"));
            in.logFile = work.filePath(QStringLiteral("GedErr.txt"));
            in.grammar = &grammar;
            ASSERT_TRUE(ImportGEDCOM(*dbs[round], in).ok()) << name.toStdString();
            rows[round] = rowsOf(*dbs[round]);
            if (round == 1)
                break;
            GedcomExportSetup out;
            out.file = work.filePath(QStringLiteral("out.ged"));
            out.options.receiver = GedcomReceiver::TarwellPro;
            out.options.characterSet = CharacterSet::Utf8;
            out.options.aliases = true;
            out.options.privacy = 255;
            out.options.submitterName = QStringLiteral("Tester");
            ASSERT_TRUE(ExportGEDCOM(*dbs[0], out).ok()) << name.toStdString();
        }
        // Equal counts and every first-round row present in the second round; a row that appears
        // only in the second round shows up only through the count.
        EXPECT_EQ(rows[1].size(), rows[0].size()) << name.toStdString();
        QStringList lost;
        for (const QString& row : rows[0])
            if (!rows[1].contains(row))
                lost << row;
        EXPECT_TRUE(lost.isEmpty()) << name.toStdString() << ": " << lost.mid(0, 5).join(u'\n').toStdString();
    }
}

}  // namespace
}  // namespace tw
