/*
 * Checks the GEDCOM line reader at two levels. GedcomReader::parse splits one text line into
 * level, cross-reference, tag and value, or reports a fault and its message, while
 * decodeGedcomBytes turns 8-bit bytes in a named character set into text. The file tests use
 * write() to put small files in a TempFolder and readAll() to pull every line back through a
 * reader. Between them they pin how byte-order marks, line ends, bad lines, extra volumes and
 * overlong lines are handled.
 */
#include "gedcom/GedcomReader.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

using namespace tw;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

// Each row gives one input line and what parse must yield; a row with no fault must parse. Doubled
// "@@" in a value becomes one "@", so "a@@@@b" gives "a@@b". Leading and repeated spaces before
// the value are dropped, but "2 CONC  x" keeps " x", because only one space after the tag is taken
// as the delimiter.
TEST(GedcomReader, LineSyntax)
{
    using F = GedcomLineFault;
    const struct {
        const char16_t* text;
        int level;
        const char16_t* xref;
        bool definition;
        const char16_t* tag;
        const char16_t* value;
        std::optional<F> fault;  // none: the line parses
        // The expected message, compared only when the row names a fault.
        const char16_t* error;
    } cases[] = {
        {u"0 @I1@ INDI", 0, u"I1", true, u"INDI", u"", {}, u""},
        {u"1 FAMC @F2@", 1, u"F2", false, u"FAMC", u"", {}, u""},
        {u"1 NOTE @@ symbol", 1, u"", false, u"NOTE", u"@ symbol", {}, u""},
        {u"1 NOTE a@@@@b", 1, u"", false, u"NOTE", u"a@@b", {}, u""},
        {u"2 DATE @#DJULIAN@ 1 MAR 1800", 2, u"", false, u"DATE", u"@#DJULIAN@ 1 MAR 1800", {}, u""},
        {u"2 CONC  x", 2, u"", false, u"CONC", u" x", {}, u""},
        {u"   1   NAME   John /Smith/", 1, u"", false, u"NAME", u"John /Smith/", {}, u""},
        {u"", -1, u"", false, u"", u"", F::Blank, u""},
        {u"   ", -1, u"", false, u"", u"", F::Blank, u""},
        {u"3", 3, u"", false, u"", u"", F::NoTag, u"Line has level number but no tag - ignoring sub tags"},
        {u"x INDI", -1, u"", false, u"", u"", F::BadLevel, u"'x' is not a valid integer value"},
        {u"-1 INDI", -1, u"", false, u"", u"", F::BadLevel, u"'-1' is not a valid integer value"},
        {u"99999999999 INDI", -1, u"", false, u"", u"", F::BadLevel, u"'99999999999' is not a valid integer value"},
        {u"0 @I1 INDI", 0, u"", false, u"", u"", F::BadReference, u"Couldn't parse reference"},
        {u"0 @@ INDI", 0, u"", false, u"", u"", F::BadReference, u"Couldn't parse reference"},
        {u"1 HUSB @I9", 1, u"", false, u"", u"", F::BadReference, u"Couldn't parse reference"},
    };
    for (const auto& c : cases) {
        GedcomLine line;
        GedcomLineError error;
        const bool ok = GedcomReader::parse(QString::fromUtf16(c.text), line, &error);
        const QString where = QString::fromUtf16(c.text);
        // Blank lines also return false, so a fault row of Blank must fail just like a syntax
        // error.
        EXPECT_EQ(ok, !c.fault) << where.toStdString();
        if (!ok) {
            EXPECT_EQ(error.fault, c.fault) << where.toStdString();
            EXPECT_EQ(error.message, QString::fromUtf16(c.error)) << where.toStdString();
            // The level is checked on failure too: it is -1 when no level number could be read,
            // and otherwise the level read before the fault, such as 3 for "3" or 0 for "0 @I1
            // INDI".
            EXPECT_EQ(line.level, c.level) << where.toStdString();
            continue;
        }
        EXPECT_EQ(line.level, c.level) << where.toStdString();
        EXPECT_EQ(line.xref, QString::fromUtf16(c.xref)) << where.toStdString();
        EXPECT_EQ(line.xrefIsDefinition, c.definition) << where.toStdString();
        EXPECT_EQ(line.tag, QString::fromUtf16(c.tag)) << where.toStdString();
        EXPECT_EQ(line.value, QString::fromUtf16(c.value)) << where.toStdString();
    }
}

// In ANSEL a combining mark comes before its letter. When a precomposed letter exists the two
// merge, so 0xE2 then "e" gives U+00E9. Otherwise the letter is written first and the mark follows
// as a combining character, so 0xE2 then "q" gives "q" then U+0301.
TEST(GedcomReader, AnselAndOtherEightBitSets)
{
    EXPECT_EQ(decodeGedcomBytes("\xE2"
                                "e",
                                CharacterSet::Ansel),
              u"\u00E9"_s)
        << "acute before e";
    EXPECT_EQ(decodeGedcomBytes("\xE2q", CharacterSet::Ansel), u"q\u0301"_s) << "a mark no letter has is kept";
    EXPECT_EQ(decodeGedcomBytes("\xA1\xB1\xCF", CharacterSet::Ansel), u"\u0141\u0142\u00DF"_s);
    EXPECT_EQ(decodeGedcomBytes("\xE8Y", CharacterSet::Ansel), u"\u0178"_s);
    EXPECT_EQ(decodeGedcomBytes("\xE9S", CharacterSet::Ansel), u"\u0160"_s);
    EXPECT_EQ(decodeGedcomBytes("\x82", CharacterSet::Ibm437), u"\u00E9"_s);
    EXPECT_EQ(decodeGedcomBytes("\x80", CharacterSet::Ansi), u"\u20AC"_s);
    EXPECT_EQ(decodeGedcomBytes("\x8E", CharacterSet::Macintosh), u"\u00E9"_s);
}

// The log callback ignores its second argument and collects messages only when a list is given.
// The character set is set after open(), and the marked UTF files below still decode as Unicode
// under the default Ansi, so the byte-order mark wins over this setting.
QList<GedcomLine> readAll(const QString& path, QStringList* log = nullptr, CharacterSet set = CharacterSet::Ansi)
{
    GedcomReader reader(path, {}, [log](const QString& message, const QString&) {
        if (log)
            *log << message;
    });
    EXPECT_TRUE(reader.open().ok());
    reader.setCharacterSet(set);
    QList<GedcomLine> lines;
    GedcomLine line;
    while (reader.readLine(line))
        lines << line;
    return lines;
}

// If open fails, ASSERT_TRUE leaves only this helper, not the calling test. The QFile closes at
// scope end, so the bytes are on disk before a reader opens the path.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every byte-order mark and every kind of line end gives the same lines,
// and the text keeps every character.
TEST(GedcomReader, EncodingsAndLineEnds)
{
    TempFolder folder;
    // The note holds a Latin-1 letter, the euro sign and a CJK character, all inside the BMP. Each
    // is therefore one UTF-16 unit, which the byte-splitting loop below depends on.
    const QString text = u"0 HEAD\n1 NOTE \u00E9\u20AC\u4E2D\n0 TRLR\n"_s;
    QByteArray utf16le, utf16be;
    for (QChar c : text) {
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    // The "lfcr" file has no line end after its last line, so a final unterminated line must still
    // be read.
    const std::pair<const char*, QByteArray> files[] = {
        {"utf8", "\xEF\xBB\xBF" + text.toUtf8()},
        {"utf8-no-mark", text.toUtf8()},  // read as 8-bit, so only the ASCII is compared
        {"utf16le", "\xFF\xFE" + utf16le},
        {"utf16be", "\xFE\xFF" + utf16be},
        {"utf16le-no-mark", utf16le},  // known by the zero bytes of "0 HEAD"
        {"utf16be-no-mark", utf16be},
        {"cr", QByteArray("0 HEAD\r1 NOTE x\r0 TRLR\r")},
        {"crlf", QByteArray("0 HEAD\r\n1 NOTE x\r\n0 TRLR\r\n")},
        {"lfcr", QByteArray("0 HEAD\n\r1 NOTE x\n\r0 TRLR")},
    };
    for (const auto& [name, bytes] : files) {
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(name) + u".ged"_s);
        write(path, bytes);
        const QList<GedcomLine> lines = readAll(path);
        // ASSERT rather than EXPECT, so the indexing below stays in range.
        ASSERT_EQ(lines.size(), 3) << name;
        EXPECT_EQ(lines[0].tag, u"HEAD"_s) << name;
        EXPECT_EQ(lines[2].tag, u"TRLR"_s) << name;
        // The non-ASCII note is compared for every UTF-16 file, with or without a mark, and for
        // UTF-8 only when the mark is present.
        if (QByteArrayView(name).startsWith("utf") && QByteArrayView(name) != "utf8-no-mark") {
            EXPECT_EQ(lines[1].value, u"\u00E9\u20AC\u4E2D"_s) << name;
        }
    }
}

// A level without a tag takes its sub-lines with it (other bad lines go
// alone); the file goes on. Further volumes follow the first.
TEST(GedcomReader, SkippedSubLinesAndVolumes)
{
    TempFolder folder;
    const QString path = QDir(folder.path()).filePath(u"set.ged"_s);
    // "2" has no tag, so "3 VERS" and "3 NAME" are skipped with it until "2 CORP" returns to its
    // level. "2 ADDR @A1" has a bad reference and is dropped alone, so its "3 CONT kept" still
    // arrives. The reader then goes on to set.G00 and set.G01, adding INDI and TRLR.
    write(path, "0 HEAD\n1 SOUR X\n2\n3 VERS 1\n3 NAME Y\n2 CORP Z\n2 ADDR @A1\n3 CONT kept\n");
    write(QDir(folder.path()).filePath(u"set.G00"_s), "0 @I1@ INDI\n");
    write(QDir(folder.path()).filePath(u"set.G01"_s), "0 TRLR\n");
    QStringList log;
    const QList<GedcomLine> lines = readAll(path, &log);
    QStringList tags;
    for (const GedcomLine& l : lines)
        tags << l.tag;
    EXPECT_EQ(tags, (QStringList{u"HEAD"_s, u"SOUR"_s, u"CORP"_s, u"CONT"_s, u"INDI"_s, u"TRLR"_s}));
    EXPECT_EQ(log,
              (QStringList{u"Line has level number but no tag - ignoring sub tags"_s, u"Couldn't parse reference"_s}));
}

// Lines far longer than any GEDCOM line are cut, logged, and reading goes on.
TEST(GedcomReader, OverlongLinesAreBounded)
{
    TempFolder folder;
    const QString path = QDir(folder.path()).filePath(u"long.ged"_s);
    // A 200000-character value must come back at most 256 characters long, with exactly one log
    // message and the following line intact.
    write(path, "0 HEAD\n1 NOTE " + QByteArray(200000, 'x') + "\n0 TRLR\n");
    QStringList log;
    const QList<GedcomLine> lines = readAll(path, &log);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_LE(lines[1].value.size(), 256);
    EXPECT_EQ(log.size(), 1);
}

}  // namespace
