/*
 * Exercises the program preferences: loading from an INI file against a fixed SettingsEnvironment,
 * and falling back to defaults for missing or unusable values. It also covers saving while keeping
 * unknown sections and keys, and the list-shaped settings such as recent databases, stored
 * queries, button placements and custom colours. The helpers write raw bytes to a temporary folder
 * and load them, so each test starts from a file on disk. Many defaults are derived from the
 * environment, so the values chosen in environment() feed the expectations below.
 */
#include "settings/Preferences.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using K = SettingKey;

// These are the machine facts that defaults derive from; the colour depth argument lets a test
// compare 24-bit and 8-bit defaults. The comma separator shows up in saved numbers, the documents
// folder in default folders, and the work area and navigator size in the navigator's default
// position.
SettingsEnvironment environment(int colourDepth = 24)
{
    SettingsEnvironment env;
    env.colourDepth = colourDepth;
    env.workArea = QRect(0, 0, 1280, 984);
    env.navigatorSize = QSize(200, 150);
    env.windowText = {1, 1, 1};
    env.greyText = {100, 100, 100};
    env.buttonFace = {212, 208, 200};
    env.documentsFolder = QStringLiteral("/home/tester/Documents/FNPro");
    env.paperSize = 9;
    env.decimalSeparator = u',';
    env.now = QDateTime(QDate(2024, 3, 1), QTime(12, 0));
    return env;
}

// Bold and italic default to off, so most calls name only face, size and colour.
FontSpec font(const char* name, int size, Rgb colour, bool bold = false, bool italic = false)
{
    FontSpec result;
    result.name = QString::fromLatin1(name);
    result.size = size;
    result.colour = colour;
    result.bold = bold;
    result.italic = italic;
    return result;
}

// A failed load is recorded as a test failure, and a default Preferences for the same environment
// is returned so the test can go on.
Preferences loaded(const QByteArray& bytes, const SettingsEnvironment& env = environment())
{
    test::TempFolder folder;
    folder.write(QStringLiteral("TarwellP.ini"), bytes);
    Result<Preferences> prefs = Preferences::load(folder.filePath(QStringLiteral("TarwellP.ini")), env);
    EXPECT_TRUE(prefs.ok());
    return prefs.ok() ? *prefs : Preferences(env);
}

TEST(Preferences, AnEmptyFileGivesTheDefaultsOfEverySection)
{
    const Preferences prefs = loaded({});

    const std::pair<K, bool> flags[] = {
        {K::PageInches, true},     {K::PageFooter, true},
        {K::GridOn, false},        {K::ShowTreeArea, true},
        {K::ShowNavigator, false}, {K::UseTab, false},
        {K::SortChildren, true},   {K::NewDead, false},
        {K::ErrorSound, true},     {K::GedAddSource, false},
        {K::GedSources, true},     {K::ReportWordWrap, true},
        {K::PdfEncrypt, false},    {K::WebClearOutputFolder, true},
        {K::WebHideLiving, false}, {K::DeathDead, true},
        {K::DtErrOverAge, true},   {K::OnThisDayEvents, true},
    };
    for (const auto& [key, value] : flags)
        EXPECT_EQ(prefs.flag(key), value) << settingDef(key).name.toString().toStdString();

    // NavLeft and NavTop put the navigator in the work area's bottom right corner: 1280 - 200 =
    // 1080 and 984 - 150 = 834. PagePrtSize follows env.paperSize.
    const std::pair<K, int> integers[] = {
        {K::PageFooterAlign, 2},      {K::PageNumberAlign, 0},
        {K::GridSpacing, 60},         {K::LayerContrast, 24},
        {K::JpegQuality, 80},         {K::TimelineId, 1},
        {K::GedCodePage, 0},          {K::ReportOddEven, 2},
        {K::PdfCompression, 4},       {K::PdfFontMode, 1},
        {K::WebGalleryWidth, 3},      {K::WebBigSize, 1500},
        {K::DeathMarriageYears, 80},  {K::PersonPickerWidth, 640},
        {K::FamilyPickerHeight, 298}, {K::DtErrBirthAfterFatherDeathValue, 40},
        {K::NavLeft, 1280 - 200},     {K::NavTop, 984 - 150},
        {K::PagePrtSize, 9},
    };
    for (const auto& [key, value] : integers)
        EXPECT_EQ(prefs.integer(key), value) << settingDef(key).name.toString().toStdString();

    // Both folders default to env.documentsFolder, and GedPhone to a null string.
    const std::pair<K, QString> texts[] = {
        {K::PageFooterText, QStringLiteral("Rev:")},
        {K::Delimiter, QStringLiteral(",")},
        {K::PictureFileType, QStringLiteral("JPG")},
        {K::RegionalFile, QStringLiteral("Default.rgn")},
        {K::WebTitle, QStringLiteral("Genealogy start page")},
        {K::BackupFolder, QStringLiteral("/home/tester/Documents/FNPro")},
        {K::TimelineFolder, QStringLiteral("/home/tester/Documents/FNPro")},
        {K::GedPhone, QString()},
    };
    for (const auto& [key, value] : texts)
        EXPECT_EQ(prefs.text(key), value) << settingDef(key).name.toString().toStdString();

    EXPECT_DOUBLE_EQ(prefs.number(K::PageLeftMargin), 0.5);
    EXPECT_DOUBLE_EQ(prefs.number(K::PageTopMargin), 1.0);

    // FontList and FontListGrey take their colours from env.windowText and env.greyText, while the
    // tree fonts use fixed colours.
    const Rgb black{0, 0, 0};
    EXPECT_EQ(prefs.font(K::FontTreeArea), font("Arial", 8, black, true));
    EXPECT_EQ(prefs.font(K::FontFamSummaryGrey), font("Arial", 8, {128, 128, 128}));
    EXPECT_EQ(prefs.font(K::FontList), font("MS Sans Serif", 8, {1, 1, 1}));
    EXPECT_EQ(prefs.font(K::FontListGrey), font("MS Sans Serif", 8, {100, 100, 100}));
    EXPECT_EQ(prefs.font(K::PrintFont3), font("Times New Roman", 10, black, true));
    EXPECT_EQ(prefs.font(K::PrintFont10), font("Times New Roman", 10, black, false, true));

    EXPECT_EQ(prefs.colour(K::ColourFamRect), (Rgb{211, 213, 254}));
    EXPECT_EQ(prefs.colour(K::ColourTimeline), (Rgb{233, 232, 234}));
    // At colour depth 8 the colour defaults change: ColourFamRect becomes grey and ColourTimeline
    // follows env.buttonFace.
    const Preferences basic = loaded({}, environment(8));
    EXPECT_EQ(basic.colour(K::ColourFamRect), (Rgb{192, 192, 192}));
    EXPECT_EQ(basic.colour(K::ColourTimeline), (Rgb{212, 208, 200}));  // button face
    EXPECT_EQ(basic.colour(K::ColourButtonHover), (Rgb{0, 255, 255}));

    EXPECT_TRUE(prefs.recentDatabases().folders().isEmpty());
    // An absent optional, not an empty list, marks that no button layout is stored.
    EXPECT_FALSE(prefs.buttonPlacements().has_value());
    EXPECT_EQ(prefs.buttonBarDock(), ButtonBarDock::Top);
    EXPECT_TRUE(prefs.pickList(300).isEmpty());
    EXPECT_TRUE(prefs.storedQueries().isEmpty());

    // A missing file reads like an empty one.
    Result<Preferences> missing = Preferences::load(QStringLiteral("/nonexistent/TarwellP.ini"), environment());
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing->colour(K::ColourFamRect), prefs.colour(K::ColourFamRect));
}

// Each value here is present but unusable: a colour part above 255, a colour that is not numbers,
// zero grid spacing, contrast 99, code page 9, footer alignment -1 and an unknown dock position.
// Each reads as its default rather than being clamped or failing the load.
TEST(Preferences, UnusableValuesGiveTheDefault)
{
    const Preferences prefs = loaded("[Colours]\r\nFamRect=300,0,0\r\nMale=red\r\n"
                                     "[Prefs]\r\nGrid=0\r\nContrast=99\r\n"
                                     "[GEDCOM]\r\nCodePage=9\r\n"
                                     "[Page]\r\nFooterAlign=-1\r\nInches=y\r\n"
                                     "[Buttons]\r\nPosition=middle\r\n"
                                     "[PrintFon0]\r\nStyle=bold,ITALIC,shadow\r\n");
    EXPECT_EQ(prefs.colour(K::ColourFamRect), (Rgb{211, 213, 254}));
    EXPECT_EQ(prefs.colour(K::ColourMale), (Rgb{36, 36, 255}));
    EXPECT_EQ(prefs.integer(K::GridSpacing), 60);
    EXPECT_EQ(prefs.integer(K::LayerContrast), 24);
    EXPECT_EQ(prefs.integer(K::GedCodePage), 0);
    EXPECT_EQ(prefs.integer(K::PageFooterAlign), 2);
    // Inches=y reads as false, not as the default true.
    EXPECT_FALSE(prefs.flag(K::PageInches));
    EXPECT_EQ(prefs.buttonBarDock(), ButtonBarDock::Top);
    // Face, size and colour are PrintFont0's defaults, since its section gives only a style.
    EXPECT_EQ(prefs.font(K::PrintFont0), font("Arial", 18, {0, 0, 0}, true, true));

    // Working on a copy leaves prefs untouched; the refused zero leaves the earlier 60 in place.
    Preferences changed = prefs;
    changed.setInteger(K::GridSpacing, 0);  // a caller is held to the same rules
    EXPECT_EQ(changed.integer(K::GridSpacing), 60);
}

// Changes every kind of setting on preferences read from a file with an unknown key and section,
// then saves. The test checks the raw bytes, reloads, and compares setting by setting.
TEST(Preferences, SaveAndLoadKeepEveryChangeAndWhatTheyDoNotKnow)
{
    const SettingsEnvironment env = environment();
    // FutureOption and the Plugins section are unknown to the program, and Sort = Y has spaces
    // around the equals sign.
    const IniFile original = IniFile::fromBytes("[Prefs]\r\nSort = Y\r\nFutureOption=7\r\n\r\n"
                                                "[Plugins]\r\nEnabled=Y\r\n");
    Preferences prefs = Preferences::fromIni(original, env);

    prefs.setFlag(K::GridOn, true);
    prefs.setInteger(K::GridSpacing, 30);
    prefs.setNumber(K::PageLeftMargin, 0.8);
    prefs.setText(K::PageFooterText, QStringLiteral(" Revised: "));
    prefs.setText(K::BackupFolder, QStringLiteral("C:\\Backups\\Tarwell"));
    prefs.setColour(K::ColourFamRect, {1, 2, 3});
    prefs.setFont(K::FontNotes, font("DejaVu Sans", 11, {9, 8, 7}, true, true));
    prefs.setButtonBarDock(ButtonBarDock::Left);
    prefs.recentDatabases().setFolders({QStringLiteral("/data/Smith"), QStringLiteral("/data/Jones tree")});
    // A left of std::nullopt must come back absent, not as zero, since the optionals are compared
    // below.
    prefs.setButtonPlacements(QList<ButtonPlacement>{{QStringLiteral("OpenBtn"), 10, 4, true},
                                                     {QStringLiteral("PrintBtn"), std::nullopt, 4, false}});
    prefs.setPickList(301, {{QStringLiteral("London"), 45000.5}, {QStringLiteral("Paris"), 45351.25}});
    // Leading spaces, embedded double quotes and a missing description check that the writer keeps
    // query text exactly.
    prefs.setStoredQueries({{{QStringLiteral("SELECT * FROM People"), QStringLiteral("  WHERE Surname = \"Smith\"")},
                             QStringLiteral("Smiths")},
                            {{QStringLiteral("SELECT Code FROM Families")}, QString()}});
    // The empty middle line must keep its place rather than closing up the list.
    prefs.setSubmitterNoteLines({QStringLiteral("Line one"), QString(), QStringLiteral("Line three")});
    prefs.setWebNoteLines({QStringLiteral("Welcome")});
    std::array<QString, Preferences::kCustomColourCount> custom;
    custom[0] = QStringLiteral("FF8000");
    prefs.setCustomColours(custom);
    prefs.setReportControl(QStringLiteral("TitleEdit"), QStringLiteral("My report"));
    prefs.setReportControlFlag(QStringLiteral("IndexCB"), true);
    prefs.setPickerColumnWidths({{0, 120}, {3, 64}});

    test::TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("TarwellP.ini"));
    ASSERT_TRUE(prefs.save(path, QStringLiteral("3.30.0")).ok());
    const QByteArray bytes = folder.read(QStringLiteral("TarwellP.ini"));
    // The untouched Prefs keys keep their order and spacing, and FutureOption is written back
    // unchanged.
    EXPECT_TRUE(bytes.startsWith("[Prefs]\r\nSort = Y\r\nFutureOption=7\r\n"));
    EXPECT_TRUE(bytes.contains("[Plugins]\r\nEnabled=Y\r\n"));
    // Numbers are written with env.decimalSeparator, so 0.8 appears as 0,8.
    EXPECT_TRUE(bytes.contains("LeftMargin=0,8\r\n"));
    // Save stamps the version it is given into [Info], which is why InfoVersion is left out of the
    // loop below.
    EXPECT_TRUE(bytes.contains("[Info]\r\nVersion=3.30.0\r\n"));

    Result<Preferences> again = Preferences::load(path, env);
    ASSERT_TRUE(again.ok());
    for (const SettingDef& def : settingDefs(SettingsFile::Program)) {
        if (def.key != K::InfoVersion) {
            EXPECT_EQ(again->value(def.key), prefs.value(def.key))
                << def.section.toString().toStdString() << "/" << def.name.toString().toStdString();
        }
    }
    EXPECT_EQ(again->text(K::InfoVersion), QStringLiteral("3.30.0"));
    EXPECT_EQ(again->recentDatabases().folders(), prefs.recentDatabases().folders());
    EXPECT_EQ(again->buttonPlacements(), prefs.buttonPlacements());
    EXPECT_EQ(again->pickList(301), prefs.pickList(301));
    EXPECT_EQ(again->storedQueries(), prefs.storedQueries());
    EXPECT_EQ(again->submitterNoteLines(), prefs.submitterNoteLines());
    EXPECT_EQ(again->webNoteLines(), prefs.webNoteLines());
    EXPECT_EQ(again->customColours(), prefs.customColours());
    EXPECT_EQ(again->reportControls(), prefs.reportControls());
    // The name is matched regardless of case: IndexCB was set and indexcb is asked for; false is
    // only the fallback.
    EXPECT_TRUE(again->reportControlFlag(u"indexcb", false));
    EXPECT_EQ(again->pickerColumnWidths(), prefs.pickerColumnWidths());
}

// PDF passwords are typed for each export and never kept: those an older
// version left in the file are dropped at the next save.
TEST(Preferences, PdfPasswordsAreNeverWritten)
{
    // The Encrypt flag is read, and the passwords on either side of it must not reach the saved
    // file.
    const Preferences prefs = loaded("[PDF]\r\nOwnerPW=old-secret\r\nEncrypt=Y\r\nUserPW=other-secret\r\n");
    EXPECT_TRUE(prefs.flag(K::PdfEncrypt));
    test::TempFolder folder;
    ASSERT_TRUE(prefs.save(folder.filePath(QStringLiteral("TarwellP.ini")), QStringLiteral("3.30.0")).ok());
    const QByteArray bytes = folder.read(QStringLiteral("TarwellP.ini"));
    EXPECT_FALSE(bytes.contains("secret"));
    EXPECT_FALSE(bytes.contains("PW="));
    EXPECT_TRUE(bytes.contains("Encrypt=Y"));
}

// Reads lists whose counts and numbering disagree with their entries, then writes shorter lists
// over them and checks that only the new keys remain.
TEST(Preferences, ListsAreWrittenExactlyAndReadDefensively)
{
    // Query 1 numbers its lines from L0 and query 2 from L1. Button 3 is hidden and has a left but
    // no top.
    const Preferences prefs = loaded("[DBNames]\r\nNumberOf=2000000000\r\nName1=/a\r\nName2=/b\r\nName3=/c\r\n"
                                     "[SQL]\r\nNumberOf=2\r\nQLines1=2\r\nQ1L0=SELECT *\r\nQ1L1=FROM People\r\n"
                                     "Q1Desc=All\r\nQLines2=1\r\nQ2L1=x\r\nQ2Desc=Old\r\n"
                                     "[Buttons]\r\nQty=3\r\nBtnName1=OpenBtn\r\nBtnName2=\r\nBtnName3=SaveBtn\r\n"
                                     "BtnVis3=N\r\nBtnLeft3=12\r\n");
    // A damaged count reads what is there; lists numbered from 0 read too.
    EXPECT_EQ(prefs.recentDatabases().folders(),
              (QStringList{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")}));
    ASSERT_EQ(prefs.storedQueries().size(), 2);
    EXPECT_EQ(prefs.storedQueries().at(0).lines,
              (QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM People")}));
    ASSERT_TRUE(prefs.buttonPlacements().has_value());
    ASSERT_EQ(prefs.buttonPlacements()->size(), 2);  // the nameless entry is skipped
    // BtnVis3=N gives visible false, BtnLeft3=12 gives left 12, and the missing top stays
    // std::nullopt.
    EXPECT_EQ(prefs.buttonPlacements()->at(1), (ButtonPlacement{QStringLiteral("SaveBtn"), 12, std::nullopt, false}));

    Preferences shorter = prefs;
    shorter.recentDatabases().setFolders({QStringLiteral("/b")});
    shorter.setStoredQueries({{{QStringLiteral("SELECT Code FROM People")}, QStringLiteral("Codes")}});
    shorter.setButtonPlacements(std::nullopt);
    // toIni rewrites each list section from scratch. Name2, Name3, the second query and the old
    // button keys are gone, and the query line is numbered from 1.
    const IniFile ini = shorter.toIni(QStringLiteral("3.30"));
    EXPECT_EQ(ini.keys(u"DBNames"), (QStringList{QStringLiteral("NumberOf"), QStringLiteral("Name1")}));
    EXPECT_EQ(ini.keys(u"SQL"), (QStringList{QStringLiteral("NumberOf"), QStringLiteral("QLines1"),
                                             QStringLiteral("Q1L1"), QStringLiteral("Q1Desc")}));
    // With no placements, Buttons keeps only its Position and a Qty of -1.
    EXPECT_EQ(ini.keys(u"Buttons"), (QStringList{QStringLiteral("Qty"), QStringLiteral("Position")}));
    EXPECT_EQ(ini.readInteger(u"Buttons", u"Qty", 0), -1);
}

// checkAdd puts the folder at the head, drops a duplicate from its old place and trims the tail to
// nine; remove closes the gap.
TEST(Preferences, RecentDatabasesKeepNineNewestFirst)
{
    RecentDatabases recent;
    for (int i = 1; i <= 9; ++i)
        recent.checkAdd(QStringLiteral("/data/db%1").arg(i));
    ASSERT_EQ(recent.folders().size(), 9);
    EXPECT_EQ(recent.folders().front(), QStringLiteral("/data/db9"));
    EXPECT_EQ(recent.folders().back(), QStringLiteral("/data/db1"));

    recent.checkAdd(QStringLiteral("/data/db10"));  // the oldest drops out
    EXPECT_EQ(recent.folders().size(), 9);
    EXPECT_EQ(recent.folders().front(), QStringLiteral("/data/db10"));
    EXPECT_FALSE(recent.folders().contains(QStringLiteral("/data/db1")));

    recent.checkAdd(QStringLiteral("/data/db5"));  // re-opened: moves to the head
    EXPECT_EQ(recent.folders().size(), 9);
    EXPECT_EQ(recent.folders().at(0), QStringLiteral("/data/db5"));
    EXPECT_EQ(recent.folders().at(1), QStringLiteral("/data/db10"));
    EXPECT_EQ(recent.folders().count(QStringLiteral("/data/db5")), 1);

    recent.remove(QStringLiteral("/data/db10"));
    EXPECT_EQ(recent.folders().size(), 8);
    EXPECT_EQ(recent.folders().at(1), QStringLiteral("/data/db9"));
}

TEST(Preferences, CustomColoursOfferTheCurrentColoursOnAPastelScreen)
{
    EXPECT_EQ(Preferences::customColourText({255, 128, 0}), QStringLiteral("0080FF"));  // blue, green, red
    // parseCustomColour reverses customColourText, and text that does not parse gives an empty
    // optional.
    EXPECT_EQ(Preferences::parseCustomColour(u"0080FF"), (Rgb{255, 128, 0}));
    EXPECT_FALSE(Preferences::parseCustomColour(u"zz").has_value());

    // With 24-bit colour and no saved custom colours, the offer is built from the current colours:
    // the tree area colour in slot 0, the button hover colour in slot 9, and slot 10 empty.
    Preferences pastel(environment(24));
    pastel.setColour(K::ColourTreeArea, {10, 20, 30});
    const auto offered = pastel.offeredCustomColours();
    EXPECT_EQ(offered[0], Preferences::customColourText({10, 20, 30}));
    EXPECT_EQ(offered[9], Preferences::customColourText(pastel.colour(K::ColourButtonHover)));
    EXPECT_TRUE(offered[10].isEmpty());

    // At colour depth 8 nothing is offered from the current colours.
    EXPECT_TRUE(Preferences(environment(8)).offeredCustomColours()[0].isEmpty());

    std::array<QString, Preferences::kCustomColourCount> saved;
    saved[3] = QStringLiteral("123456");
    // Once a saved colour exists, the saved array is offered as it stands, even with slot 0 empty.
    pastel.setCustomColours(saved);
    EXPECT_EQ(pastel.offeredCustomColours(), saved);
}

// keptOnWorkArea moves a rectangle back inside the area without resizing it. 1200 + 200 overruns
// 1280, so left becomes 1080; 900 + 150 overruns 984, so top becomes 834. A negative corner goes
// to 0, and a rectangle wider than the area is pinned to its left edge.
TEST(Preferences, ToolWindowsAreKeptOnTheWorkArea)
{
    const QRect area(0, 0, 1280, 984);
    EXPECT_EQ(keptOnWorkArea(QRect(1200, 900, 200, 150), area), QRect(1080, 834, 200, 150));
    EXPECT_EQ(keptOnWorkArea(QRect(-50, -10, 200, 150), area), QRect(0, 0, 200, 150));
    EXPECT_EQ(keptOnWorkArea(QRect(100, 100, 200, 150), area), QRect(100, 100, 200, 150));
    EXPECT_EQ(keptOnWorkArea(QRect(100, 100, 2000, 150), area).topLeft(), QPoint(0, 100));
}

}  // namespace
}  // namespace tw
