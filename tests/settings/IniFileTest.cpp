/*
 * Tests the INI reader and writer against a file as the Windows program left it and against small
 * byte strings. It checks lookups that ignore case and blanks, edits that touch only the lines
 * they change, keeping the line ending and the encoding, quoting that lets written strings read
 * back unchanged, typed readers that fall back on malformed text, fonts kept as sections, and the
 * save and load error paths. fixtureBytes reads the raw file and fixture parses the same file, so
 * comparing toBytes with the raw bytes checks a lossless round trip.
 */
#include "settings/IniFile.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace tw {
namespace {

// An open failure is recorded, but the test goes on with empty bytes.
QByteArray fixtureBytes()
{
    QFile file(test::testDataPath(QStringLiteral("ini/windows.ini")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// On a load failure it records the failure and returns an empty IniFile, so later checks fail
// rather than crash.
IniFile fixture()
{
    Result<IniFile> ini = IniFile::load(test::testDataPath(QStringLiteral("ini/windows.ini")));
    EXPECT_TRUE(ini.ok());
    return ini.ok() ? *ini : IniFile();
}

TEST(IniFile, ReadsAWindowsFileAndWritesItBackByteForByte)
{
    const IniFile ini = fixture();
    // An unedited parse must give back the exact original bytes, with blanks, comments and line
    // endings.
    EXPECT_EQ(ini.toBytes(), fixtureBytes());

    EXPECT_EQ(ini.readString(u"PREFS", u"backupfolder"), QStringLiteral("C:\\FNPro3Data\\My tree"));
    // Blanks around key and value are dropped; the later [prefs] and the
    // second Title do not count.
    EXPECT_TRUE(ini.readBool(u"prefs", u"SORT", false));
    EXPECT_EQ(ini.readString(u"Prefs", u"RgnFile"), QStringLiteral("Default.rgn"));
    EXPECT_EQ(ini.readString(u"www", u"title"), QStringLiteral("  The Smith family  "));
    // Each section is named once, in file order and with its first spelling, although a second
    // [prefs] appears.
    EXPECT_EQ(ini.sectionNames(),
              (QStringList{QStringLiteral("Prefs"), QStringLiteral("DBNames"), QStringLiteral("WWW")}));
    EXPECT_EQ(ini.keys(u"dbnames"),
              (QStringList{QStringLiteral("NumberOf"), QStringLiteral("Name1"), QStringLiteral("Name2")}));
    // A line without an equals sign stays in the output but is not a key.
    EXPECT_FALSE(ini.hasKey(u"WWW", u"a line this reader does not understand"));
}

TEST(IniFile, ChangesOnlyTheLinesItWrites)
{
    IniFile ini = fixture();
    QByteArray expected = fixtureBytes();

    // The same value leaves the user's spelling alone.
    ini.writeBool(u"prefs", u"sort", true);
    ini.writeString(u"Prefs", u"BackupFolder", QStringLiteral("C:\\FNPro3Data\\My tree"));
    EXPECT_EQ(ini.toBytes(), expected);

    // A change rewrites the one line, keeping the key as the file spells it.
    ini.writeBool(u"PREFS", u"SORT", false);
    // A changed value rewrites the whole line as key=value with no blanks, keeping the file's key
    // spelling and its CRLF.
    expected.replace(" Sort = Y \r\n", "Sort=N\r\n");
    EXPECT_EQ(ini.toBytes(), expected);

    // A new key follows the last key of its section, before the comment
    // and blank line that close it.
    ini.writeInteger(u"prefs", u"Grid", 60);
    expected.replace("RgnFile='Default.rgn'\r\n", "RgnFile='Default.rgn'\r\nGrid=60\r\n");
    EXPECT_EQ(ini.toBytes(), expected);

    // A new section goes to the end, after a blank line.
    ini.writeString(u"Info", u"Version", QStringLiteral("3.30"));
    // The new section follows a blank line and uses the file's CRLF.
    expected.append("\r\n[Info]\r\nVersion=3.30\r\n");
    EXPECT_EQ(ini.toBytes(), expected);

    // Key lookup ignores case when erasing too.
    ini.eraseKey(u"dbnames", u"NAME2");
    expected.replace("Name2=C:\\FNPro3Data\\Sample_V3\r\n", "");
    EXPECT_EQ(ini.toBytes(), expected);

    // Every section of the name goes, and the keys of a duplicate cannot
    // resurface.
    ini.eraseSection(u"PREFS");
    EXPECT_FALSE(ini.hasSection(u"Prefs"));
    EXPECT_FALSE(ini.toBytes().contains("Sort"));
    // The leading comment and blank line stay, and [DBNames] now follows them directly.
    EXPECT_TRUE(ini.toBytes().startsWith("; Settings as the Windows program left them\r\n\r\n[DBNames]\r\n"));
}

TEST(IniFile, KeepsTheFilesLineEndingAndUsesCrLfForNewFiles)
{
    // No CRLF in the file, so new lines end in LF, and the missing final line break is added
    // before the new key.
    IniFile unix = IniFile::fromBytes("[A]\nx=1");
    unix.writeString(u"A", u"y", QStringLiteral("2"));
    EXPECT_EQ(unix.toBytes(), QByteArray("[A]\nx=1\ny=2\n"));

    IniFile fresh;
    fresh.writeString(u"A", u"x", QStringLiteral("1"));
    fresh.writeString(u"B", u"y", QStringLiteral("2"));
    // An empty file uses CRLF and puts a blank line between sections.
    EXPECT_EQ(fresh.toBytes(), QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"));
}

TEST(IniFile, DecodesUtf8AndFallsBackToWindows1252)
{
    // 0x80 is the euro sign in Windows-1252 (a control character in Latin-1).
    const IniFile ansi = IniFile::fromBytes("[Page]\r\nFooterText=Pr\x80is \xE9t\xE9 \x9C\r\n");
    // The bytes are not valid UTF-8, so they are read as Windows-1252, and saving writes them back
    // as UTF-8: the file's bytes change.
    EXPECT_EQ(ansi.sourceEncoding(), IniFile::Encoding::Windows1252);
    EXPECT_EQ(ansi.readString(u"Page", u"FooterText"), QStringLiteral("Pr€is été œ"));
    EXPECT_EQ(ansi.toBytes(), QByteArray("[Page]\r\nFooterText=Pr\xE2\x82\xACis \xC3\xA9t\xC3\xA9 \xC5\x93\r\n"));

    const QByteArray utf8WithBom = "\xEF\xBB\xBF[Page]\r\nFooterText=\xC3\xA9t\xC3\xA9\r\n";
    const IniFile utf8 = IniFile::fromBytes(utf8WithBom);
    EXPECT_EQ(utf8.sourceEncoding(), IniFile::Encoding::Utf8);
    EXPECT_EQ(utf8.readString(u"Page", u"FooterText"), QStringLiteral("été"));
    // A UTF-8 file, byte order mark included, round-trips unchanged.
    EXPECT_EQ(utf8.toBytes(), utf8WithBom);
}

TEST(IniFile, WrittenStringsReadBackUnchanged)
{
    // Blanks around a value and a value in quotes would be lost to a reader:
    // such values are written in quotes. A line break would split the line.
    const struct {
        QString written;
        QString read;
    } cases[] = {
        {QStringLiteral(" "), QStringLiteral(" ")},
        {QStringLiteral("  leading"), QStringLiteral("  leading")},
        {QStringLiteral("\"quoted\""), QStringLiteral("\"quoted\"")},
        {QStringLiteral("'single'"), QStringLiteral("'single'")},
        {QStringLiteral("Surname = \"Smith\""), QStringLiteral("Surname = \"Smith\"")},
        {QStringLiteral("a=b;c"), QStringLiteral("a=b;c")},
        {QStringLiteral("two\r\nlines"), QStringLiteral("two lines")},
    };
    // A second key after the tested one shows that the value neither ate nor split the next line:
    // the section must still hold exactly two keys, and a line break turns into one space.
    for (const auto& c : cases) {
        IniFile ini;
        ini.writeString(u"S", u"k", c.written);
        ini.writeString(u"S", u"after", QStringLiteral("x"));
        const IniFile again = IniFile::fromBytes(ini.toBytes());
        EXPECT_EQ(again.readString(u"S", u"k"), c.read) << c.written.toStdString();
        EXPECT_EQ(again.keys(u"S").size(), 2);
    }
}

TEST(IniFile, TypedValuesFallBackOnAnythingMalformed)
{
    // A colour needs exactly three comma-separated integers from 0 to 255; blanks around numbers
    // are allowed, and anything else gives the fallback.
    const struct {
        const char* text;
        std::optional<Rgb> colour;
    } colours[] = {
        {"300,0,0", std::nullopt},
        {"red", std::nullopt},
        {"1,2", std::nullopt},
        {"1,2,3,4", std::nullopt},
        {"", std::nullopt},
        {"-1,0,0", std::nullopt},
        {"1.5,2,3", std::nullopt},
        {" 10, 20 ,30", Rgb{10, 20, 30}},
        {"255,255,255", Rgb{255, 255, 255}},
    };
    // Differs from every valid case, so a fallback cannot pass for a parsed colour.
    const Rgb fallback{1, 2, 3};
    for (const auto& c : colours) {
        const IniFile ini = IniFile::fromBytes(QByteArray("[C]\nFamRect=") + c.text + "\n");
        EXPECT_EQ(ini.readColour(u"C", u"FamRect", fallback), c.colour.value_or(fallback)) << c.text;
    }

    // Only an upper-case Y reads true, any other text reads false, and only a missing key gives
    // the default.
    const struct {
        const char* text;  // nullptr: no key
        bool value;
    } flags[] = {{"Y", true}, {"y", false}, {"N", false}, {"yes", false}, {"", false}, {nullptr, true}};
    for (const auto& c : flags) {
        const IniFile ini = IniFile::fromBytes(c.text ? QByteArray("[B]\nk=") + c.text + "\n" : QByteArray("[B]\n"));
        EXPECT_EQ(ini.readBool(u"B", u"k", true), c.value) << (c.text ? c.text : "(missing)");
    }

    // Plain decimal that fits an int is read with blanks trimmed; trailing letters, hex, empty
    // text and overflow give the default.
    const struct {
        const char* text;
        int value;
    } integers[] = {{"60", 60}, {"-1", -1}, {" 7 ", 7}, {"12abc", 99}, {"0x10", 99}, {"", 99}, {"99999999999", 99}};
    for (const auto& c : integers) {
        const IniFile ini = IniFile::fromBytes(QByteArray("[I]\nk=") + c.text + "\n");
        EXPECT_EQ(ini.readInteger(u"I", u"k", 99), c.value) << c.text;
    }

    // A comma or a point may separate decimals, and text that does not parse gives the default.
    IniFile margins = IniFile::fromBytes("[Page]\nLeftMargin=0,7\nTopMargin=1.2\nRightMargin=wide\n");
    EXPECT_DOUBLE_EQ(margins.readFloat(u"Page", u"LeftMargin", 0), 0.7);
    EXPECT_DOUBLE_EQ(margins.readFloat(u"Page", u"TopMargin", 0), 1.2);
    EXPECT_DOUBLE_EQ(margins.readFloat(u"Page", u"RightMargin", 0.5), 0.5);
    // The separator is a parameter and one digit is the default: 0.75 with one digit is written
    // 0,8 and with two 0,75, but 1 with two digits is written 1.0.
    margins.writeFloat(u"Page", u"LeftMargin", 0.75, u',');
    EXPECT_EQ(margins.readString(u"Page", u"LeftMargin"), QStringLiteral("0,8"));
    margins.writeFloat(u"Page", u"LeftMargin", 0.75, u',', 2);
    EXPECT_EQ(margins.readString(u"Page", u"LeftMargin"), QStringLiteral("0,75"));
    margins.writeFloat(u"Page", u"LeftMargin", 1, u'.', 2);
    EXPECT_EQ(margins.readString(u"Page", u"LeftMargin"), QStringLiteral("1.0")) << "as one decimal always wrote it";
}

TEST(IniFile, FontsAreSectionsWithAStyleList)
{
    // The fallback supplies what the section leaves out, here the size.
    FontSpec fallback;
    fallback.name = QStringLiteral("Arial");
    fallback.size = 8;
    fallback.underline = true;

    const IniFile ini = IniFile::fromBytes("[TreeAreaFon]\nName=Verdana\nStyle=bold,ITALIC,shadow\nColour=1,2,3\n");
    // The section name ignores case, style words ignore case and the unknown shadow is skipped;
    // Style replaces the fallback's flags, so underline comes out false, and script comes out as
    // 1.
    const FontSpec font = ini.readFont(u"treeareafon", fallback);
    EXPECT_EQ(font.name, QStringLiteral("Verdana"));
    EXPECT_EQ(font.size, 8);
    EXPECT_EQ(font.colour, (Rgb{1, 2, 3}));
    EXPECT_TRUE(font.bold && font.italic);
    EXPECT_FALSE(font.underline || font.strikeout);
    EXPECT_EQ(font.script, 1);
    // A missing section returns the fallback unchanged.
    EXPECT_EQ(ini.readFont(u"NoSuchFon", fallback), fallback);

    IniFile written;
    FontSpec all = font;
    all.underline = all.strikeout = true;
    all.script = 238;
    // Styles are written with capitalised words in a fixed order, and reading the written bytes
    // back gives the same font, script included.
    written.writeFont(u"NotesFon", all);
    EXPECT_EQ(written.readString(u"NotesFon", u"Style"), QStringLiteral("Bold,Italic,Underline,Strikeout"));
    EXPECT_EQ(IniFile::fromBytes(written.toBytes()).readFont(u"NotesFon", fallback), all);
}

TEST(IniFile, SavesWholeOrReportsTheFailure)
{
    test::TempFolder folder;
    IniFile ini = IniFile::fromBytes("[A]\r\nx=1\r\n");
    ini.writeString(u"A", u"y", QStringLiteral("2"));
    ASSERT_TRUE(ini.save(folder.filePath(QStringLiteral("a.ini"))).ok());
    EXPECT_EQ(folder.read(QStringLiteral("a.ini")), QByteArray("[A]\r\nx=1\r\ny=2\r\n"));

    // Saving into a folder that does not exist fails with an Io error whose message names the
    // path.
    const Status failed = ini.save(folder.filePath(QStringLiteral("missing/a.ini")));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().code, ErrorCode::Io);
    EXPECT_TRUE(failed.message().contains(QStringLiteral("missing/a.ini")));

    // A missing file reads as empty; the QIODevice reader works on buffers.
    Result<IniFile> missing = IniFile::load(folder.filePath(QStringLiteral("none.ini")));
    // A missing file loads as an empty IniFile, not as an error.
    ASSERT_TRUE(missing.ok());
    EXPECT_TRUE(missing->isEmpty());
    QByteArray bytes("[A]\nx=1\n");
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // read takes any open QIODevice, and key lookup there also ignores case.
    Result<IniFile> fromBuffer = IniFile::read(buffer);
    ASSERT_TRUE(fromBuffer.ok());
    EXPECT_EQ(fromBuffer->readInteger(u"a", u"X", 0), 1);
}

}  // namespace
}  // namespace tw
