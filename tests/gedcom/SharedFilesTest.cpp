// The public GEDCOM files beside the project (written by other programs),
// read line by line: every record and continuation line comes through,
// whatever the encoding and line ends. Skipped when the folder is absent.

#include "gedcom/GedcomReader.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// Maps a header CHAR value to a set, ignoring case and surrounding spaces. Any name other than the
// three listed, such as UTF-8, falls back to Ansi.
CharacterSet setNamed(const QString& name)
{
    const QString n = name.trimmed().toUpper();
    if (n == u"ANSEL")
        return CharacterSet::Ansel;
    if (n == u"MACINTOSH")
        return CharacterSet::Macintosh;
    if (n == u"IBMPC")
        return CharacterSet::Ibm437;
    return CharacterSet::Ansi;
}

// Counts level-0 INDI and FAM records and CONC and CONT lines at any level in each listed file,
// comparing them with the counts given in the table.
TEST(SharedGedcomFiles, EveryRecordAndContinuationLineIsRead)
{
    // TARWELL_SHARED_GEDCOM is a path macro; when the folder is missing the whole test is skipped
    // rather than failed.
    const QDir folder(QStringLiteral(TARWELL_SHARED_GEDCOM));
    if (!folder.exists())
        GTEST_SKIP() << "no shared GEDCOM files at " << TARWELL_SHARED_GEDCOM;
    // file, INDI, FAM, CONC, CONT records and lines as the folder's list gives them
    const struct {
        const char* file;
        int indi, fam, conc, cont;
    } files[] = {
        {"charset/ANSEL.GED", 35, 1, 0, 27},
        {"charset/utf16le.ged", 0, 0, 0, 0},
        {"charset/utf8_crlf_bom.ged", 10, 4, 0, 0},
        {"charset/willis-ansel.ged", 761, 293, 635, 2603},
        {"customtags/ftmcustomtags.ged", 3, 2, 0, 1},
        {"customtags/legacycustomtags.ged", 8, 2, 3, 4},
        {"edge/Event Tag Test.ged", 1, 0, 8, 1},
        {"edge/issue102_99levels.ged", 0, 0, 0, 0},
        {"edge/minimal55.ged", 0, 0, 0, 0},
        {"gedcom555/555SAMPLE.GED", 3, 2, 0, 0},
        {"gedcom555/555SAMPLE16BE.GED", 3, 2, 0, 0},
        {"gedcom555/REMARR.GED", 3, 3, 0, 0},
        {"realistic/gramps-sample.ged", 42, 15, 10, 6},
        {"realistic/kennedy.ged", 208, 75, 0, 156},
        {"realistic/pres2020.ged", 2322, 1115, 1062, 357},
        {"realistic/royal92.ged", 3010, 1422, 0, 29},
        {"torture/TGC55C.ged", 15, 7, 264, 513},
        {"torture/TGC55CLF.ged", 15, 7, 264, 513},
    };
    for (const auto& f : files) {
        const QString path = folder.filePath(QString::fromLatin1(f.file));
        // A listed file that is absent is passed over without failing, so a partial folder still
        // runs the rest.
        if (!QFileInfo::exists(path))
            continue;
        GedcomReader reader(path, {}, {});
        ASSERT_TRUE(reader.open().ok()) << f.file;
        int indi = 0, fam = 0, conc = 0, cont = 0;
        GedcomLine line;
        while (reader.readLine(line)) {
            // The set is switched when the header's level-1 CHAR line is read. Lines before it use
            // the reader's default, and every line after it is decoded with the declared set.
            if (line.level == 1 && line.tag == u"CHAR")
                reader.setCharacterSet(setNamed(line.value));
            // The bool adds 0 or 1, so each matching line counts once.
            indi += line.level == 0 && line.tag == u"INDI";
            fam += line.level == 0 && line.tag == u"FAM";
            conc += line.tag == u"CONC";
            cont += line.tag == u"CONT";
        }
        EXPECT_EQ(indi, f.indi) << f.file;
        EXPECT_EQ(fam, f.fam) << f.file;
        EXPECT_EQ(conc, f.conc) << f.file;
        EXPECT_EQ(cont, f.cont) << f.file;
    }
}

}  // namespace

#include "gedcom/GedcomGrammar.h"

#include <QMap>

namespace {

// The shipped grammar accepts the standard tags where GEDCOM 5.5 places
// them: walking every shared file, only program-specific tags ("_...")
// and tags of later GEDCOM versions are reported as out of place.
TEST(SharedGedcomFiles, TheShippedGrammarPlacesTheStandardTags)
{
    // The grammar is loaded and checked before the skip below, so these checks run even without
    // the shared files.
    auto grammar = LoadGrammar(QStringLiteral(TARWELL_GRAMMAR_FILE));
    ASSERT_TRUE(grammar.ok()) << grammar.error().message.toStdString();
    const TGmrNode& root = *grammar->root;
    // The first top-level node takes HEAD and must carry action 10, and the last top-level node
    // must carry action 10000.
    EXPECT_EQ(root.children.front()->tags, QStringList{u"HEAD"_s});
    EXPECT_EQ(root.children.front()->action, 10);
    EXPECT_EQ(root.children.back()->action, 10000);

    const QDir folder(QStringLiteral(TARWELL_SHARED_GEDCOM));
    if (!folder.exists())
        GTEST_SKIP() << "no shared GEDCOM files at " << TARWELL_SHARED_GEDCOM;
    // The number of "tag invalid" reports for each tag, keyed by the message's first word.
    QMap<QString, int> invalid;
    // Unlike the listed tests, this walks every .ged and .GED file found one folder level down.
    // Files directly in the shared folder are not read.
    for (const QString& sub : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QFileInfo& file : QDir(folder.filePath(sub)).entryInfoList({u"*.ged"_s, u"*.GED"_s}, QDir::Files)) {
            GedcomReader reader(file.filePath(), {}, {});
            ASSERT_TRUE(reader.open().ok());
            GedcomWalk walk(
                *grammar, reader,
                [&](const GedcomLine& line, const TGmrNode&) {
                    // Unlike setNamed, only ANSEL and Ansi are told apart here, and a CHAR line at
                    // any level switches the set.
                    if (line.tag == u"CHAR")
                        reader.setCharacterSet(line.value.trimmed().toUpper() == u"ANSEL" ? CharacterSet::Ansel
                                                                                          : CharacterSet::Ansi);
                },
                [&](const QString& message, const QString&) {
                    // Only messages ending in " tag invalid" are counted; every other walk message
                    // is dropped.
                    if (message.endsWith(u" tag invalid"_s))
                        ++invalid[message.section(u' ', 0, 0)];
                });
            walk.run();
        }
    // GEDCOM 5.5.1 and 5.5.5 additions a 5.5 grammar does not know; other
    // programs' habits (continuation lines under PAGE, SEX or an event,
    // COMM, FamilySearch ids, a structured submitter name); and citations
    // inside notes and objects, which the importer does not take.
    const QStringList later = {u"EMAIL"_s, u"FAX"_s,  u"WWW"_s,  u"MAP"_s,  u"FONE"_s, u"ROMN"_s, u"FORM"_s, u"FILE"_s,
                               u"TITL"_s,  u"CROP"_s, u"TYPE"_s, u"VERS"_s, u"CONT"_s, u"CONC"_s, u"COMM"_s, u"FSID"_s,
                               u"GIVN"_s,  u"SURN"_s, u"DATA"_s, u"DATE"_s, u"NOTE"_s, u"SOUR"_s};
    QStringList unexpected;
    // A tag passes when it starts with "_" or appears in the list above; each remaining tag is
    // reported as "TAG (count)".
    for (auto it = invalid.cbegin(); it != invalid.cend(); ++it)
        if (!it.key().startsWith(u'_') && !later.contains(it.key()))
            unexpected << u"%1 (%2)"_s.arg(it.key()).arg(it.value());
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u", "_s).toStdString();
}

}  // namespace

#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "gedcom/GedcomImport.h"
#include "TestSupport.h"

namespace {

// Every shared file imports, and what it holds arrives: people, families,
// documents, note records and family links as the files have them.
TEST(SharedGedcomFiles, EveryFileImports)
{
    const QDir folder(QStringLiteral(TARWELL_SHARED_GEDCOM));
    if (!folder.exists())
        GTEST_SKIP() << "no shared GEDCOM files at " << TARWELL_SHARED_GEDCOM;
    auto grammar = LoadGrammar(QStringLiteral(TARWELL_GRAMMAR_FILE));
    ASSERT_TRUE(grammar.ok());
    const struct {
        const char* file;
        int people, families, documents, notes, links;
    } files[] = {
        {"charset/ANSEL.GED", 35, 1, 0, 0, 35},
        {"charset/utf16le.ged", 0, 0, 0, 0, 0},
        {"charset/utf8_crlf_bom.ged", 10, 4, 0, 0, 10},
        {"charset/willis-ansel.ged", 761, 293, 70, 439, 1031},
        {"customtags/ftmcustomtags.ged", 3, 2, 1, 0, 4},
        {"customtags/legacycustomtags.ged", 8, 2, 1, 1, 7},
        {"edge/Event Tag Test.ged", 1, 0, 0, 1, 0},
        {"edge/issue102_99levels.ged", 0, 0, 0, 0, 0},
        {"edge/minimal55.ged", 0, 0, 0, 0, 0},
        {"gedcom555/555SAMPLE.GED", 3, 2, 1, 2, 4},
        {"gedcom555/555SAMPLE16BE.GED", 3, 2, 1, 2, 4},
        {"gedcom555/REMARR.GED", 3, 3, 0, 0, 6},
        {"realistic/gramps-sample.ged", 42, 15, 4, 55, 56},
        {"realistic/kennedy.ged", 208, 75, 78, 201, 275},
        {"realistic/pres2020.ged", 2322, 1115, 91, 1475, 3414},
        {"realistic/royal92.ged", 3010, 1422, 0, 1403, 4578},
        {"torture/TGC55C.ged", 15, 7, 3, 22, 20},
        {"torture/TGC55CLF.ged", 15, 7, 3, 22, 20},
    };
    for (const auto& f : files) {
        const QString path = folder.filePath(QString::fromLatin1(f.file));
        if (!QFileInfo::exists(path))
            continue;
        // Each file gets a fresh database folder. Its tables are created first and only then
        // opened, so counts never carry over from one file to the next.
        tw::test::TempFolder db;
        ASSERT_TRUE(createDatabaseTables(db.path()).ok());
        // value() is taken without a check, so opening the just-created folder has to succeed.
        auto opened = std::move(openDatabaseFolder(db.path()).value());
        GedcomImportSetup setup;
        setup.gedcomFile = path;
        // The import log is written inside the temporary database folder, so it is removed along
        // with it.
        setup.logFile = db.filePath(u"GedErr.txt"_s);
        // The grammar is loaded once, outside the loop, and the same object is shared by every
        // import.
        setup.grammar = &*grammar;
        auto result = ImportGEDCOM(*opened, setup);
        ASSERT_TRUE(result.ok()) << f.file << ": " << result.error().message.toStdString();
        // A successful result can still report an aborted import, so both are checked.
        EXPECT_FALSE(result->aborted) << f.file;
        QList<int> counts;
        // Each table is counted with SELECT count(*) in the same order as the row's fields, so the
        // two lists compare element by element.
        for (const char* table : {"People", "Families", "Documents", "Notes", "Links"})
            counts << int(db::Query::scalar(*opened, u"SELECT count(*) FROM "_s + QLatin1String(table))->toInt());
        EXPECT_EQ(counts, (QList<int>{f.people, f.families, f.documents, f.notes, f.links})) << f.file;
    }
}

}  // namespace
