/*
 * Tests the per-database, regional and window placement settings: how each reads an INI file,
 * which values it refuses in favour of defaults, and what it drops or keeps on saving. It also
 * covers how RegionalSettings feeds the date routines through dateConfigFrom and storeDateConfig.
 * DatabaseSettings and RegionalSettings go through files in a temporary folder, while
 * WindowPlacement goes through an IniFile in memory.
 */
#include "core/DateConfigSettings.h"
#include "settings/DatabaseSettings.h"
#include "settings/RegionalSettings.h"
#include "settings/WindowPlacement.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using K = SettingKey;

// The stored folder is trimmed and loses a trailing separator. It is kept only when it is
// Pictures, including in lower case, or a path below it, with separators left as written. A
// different name, a name that merely starts with Pictures, any .. step, an absolute path or an
// empty value all read as Pictures.
TEST(DatabaseSettings, PicturesFolderMustBePicturesOrBelowIt)
{
    const struct {
        QString stored;
        QString read;
    } cases[] = {
        {QStringLiteral("Photos"), QStringLiteral("Pictures")},
        {QStringLiteral("Pictures\\Scans"), QStringLiteral("Pictures\\Scans")},
        {QStringLiteral("Pictures/Scans"), QStringLiteral("Pictures/Scans")},
        {QStringLiteral("  pictures  "), QStringLiteral("pictures")},
        {QStringLiteral("Pictures\\"), QStringLiteral("Pictures")},
        {QStringLiteral("PicturesOld"), QStringLiteral("Pictures")},
        {QStringLiteral("..\\Pictures"), QStringLiteral("Pictures")},
        {QStringLiteral("Pictures\\..\\..\\etc"), QStringLiteral("Pictures")},
        {QStringLiteral("Pictures/../Other"), QStringLiteral("Pictures")},
        {QStringLiteral("/home/me/Pictures"), QStringLiteral("Pictures")},
        {QString(), QStringLiteral("Pictures")},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.writeString(u"Prefs", u"PicsFolder", c.stored);
        EXPECT_EQ(DatabaseSettings::fromIni(ini).picturesFolder(), c.read) << c.stored.toStdString();
    }
    // picturesPath joins the database folder and the stored folder, turning backslashes into
    // forward slashes.
    DatabaseSettings settings;
    settings.setPicturesFolder(QStringLiteral("Pictures\\Family\\1900s"));
    EXPECT_EQ(settings.picturesPath(QStringLiteral("/data/Smith")),
              QStringLiteral("/data/Smith/Pictures/Family/1900s"));
}

// Entry 1 (P) becomes a person tag and entry 2 (F) a family tag. Saving drops the whole GEDCOM
// section and writes JustConverted back as N, while the unknown Custom key survives.
TEST(DatabaseSettings, WritingDropsTheLegacyTagsAndTheConversionMark)
{
    test::TempFolder folder;
    folder.write(QStringLiteral("DB.ini"), "[GEDCOM]\r\nGEDTags=3\r\nGEDTag1=P,Occupation,OCCU\r\n"
                                           "GEDTag2=F;Witness, of,_WITN\r\nGEDTag3=bad\r\n\r\n"
                                           "[Startup]\r\nFamily=F12\r\nRandom=N\r\nJustConverted=Y\r\n"
                                           "Custom=kept\r\n");
    Result<DatabaseSettings> settings = DatabaseSettings::load(folder.path());
    ASSERT_TRUE(settings.ok());
    // A tag name may itself contain a comma, as Witness, of shows; GEDTag3=bad yields no tag.
    EXPECT_EQ(settings->personTags(), (QList<GedcomTagPair>{{QStringLiteral("Occupation"), QStringLiteral("OCCU")}}));
    EXPECT_EQ(settings->familyTags(), (QList<GedcomTagPair>{{QStringLiteral("Witness, of"), QStringLiteral("_WITN")}}));
    EXPECT_TRUE(settings->justConverted());
    EXPECT_EQ(settings->text(K::StartFamily), QStringLiteral("F12"));
    EXPECT_FALSE(settings->flag(K::StartRandom));
    // No origin keys are in the file, so this is the default, and the saved file carries
    // 1070000000 under OldDBOriginY.
    EXPECT_EQ(settings->integer(K::OldOriginX), 1070000000);

    ASSERT_TRUE(settings->save(folder.path()).ok());
    Result<IniFile> written = IniFile::load(folder.filePath(QStringLiteral("DB.ini")));
    ASSERT_TRUE(written.ok());
    EXPECT_FALSE(written->hasSection(u"GEDCOM"));
    EXPECT_EQ(written->readString(u"Startup", u"JustConverted"), QStringLiteral("N"));
    EXPECT_EQ(written->readString(u"Startup", u"Custom"), QStringLiteral("kept"));
    // PicsFolder was absent on load and is written with its default.
    EXPECT_EQ(written->readString(u"Prefs", u"PicsFolder"), QStringLiteral("Pictures"));
    EXPECT_EQ(written->readInteger(u"Startup", u"OldDBOriginY", 0), 1070000000);

    // No current database: nothing is written anywhere.
    EXPECT_TRUE(DatabaseSettings().save(QString()).ok());
    // A folder without DB.ini starts from the defaults, not from the last database.
    Result<DatabaseSettings> fresh = DatabaseSettings::load(folder.filePath(QStringLiteral("Other")));
    // A missing DB.ini is not an error.
    ASSERT_TRUE(fresh.ok());
    EXPECT_TRUE(fresh->text(K::StartFamily).isEmpty());
    EXPECT_FALSE(fresh->justConverted());
}

// Each rejected value reads as its default. Input format 99 and output format 13 are out of range,
// a two-character separator is refused, and the empty phrase 69 gives (none). Month 1 and
// qualifier 3 come from the file, while month 12 and day 1 fall back.
TEST(RegionalSettings, OutOfRangeValuesAndEmptyPhrasesGiveTheDefaults)
{
    const IniFile ini = IniFile::fromBytes("[FileID]\r\nID=##F&N_Regional##\r\n"
                                           "[Dates]\r\nIPFormat=99\r\nOPFormat=13\r\nIPSep=ab\r\nOPSep=/\r\n"
                                           "Month1=Janvier\r\nMod3=ENV\r\n"
                                           "[ReportStrings]\r\nRS0=Né\r\nRS69=\r\n");
    Result<RegionalSettings> regional = RegionalSettings::fromIni(ini, RegionalLoad::UserChoice);
    ASSERT_TRUE(regional.ok());
    EXPECT_EQ(regional->integer(K::InputFormat), 1);
    EXPECT_EQ(regional->integer(K::OutputFormat), 6);
    EXPECT_EQ(regional->text(K::InputSeparator), QStringLiteral(" "));
    EXPECT_EQ(regional->text(K::OutputSeparator), QStringLiteral("/"));
    EXPECT_EQ(regional->monthName(1), QStringLiteral("Janvier"));
    EXPECT_EQ(regional->monthName(12), QStringLiteral("December"));
    EXPECT_EQ(regional->dayName(1), QStringLiteral("Sunday"));
    EXPECT_EQ(regional->qualifier(3), QStringLiteral("ENV"));
    // Greg is absent from the file, so this first Gregorian day is the default.
    EXPECT_EQ(regional->integer(K::FirstGregorianDay), 5022799);
    EXPECT_EQ(regional->reportPhrase(0), QStringLiteral("Né"));
    EXPECT_EQ(regional->reportPhrase(6), QStringLiteral("b."));
    EXPECT_EQ(regional->reportPhrase(12), QStringLiteral("="));
    EXPECT_EQ(regional->reportPhrase(69), QStringLiteral("(none)"));
    EXPECT_EQ(regional->reportPhrase(75), QStringLiteral("Click here to go to the tree layout"));
    EXPECT_FALSE(regional->hasWebAlphabet());

    // setReportPhrase trims phrase 69 and treats a blank one as empty, which restores the default.
    regional->setReportPhrase(69, QStringLiteral("   "));
    EXPECT_EQ(regional->reportPhrase(69), QStringLiteral("(none)"));
    regional->setReportPhrase(69, QStringLiteral(" (aucun) "));
    EXPECT_EQ(regional->reportPhrase(69), QStringLiteral("(aucun)"));
    regional->setReportPhrase(1, QStringLiteral(" bapt. "));  // only phrase 69 is trimmed
    EXPECT_EQ(regional->reportPhrase(1), QStringLiteral(" bapt. "));
}

// dateConfigFrom copies formats, separators, zero padding, names and the calendar switch into a
// DateConfig, which the date parser and formatter then use.
TEST(RegionalSettings, GiveTheDateRoutinesTheirConfiguration)
{
    const IniFile ini = IniFile::fromBytes("[FileID]\r\nID=##F&N_Regional##\r\n"
                                           "[Dates]\r\nIPFormat=0\r\nIPSep=/\r\nOPFormat=4\r\nOPSep=-\r\n"
                                           "OPZeros=Y\r\nMonth1=Januar\r\nDay1=Sonntag\r\nMod0=ca.\r\n"
                                           "Greg=5022799\r\nJulian=5022787\r\n");
    RegionalSettings regional = *RegionalSettings::fromIni(ini, RegionalLoad::UserChoice);
    const DateConfig config = dateConfigFrom(regional);
    EXPECT_EQ(config.input, (DateSettings{0, u'/', false}));
    EXPECT_EQ(config.output, (DateSettings{4, u'-', true}));
    EXPECT_EQ(config.rules.names.months[0], QStringLiteral("Januar"));
    EXPECT_EQ(config.rules.names.days[0], QStringLiteral("Sonntag"));
    EXPECT_EQ(config.rules.names.qualifiers[0], QStringLiteral("ca."));
    // Input format 0 with / reads 4/7/1776 as day 4, month 7. Output format 4 with - and zero
    // padding writes year, month, day, and the qualifier ca. is recognised and kept.
    const DateParse parsed = StrToGenDate(u"ca. 4/7/1776", config.input, EmptyDate::Allowed, config.rules);
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(GenDateToStr(parsed.date, config.output, config.rules, DateTextFor::Display),
              QStringLiteral("ca. 1776-07-04"));

    // A switch the preferences would refuse is not taken from a file.
    regional.setInteger(K::LastJulianDay, 5022800);
    EXPECT_EQ(dateConfigFrom(regional).rules.calendar, CalendarSwitch());

    DateConfig changed = config;
    changed.rules.calendar = CalendarSwitch{2299161 + 2661577, 2299160 + 2661577 - 10};
    changed.rules.names.qualifiers[3] = QStringLiteral("env.");
    // storeDateConfig writes a DateConfig back into the regional settings, and reading it again
    // must give the same calendar, names and formats.
    storeDateConfig(regional, changed);
    const DateConfig again = dateConfigFrom(regional);
    EXPECT_EQ(again.rules.calendar, changed.rules.calendar);
    EXPECT_EQ(again.rules.names, changed.rules.names);
    EXPECT_EQ(again.input, changed.input);
    EXPECT_EQ(again.output, changed.output);
}

// A file whose FileID differs, or a missing file, fails as a user's choice; at start-up the same
// file is accepted and its values read.
TEST(RegionalSettings, AFileWithoutTheIdIsRefusedUnlessReadAtStartUp)
{
    test::TempFolder folder;
    folder.write(QStringLiteral("French.rgn"), "[FileID]\r\nID=something else\r\n[Dates]\r\nOPFormat=0\r\n");
    const QString path = folder.filePath(QStringLiteral("French.rgn"));

    Result<RegionalSettings> refused = RegionalSettings::load(path, RegionalLoad::UserChoice);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(), QStringLiteral("Not a regional settings file."));
    EXPECT_FALSE(RegionalSettings::load(folder.filePath(QStringLiteral("none.rgn")), RegionalLoad::UserChoice).ok());

    Result<RegionalSettings> startup = RegionalSettings::load(path, RegionalLoad::Startup);
    ASSERT_TRUE(startup.ok());
    EXPECT_EQ(startup->integer(K::OutputFormat), 0);

    // Saved, it carries the ID and every value, and loads as a user's choice.
    startup->setText(K::WebAlphabet, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    startup->setReportPhrase(2, QStringLiteral("Décédé"));
    ASSERT_TRUE(startup->save(path).ok());
    Result<RegionalSettings> again = RegionalSettings::load(path, RegionalLoad::UserChoice);
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again->hasWebAlphabet());
    EXPECT_EQ(again->reportPhrases(), startup->reportPhrases());
    EXPECT_EQ(again->text(K::InputSeparator), QStringLiteral(" "));  // a blank separator survives the file
    Result<IniFile> written = IniFile::load(path);
    ASSERT_TRUE(written.ok());
    // Every report phrase is written, one key each, and Greg is written though it was never in the
    // file.
    EXPECT_EQ(written->keys(u"ReportStrings").size(), kReportPhraseCount);
    EXPECT_EQ(written->readString(u"Dates", u"Greg"), QStringLiteral("5022799"));
}

// Without a Window section the window opens maximized. A stored normal geometry is kept as read,
// even off the desktop; normalGeometryOn moves it, here to the desktop's top left with its size
// unchanged.
TEST(WindowPlacement, DefaultsAndTheDesktopRule)
{
    const WindowPlacement defaults = WindowPlacement::fromIni(IniFile());
    EXPECT_TRUE(defaults.maximized());

    const WindowPlacement placement =
        WindowPlacement::fromIni(IniFile::fromBytes("[Window]\r\nMaximized=N\r\nLeft=-900\r\nTop=5000\r\n"
                                                    "Width=640\r\nHeight=480\r\n"));
    EXPECT_FALSE(placement.maximized());
    EXPECT_EQ(placement.normalGeometry(), QRect(-900, 5000, 640, 480));
    const QRect desktop(0, 0, 1920, 1080);
    EXPECT_EQ(placement.normalGeometryOn(desktop), QRect(0, 0, 640, 480));

    WindowPlacement visible = placement;
    visible.setNormalGeometry(QRect(100, 50, 640, 480));
    // A rectangle already on the desktop is left alone, and toIni and fromIni round-trip it.
    EXPECT_EQ(visible.normalGeometryOn(desktop), QRect(100, 50, 640, 480));
    EXPECT_EQ(WindowPlacement::fromIni(visible.toIni()).normalGeometry(), QRect(100, 50, 640, 480));
}

}  // namespace
}  // namespace tw
