/*
 * Holds the rules of the preferences dialog apart from its widgets. It builds the list of database
 * languages, checks typed entries and returns the first problem with the field it belongs to, and
 * turns alphabet, pictures folder and regional file entries into their stored forms. prefsChanges
 * compares the settings from before and after the dialog. askPrefsFollowUps turns those flags into
 * prompts and calls the actions that databaseFollowUps builds over an open database.
 * chartRebuildNeeded reads the same flags to decide whether the chart must be rebuilt.
 */
#include "shell/PrefsRules.h"

#include "core/DateConfigSettings.h"
#include "core/DateFields.h"
#include "core/RecordLinks.h"
#include "core/Schema.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <unicode/uloc.h>

#include <algorithm>
#include <array>

namespace tw {

namespace {

using K = SettingKey;

// Windows locale identifiers offered for a database: the European
// languages and the main regional variants genealogists ask for.
constexpr std::array kCommonLocales{
    0x0436, 0x041c, 0x042d, 0x0423, 0x0402, 0x0403, 0x041a, 0x0405, 0x0406, 0x0413, 0x0813, 0x0409, 0x0809,
    0x0c09, 0x1009, 0x1409, 0x1809, 0x1c09, 0x0425, 0x0438, 0x040b, 0x040c, 0x080c, 0x0c0c, 0x100c, 0x0407,
    0x0807, 0x0c07, 0x0408, 0x040e, 0x040f, 0x083c, 0x0410, 0x0426, 0x0427, 0x0414, 0x0814, 0x0415, 0x0416,
    0x0816, 0x0418, 0x0419, 0x041b, 0x0424, 0x040a, 0x0c0a, 0x080a, 0x041d, 0x041f, 0x0422, 0x0452, 0x043c,
};

// ICU maps the numeric identifier to a locale id and then to its English display name. Any
// failure, including a name too long for the buffer, or an empty result gives an empty string,
// which buildLanguages skips.
QString localeDisplayName(int locale)
{
    char id[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t idLength = uloc_getLocaleForLCID(uint32_t(locale), id, int32_t(sizeof id), &status);
    if (U_FAILURE(status) || idLength <= 0)
        return {};
    UChar name[160] = {};
    status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayName(id, "en", name, int32_t(std::size(name)), &status);
    if (U_FAILURE(status) || length <= 0)
        return {};
    return QString::fromUtf16(name, length);
}

// Sorted by name, ignoring case; the sort is stable, so equal names keep their table order. The
// entry with locale 0 is added after sorting, so it is always at index 0.
QList<DatabaseLanguage> buildLanguages()
{
    QList<DatabaseLanguage> known;
    for (const int locale : kCommonLocales)
        if (QString name = localeDisplayName(locale); !name.isEmpty())
            known.append({locale, std::move(name)});
    std::stable_sort(known.begin(), known.end(), [](const DatabaseLanguage& a, const DatabaseLanguage& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    known.prepend({0, QStringLiteral("ANSI Standard")});
    return known;
}

// One shared text, also used as the prefix of the range message.
const QString& wholeNumberText()
{
    // The range, when there is one, follows the trailing blank.
    static const QString text = QStringLiteral("This entry must be a whole number ");
    return text;
}

// Compares every key from first to last by enum value, inclusive, so the range must lie within one
// file. FontTreeArea to PrintFont15 covers 25 font sections, and ColourTreeArea to
// ColourButtonHover covers 10 colours.
bool sameKeys(const SettingStore& a, const SettingStore& b, SettingKey first, SettingKey last)
{
    for (int key = int(first); key <= int(last); ++key)
        if (a.value(SettingKey(key)) != b.value(SettingKey(key)))
            return false;
    return true;
}

}  // namespace

// Built once, on first use.
const QList<DatabaseLanguage>& databaseLanguages()
{
    static const QList<DatabaseLanguage> languages = buildLanguages();
    return languages;
}

// Returns the position in databaseLanguages. A locale that is not offered gives 0, the entry for
// locale 0.
int databaseLanguageIndex(int locale)
{
    const QList<DatabaseLanguage>& languages = databaseLanguages();
    const auto found = std::find_if(languages.begin(), languages.end(),
                                    [locale](const DatabaseLanguage& l) { return l.locale == locale; });
    return found == languages.end() ? 0 : int(found - languages.begin());
}

// Lower-case letters, digits and punctuation are refused; only the upper-case letters listed here
// pass.
bool isWebAlphabetLetter(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return true;
    // Windows Latin-1 0xC0 .. 0xDE: the upper-case letters with and
    // without accents, and the multiplication sign among them.
    if (u >= 0x00C0 && u <= 0x00DE)
        return u != 0x00D7;
    return u == 0x0160 || u == 0x0152 || u == 0x017D || u == 0x0178;  // Š Œ Ž Ÿ
}

// An empty alphabet passes, because all_of is true on an empty range. webAlphabetStored then
// stores it as kNoAlphabet.
bool isValidWebAlphabet(QStringView alphabet)
{
    return std::all_of(alphabet.begin(), alphabet.end(), isWebAlphabetLetter);
}

// The stored marker for no alphabet is shown as an empty edit; the two functions below convert in
// both directions.
QString webAlphabetShown(const QString& stored)
{
    return stored == RegionalSettings::kNoAlphabet ? QString() : stored;
}

QString webAlphabetStored(const QString& shown)
{
    // An emptied edit means "no alphabet": the chooser is offered again.
    return shown.isEmpty() ? RegionalSettings::kNoAlphabet.toString() : shown;
}

// Both paths are cleaned and given forward slashes. The chosen folder must lie strictly below the
// database folder, and the prefix check is case-sensitive. Its first component must be Pictures,
// in any case, and the result, joined with backslashes, must be under 54 characters. A database at
// C:/Data/Fam with C:/Data/Fam/Pictures/Weddings chosen gives Pictures\Weddings. The database
// folder itself gives nullopt.
std::optional<QString> picturesFolderSetting(const QString& databaseFolder, const QString& chosenFolder)
{
    if (databaseFolder.isEmpty() || chosenFolder.isEmpty())
        return std::nullopt;
    const QString base = QDir::cleanPath(QDir::fromNativeSeparators(databaseFolder));
    const QString chosen = QDir::cleanPath(QDir::fromNativeSeparators(chosenFolder));
    if (!chosen.startsWith(base + u'/'))
        return std::nullopt;
    const QStringList parts = chosen.mid(base.size() + 1).split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.first().compare(u"Pictures", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QString setting = parts.join(u'\\');
    if (setting.size() >= 54)
        return std::nullopt;
    return setting;
}

QString picturesFolderMessage()
{
    return QStringLiteral("The default picture folder must be \"Pictures\" or a sub-folder, eg. \"Pictures\\My "
                          "folder\" and the path name must be less than 54 characters.");
}

// A file directly in the documents folder is stored by name alone; anything else is stored as a
// cleaned absolute path.
QString regionalFileSetting(const QString& path, const QString& documentsFolder)
{
    const QFileInfo file(path);
    if (!documentsFolder.isEmpty() && QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(documentsFolder))
        return file.fileName();
    return QDir::cleanPath(file.absoluteFilePath());
}

// Only emptiness is checked here.
std::optional<QString> separatorProblem(QStringView text)
{
    if (text.isEmpty())
        return QStringLiteral("Separator must not be blank");
    return std::nullopt;
}

// Accepted from 1 up to the key table's maximum for GridSpacing; text that does not parse is
// refused as well.
std::optional<QString> gridSpacingProblem(QStringView text)
{
    const SettingDef& def = settingDef(K::GridSpacing);
    const std::optional<int> spacing = IniFile::parseInteger(text);
    if (!spacing || *spacing < 1 || *spacing > def.maximum)
        return QStringLiteral("Grid spacing must be a whole number greater than 0");
    return std::nullopt;
}

// With limits 0 and 100, an entry of 150 gives the message "This entry must be a whole number from
// 0 to 100".
std::optional<QString> wholeNumberProblem(QStringView text, int minimum, int maximum)
{
    const std::optional<int> number = IniFile::parseInteger(text);
    if (!number)
        return wholeNumberText();
    // Out of range, the settings would quietly fall back to the default
    // or keep a number that means nothing: say so instead.
    if (*number < minimum || *number > maximum)
        return wholeNumberText() + QStringLiteral("from %1 to %2").arg(minimum).arg(maximum);
    return std::nullopt;
}

// The order of the checks decides which field is reported when several are wrong. Other scopes
// skip layer contrast, JPEG quality and grid spacing. A calendar check with field 0 points to the
// first Gregorian date, and any other field to the last Julian date.
std::optional<PrefsProblem> checkPrefsEntries(const PrefsEntries& e, PrefsScope scope)
{
    const bool everything = scope == PrefsScope::Everything;
    if (!isValidWebAlphabet(e.webAlphabet))
        return PrefsProblem{PrefsField::WebAlphabet, QStringLiteral("Alphabet must contain only letters")};
    const CalendarCheck calendar = checkCalendarSwitch(e.firstGregorianDate, e.lastJulianDate, e.input, e.rules);
    if (!calendar.ok)
        return PrefsProblem{calendar.field == 0 ? PrefsField::FirstGregorianDate : PrefsField::LastJulianDate,
                            calendar.message};
    if (everything) {
        if (auto problem = wholeNumberProblem(e.layerContrast, kContrastMinimum, kContrastMaximum))
            return PrefsProblem{PrefsField::LayerContrast, *problem};
        if (auto problem = wholeNumberProblem(e.jpegQuality, kJpegQualityMinimum, kJpegQualityMaximum))
            return PrefsProblem{PrefsField::JpegQuality, *problem};
    }
    if (auto problem = separatorProblem(e.inputSeparator))
        return PrefsProblem{PrefsField::InputSeparator, *problem};
    if (auto problem = separatorProblem(e.outputSeparator))
        return PrefsProblem{PrefsField::OutputSeparator, *problem};
    if (everything) {
        if (auto problem = gridSpacingProblem(e.gridSpacing))
            return PrefsProblem{PrefsField::GridSpacing, *problem};
    }
    return std::nullopt;
}

// Leaves databaseLanguageChanged and databaseLocale as PrefsChanges starts them. Appearance covers
// every font section, every colour and the layer contrast.
PrefsChanges prefsChanges(const Preferences& before, const Preferences& after, const RegionalSettings& regionalBefore,
                          const RegionalSettings& regionalAfter)
{
    PrefsChanges changes;
    // Compared as the date routines see them: a damaged calendar change in
    // the file was never in use, so replacing it changes nothing shown.
    const DateConfig datesBefore = dateConfigFrom(regionalBefore);
    const DateConfig datesAfter = dateConfigFrom(regionalAfter);
    // Only the output format, the names and the calendar count; a change to the input format alone
    // does not mark the dates as changed.
    changes.datesChanged = datesBefore.output != datesAfter.output ||
                           datesBefore.rules.names != datesAfter.rules.names ||
                           datesBefore.rules.calendar != datesAfter.rules.calendar;
    changes.familyRectanglesChanged = before.flag(K::FamRectFullNames) != after.flag(K::FamRectFullNames) ||
                                      before.flag(K::FamRectMarriageYear) != after.flag(K::FamRectMarriageYear);
    changes.personDescriptionsChanged = before.flag(K::PersonDateDesc) != after.flag(K::PersonDateDesc);
    changes.familyDescriptionsChanged = before.flag(K::FamilyDateDesc) != after.flag(K::FamilyDateDesc) ||
                                        before.flag(K::FamilyDateBirths) != after.flag(K::FamilyDateBirths);
    changes.appearanceChanged = !sameKeys(before, after, K::FontTreeArea, K::PrintFont15) ||
                                !sameKeys(before, after, K::ColourTreeArea, K::ColourButtonHover) ||
                                before.integer(K::LayerContrast) != after.integer(K::LayerContrast);
    changes.regionalFileChanged = before.text(K::RegionalFile) != after.text(K::RegionalFile);
    return changes;
}

// Each follow-up runs only when its flag is set and its action is not empty. Family rectangles are
// rebuilt after a notice, without asking; the others wait for the user to confirm. Dates come
// first, and their rebuild may already refresh the descriptions.
void askPrefsFollowUps(const PrefsChanges& changes, UserPrompts& prompts, const PrefsFollowUps& actions)
{
    if (changes.datesChanged && actions.updateDates &&
        prompts.confirm(QStringLiteral("A change that you made in Preferences may affect the way that dates are "
                                       "displayed.\nDo you want to update the dates now?")))
        actions.updateDates();
    if (changes.familyRectanglesChanged && actions.rebuildFamilyRectangles) {
        prompts.tell(QStringLiteral("A change that you made in Preferences may affect the way that family rectangles "
                                    "are displayed.\nThe family rectangles will be updated now."),
                     MessageKind::Information);
        actions.rebuildFamilyRectangles();
    }
    if (changes.personDescriptionsChanged && actions.updatePersonDescriptions &&
        prompts.confirm(QStringLiteral("Do you want to update all person descriptions now?")))
        actions.updatePersonDescriptions();
    if (changes.familyDescriptionsChanged && actions.updateFamilyDescriptions &&
        prompts.confirm(QStringLiteral("Do you want to update all family descriptions now?")))
        actions.updateFamilyDescriptions();
    if (changes.databaseLanguageChanged && actions.changeDatabaseLanguage &&
        prompts.confirm(QStringLiteral("Tarwell Pro V3 will now alter the language setting in each table of the "
                                       "current database.\nContinue?")))
        actions.changeDatabaseLanguage(changes.databaseLocale);
}

// The actions hold the database and the prompts by reference, so they must not outlive either. The
// rules are copied and the progress pointer is shared. A failed rebuild is shown as an error, and
// success shows nothing.
PrefsFollowUps databaseFollowUps(db::Database& db, const RecordRulesConfig& rules, Progress* progress,
                                 UserPrompts& prompts)
{
    auto report = [&prompts](const Status& s) {
        if (!s)
            prompts.tell(s.message(), MessageKind::Error);
    };
    PrefsFollowUps actions;
    // When descriptions include dates, the date rebuild also recomputes them row by row in the
    // same pass. A family for which SetFamilyDerived fails returns false for that row.
    actions.updateDates = [&db, rules, progress, report] {
        DateTextRebuild also;
        if (rules.datesInPersonDescription)
            also.alsoPerTable.insert(table::People, [rules](db::Cursor& person) {
                SetPersonDerived(person, rules);
                return true;
            });
        if (rules.datesInFamilyDescription)
            also.alsoPerTable.insert(
                table::Families, [&db, rules](db::Cursor& family) { return SetFamilyDerived(db, family, rules).ok(); });
        report(RebuildDateTexts(db, rules.dates, progress, also));
    };
    actions.updatePersonDescriptions = [&db, rules, progress, report] {
        report(RebuildPersonDescriptions(db, rules, progress));
    };
    actions.updateFamilyDescriptions = [&db, rules, progress, report] {
        report(RebuildFamilyDescriptions(db, rules, progress));
    };
    // Receives changes.databaseLocale from askPrefsFollowUps.
    actions.changeDatabaseLanguage = [&db, report](int locale) {
        report(db.setLocale(locale));
    };
    return actions;
}

// Changes to dates and descriptions alone do not call for a chart rebuild; only changes to the
// rectangles or the appearance do.
bool chartRebuildNeeded(const PrefsChanges& changes)
{
    return changes.familyRectanglesChanged || changes.appearanceChanged;
}

}  // namespace tw
