// The public GEDCOM files beside the project (written by other programs),
// read line by line: every record and continuation line comes through,
// whatever the encoding and line ends. Skipped when the folder is absent.

#include "GedcomReader.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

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

TEST(SharedGedcomFiles, EveryRecordAndContinuationLineIsRead)
{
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
        if (!QFileInfo::exists(path))
            continue;
        GedcomReader reader(path, {}, {});
        ASSERT_TRUE(reader.open().ok()) << f.file;
        int indi = 0, fam = 0, conc = 0, cont = 0;
        GedcomLine line;
        while (reader.readLine(line)) {
            if (line.level == 1 && line.tag == u"CHAR")
                reader.setCharacterSet(setNamed(line.value));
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
