#pragma once

#include "settings/DatabaseSettings.h"
#include "settings/Preferences.h"
#include "settings/RegionalSettings.h"
#include "shell/PrefsRules.h"

#include <QColor>
#include <QDialog>
#include <QFont>

#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;

namespace tw {

// "Preferences": the program, regional and database settings the user
// edits, on six tabs. The window only gathers and shows; the rules live in
// PrefsRules. Nothing reaches the settings before OK, and OK first checks
// the entries.
class TPrefsForm : public QDialog {
    Q_OBJECT
public:
    enum class FileAction {
        Open,
        Save
    };

    // The alphabet must be chosen after reading a regional file without one.
    enum class AlphabetChoice {
        Optional,
        Required
    };
    // How the window asks for what it does not choose itself. An empty
    // folder, file, colour or font chooser means the program's own dialog;
    // without a family picker "&Change" is disabled, without an alphabet
    // chooser "Select" is.
    struct Choosers {
        std::function<std::optional<QString>(const QString& caption, const QString& root, const QString& initial)>
            folder{};
        std::function<std::optional<QString>(const QString& caption, const QString& folder, FileAction action)>
            regionalFile{};
        std::function<std::optional<QColor>(const QColor& initial, const QString& caption)> colour{};
        std::function<std::optional<QFont>(const QFont& initial, const QString& caption)> font{};
        std::function<std::optional<QString>()> startFamily{};  // the chosen family's code
        std::function<QString(const QString& code)> familyDescription{};
        std::function<std::optional<QString>(AlphabetChoice choice)> alphabet{};
    };

    // Help topics of the tabs, in tab order.
    static constexpr std::array<int, 6> kHelpContexts{20, 21, 22, 23, 24, 55};

    // Questions and messages go through `prompts`, which must outlive the window.
    explicit TPrefsForm(UserPrompts* prompts, QWidget* parent = nullptr);

    void setChoosers(Choosers choosers);

    // The open database: its folder (for the pictures folder) and the
    // language of its tables. Without a database both stay disabled.
    void setDatabase(const QString& folder, std::optional<int> locale);

    void load(const Preferences& prefs, const RegionalSettings& regional, const DatabaseSettings& database);
    void store(Preferences& prefs, RegionalSettings& regional, DatabaseSettings& database) const;
    // What storing now would change, compared with what was loaded.
    PrefsChanges changes() const;

    // Loads, shows the window modally and on OK stores; the changes the
    // caller then asks about (askPrefsFollowUps), or nothing on Cancel.
    std::optional<PrefsChanges> edit(Preferences& prefs, RegionalSettings& regional, DatabaseSettings& database);

    bool isReadingSettings() const { return m_reading; }

    // The checks of OK: the first problem is shown, its tab selected and its
    // control focused.
    bool checkEntries(PrefsScope scope = PrefsScope::Everything);

    // "&Load" and "&Save as" once the file is chosen. Loading puts the
    // file's dates, new-database language, phrases and alphabet into the
    // controls; a file without the regional ID is refused.
    bool loadRegionalFile(const QString& path);
    bool saveRegionalFile(const QString& path);

    void accept() override;

signals:
    void helpRequested(int context);

private:
    struct FlagBox {
        SettingKey key;
        QCheckBox* box;
    };

    QWidget* buildAppearancePage();
    QWidget* buildDatesPage();
    QWidget* buildDatabasePage();
    QWidget* buildOptionsPage();
    QWidget* buildPicturesPage();
    QWidget* buildRegionalPage();
    QCheckBox* flagBox(SettingKey key, const QString& caption, const QString& name);
    QLineEdit* lineEdit(const QString& name);
    QPushButton* button(const QString& caption, const QString& name);

    void loadRegional(const RegionalSettings& regional);
    void storeRegional(RegionalSettings& regional) const;
    DateConfig datesFromControls() const;
    PrefsEntries entries() const;
    QWidget* fieldWidget(PrefsField field) const;
    void showProblem(PrefsField field, const QString& message);
    void checkOnLeaving(PrefsField field);

    void showCalendar(const CalendarSwitch& calendar, const DateSettings& input, const DateNames& names);
    void inputDatesChanged();
    void refreshFormatNames();
    void refreshColours();
    void refreshFontSample();
    void refreshDatabaseState();
    void refreshRegionalFile();

    void chooseColour();
    void chooseFont();
    void chooseFontColour();
    void browsePictures();
    void browseBackup();
    void changeStartFamily();
    void loadRegionalClicked();
    void saveRegionalClicked();
    void selectAlphabet(AlphabetChoice choice);
    void phraseEdited(int row, int column);

    std::optional<QString> chooseFolder(const QString& caption, const QString& root, const QString& initial);
    std::optional<QColor> pickColour(const QColor& initial, const QString& caption);

    UserPrompts* m_prompts;
    Choosers m_choosers;
    bool m_reading = false;
    bool m_inMessage = false;

    // As loaded: what the changes are measured against.
    Preferences m_loadedPrefs;
    RegionalSettings m_loadedRegional;
    DatabaseSettings m_loadedDatabase;
    // The regional file whose values the controls show (another one after "&Load").
    RegionalSettings m_regional;
    QString m_regionalFile;  // as "RgnFile" keeps it

    QString m_databaseFolder;
    std::optional<int> m_databaseLocale;
    QString m_picturesFolder;  // relative, as DB.ini keeps it
    QString m_startFamily;

    static constexpr int kColourCount = 9;
    static constexpr int kFontCount = 25;
    std::array<Rgb, kColourCount> m_colours{};
    std::array<FontSpec, kFontCount> m_fonts{};
    std::array<QString, Preferences::kCustomColourCount> m_customColours{};

    // The calendar dates are typed in the input format: when it changes they
    // are read in the one they were shown in and shown again.
    DateSettings m_calendarInput;
    DateNames m_calendarNames;

    QTabWidget* m_tabs = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QList<FlagBox> m_flags;

    // Appearance
    QListWidget* m_colourList = nullptr;
    QListWidget* m_fontList = nullptr;
    QLabel* m_fontSample = nullptr;
    QLineEdit* m_contrast = nullptr;
    QLineEdit* m_gridSpacing = nullptr;
    // Dates
    QComboBox* m_inputFormat = nullptr;
    QLineEdit* m_inputSeparator = nullptr;
    QCheckBox* m_inputZeros = nullptr;
    QComboBox* m_outputFormat = nullptr;
    QLineEdit* m_outputSeparator = nullptr;
    QCheckBox* m_outputZeros = nullptr;
    std::array<QLineEdit*, 12> m_months{};
    std::array<QLineEdit*, 7> m_days{};
    std::array<QLineEdit*, 4> m_qualifiers{};
    QLineEdit* m_firstGregorian = nullptr;
    QLineEdit* m_lastJulian = nullptr;
    // Database
    QComboBox* m_databaseLanguage = nullptr;
    QComboBox* m_newDatabaseLanguage = nullptr;
    QLineEdit* m_picturesEdit = nullptr;
    QPushButton* m_browsePictures = nullptr;
    QLineEdit* m_backupEdit = nullptr;
    QLineEdit* m_startFamilyEdit = nullptr;
    QPushButton* m_changeStartFamily = nullptr;
    QPushButton* m_noStartFamily = nullptr;
    QRadioButton* m_startRandom = nullptr;
    QRadioButton* m_startLastViewed = nullptr;
    // Options
    QRadioButton* m_useTab = nullptr;
    QRadioButton* m_useOtherChar = nullptr;
    QLineEdit* m_delimiter = nullptr;
    // Pictures
    QButtonGroup* m_fileTypes = nullptr;
    QLineEdit* m_jpegQuality = nullptr;
    // Regional settings
    QLineEdit* m_currentFile = nullptr;
    QTableWidget* m_phrases = nullptr;
    QLineEdit* m_alphabet = nullptr;
    QPushButton* m_selectAlphabet = nullptr;
};

}  // namespace tw
