/*
 * Checks how the GEDCOM export window's options go into the preferences and come back.
 * gedcomExportOptionsFrom builds options from a Preferences object, storeGedcomExportOptions
 * writes them into one, and toIni and fromIni carry them through an INI file. Options that are not
 * remembered come back at their defaults, and out-of-range values fall back to defaults. A last
 * test checks the text that reports characters the chosen set cannot write.
 */
#include "gedcom/GedcomExportSettings.h"

#include "settings/IniFile.h"
#include "settings/Preferences.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The export window's choices go into TarwellP.ini and come back from it
// the same; what to export and the LDS details are not remembered.
TEST(GedcomExportSettings, ChoicesSurviveTheSettingsFile)
{
    // Empty preferences give the window's starting choices.
    const GedcomExportOptions defaults = gedcomExportOptionsFrom(Preferences());
    EXPECT_FALSE(defaults.aliases);
    EXPECT_TRUE(defaults.sources);
    EXPECT_TRUE(defaults.notes);
    EXPECT_EQ(defaults.characterSet, CharacterSet::Ansi);
    EXPECT_EQ(defaults.receiver, GedcomReceiver::File);
    EXPECT_TRUE(defaults.submitterName.isEmpty());

    GedcomExportOptions chosen;
    chosen.what = ExportSelection::FamilyRange;
    chosen.rangeFrom = 2;
    chosen.templeEntry = QStringLiteral("MANTI = Manti Utah");
    chosen.aliases = true;
    chosen.sources = false;
    chosen.refNumbers = true;
    chosen.nonGedcomFields = true;
    chosen.privacy = 9;
    chosen.keepBirthsPrivate = true;
    chosen.characterSet = CharacterSet::Utf8;
    chosen.receiver = GedcomReceiver::TempleReady;
    chosen.copyright = QStringLiteral("(c) Ann Lee");
    chosen.fileNotes = QStringLiteral("From the parish books\n\nand letters");
    chosen.submitterName = QStringLiteral("Ann Lee");
    chosen.submitterAddress = QStringLiteral("1 High Street\nCork");
    chosen.submitterPhone = QStringLiteral("555 0100");
    Preferences prefs;
    storeGedcomExportOptions(chosen, prefs);
    const IniFile ini = prefs.toIni(QStringLiteral("3.0"));
    // The character set and the receiver are stored as numbers, and the address is stored one line
    // per key, with Cork, its second line, in AddrLines2.
    EXPECT_EQ(ini.readString(u"GEDCOM", u"CharSet"), QStringLiteral("2"));
    EXPECT_EQ(ini.readString(u"GEDCOM", u"Receiver"), QStringLiteral("3"));
    EXPECT_EQ(ini.readString(u"GEDCOM", u"AddrLines2"), QStringLiteral("Cork"));

    const GedcomExportOptions back = gedcomExportOptionsFrom(Preferences::fromIni(ini, {}));
    // The selection, its range and the temple entry are not stored, so they return at their
    // defaults.
    EXPECT_EQ(back.what, ExportSelection::AllFamilies);
    EXPECT_EQ(back.rangeFrom, 0);
    EXPECT_TRUE(back.templeEntry.isEmpty());
    EXPECT_FALSE(back.nonGedcomFields) << "not among the remembered choices";
    EXPECT_EQ(back.aliases, chosen.aliases);
    EXPECT_EQ(back.sources, chosen.sources);
    EXPECT_EQ(back.refNumbers, chosen.refNumbers);
    EXPECT_EQ(back.privacy, chosen.privacy);
    EXPECT_EQ(back.keepBirthsPrivate, chosen.keepBirthsPrivate);
    EXPECT_EQ(back.characterSet, chosen.characterSet);
    EXPECT_EQ(back.receiver, chosen.receiver);
    EXPECT_EQ(back.copyright, chosen.copyright);
    EXPECT_EQ(back.fileNotes, chosen.fileNotes);
    EXPECT_EQ(back.submitterName, chosen.submitterName);
    EXPECT_EQ(back.submitterAddress, chosen.submitterAddress);
    EXPECT_EQ(back.submitterPhone, chosen.submitterPhone);
}

// A hand-edited file cannot give the window a value it has no control for.
TEST(GedcomExportSettings, ValuesOutOfRangeFallBack)
{
    // A hand-written file with CRLF line ends, as the settings file uses.
    const IniFile ini =
        IniFile::fromBytes(QByteArrayLiteral("[GEDCOM]\r\nCharSet=7\r\nReceiver=-1\r\nNotesLevel=999\r\n"));
    const GedcomExportOptions o = gedcomExportOptionsFrom(Preferences::fromIni(ini, {}));
    EXPECT_EQ(o.characterSet, CharacterSet::Ansi);
    EXPECT_EQ(o.receiver, GedcomReceiver::File);
    // NotesLevel feeds privacy; 999 does not fit, and the value comes back as 255.
    EXPECT_EQ(o.privacy, 255);
}

TEST(GedcomExportSettings, UnwritableCharactersNameTheFirstTwentyRecords)
{
    GedcomExportResult check;
    check.unwritable = 3;
    check.unwritableRecords = {QStringLiteral("HEAD"), QStringLiteral("I1")};
    // With fewer than twenty records, every record is named after the count and the set's display
    // name.
    EXPECT_EQ(unwritableCharactersText(check, CharacterSet::Ansi),
              QStringLiteral("3 characters cannot be written in Windows ANSI (records HEAD, I1)"));
    check.unwritable = 30;
    check.unwritableRecords.clear();
    // With 21 records only the first twenty are named, followed by an ellipsis; the leading number
    // is the character count, 30, not the record count.
    for (int i = 1; i <= 21; ++i)
        check.unwritableRecords << QStringLiteral("I%1").arg(i);
    const QString text = unwritableCharactersText(check, CharacterSet::Ansel);
    EXPECT_TRUE(text.startsWith(QStringLiteral("30 characters cannot be written in ANSEL (records I1, I2, ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("I19, I20, ...)"))) << text.toStdString();
}

}  // namespace
}  // namespace tw
