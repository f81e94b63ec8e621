/*
 * Reads the export window's remembered choices out of the program settings and writes them back,
 * as the reverse of each other. Check boxes map to flags and text fields to text. The character
 * set and receiving system are stored as positions in two fixed lists, so the order of those lists
 * is the meaning of the stored numbers. Notes and the submitter's address are stored as separate
 * lines and become one newline-joined text in the options.
 */
#include "gedcom/GedcomExportSettings.h"

#include "settings/Preferences.h"

#include <array>

namespace tw {

namespace {

// Index in the settings file -> choice; the order of the window's buttons.
constexpr std::array CharacterSets{CharacterSet::Ansi, CharacterSet::Ansel, CharacterSet::Utf8};
// A stored receiver is its position here: 0 File, 1 TarwellPro, 2 AncestralFile, 3 TempleReady.
constexpr std::array Receivers{GedcomReceiver::File, GedcomReceiver::TarwellPro, GedcomReceiver::AncestralFile,
                               GedcomReceiver::TempleReady};

// Linear search for the value's position; a value not in the list is stored as 0, the first
// choice.
template <typename Choices, typename Value> int indexOf(const Choices& choices, Value value)
{
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == value)
            return int(i);
    return 0;
}

QStringList linesOf(const QString& text)
{
    // Empty text stores no lines at all rather than one empty line; otherwise the text is cut at
    // each newline, the reverse of the join on loading.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

}  // namespace

GedcomExportOptions gedcomExportOptionsFrom(const Preferences& prefs)
{
    GedcomExportOptions o;
    o.aliases = prefs.flag(SettingKey::GedAliases);
    o.sources = prefs.flag(SettingKey::GedSources);
    o.notes = prefs.flag(SettingKey::GedNotes);
    o.refNumbers = prefs.flag(SettingKey::GedRefs);
    // The stored level is clamped to 0..255, so a stored 300 is read as 255 and -4 as 0.
    o.privacy = qBound(0, prefs.integer(SettingKey::GedNotesLevel), 255);
    o.keepBirthsPrivate = prefs.flag(SettingKey::GedPrivateBirths);
    o.characterSet = CharacterSets[std::size_t(prefs.integer(SettingKey::GedCharacterSet))];
    o.receiver = Receivers[std::size_t(prefs.integer(SettingKey::GedReceiver))];
    o.copyright = prefs.text(SettingKey::GedCopyright);
    // Note lines come back as one text with newline separators, which storeGedcomExportOptions
    // splits again.
    o.fileNotes = prefs.submitterNoteLines().join(u'\n');
    o.submitterName = prefs.text(SettingKey::GedSubmitterName);
    o.submitterAddress = prefs.submitterAddressLines().join(u'\n');
    o.submitterPhone = prefs.text(SettingKey::GedPhone);
    return o;
}

void storeGedcomExportOptions(const GedcomExportOptions& o, Preferences& prefs)
{
    prefs.setFlag(SettingKey::GedAliases, o.aliases);
    prefs.setFlag(SettingKey::GedSources, o.sources);
    prefs.setFlag(SettingKey::GedNotes, o.notes);
    prefs.setFlag(SettingKey::GedRefs, o.refNumbers);
    prefs.setInteger(SettingKey::GedNotesLevel, o.privacy);
    prefs.setFlag(SettingKey::GedPrivateBirths, o.keepBirthsPrivate);
    prefs.setInteger(SettingKey::GedCharacterSet, indexOf(CharacterSets, o.characterSet));
    prefs.setInteger(SettingKey::GedReceiver, indexOf(Receivers, o.receiver));
    prefs.setText(SettingKey::GedCopyright, o.copyright);
    prefs.setSubmitterNoteLines(linesOf(o.fileNotes));
    prefs.setText(SettingKey::GedSubmitterName, o.submitterName);
    prefs.setSubmitterAddressLines(linesOf(o.submitterAddress));
    prefs.setText(SettingKey::GedPhone, o.submitterPhone);
}

}  // namespace tw
