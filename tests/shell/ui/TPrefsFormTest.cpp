/*
 * Tests the preferences window and the free rules it relies on. Each fixture points HOME and
 * XDG_CONFIG_HOME at a temporary folder. It builds default preferences, regional and database
 * settings, and gives the window a database folder that holds a Pictures/Scans subfolder. It then
 * loads the three settings into the window. Tests work named child widgets and read the results
 * back through store(), changes() and the messages collected by Answers. Answers replies from a
 * scripted queue, and changedKeys compares two INI files key by key, so a test can prove a control
 * touched only its own keys.
 */
#include "shell/ui/TPrefsForm.h"

#include "core/UserPrompts.h"
#include "settings/AppPaths.h"
#include "settings/DatabaseSettings.h"
#include "settings/IniFile.h"
#include "settings/Preferences.h"
#include "settings/RegionalSettings.h"
#include "shell/PrefsRules.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include <functional>

using namespace tw;
using tw::test::TempFolder;

namespace {

using K = SettingKey;

// Answers in turn; with none left, Yes to a question and OK to a notice.
class Answers : public UserPrompts {
public:
    // Every message is recorded before it is answered, so tests can check both the texts and how
    // many were asked. Queued results are used first, in order.
    MessageResult ask(const Message& message) override
    {
        asked << message;
        if (!results.isEmpty())
            return results.takeFirst();
        // With the queue empty, a message offering a Yes button gets Yes and any other gets Ok, so
        // unscripted questions and notices go ahead.
        return (message.buttons & YesButton) ? MessageResult::Yes : MessageResult::Ok;
    }
    // Only the message texts, in the order they were asked, for comparing against a fixed list.
    QStringList texts() const
    {
        QStringList out;
        for (const Message& m : asked)
            out << m.text;
        return out;
    }
    QList<Message> asked;
    QList<MessageResult> results;
};

// The "section/key" pairs whose values differ between two files.
QStringList changedKeys(const IniFile& a, const IniFile& b)
{
    // Sections and keys are merged from both files, so a key that only one side holds is still
    // compared against whatever value() gives for the other.
    QStringList sections = a.sectionNames() + b.sectionNames();
    sections.removeDuplicates();
    QStringList changed;
    for (const QString& section : sections) {
        QStringList keys = a.keys(section) + b.keys(section);
        keys.removeDuplicates();
        for (const QString& key : keys)
            if (a.value(section, key) != b.value(section, key))
                changed << section + u'/' + key;
    }
    // Sorted so a test can compare against an alphabetical list, e.g. "Colours/FamRect" before
    // "Prefs/FileType".
    changed.sort();
    return changed;
}

// Looks a child up by object name. A missing child records a failure that names it but does not
// stop the test, and null is returned.
template <typename T> T* find(const QWidget& window, const char* name)
{
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

class TPrefsFormTest : public ::testing::Test {
protected:
    // The home variables are set before anything asks for paths, so the documents folder and
    // settings reads fall under the temporary folder and not the real user's home.
    void SetUp() override
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        environment.documentsFolder = AppPaths::documentsFolder();
        prefs = Preferences(environment);
        database = home.filePath(QStringLiteral("Smith"));
        // A real subfolder under the database, so the browse and round-trip tests can choose it
        // and see it shown.
        QDir().mkpath(database + QStringLiteral("/Pictures/Scans"));
        // Locale 0 is the first entry of databaseLanguages(), "ANSI Standard".
        form.setDatabase(database, 0);
        form.load(prefs, regional, dbSettings);
    }

    // Everything the window edits, taken from what it holds now.
    struct Stored {
        Preferences prefs;
        RegionalSettings regional;
        DatabaseSettings database;
    };
    // Starts from copies of the loaded settings and lets the window write over them. The fixture's
    // own copies stay as loaded, for comparison.
    Stored stored() const
    {
        Stored s{prefs, regional, dbSettings};
        form.store(s.prefs, s.regional, s.database);
        return s;
    }
    // The object name of the page now in front, e.g. "DatesTab".
    QString currentTab() const { return find<QTabWidget>(form, "PrefsTabs")->currentWidget()->objectName(); }

    TempFolder home;
    SettingsEnvironment environment;
    Preferences prefs;
    RegionalSettings regional;
    DatabaseSettings dbSettings;
    QString database;
    Answers answers;
    // The window is built with a pointer to answers, so answers must stay declared above it.
    // Members are constructed in declaration order.
    TPrefsForm form{&answers};
};

// A user's own settings: every kind of value away from its default, and a
// key this version does not know.
const char kCustomPrefs[] = "[Prefs]\r\nSort=N\r\nGrid=45\r\nContrast=10\r\nJPEGQ=95\r\nFileType=GIF\r\n"
                            "UseTab=Y\r\nDelimiter=;\r\nBackupFolder=/srv/backups\r\nRgnFile=/srv/German.rgn\r\n"
                            "FamRectDate=Y\r\nFuture=1\r\n"
                            "[Colours]\r\nFamRect=1,2,3\r\n"
                            "[TreeAreaFon]\r\nName=Courier\r\nSize=11\r\nStyle=Italic,Underline\r\n"
                            "Colour=9,8,7\r\nScript=0\r\n"
                            "[CustColours]\r\nColorA=ff00ff\r\n";

// A German regional file built from INI text. A calendar switch from 4 Oct to 15 Oct 1582 is
// added, checked by checkCalendarSwitch and written in as day numbers.
RegionalSettings customRegional()
{
    const QByteArray bytes = QStringLiteral("[FileID]\nID=##F&N_Regional##\n[Locale]\nID=1031\n"
                                            "[Dates]\nIPSep=/\nOPSep=-\nIPFormat=0\nOPFormat=8\nIPZeros=Y\n"
                                            "OPZeros=Y\nMonth1=Januar\nMonth10=Oktober\nDay1=Sonntag\nMod0=CA\n"
                                            "[ReportStrings]\nRS0=Geboren\nRS69=(keine)\n"
                                            "[WebExport]\nAlphabet=ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ\n")
                                 .toUtf8();
    RegionalSettings regional = *RegionalSettings::fromIni(IniFile::fromBytes(bytes), RegionalLoad::UserChoice);
    // Both dates are parsed with the default input format. The test requires the pair to pass the
    // same checks the window applies.
    const CalendarCheck calendar = checkCalendarSwitch(u"15 Oct 1582", u"4 Oct 1582", DateSettings::defaultInput(), {});
    EXPECT_TRUE(calendar.ok);
    regional.setInteger(K::FirstGregorianDay, calendar.calendar.firstGregorian);
    regional.setInteger(K::LastJulianDay, calendar.calendar.lastJulian);
    return regional;
}

// Runs the same round trip twice: first on defaults, then on settings with every kind of value
// changed.
TEST_F(TPrefsFormTest, LoadThenStoreLeavesEverySettingAsItWas)
{
    const auto roundTrip = [&](const char* what) {
        SCOPED_TRACE(what);
        // Locale 1031 is passed to setDatabase before loading, so the expected changes hold that
        // locale and nothing else.
        form.setDatabase(database, 1031);
        form.load(prefs, regional, dbSettings);
        const Stored after = stored();
        const auto text = [](const IniFile& ini) {
            return QString::fromUtf8(ini.toBytes());
        };
        // The same version string goes to both sides, so only the settings themselves are
        // compared.
        EXPECT_EQ(text(after.prefs.toIni(QStringLiteral("3.30"))), text(prefs.toIni(QStringLiteral("3.30"))));
        EXPECT_EQ(text(after.regional.toIni()), text(regional.toIni()));
        EXPECT_EQ(text(after.database.toIni()), text(dbSettings.toIni()));
        // Nothing was edited, so no flag is set. Only the locale given to setDatabase shows.
        EXPECT_EQ(form.changes(), PrefsChanges{.databaseLocale = 1031});
    };
    roundTrip("defaults");

    prefs = Preferences::fromIni(IniFile::fromBytes(kCustomPrefs), environment);
    regional = customRegional();
    dbSettings = DatabaseSettings::fromIni(
        IniFile::fromBytes("[Startup]\r\nFamily=42\r\nRandom=N\r\n[Prefs]\r\nPicsFolder=Pictures\\Scans\r\n"));
    roundTrip("customised");
    // Shown in the loaded file's input form, with its "/" separator and leading zeros, rather than
    // as stored day numbers.
    EXPECT_EQ(find<QLineEdit>(form, "FirstGregorianEdit")->text(), QStringLiteral("15/10/1582"));
    EXPECT_EQ(find<QLineEdit>(form, "LastJulianEdit")->text(), QStringLiteral("04/10/1582"));
    // The stored relative "Pictures\Scans" is shown as an absolute native path under the database.
    EXPECT_EQ(find<QLineEdit>(form, "PicturesFolderEdit")->text(),
              QDir::toNativeSeparators(database + QStringLiteral("/Pictures/Scans")));
    // Locale 1031 is in both the regional file and the setDatabase call, and it is shown by name.
    EXPECT_EQ(find<QComboBox>(form, "NewDatabaseLanguageCombo")->currentText(), QStringLiteral("German (Germany)"));
}

// Each control below is expected to change only the keys listed. For example, choosing "last
// viewed" changes Startup/Random and the colour button changes Colours/FamRect.
TEST_F(TPrefsFormTest, ChangingControlsChangesExactlyTheirKeys)
{
    find<QCheckBox>(form, "SortChildrenCheck")->setChecked(false);
    find<QLineEdit>(form, "GridSpacingEdit")->setText(QStringLiteral("80"));
    find<QRadioButton>(form, "PngRadio")->setChecked(true);
    find<QComboBox>(form, "OutputFormatCombo")->setCurrentIndex(0);
    find<QLineEdit>(form, "MonthEdit1")->setText(QStringLiteral("Janvier"));
    find<QTableWidget>(form, "ReportLanguageGrid")->item(0, 1)->setText(QStringLiteral("Né"));
    find<QRadioButton>(form, "StartLastViewedRadio")->setChecked(true);
    // Replaces the colour dialog with a function that returns a fixed colour, so the click
    // completes without a user.
    form.setChoosers({.colour = [](const QColor&, const QString&) {
        return QColor(1, 2, 3);
    }});
    // Row 1 is the entry whose colour lands in Colours/FamRect, as the expected keys show.
    find<QListWidget>(form, "ColoursList")->setCurrentRow(1);
    find<QPushButton>(form, "ColourButton")->click();

    const Stored after = stored();
    // Both sides use the same version argument, so it cannot show up as a change.
    EXPECT_EQ(changedKeys(prefs.toIni({}), after.prefs.toIni({})),
              QStringList({QStringLiteral("Colours/FamRect"), QStringLiteral("Prefs/FileType"),
                           QStringLiteral("Prefs/Grid"), QStringLiteral("Prefs/Sort")}));
    EXPECT_EQ(changedKeys(regional.toIni(), after.regional.toIni()),
              QStringList({QStringLiteral("Dates/Month1"), QStringLiteral("Dates/OPFormat"),
                           QStringLiteral("ReportStrings/RS0")}));
    // The start-family radio is the only control here that writes database settings.
    EXPECT_EQ(changedKeys(dbSettings.toIni(), after.database.toIni()), QStringList({QStringLiteral("Startup/Random")}));
    EXPECT_EQ(after.prefs.colour(K::ColourFamRect), (Rgb{1, 2, 3}));
    EXPECT_EQ(after.regional.reportPhrase(0), QStringLiteral("Né"));
}

// Each case makes one edit and expects exactly the flags that tell the caller what to refresh.
TEST_F(TPrefsFormTest, ChangesTellTheCallerWhatToCatchUpWith)
{
    struct Case {
        const char* what;
        std::function<void(TPrefsForm&)> change;
        PrefsChanges expected;
    };
    // Builds a case action that toggles the named check box whatever state it was loaded in. A
    // toggle always differs from the loaded value.
    const auto check = [](const char* name) {
        return [name](TPrefsForm& f) {
            find<QCheckBox>(f, name)->toggle();
        };
    };
    const Case cases[] = {
        {"full names", check("FamRectFullCheck"), {.familyRectanglesChanged = true}},
        {"marriage year", check("FamRectDateCheck"), {.familyRectanglesChanged = true}},
        {"person dates", check("PersonDateDescCheck"), {.personDescriptionsChanged = true}},
        {"family births", check("FamilyDateBirthsCheck"), {.familyDescriptionsChanged = true}},
        {"output separator",
         [](TPrefsForm& f) { find<QLineEdit>(f, "OutputSeparatorEdit")->setText(QStringLiteral("/")); },
         {.datesChanged = true}},
        {"weekday name",
         [](TPrefsForm& f) { find<QLineEdit>(f, "DayEdit2")->setText(QStringLiteral("Lundi")); },
         {.datesChanged = true}},
        {"calendar change",
         [](TPrefsForm& f) { find<QLineEdit>(f, "FirstGregorianEdit")->setText(QStringLiteral("13 Sep 1752")); },
         {.datesChanged = true}},
        // Input is not what dates are shown in.
        {"input format", [](TPrefsForm& f) { find<QComboBox>(f, "InputFormatCombo")->setCurrentIndex(4); }, {}},
        {"contrast",
         [](TPrefsForm& f) { find<QLineEdit>(f, "ContrastEdit")->setText(QStringLiteral("30")); },
         {.appearanceChanged = true}},
        {"database language",
         [](TPrefsForm& f) {
             // Picks the entry by its locale data rather than by its position in the list.
             QComboBox* combo = find<QComboBox>(f, "DatabaseLanguageCombo");
             combo->setCurrentIndex(combo->findData(1031));
         },
         {.databaseLanguageChanged = true, .databaseLocale = 1031}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reloads and resets the locale to 0 first, so earlier edits and the previous
        // locale do not leak into this case's flags.
        form.load(prefs, regional, dbSettings);
        form.setDatabase(database, 0);
        c.change(form);
        EXPECT_EQ(form.changes(), c.expected);
    }
}

// For each entry, a bad value must stop OK with one warning, bring its page to the front and focus
// the edit. A value with no message must be accepted silently.
TEST_F(TPrefsFormTest, OkRefusesWrongEntriesWithTheMessageOnTheirTab)
{
    struct Case {
        const char* edit;
        const char16_t* text;
        const char16_t* message;  // nothing: accepted
        // Object name of the page expected in front after the warning.
        const char* tab;
    };
    // A non-number gets the message with its trailing space. An out-of-range number such as 41
    // gets the same text with the range appended.
    const Case cases[] = {
        {"AlphabetEdit", u"ABC1", u"Alphabet must contain only letters", "RegionalTab"},
        {"AlphabetEdit", u"AB×C", u"Alphabet must contain only letters", "RegionalTab"},
        {"AlphabetEdit", u"ABÆÐÞØŠŒŽŸ", nullptr, nullptr},
        {"FirstGregorianEdit", u"ABT 14 Sep 1752", u"This date must be exact", "DatesTab"},
        {"LastJulianEdit", u"Sep 1752", u"This date must be exact", "DatesTab"},
        {"FirstGregorianEdit", u"14 Oct 1752",
         u"First Gregorian date must not be more than 20 days after last Julian date", "DatesTab"},
        {"LastJulianEdit", u"15 Sep 1752", u"Last Julian date must be less than first Gregorian date", "DatesTab"},
        {"ContrastEdit", u"high", u"This entry must be a whole number ", "AppearanceTab"},
        {"ContrastEdit", u"41", u"This entry must be a whole number from 1 to 40", "AppearanceTab"},
        {"JpegQualityEdit", u"8.5", u"This entry must be a whole number ", "PicturesTab"},
        {"InputSeparatorEdit", u"", u"Separator must not be blank", "DatesTab"},
        {"OutputSeparatorEdit", u"", u"Separator must not be blank", "DatesTab"},
        {"GridSpacingEdit", u"0", u"Grid spacing must be a whole number greater than 0", "AppearanceTab"},
        {"GridSpacingEdit", u"six", u"Grid spacing must be a whole number greater than 0", "AppearanceTab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        form.load(prefs, regional, dbSettings);
        // Starts on page 3 so that bringing the problem's page forward can be seen.
        find<QTabWidget>(form, "PrefsTabs")->setCurrentIndex(3);
        // Shown, so that visibility and focus have meaning.
        form.show();
        answers.asked.clear();
        QLineEdit* edit = find<QLineEdit>(form, c.edit);
        edit->setText(QString::fromUtf16(c.text));
        // accept() runs the checks. On a problem it warns and the window stays open rather than
        // closing.
        form.accept();
        if (!c.message) {
            EXPECT_TRUE(answers.asked.isEmpty());
            EXPECT_EQ(form.result(), QDialog::Accepted);
            continue;
        }
        ASSERT_EQ(answers.asked.size(), 1);
        EXPECT_EQ(answers.asked[0].text, QString::fromUtf16(c.message));
        EXPECT_EQ(answers.asked[0].kind, MessageKind::Warning);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(currentTab(), QString::fromLatin1(c.tab));
        EXPECT_EQ(form.focusWidget(), edit);
        // Hidden again so the next case starts from the same state.
        form.hide();
    }
}

// Three entries are wrong at once, yet only the JPEG quality is reported. The pictures page's
// check runs before the separator and grid checks, and checking stops at the first problem.
TEST_F(TPrefsFormTest, TheFirstProblemInOrderIsTheOneReported)
{
    find<QLineEdit>(form, "GridSpacingEdit")->setText(QStringLiteral("0"));
    find<QLineEdit>(form, "OutputSeparatorEdit")->clear();
    find<QLineEdit>(form, "JpegQualityEdit")->setText(QStringLiteral("x"));
    EXPECT_FALSE(form.checkEntries());
    EXPECT_EQ(answers.texts(), QStringList({QStringLiteral("This entry must be a whole number ")}));
    EXPECT_EQ(currentTab(), QStringLiteral("PicturesTab"));

    // Leaving the separator or grid edit says so at once.
    answers.asked.clear();
    // Signalled directly, so each edit's own check runs without a focus change. Each check warns
    // independently of accept().
    emit find<QLineEdit>(form, "OutputSeparatorEdit")->editingFinished();
    emit find<QLineEdit>(form, "GridSpacingEdit")->editingFinished();
    EXPECT_EQ(answers.texts(), QStringList({QStringLiteral("Separator must not be blank"),
                                            QStringLiteral("Grid spacing must be a whole number greater than 0")}));
}

// Reformatting changes only how the switch dates are shown. The stored day numbers still differ by
// 12, the days from 2 to 14 Sep 1752.
TEST_F(TPrefsFormTest, CalendarDatesFollowTheInputFormat)
{
    QLineEdit* first = find<QLineEdit>(form, "FirstGregorianEdit");
    QLineEdit* last = find<QLineEdit>(form, "LastJulianEdit");
    EXPECT_EQ(first->text(), QStringLiteral("14 Sep 1752"));
    EXPECT_EQ(last->text(), QStringLiteral("2 Sep 1752"));
    // Index 4 is "YYYY-MM-DD". With separator "-" the dates become "1752-9-14" and "1752-9-2",
    // without leading zeros.
    find<QComboBox>(form, "InputFormatCombo")->setCurrentIndex(4);
    find<QLineEdit>(form, "InputSeparatorEdit")->setText(QStringLiteral("-"));
    EXPECT_EQ(first->text(), QStringLiteral("1752-9-14"));
    EXPECT_EQ(last->text(), QStringLiteral("1752-9-2"));
    EXPECT_EQ(find<QComboBox>(form, "InputFormatCombo")->currentText(), QStringLiteral("YYYY-MM-DD"));
    const Stored after = stored();
    EXPECT_EQ(after.regional.integer(K::FirstGregorianDay), 5022799);
    EXPECT_EQ(after.regional.integer(K::LastJulianDay), 5022787);
}

// A separator box holds one character, the blank at first: what is typed
// replaces it, whether the box was clicked into or not.
TEST_F(TPrefsFormTest, TypingASeparatorReplacesTheOneThere)
{
    QLineEdit* input = find<QLineEdit>(form, "InputSeparatorEdit");
    QLineEdit* output = find<QLineEdit>(form, "OutputSeparatorEdit");
    // The input box starts with a single blank.
    ASSERT_EQ(input->text(), QStringLiteral(" "));
    // No click first: the typed "-" replaces the blank rather than joining it, and "/" then
    // replaces the "-".
    QTest::keyClicks(input, QStringLiteral("-"));
    EXPECT_EQ(input->text(), QStringLiteral("-"));
    QTest::keyClicks(input, QStringLiteral("/"));
    EXPECT_EQ(input->text(), QStringLiteral("/"));

    find<QTabWidget>(form, "PrefsTabs")->setCurrentWidget(find<QWidget>(form, "DatesTab"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The click lands near the right end, where the caret would normally go. Taking the focus
    // still selects the whole character.
    QTest::mouseClick(output, Qt::LeftButton, {}, QPoint(output->width() - 2, output->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_EQ(form.focusWidget(), output);
    EXPECT_EQ(output->selectedText(), QStringLiteral(" ")) << "selected on taking the focus";
    QTest::keyClicks(output, QStringLiteral("-"));
    EXPECT_EQ(output->text(), QStringLiteral("-"));
    // No warning was raised, so the box never counted as blank while characters were replaced.
    EXPECT_TRUE(answers.asked.isEmpty());
    form.hide();
}

// picturesFolderSetting accepts the database's Pictures folder or a folder below it. It returns
// the part below the database with backslashes and keeps the case as chosen. The database itself,
// siblings, prefixes such as PicturesOld or Smith2, ".." escapes and results over 53 characters
// are refused.
TEST(PrefsRules, PicturesFolderIsPicturesOrBelowInsideTheDatabase)
{
    const QString db = QStringLiteral("/data/Smith");
    // "Pictures/" is 9 characters, so this is 53. One more x, at 54, is refused.
    const QString long53 = QStringLiteral("Pictures/") + QString(44, u'x');
    const std::pair<QString, std::optional<QString>> cases[] = {
        {db + QStringLiteral("/Pictures"), QStringLiteral("Pictures")},
        {db + QStringLiteral("/Pictures/"), QStringLiteral("Pictures")},
        {db + QStringLiteral("/Pictures/My folder/1900"), QStringLiteral("Pictures\\My folder\\1900")},
        {db + QStringLiteral("/PICTURES/Old"), QStringLiteral("PICTURES\\Old")},
        {db + u'/' + long53, QString(long53).replace(u'/', u'\\')},
        {db + u'/' + long53 + u'x', std::nullopt},
        {db, std::nullopt},
        {db + QStringLiteral("/Scans"), std::nullopt},
        {db + QStringLiteral("/PicturesOld"), std::nullopt},
        {db + QStringLiteral("/Pictures/../Scans"), std::nullopt},
        {QStringLiteral("/data/Smith2/Pictures"), std::nullopt},
        {QStringLiteral("/data/Jones/Pictures"), std::nullopt},
    };
    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ(picturesFolderSetting(db, chosen), expected) << chosen.toStdString();
}

// The first pick is outside the database: a message appears and the edit is unchanged. The second
// pick is inside: it is shown natively and stored relative.
TEST_F(TPrefsFormTest, BrowseTakesOnlyAPicturesFolderOfTheDatabase)
{
    QList<std::optional<QString>> folders{home.path(), database + QStringLiteral("/Pictures/Scans")};
    // The folder chooser must be rooted at the database folder. It hands back the listed folders
    // in turn.
    form.setChoosers({.folder = [&](const QString&, const QString& root, const QString&) {
        EXPECT_EQ(root, database);
        return folders.takeFirst();
    }});
    QLineEdit* edit = find<QLineEdit>(form, "PicturesFolderEdit");
    const QString before = edit->text();
    find<QPushButton>(form, "BrowsePicturesButton")->click();
    EXPECT_EQ(answers.texts(), QStringList({picturesFolderMessage()}));
    EXPECT_EQ(edit->text(), before);

    find<QPushButton>(form, "BrowsePicturesButton")->click();
    // Still one message, so the valid pick raised none.
    EXPECT_EQ(answers.asked.size(), 1);
    EXPECT_EQ(edit->text(), QDir::toNativeSeparators(database + QStringLiteral("/Pictures/Scans")));
    EXPECT_EQ(stored().database.picturesFolder(), QStringLiteral("Pictures\\Scans"));
}

TEST_F(TPrefsFormTest, StartFamilyDisablesTheStartChoicesUntilNone)
{
    auto* change = find<QPushButton>(form, "ChangeStartFamilyButton");
    auto* none = find<QPushButton>(form, "NoStartFamilyButton");
    auto* random = find<QRadioButton>(form, "StartRandomRadio");
    // The change button stays disabled until setChoosers supplies a startFamily chooser.
    EXPECT_FALSE(change->isEnabled()) << "no family picker yet";
    form.setChoosers({.startFamily = [] { return std::optional<QString>(QStringLiteral("12")); },
                      .familyDescription =
                          [](const QString& code) {
                              return QStringLiteral("[F%1] Smith").arg(code);
                          }});
    ASSERT_TRUE(change->isEnabled());
    // No family has been chosen yet, so there is nothing to clear.
    EXPECT_FALSE(none->isEnabled());
    change->click();
    EXPECT_EQ(find<QLineEdit>(form, "StartFamilyEdit")->text(), QStringLiteral("[F12] Smith"));
    // With a start family set, the random start choice is disabled. Clicking None enables it again
    // and empties the stored setting.
    EXPECT_FALSE(random->isEnabled());
    EXPECT_EQ(stored().database.text(K::StartFamily), QStringLiteral("12"));
    none->click();
    EXPECT_TRUE(random->isEnabled());
    EXPECT_EQ(stored().database.text(K::StartFamily), QString());
}

// Loading a regional file first asks whether to continue; No means the file chooser is never
// opened. Wrong.rgn has no [FileID] section and is refused with nothing changed. German.rgn, saved
// by the settings code, loads in full.
TEST_F(TPrefsFormTest, RegionalFilesLoadAfterTheQuestionAndNeedTheirId)
{
    const QString documents = AppPaths::documentsFolder();
    QDir().mkpath(documents);
    const QString wrong = home.filePath(QStringLiteral("Wrong.rgn"));
    home.write(QStringLiteral("Wrong.rgn"), "[Dates]\nMonth1=Janvier\n");
    ASSERT_TRUE(customRegional().save(documents + QStringLiteral("/German.rgn")).ok());
    QStringList files{wrong, documents + QStringLiteral("/German.rgn")};
    int chooserCalls = 0;
    form.setChoosers({.regionalFile = [&](const QString&, const QString& folder, TPrefsForm::FileAction action) {
        EXPECT_EQ(folder, documents);
        EXPECT_EQ(action, TPrefsForm::FileAction::Open);
        ++chooserCalls;
        return std::optional<QString>(files.takeFirst());
    }});
    const QString question = QStringLiteral("Loading a new regional settings file may also change the date format "
                                            "and database language settings.\nContinue?");
    auto* load = find<QPushButton>(form, "LoadButton");

    // One scripted No. Later questions fall back to Yes.
    answers.results = {MessageResult::No};
    load->click();
    EXPECT_EQ(chooserCalls, 0);

    load->click();
    // mid(1) skips the question that was refused on the first click.
    EXPECT_EQ(answers.texts().mid(1), QStringList({question, QStringLiteral("Not a regional settings file.")}));
    EXPECT_EQ(find<QLineEdit>(form, "MonthEdit1")->text(), QStringLiteral("January"));
    // After the refusal, the current file is still the default one.
    EXPECT_EQ(find<QLineEdit>(form, "CurrentFileEdit")->text(), QStringLiteral("Default.rgn"));

    load->click();
    EXPECT_EQ(find<QLineEdit>(form, "MonthEdit1")->text(), QStringLiteral("Januar"));
    // After loading, only the file name is shown and stored, not its folder.
    EXPECT_EQ(find<QLineEdit>(form, "CurrentFileEdit")->text(), QStringLiteral("German.rgn"));
    const Stored after = stored();
    EXPECT_EQ(after.regional.integer(K::LocaleId), 1031);
    EXPECT_EQ(after.prefs.text(K::RegionalFile), QStringLiteral("German.rgn"));
    EXPECT_TRUE(form.changes().regionalFileChanged);
    EXPECT_TRUE(form.changes().datesChanged);
}

// Clearing phrase 69 to blanks puts "(none)" back at once. Saving writes what the window shows and
// then shows the saved file's full native path.
TEST_F(TPrefsFormTest, SaveAsWritesTheShownValuesAndPhrase69IsNeverEmpty)
{
    QTableWidget* grid = find<QTableWidget>(form, "ReportLanguageGrid");
    grid->item(kNonePhrase, 1)->setText(QStringLiteral("   "));
    EXPECT_EQ(grid->item(kNonePhrase, 1)->text(), QStringLiteral("(none)"));
    find<QLineEdit>(form, "AlphabetEdit")->setText(QStringLiteral("ABCÅ"));

    const QString path = home.filePath(QStringLiteral("Mine.rgn"));
    ASSERT_TRUE(form.saveRegionalFile(path));
    const Result<RegionalSettings> saved = RegionalSettings::load(path, RegionalLoad::UserChoice);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->reportPhrase(kNonePhrase), QStringLiteral("(none)"));
    EXPECT_EQ(saved->text(K::WebAlphabet), QStringLiteral("ABCÅ"));
    EXPECT_EQ(find<QLineEdit>(form, "CurrentFileEdit")->text(), QDir::toNativeSeparators(path));

    // Not with values a regional file must not hold.
    find<QLineEdit>(form, "AlphabetEdit")->setText(QStringLiteral("AB1"));
    // Saving is refused for a value the checks reject, before any file is created.
    EXPECT_FALSE(form.saveRegionalFile(home.filePath(QStringLiteral("Bad.rgn"))));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("Bad.rgn"))));
}

// askPrefsFollowUps asks in a fixed order: dates, rectangles, people, families, language. The
// rectangles notice is answered Ok and its action always runs, while a No skips its action.
// Appearance and regional-file changes ask nothing.
TEST(PrefsRules, FollowUpQuestionsAreAskedForWhatChanged)
{
    const QString dates = QStringLiteral("A change that you made in Preferences may affect the way that dates are "
                                         "displayed.\nDo you want to update the dates now?");
    const QString rectangles = QStringLiteral("A change that you made in Preferences may affect the way that family "
                                              "rectangles are displayed.\nThe family rectangles will be updated now.");
    const QString people = QStringLiteral("Do you want to update all person descriptions now?");
    const QString families = QStringLiteral("Do you want to update all family descriptions now?");
    const QString language = QStringLiteral("Tarwell Pro V3 will now alter the language setting in each table of "
                                            "the current database.\nContinue?");
    QStringList done;
    // Positional, in the same order as the questions. Each action just records its name, and the
    // language action also records the locale.
    const PrefsFollowUps actions{
        [&] { done << QStringLiteral("dates"); },
        [&] { done << QStringLiteral("rectangles"); },
        [&] { done << QStringLiteral("people"); },
        [&] { done << QStringLiteral("families"); },
        [&](int locale) { done << QStringLiteral("language %1").arg(locale); },
    };
    struct Case {
        const char* what;
        PrefsChanges changes;
        QList<MessageResult> answers;
        QStringList asked;
        QStringList done;
    };
    const Case cases[] = {
        {"nothing", {.appearanceChanged = true, .regionalFileChanged = true}, {}, {}, {}},
        {"everything",
         {true, true, true, true, true, false, false, 1031},
         {MessageResult::Yes, MessageResult::Ok, MessageResult::No, MessageResult::Yes, MessageResult::Yes},
         {dates, rectangles, people, families, language},
         {QStringLiteral("dates"), QStringLiteral("rectangles"), QStringLiteral("families"),
          QStringLiteral("language 1031")}},
        {"language refused",
         {.databaseLanguageChanged = true, .databaseLocale = 1036},
         {MessageResult::No},
         {language},
         {}},
        {"dates refused", {.datesChanged = true}, {MessageResult::No}, {dates}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answers answers;
        answers.results = c.answers;
        done.clear();
        askPrefsFollowUps(c.changes, answers, actions);
        EXPECT_EQ(answers.texts(), c.asked);
        EXPECT_EQ(done, c.done);
    }
    Answers answers;
    const auto nothing = [] {
    };
    // Only the person-description action is supplied, so the dates question is skipped even though
    // dates changed.
    askPrefsFollowUps({.datesChanged = true, .personDescriptionsChanged = true}, answers,
                      {.updatePersonDescriptions = nothing});
    EXPECT_EQ(answers.texts(), QStringList({people})) << "no question without its action";
    EXPECT_EQ(answers.asked[0].kind, MessageKind::Confirm);
}

// databaseLanguages starts with ANSI Standard at locale 0. An unknown locale such as 0x7fff maps
// to index 0. From index 1 on, names are in strictly ascending case-insensitive order, which also
// rules out duplicates.
TEST(PrefsRules, DatabaseLanguagesStartWithAnsiStandardAndAreNamedByIcu)
{
    const QList<DatabaseLanguage>& languages = databaseLanguages();
    ASSERT_GT(languages.size(), 30);
    EXPECT_EQ(languages.first(), (DatabaseLanguage{0, QStringLiteral("ANSI Standard")}));
    EXPECT_EQ(languages.at(databaseLanguageIndex(0x0409)).name, QStringLiteral("English (United States)"));
    EXPECT_EQ(languages.at(databaseLanguageIndex(0x0407)).name, QStringLiteral("German (Germany)"));
    EXPECT_EQ(databaseLanguageIndex(0x7fff), 0);
    // Starts at 2 so the comparison begins with entries 1 and 2, leaving entry 0 out of the
    // ordering.
    for (int i = 2; i < languages.size(); ++i)
        EXPECT_LT(QString::compare(languages[i - 1].name, languages[i].name, Qt::CaseInsensitive), 0)
            << "sorted, each name once";
}

}  // namespace
