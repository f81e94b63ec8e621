/*
 * Implements the Preferences dialog, which copies program, regional and database settings into
 * controls on six tabs and writes them back. load fills the controls under the reading flag and
 * keeps the values as loaded. store writes the controls into settings objects, and changes runs
 * store on copies of the loaded values and compares the result with them. edit joins these: load,
 * exec, and on OK measure the changes and store. Folder, regional-file, colour and font choices
 * use the Choosers callbacks when set and the program's or Qt's dialogs otherwise; the start
 * family and the alphabet are chosen only through callbacks.
 */
#include "shell/ui/TPrefsForm.h"

#include "core/DateConfigSettings.h"
#include "database/ui/TSelectFolderForm.h"
#include "records/ui/TTextTooLongForm.h"
#include "settings/AppPaths.h"
#include "settings/IniFile.h"
#include "settings/ReportPhrases.h"
#include "shell/ui/ScreenEnvironment.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tw {

namespace {

using K = SettingKey;

// The file types of new pictures, in the order of the radio buttons.
constexpr std::array<QStringView, 4> kFileTypes{u"BMP", u"JPG", u"PCX", u"PNG"};

// Sets the reading-settings flag for a scope, so that change handlers
// neither ask nor rebuild while controls are filled.
class ReadingSettings {
public:
    // The old value is kept so that nested scopes restore correctly: loadRegional opens one inside
    // load, and on leaving it puts back true, not false.
    explicit ReadingSettings(bool& flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    ~ReadingSettings() { m_flag = m_old; }
    ReadingSettings(const ReadingSettings&) = delete;
    ReadingSettings& operator=(const ReadingSettings&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// The alpha channel is dropped, because Rgb has no room for it.
Rgb toRgb(const QColor& c)
{
    return Rgb{quint8(c.red()), quint8(c.green()), quint8(c.blue())};
}

// Colour and character set are not the font dialog's business: they stay.
FontSpec withFont(FontSpec fontSpec, const QFont& font)
{
    fontSpec.name = font.family();
    // Falls back to the rounded fractional size when pointSize() reports none, that is zero or
    // less.
    fontSpec.size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    fontSpec.bold = font.bold();
    fontSpec.italic = font.italic();
    fontSpec.underline = font.underline();
    fontSpec.strikeout = font.strikeOut();
    return fontSpec;
}

QString fontText(const FontSpec& fontSpec)
{
    // For example, "Arial" at 10 whose style formats as "Bold,Italic" gives "Arial 10 bold
    // italic"; with no style the text is just "Arial 10".
    QString text = fontSpec.name + u' ' + QString::number(fontSpec.size);
    const QString style = IniFile::formatFontStyle(fontSpec);
    if (!style.isEmpty())
        text += u' ' + style.toLower().replace(u',', u' ');
    return text;
}

QIcon swatch(Rgb colour, int size)
{
    // A square filled with the colour, with a one-pixel black border; drawRect to size - 1 keeps
    // the pen inside the pixmap.
    QPixmap pixmap(size, size);
    pixmap.fill(toQColor(colour));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pixmap);
}

QChar separatorOf(const QLineEdit* edit, QChar fallback)
{
    // Only a single character counts; an empty entry or one like "--" gives the fallback.
    return edit->text().size() == 1 ? edit->text().at(0) : fallback;
}

QString canonicalFolder(const QString& folder)
{
    // canonicalFilePath is empty for a path that does not exist, so the cleaned path is used
    // instead; either way "x/../y" and "y" compare equal.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

}  // namespace

// prompts must not be null; messages and questions all go through it.
TPrefsForm::TPrefsForm(UserPrompts* prompts, QWidget* parent)
    : QDialog(parent)
    , m_prompts(prompts)
{
    Q_ASSERT(prompts);
    setObjectName(QStringLiteral("PrefsForm"));
    setWindowTitle(QStringLiteral("Preferences"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PrefsTabs"));
    // The tabs are added in the order of kHelpContexts, which the help request indexes by the
    // current tab.
    m_tabs->addTab(buildAppearancePage(), QStringLiteral("Appearance"));
    m_tabs->addTab(buildDatesPage(), QStringLiteral("Dates"));
    m_tabs->addTab(buildDatabasePage(), QStringLiteral("Database"));
    m_tabs->addTab(buildOptionsPage(), QStringLiteral("Options"));
    m_tabs->addTab(buildPicturesPage(), QStringLiteral("Pictures"));
    m_tabs->addTab(buildRegionalPage(), QStringLiteral("Regional settings"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("HelpButton"));
    // Without this the Help button would become the default button when it had the focus, and
    // Enter would press it.
    help->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buttons);

    // Entries cut off by their column show whole when the mouse rests on them.
    auto* longTexts = new TTextTooLongForm(this);
    // The loop and the call to load below both read the control members, so the pages are built
    // first.
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{m_colourList, m_fontList, m_phrases})
        longTexts->watch(view);

    connect(buttons, &QDialogButtonBox::accepted, this, &TPrefsForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPrefsForm::reject);
    const auto requestHelp = [this] {
        emit helpRequested(kHelpContexts[size_t(m_tabs->currentIndex())]);
    };
    connect(help, &QPushButton::clicked, this, requestHelp);
    // F1, or the platform's help key, asks for help like the Help button.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, requestHelp);

    // The defaults until load() is called.
    load(m_loadedPrefs, m_loadedRegional, m_loadedDatabase);
}

void TPrefsForm::setChoosers(Choosers choosers)
{
    // The enabled state of several buttons depends on which choosers exist, so it is worked out
    // again.
    m_choosers = std::move(choosers);
    refreshDatabaseState();
}

void TPrefsForm::setDatabase(const QString& folder, std::optional<int> locale)
{
    // Under the reading flag the combo change fills nothing else. Without a locale the combo shows
    // the entry for 0 and refreshDatabaseState disables it.
    const ReadingSettings reading(m_reading);
    m_databaseFolder = folder;
    m_databaseLocale = locale;
    m_databaseLanguage->setCurrentIndex(databaseLanguageIndex(locale.value_or(0)));
    refreshDatabaseState();
}

// ---- loading and storing

void TPrefsForm::load(const Preferences& prefs, const RegionalSettings& regional, const DatabaseSettings& database)
{
    const ReadingSettings reading(m_reading);
    // Kept so that changes() and pickColour can start from what was loaded.
    m_loadedPrefs = prefs;
    m_loadedRegional = regional;
    m_loadedDatabase = database;

    for (const FlagBox& f : m_flags)
        f.box->setChecked(prefs.flag(f.key));
    for (int i = 0; i < kColourCount; ++i)
        m_colours[size_t(i)] = prefs.colour(K::ColourTreeArea + i);
    for (int i = 0; i < kFontCount; ++i)
        m_fonts[size_t(i)] = prefs.font(K::FontTreeArea + i);
    m_customColours = prefs.customColours();
    refreshColours();
    refreshFontSample();
    m_contrast->setText(QString::number(prefs.integer(K::LayerContrast)));
    m_gridSpacing->setText(QString::number(prefs.integer(K::GridSpacing)));

    (prefs.flag(K::UseTab) ? m_useTab : m_useOtherChar)->setChecked(true);
    m_delimiter->setText(prefs.text(K::Delimiter));
    // The delimiter entry is used only when "other character" is chosen.
    m_delimiter->setEnabled(m_useOtherChar->isChecked());
    m_backupEdit->setText(QDir::toNativeSeparators(prefs.text(K::BackupFolder)));

    // The position in kFileTypes is the button id in m_fileTypes; store uses the same mapping
    // back.
    const auto type = std::find(kFileTypes.begin(), kFileTypes.end(), prefs.text(K::PictureFileType));
    if (type != kFileTypes.end()) {
        m_fileTypes->button(int(type - kFileTypes.begin()))->setChecked(true);
    } else {
        // A type this version does not know stays as it is, with no button down.
        m_fileTypes->setExclusive(false);
        for (QAbstractButton* b : m_fileTypes->buttons())
            b->setChecked(false);
        m_fileTypes->setExclusive(true);
    }
    m_jpegQuality->setText(QString::number(prefs.integer(K::JpegQuality)));

    m_regionalFile = prefs.text(K::RegionalFile);
    refreshRegionalFile();
    loadRegional(regional);

    m_startFamily = database.text(K::StartFamily);
    (database.flag(K::StartRandom) ? m_startRandom : m_startLastViewed)->setChecked(true);
    // The relative setting; refreshDatabaseState turns it into the full path shown.
    m_picturesFolder = database.picturesFolder();
    refreshDatabaseState();
    // Births can only be dated in families when the family date setting is on.
    for (const FlagBox& f : m_flags)
        if (f.key == K::FamilyDateBirths)
            f.box->setEnabled(prefs.flag(K::FamilyDateDesc));
}

void TPrefsForm::loadRegional(const RegionalSettings& regional)
{
    const ReadingSettings reading(m_reading);
    // Kept whole, so that store keeps the regional values no control shows.
    m_regional = regional;
    const DateConfig dates = dateConfigFrom(regional);
    m_inputFormat->setCurrentIndex(dates.input.format);
    m_inputSeparator->setText(dates.input.separator);
    m_inputZeros->setChecked(dates.input.leadingZeros);
    m_outputFormat->setCurrentIndex(dates.output.format);
    m_outputSeparator->setText(dates.output.separator);
    m_outputZeros->setChecked(dates.output.leadingZeros);
    // Twelve month names, seven day names and four qualifiers, in the order of the DateNames
    // arrays.
    for (int i = 0; i < 12; ++i)
        m_months[size_t(i)]->setText(dates.rules.names.months[size_t(i)]);
    for (int i = 0; i < 7; ++i)
        m_days[size_t(i)]->setText(dates.rules.names.days[size_t(i)]);
    for (int i = 0; i < 4; ++i)
        m_qualifiers[size_t(i)]->setText(dates.rules.names.qualifiers[size_t(i)]);
    // Also records the input format and names the calendar dates were written in, which
    // inputDatesChanged needs to read them back.
    showCalendar(dates.rules.calendar, dates.input, dates.rules.names);
    refreshFormatNames();

    m_newDatabaseLanguage->setCurrentIndex(databaseLanguageIndex(regional.integer(K::LocaleId)));
    // Column 1 is edited; column 2 shows the form that will be stored, and on loading both hold
    // the file's text.
    for (int row = 0; row < kReportPhraseCount; ++row) {
        const QString phrase = regional.reportPhrase(row);
        m_phrases->item(row, 1)->setText(phrase);
        m_phrases->item(row, 2)->setText(phrase);
    }
    // The alphabet is shown in a form that differs from the one stored; storeRegional converts it
    // back.
    m_alphabet->setText(webAlphabetShown(regional.text(K::WebAlphabet)));
}

void TPrefsForm::store(Preferences& prefs, RegionalSettings& regional, DatabaseSettings& database) const
{
    for (const FlagBox& f : m_flags)
        prefs.setFlag(f.key, f.box->isChecked());
    for (int i = 0; i < kColourCount; ++i)
        prefs.setColour(K::ColourTreeArea + i, m_colours[size_t(i)]);
    for (int i = 0; i < kFontCount; ++i)
        prefs.setFont(K::FontTreeArea + i, m_fonts[size_t(i)]);
    prefs.setCustomColours(m_customColours);
    // Entries OK would refuse leave their setting as it was.
    if (!wholeNumberProblem(m_contrast->text(), kContrastMinimum, kContrastMaximum))
        prefs.setInteger(K::LayerContrast, *IniFile::parseInteger(m_contrast->text()));
    if (!gridSpacingProblem(m_gridSpacing->text()))
        prefs.setInteger(K::GridSpacing, *IniFile::parseInteger(m_gridSpacing->text()));
    if (!wholeNumberProblem(m_jpegQuality->text(), kJpegQualityMinimum, kJpegQualityMaximum))
        prefs.setInteger(K::JpegQuality, *IniFile::parseInteger(m_jpegQuality->text()));

    prefs.setFlag(K::UseTab, m_useTab->isChecked());
    prefs.setText(K::Delimiter, m_delimiter->text());
    prefs.setText(K::BackupFolder, QDir::fromNativeSeparators(m_backupEdit->text()));
    // checkedId is -1 when no button is down, as after loading an unknown type, so the stored type
    // stays as it was.
    if (const int type = m_fileTypes->checkedId(); type >= 0)
        prefs.setText(K::PictureFileType, kFileTypes[size_t(type)].toString());
    prefs.setText(K::RegionalFile, m_regionalFile);

    // Values the Load button read from another file come in with m_regional; storeRegional then
    // writes the controls over it.
    regional = m_regional;
    storeRegional(regional);

    database.setText(K::StartFamily, m_startFamily);
    database.setFlag(K::StartRandom, m_startRandom->isChecked());
    database.setPicturesFolder(m_picturesFolder);
}

void TPrefsForm::storeRegional(RegionalSettings& regional) const
{
    storeDateConfig(regional, datesFromControls());
    regional.setInteger(K::LocaleId, m_newDatabaseLanguage->currentData().toInt());
    for (int row = 0; row < kReportPhraseCount; ++row)
        regional.setReportPhrase(row, m_phrases->item(row, 1)->text());
    regional.setText(K::WebAlphabet, webAlphabetStored(m_alphabet->text()));
}

DateConfig TPrefsForm::datesFromControls() const
{
    // A separator entry that is not one character gives the shown separator, and calendar texts
    // that do not pass the check give the shown calendar, so the result always holds usable
    // values.
    const DateConfig shown = dateConfigFrom(m_regional);
    DateConfig dates;
    dates.input = {m_inputFormat->currentIndex(), separatorOf(m_inputSeparator, shown.input.separator),
                   m_inputZeros->isChecked()};
    dates.output = {m_outputFormat->currentIndex(), separatorOf(m_outputSeparator, shown.output.separator),
                    m_outputZeros->isChecked()};
    for (int i = 0; i < 12; ++i)
        dates.rules.names.months[size_t(i)] = m_months[size_t(i)]->text();
    for (int i = 0; i < 7; ++i)
        dates.rules.names.days[size_t(i)] = m_days[size_t(i)]->text();
    for (int i = 0; i < 4; ++i)
        dates.rules.names.qualifiers[size_t(i)] = m_qualifiers[size_t(i)]->text();
    const CalendarCheck calendar =
        checkCalendarSwitch(m_firstGregorian->text(), m_lastJulian->text(), dates.input, dates.rules);
    dates.rules.calendar = calendar.ok ? calendar.calendar : shown.rules.calendar;
    return dates;
}

PrefsChanges TPrefsForm::changes() const
{
    // Works on copies of the loaded values, so nothing loaded or passed in is changed.
    Preferences prefs = m_loadedPrefs;
    RegionalSettings regional = m_loadedRegional;
    DatabaseSettings database = m_loadedDatabase;
    store(prefs, regional, database);
    PrefsChanges result = prefsChanges(m_loadedPrefs, prefs, m_loadedRegional, regional);
    // Without a database the locale fields of the result keep their defaults.
    if (m_databaseLocale) {
        // Measured against the entry shown at first, which is "ANSI
        // Standard" for a locale the list does not hold.
        const int shown = databaseLanguages().at(databaseLanguageIndex(*m_databaseLocale)).locale;
        result.databaseLocale = m_databaseLanguage->currentData().toInt();
        result.databaseLanguageChanged = result.databaseLocale != shown;
    }
    return result;
}

std::optional<PrefsChanges> TPrefsForm::edit(Preferences& prefs, RegionalSettings& regional, DatabaseSettings& database)
{
    // Every edit starts on the first tab. On Cancel the caller's objects stay as they were.
    load(prefs, regional, database);
    m_tabs->setCurrentIndex(0);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // Measured against the values load kept, then the controls are written into the caller's
    // objects.
    const PrefsChanges result = changes();
    store(prefs, regional, database);
    return result;
}

// ---- checks

PrefsEntries TPrefsForm::entries() const
{
    // The checks get both the raw texts and the dates as datesFromControls reads them.
    const DateConfig dates = datesFromControls();
    PrefsEntries e;
    e.webAlphabet = m_alphabet->text();
    e.firstGregorianDate = m_firstGregorian->text();
    e.lastJulianDate = m_lastJulian->text();
    e.input = dates.input;
    e.rules = dates.rules;
    e.layerContrast = m_contrast->text();
    e.jpegQuality = m_jpegQuality->text();
    e.inputSeparator = m_inputSeparator->text();
    e.outputSeparator = m_outputSeparator->text();
    e.gridSpacing = m_gridSpacing->text();
    return e;
}

QWidget* TPrefsForm::fieldWidget(PrefsField field) const
{
    switch (field) {
    case PrefsField::WebAlphabet:
        return m_alphabet;
    case PrefsField::FirstGregorianDate:
        return m_firstGregorian;
    case PrefsField::LastJulianDate:
        return m_lastJulian;
    case PrefsField::LayerContrast:
        return m_contrast;
    case PrefsField::JpegQuality:
        return m_jpegQuality;
    case PrefsField::InputSeparator:
        return m_inputSeparator;
    case PrefsField::OutputSeparator:
        return m_outputSeparator;
    case PrefsField::GridSpacing:
        return m_gridSpacing;
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

void TPrefsForm::showProblem(PrefsField field, const QString& message)
{
    QWidget* control = fieldWidget(field);
    // Walks up from the control until a tab page is found, so a control nested inside group boxes
    // still selects its tab.
    for (QWidget* w = control; w; w = w->parentWidget())
        if (const int tab = m_tabs->indexOf(w); tab >= 0) {
            m_tabs->setCurrentIndex(tab);
            break;
        }
    // The message box takes the focus: leaving an edit must not report twice.
    m_inMessage = true;
    m_prompts->tell(message, MessageKind::Warning);
    m_inMessage = false;
    // The text is selected so the user can type over it.
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

bool TPrefsForm::checkEntries(PrefsScope scope)
{
    // By default every entry is checked; saving a regional file checks only its own scope.
    const std::optional<PrefsProblem> problem = checkPrefsEntries(entries(), scope);
    if (!problem)
        return true;
    showProblem(problem->field, problem->message);
    return false;
}

void TPrefsForm::checkOnLeaving(PrefsField field)
{
    // Nothing is checked while controls are filled, or while a message box holds the focus.
    if (m_reading || m_inMessage)
        return;
    // Going to OK checks everything anyway, and Cancel throws it away.
    const QWidget* next = QApplication::focusWidget();
    if (next == m_ok || next == m_cancel)
        return;
    // Any field other than GridSpacing is checked as a separator, so this is meant only for the
    // separator entries and grid spacing, all line edits.
    const QString text = static_cast<QLineEdit*>(fieldWidget(field))->text();
    const std::optional<QString> problem =
        field == PrefsField::GridSpacing ? gridSpacingProblem(text) : separatorProblem(text);
    if (problem)
        showProblem(field, *problem);
}

void TPrefsForm::accept()
{
    // The dialog stays open with the problem shown, so exec returns Accepted only with entries
    // that pass.
    if (checkEntries())
        QDialog::accept();
}

// ---- dates

void TPrefsForm::showCalendar(const CalendarSwitch& calendar, const DateSettings& input, const DateNames& names)
{
    // The first Gregorian day is printed as a full date with day, month and year known. The format
    // and names are kept so the texts can be read back after the format changes.
    const ReadingSettings reading(m_reading);
    TGenDate first;
    first.dayNumber = calendar.firstGregorian;
    first.dayUnknown = first.monthUnknown = first.yearUnknown = false;
    m_firstGregorian->setText(GenDateToStr(first, input, DateRules{names, calendar}, DateTextFor::Editing));
    m_lastJulian->setText(lastJulianDateText(calendar, input, DateRules{names, calendar}));
    m_calendarInput = input;
    m_calendarNames = names;
}

// The format names follow the separator even while controls are filled; the rest waits until
// reading is over.
void TPrefsForm::inputDatesChanged()
{
    refreshFormatNames();
    if (m_reading)
        return;
    // The calendar texts are read in the format and names they were shown in, then shown again in
    // the new ones. For example, after a change of input format the same switch date reappears
    // written the new way.
    const DateConfig now = datesFromControls();
    const CalendarCheck shown = checkCalendarSwitch(m_firstGregorian->text(), m_lastJulian->text(), m_calendarInput,
                                                    DateRules{m_calendarNames, {}});
    if (shown.ok) {
        showCalendar(shown.calendar, now.input, now.rules.names);
    } else {
        // What the user typed stays; it is read in the new format from now on.
        m_calendarInput = now.input;
        m_calendarNames = now.rules.names;
    }
}

void TPrefsForm::refreshFormatNames()
{
    // A separator entry that is not one character shows the patterns with a space.
    const QChar input = separatorOf(m_inputSeparator, u' ');
    for (int i = 0; i < InputFormatCount; ++i)
        m_inputFormat->setItemText(i, FormatPatternText(i, input));
    const QChar output = separatorOf(m_outputSeparator, u' ');
    for (int i = 0; i < OutputFormatCount; ++i)
        m_outputFormat->setItemText(i, FormatPatternText(i, output));
}

// ---- appearance

void TPrefsForm::refreshColours()
{
    // The swatches are as tall as a line of the list's text, so they line up with it.
    const int size = m_colourList->fontMetrics().height();
    m_colourList->setIconSize(QSize(size, size));
    for (int i = 0; i < kColourCount; ++i)
        m_colourList->item(i)->setIcon(swatch(m_colours[size_t(i)], size));
}

void TPrefsForm::refreshFontSample()
{
    // With no row selected, currentRow is -1 and the first font is shown.
    const int row = std::max(m_fontList->currentRow(), 0);
    const FontSpec& fontSpec = m_fonts[size_t(row)];
    m_fontSample->setFont(toQFont(fontSpec));
    m_fontSample->setText(fontText(fontSpec));
    QPalette palette = m_fontSample->palette();
    // A QFont has no colour, so the sample's text colour is set through its palette.
    palette.setColor(QPalette::WindowText, toQColor(fontSpec.colour));
    m_fontSample->setPalette(palette);
}

std::optional<QColor> TPrefsForm::pickColour(const QColor& initial, const QString& caption)
{
    // A chooser callback replaces the Qt dialog, and the custom colours are then left alone.
    if (m_choosers.colour)
        return m_choosers.colour(initial, caption);
    // The dialog's custom colours are the saved ones, or the program's own.
    Preferences offer = m_loadedPrefs;
    offer.setCustomColours(m_customColours);
    // The offer uses the colours as edited so far, not as loaded.
    for (int i = 0; i < kColourCount; ++i)
        offer.setColour(K::ColourTreeArea + i, m_colours[size_t(i)]);
    const auto offered = offer.offeredCustomColours();
    for (int i = 0; i < Preferences::kCustomColourCount; ++i)
        if (const std::optional<Rgb> c = Preferences::parseCustomColour(offered[size_t(i)]))
            QColorDialog::setCustomColor(i, toQColor(*c));
    const QColor chosen = QColorDialog::getColor(initial, this, caption);
    // Read back even when the dialog is cancelled, so custom colours edited in it are kept either
    // way.
    for (int i = 0; i < Preferences::kCustomColourCount; ++i)
        m_customColours[size_t(i)] = Preferences::customColourText(toRgb(QColorDialog::customColor(i)));
    // Qt gives an invalid colour on Cancel.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void TPrefsForm::chooseColour()
{
    const int row = m_colourList->currentRow();
    // With no row selected nothing happens.
    if (row < 0)
        return;
    if (const std::optional<QColor> c = pickColour(toQColor(m_colours[size_t(row)]), m_colourList->item(row)->text())) {
        m_colours[size_t(row)] = toRgb(*c);
        refreshColours();
    }
}

void TPrefsForm::chooseFont()
{
    const int row = m_fontList->currentRow();
    if (row < 0)
        return;
    // A reference into m_fonts, so the change below is made in place.
    FontSpec& fontSpec = m_fonts[size_t(row)];
    const QString caption = m_fontList->item(row)->text();
    std::optional<QFont> chosen;
    if (m_choosers.font) {
        chosen = m_choosers.font(toQFont(fontSpec), caption);
    } else {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, toQFont(fontSpec), this, caption);
        if (ok)
            chosen = font;
    }
    if (!chosen)
        return;
    // Only the font dialog's own fields change; colour and character set stay.
    fontSpec = withFont(fontSpec, *chosen);
    refreshFontSample();
}

void TPrefsForm::chooseFontColour()
{
    const int row = m_fontList->currentRow();
    if (row < 0)
        return;
    if (const std::optional<QColor> c =
            pickColour(toQColor(m_fonts[size_t(row)].colour), m_fontList->item(row)->text())) {
        m_fonts[size_t(row)].colour = toRgb(*c);
        refreshFontSample();
    }
}

// ---- database

std::optional<QString> TPrefsForm::chooseFolder(const QString& caption, const QString& root, const QString& initial)
{
    if (m_choosers.folder)
        return m_choosers.folder(caption, root, initial);
    TSelectFolderForm picker(this);
    return picker.chooseFolder(caption, root, initial);
}

void TPrefsForm::refreshDatabaseState()
{
    // The pictures setting may hold backslashes; turning them into slashes lets toNativeSeparators
    // show one kind. For example, "C:/Fam" and "Pics\Old" show as "C:\Fam\Pics\Old" on Windows.
    const bool database = !m_databaseFolder.isEmpty();
    m_databaseLanguage->setEnabled(m_databaseLocale.has_value());
    m_browsePictures->setEnabled(database);
    QString pictures = m_picturesFolder;
    pictures.replace(u'\\', u'/');
    m_picturesEdit->setText(database ? QDir::toNativeSeparators(m_databaseFolder + u'/' + pictures) : QString());

    const bool startFamily = !m_startFamily.isEmpty();
    // The family is shown by its description when a callback gives one, by its code otherwise, and
    // not at all when none is set.
    m_startFamilyEdit->setText(!startFamily                   ? QString()
                               : m_choosers.familyDescription ? m_choosers.familyDescription(m_startFamily)
                                                              : m_startFamily);
    // A start family can be chosen only with a database open and a family picker set.
    m_changeStartFamily->setEnabled(database && bool(m_choosers.startFamily));
    m_noStartFamily->setEnabled(startFamily);
    // A start family decides where the program starts: the two choices wait.
    m_startRandom->setEnabled(!startFamily);
    m_startLastViewed->setEnabled(!startFamily);
    m_selectAlphabet->setEnabled(bool(m_choosers.alphabet));
}

void TPrefsForm::browsePictures()
{
    QString current = m_picturesFolder;
    current.replace(u'\\', u'/');
    // The choice is rooted at the database folder and starts at the current pictures folder.
    const std::optional<QString> chosen =
        chooseFolder(QStringLiteral("Default picture folder"), m_databaseFolder, m_databaseFolder + u'/' + current);
    if (!chosen)
        return;
    // Both paths are made canonical before they are compared. A choice refused with nullopt leaves
    // the setting as it was, after a warning.
    const std::optional<QString> setting =
        picturesFolderSetting(canonicalFolder(m_databaseFolder), canonicalFolder(*chosen));
    if (!setting) {
        m_prompts->tell(picturesFolderMessage(), MessageKind::Warning);
        return;
    }
    m_picturesFolder = *setting;
    refreshDatabaseState();
}

void TPrefsForm::browseBackup()
{
    const std::optional<QString> chosen =
        chooseFolder(QStringLiteral("Backup folder"), QString(), QDir::fromNativeSeparators(m_backupEdit->text()));
    if (chosen)
        m_backupEdit->setText(QDir::toNativeSeparators(*chosen));
}

void TPrefsForm::changeStartFamily()
{
    if (!m_choosers.startFamily)
        return;
    // An empty code counts like a cancelled choice.
    if (const std::optional<QString> code = m_choosers.startFamily(); code && !code->isEmpty()) {
        m_startFamily = *code;
        refreshDatabaseState();
    }
}

// ---- regional settings

void TPrefsForm::refreshRegionalFile()
{
    m_currentFile->setText(QDir::toNativeSeparators(m_regionalFile));
}

void TPrefsForm::loadRegionalClicked()
{
    // Nothing is asked or loaded unless the user confirms first.
    if (!m_prompts->confirm(QStringLiteral("Loading a new regional settings file may also change the date format and "
                                           "database language settings.\nContinue?")))
        return;
    const QString caption = QStringLiteral("Load regional settings");
    const QString folder = AppPaths::documentsFolder();
    std::optional<QString> path;
    if (m_choosers.regionalFile) {
        path = m_choosers.regionalFile(caption, folder, FileAction::Open);
    } else {
        const QString chosen =
            QFileDialog::getOpenFileName(this, caption, folder, QStringLiteral("Regional files (*.rgn)"));
        // QFileDialog gives an empty string on Cancel.
        if (!chosen.isEmpty())
            path = chosen;
    }
    if (path)
        loadRegionalFile(*path);
}

bool TPrefsForm::loadRegionalFile(const QString& path)
{
    // A failed load leaves the controls and the current file as they were.
    const Result<RegionalSettings> loaded = RegionalSettings::load(path, RegionalLoad::UserChoice);
    if (!loaded) {
        m_prompts->tell(loaded.message(), MessageKind::Error);
        return false;
    }
    loadRegional(*loaded);
    m_regionalFile = regionalFileSetting(path, AppPaths::documentsFolder());
    refreshRegionalFile();
    // A file without an alphabet asks for one at once; without an alphabet chooser it stays
    // without.
    if (!loaded->hasWebAlphabet())
        selectAlphabet(AlphabetChoice::Required);
    return true;
}

void TPrefsForm::saveRegionalClicked()
{
    const QString caption = QStringLiteral("Save regional settings as");
    const QString folder = AppPaths::documentsFolder();
    std::optional<QString> path;
    if (m_choosers.regionalFile) {
        path = m_choosers.regionalFile(caption, folder, FileAction::Save);
    } else {
        QFileDialog dialog(this, caption, folder, QStringLiteral("Regional files (*.rgn)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("rgn"));
        // Accepted with no file selected counts as cancelled.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first();
    }
    if (path)
        saveRegionalFile(*path);
}

bool TPrefsForm::saveRegionalFile(const QString& path)
{
    // Entries on other tabs do not stop the file from being saved.
    if (!checkEntries(PrefsScope::RegionalFile))
        return false;
    // A copy, so the controls and m_regional stay as they were; the file gets the values
    // m_regional holds outside the controls, with the controls' values over them.
    RegionalSettings regional = m_regional;
    storeRegional(regional);
    if (const Status saved = regional.save(path); !saved) {
        m_prompts->tell(saved.message(), MessageKind::Error);
        return false;
    }
    // The saved file becomes the current regional file.
    m_regionalFile = regionalFileSetting(path, AppPaths::documentsFolder());
    refreshRegionalFile();
    return true;
}

void TPrefsForm::selectAlphabet(AlphabetChoice choice)
{
    if (!m_choosers.alphabet)
        return;
    // A cancelled choice keeps the alphabet shown.
    if (const std::optional<QString> letters = m_choosers.alphabet(choice))
        m_alphabet->setText(*letters);
}

void TPrefsForm::phraseEdited(int row, int column)
{
    // Only edits of column 1 are handled; the flag also turns away the edits made below.
    if (m_reading || column != 1)
        return;
    // The setText calls below emit edits again; the flag sends them straight back.
    const ReadingSettings reading(m_reading);
    const QString stored = storedReportPhrase(row, m_phrases->item(row, 1)->text());
    // Phrase 69 is never empty: the grid shows what will be kept.
    if (row == kNonePhrase)
        m_phrases->item(row, 1)->setText(stored);
    // Column 2 always shows what storing will keep.
    m_phrases->item(row, 2)->setText(stored);
}

}  // namespace tw
