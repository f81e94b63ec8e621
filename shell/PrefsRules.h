#pragma once
// The rules behind the Preferences window, kept free of widgets so that
// tests and other callers use them directly: the database language list,
// the web alphabet, the pictures folder, the checks made on OK, what a
// change means for the rest of the program and the questions that follow.

#include "base/Progress.h"
#include "core/GenDate.h"
#include "core/RecordRules.h"
#include "core/UserPrompts.h"
#include "settings/Preferences.h"
#include "settings/RegionalSettings.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace tw {

// One entry of the two database language lists: a Windows locale
// identifier (0 = the default ordering) and its name.
struct DatabaseLanguage {
    int locale = 0;
    QString name;
    friend bool operator==(const DatabaseLanguage&, const DatabaseLanguage&) = default;
};

// "ANSI Standard" first, then the common locales the collation library
// knows, by name. Identifiers it cannot map are left out.
const QList<DatabaseLanguage>& databaseLanguages();
// The position of `locale` in that list; the first entry when not listed.
int databaseLanguageIndex(int locale);

// The web export alphabet holds letters only: A-Z, the upper-case accented
// letters of Windows Latin-1 (not the multiplication sign) and Š, Œ, Ž, Ÿ.
bool isWebAlphabetLetter(QChar c);
bool isValidWebAlphabet(QStringView alphabet);
// The edit shows nothing for a file without an alphabet ("###").
QString webAlphabetShown(const QString& stored);
QString webAlphabetStored(const QString& shown);

// The value DB.ini keeps for a pictures folder chosen with "Browse":
// "Pictures" or a folder below it inside the database folder (any case,
// the rest of the path as on disk, joined with "\" as older files have it),
// shorter than 54 characters. Nothing when the choice is not acceptable.
std::optional<QString> picturesFolderSetting(const QString& databaseFolder, const QString& chosenFolder);
QString picturesFolderMessage();

// "RgnFile" keeps a file in the documents folder by its name alone.
QString regionalFileSetting(const QString& path, const QString& documentsFolder);

// The entries checked when the window closes, as typed.
struct PrefsEntries {
    QString webAlphabet;
    QString firstGregorianDate;
    QString lastJulianDate;
    DateSettings input;  // how the two calendar dates are read
    DateRules rules;     // the month names typed so far
    QString layerContrast;
    QString jpegQuality;
    QString inputSeparator;
    QString outputSeparator;
    QString gridSpacing;
};

enum class PrefsField {
    WebAlphabet,
    FirstGregorianDate,
    LastJulianDate,
    LayerContrast,
    JpegQuality,
    InputSeparator,
    OutputSeparator,
    GridSpacing,
};

struct PrefsProblem {
    PrefsField field;
    QString message;
    friend bool operator==(const PrefsProblem&, const PrefsProblem&) = default;
};

inline constexpr int kContrastMinimum = 1;
inline constexpr int kContrastMaximum = 40;
inline constexpr int kJpegQualityMinimum = 1;
inline constexpr int kJpegQualityMaximum = 100;

enum class PrefsScope {
    Everything,
    RegionalFile,  // only what a regional file holds: alphabet, calendar change, separators
};

// The first problem, in the order the window reports them: alphabet,
// calendar change, numbers, separators, grid spacing.
std::optional<PrefsProblem> checkPrefsEntries(const PrefsEntries& entries, PrefsScope scope = PrefsScope::Everything);
// The single checks, also made when the separator or grid edit is left.
std::optional<QString> separatorProblem(QStringView text);
std::optional<QString> gridSpacingProblem(QStringView text);
std::optional<QString> wholeNumberProblem(QStringView text, int minimum, int maximum);

// What the rest of the program must catch up with after the window closed.
struct PrefsChanges {
    bool datesChanged = false;               // shown dates: output format, names, calendar change
    bool familyRectanglesChanged = false;    // full names or marriage year in the rectangles
    bool personDescriptionsChanged = false;  // dates in person descriptions
    bool familyDescriptionsChanged = false;  // dates or birth dates in family descriptions
    bool databaseLanguageChanged = false;
    bool appearanceChanged = false;  // colours, fonts, background layer contrast
    bool regionalFileChanged = false;
    int databaseLocale = 0;  // the chosen language of the current database
    friend bool operator==(const PrefsChanges&, const PrefsChanges&) = default;
};

// The setting changes between two states (database language aside).
PrefsChanges prefsChanges(const Preferences& before, const Preferences& after, const RegionalSettings& regionalBefore,
                          const RegionalSettings& regionalAfter);

// What runs behind the follow-up questions; a question without its action
// is not asked, as its "Yes" would do nothing.
struct PrefsFollowUps {
    std::function<void()> updateDates{};               // "&Dates"
    std::function<void()> rebuildFamilyRectangles{};   // selection cleared, metrics, Tree Area
    std::function<void()> updatePersonDescriptions{};  // "&People"
    std::function<void()> updateFamilyDescriptions{};  // "&Families"
    std::function<void(int locale)> changeDatabaseLanguage{};
};

void askPrefsFollowUps(const PrefsChanges& changes, UserPrompts& prompts, const PrefsFollowUps& actions);

// What "Yes" does on the open database: the date texts (with the
// descriptions that show dates), the person and family descriptions and
// the database language, each with progress; a failure is told through
// `prompts`.
PrefsFollowUps databaseFollowUps(db::Database& db, const RecordRulesConfig& rules, Progress* progress,
                                 UserPrompts& prompts);

// Whether the chart must be built again: its rectangles' texts or its
// appearance changed.
bool chartRebuildNeeded(const PrefsChanges& changes);

}  // namespace tw
