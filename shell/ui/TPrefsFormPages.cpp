// The six pages of the Preferences window: controls and layouts only; what
// they do is in TPrefsForm.cpp.

#include "settings/ReportPhrases.h"
#include "shell/ui/TPrefsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tw {

namespace {

using K = SettingKey;

// The "Colours" list, in the order of the colour keys from "TreeArea".
constexpr std::array<QStringView, 9> kColourEntries{
    u"Tree Area",
    u"Family rectangle",
    u"Family rectangle highlighted",
    u"Family rectangle border",
    u"Male icon/line",
    u"Female icon/line",
    u"Dialog editing indicator",
    u"Timeline background",
    u"Family summary background",
};

// Makes a one-character box replace its character: it is selected when
// the box takes the focus (also by a click, which would place the cursor),
// and a character typed into the full box takes its place. Otherwise the
// blank a separator starts with refuses every key until it is deleted.
class ReplaceOneCharacter : public QObject {
public:
    // Parented to the edit, so Qt deletes the filter together with the box it watches. The
    // constructor also sets the length limit that eventFilter compares the text against.
    explicit ReplaceOneCharacter(QLineEdit* edit)
        : QObject(edit)
        , m_edit(edit)
    {
        // With a limit of one, "full" in the key-press test below means the box holds exactly one
        // character.
        edit->setMaxLength(1);
        edit->installEventFilter(this);
    }

    // Acts only on events for m_edit. On focus it selects the whole text. On a printable key it
    // selects the text first, so the line edit's own key handling then overwrites the character
    // instead of refusing it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The zero-delay timer runs selectAll only after the current focus event, and any mouse
        // press that caused it, have been handled. Selecting at once would be undone by the click
        // placing the cursor.
        if (watched == m_edit && event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_edit, &QLineEdit::selectAll);
        if (watched == m_edit && event->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent*>(event)->text();
            // Non-printable keys such as Backspace, Delete or the arrows give empty or
            // non-printable text and pass untouched. An existing selection is left alone. Example:
            // the box holds " ", "/" is typed, the size 1 >= limit 1, so the blank is selected and
            // replaced by "/".
            if (!typed.isEmpty() && typed.at(0).isPrint() && !m_edit->hasSelectedText() &&
                m_edit->text().size() >= m_edit->maxLength())
                m_edit->selectAll();
        }
        // The event is never consumed: the line edit still receives the key, now with its text
        // selected.
        return QObject::eventFilter(watched, event);
    }

private:
    // The watched box, which is also this object's parent, so the pointer stays valid for the
    // filter's whole life.
    QLineEdit* m_edit;
};

// The fonts, in the order of the font keys from "TreeAreaFon": the screen
// fonts, then the printer fonts 0 .. 15.
constexpr std::array<QStringView, 25> kFontEntries{
    u"Family rectangles",
    u"Family summary",
    u"Family summary: possible members",
    u"Timeline",
    u"Timeline: highlight",
    u"Timeline: events",
    u"Notes",
    u"Lists",
    u"Lists: possible items",
    u"Details/Census: Code",
    u"Details/Census: Title",
    u"Details/Census: Headings",
    u"Details/Census: Names",
    u"Details/Census: Notes",
    u"Details/Census: Footnote refs",
    u"Details/Census: Footnotes",
    u"Charts: Title",
    u"Charts: Names",
    u"Charts: Details",
    u"Timeline report: Events",
    u"Tree Layout: Text",
    u"Query Window print",
    u"Other reports: Title",
    u"Other reports: Text",
    u"Page footer",
};

// Creates a titled group box owned by parent and gives it the object name passed in.
QGroupBox* group(const QString& title, const QString& name, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    return box;
}

// The label is parented to the buddy's current parent widget, so buddy must already have one.
// setBuddy makes the label's "&" shortcut move the focus to the buddy.
QLabel* buddyLabel(const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// Each check box made here is appended to m_flags with its setting key, in creation order across
// all pages. Boxes made directly with new QCheckBox, such as the date "Leading zeros" boxes, are
// not in that list.
QCheckBox* TPrefsForm::flagBox(SettingKey key, const QString& caption, const QString& name)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    m_flags.append({key, box});
    return box;
}

// Parented to the form at first; adding it to a page layout later moves it into that page.
QLineEdit* TPrefsForm::lineEdit(const QString& name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    return edit;
}

QPushButton* TPrefsForm::button(const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Auto-default is turned off so that, as in a dialog, pressing Enter while typing in a field
    // does not click whichever button last had the focus.
    b->setAutoDefault(false);
    return b;
}

// The returned page has no parent, so ownership passes to whoever inserts it. Each list row's
// position follows its table above, and the buttons and double-clicks are wired to the form's
// handlers at the end.
QWidget* TPrefsForm::buildAppearancePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AppearanceTab"));

    QGroupBox* colours = group(QStringLiteral("Colours"), QStringLiteral("ColoursGroup"), page);
    m_colourList = new QListWidget(colours);
    m_colourList->setObjectName(QStringLiteral("ColoursList"));
    // Row i of the list is entry i of kColourEntries, so the row index follows the colour key
    // order.
    for (const QStringView entry : kColourEntries)
        m_colourList->addItem(entry.toString());
    // A current row exists from the start, before the user picks one.
    m_colourList->setCurrentRow(0);
    QPushButton* colourButton = button(QStringLiteral("&Colour..."), QStringLiteral("ColourButton"));
    auto* colourLayout = new QVBoxLayout(colours);
    colourLayout->addWidget(m_colourList, 1);
    colourLayout->addWidget(colourButton, 0, Qt::AlignLeft);

    QGroupBox* fonts = group(QStringLiteral("Fonts"), QStringLiteral("FontsGroup"), page);
    m_fontList = new QListWidget(fonts);
    m_fontList->setObjectName(QStringLiteral("FontsList"));
    for (const QStringView entry : kFontEntries)
        m_fontList->addItem(entry.toString());
    // Done before currentRowChanged is connected below, so this first selection does not call
    // refreshFontSample while the page is still being built.
    m_fontList->setCurrentRow(0);
    m_fontSample = new QLabel(fonts);
    m_fontSample->setObjectName(QStringLiteral("FontSampleLabel"));
    m_fontSample->setFrameShape(QFrame::StyledPanel);
    m_fontSample->setAlignment(Qt::AlignCenter);
    // Three lines of the label's own font high, e.g. a 16 px line gives 48 px, leaving room for a
    // sample in a larger font.
    m_fontSample->setMinimumHeight(m_fontSample->fontMetrics().height() * 3);
    QPushButton* fontButton = button(QStringLiteral("&Font..."), QStringLiteral("FontButton"));
    QPushButton* fontColourButton = button(QStringLiteral("Font c&olour..."), QStringLiteral("FontColourButton"));
    auto* fontButtons = new QHBoxLayout;
    fontButtons->addWidget(fontButton);
    fontButtons->addWidget(fontColourButton);
    fontButtons->addStretch(1);
    auto* fontLayout = new QVBoxLayout(fonts);
    fontLayout->addWidget(m_fontList, 1);
    fontLayout->addWidget(m_fontSample);
    fontLayout->addLayout(fontButtons);

    QGroupBox* tree = group(QStringLiteral("Tree Area"), QStringLiteral("TreeAreaGroup"), page);
    m_contrast = lineEdit(QStringLiteral("ContrastEdit"));
    m_gridSpacing = lineEdit(QStringLiteral("GridSpacingEdit"));
    // Wide enough for six zeros plus 12 px for frame and margins, e.g. with a 7 px digit the limit
    // is 54 px.
    for (QLineEdit* edit : {m_contrast, m_gridSpacing})
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    auto* treeChecks = new QVBoxLayout;
    treeChecks->addWidget(flagBox(K::FamRectFullNames, QStringLiteral("Display full names in family rectangles"),
                                  QStringLiteral("FamRectFullCheck")));
    treeChecks->addWidget(flagBox(K::FamRectMarriageYear, QStringLiteral("Display marriage year in family rectangles"),
                                  QStringLiteral("FamRectDateCheck")));
    treeChecks->addWidget(
        flagBox(K::ScrollLayer, QStringLiteral("Scroll to selected layer"), QStringLiteral("ScrollLayerCheck")));
    treeChecks->addWidget(flagBox(K::Hints, QStringLiteral("&Show hints"), QStringLiteral("HintsCheck")));
    auto* treeNumbers = new QFormLayout;
    // The "&B" caption makes Alt+B focus the contrast edit; "&n" on the next row does the same for
    // the grid spacing.
    treeNumbers->addRow(buddyLabel(QStringLiteral("&Background layer contrast"), m_contrast), m_contrast);
    treeNumbers->addRow(buddyLabel(QStringLiteral("S&nap to grid spacing"), m_gridSpacing), m_gridSpacing);
    auto* treeLayout = new QHBoxLayout(tree);
    treeLayout->addLayout(treeChecks, 1);
    treeLayout->addLayout(treeNumbers);

    auto* lists = new QHBoxLayout;
    lists->addWidget(colours, 1);
    lists->addWidget(fonts, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(lists, 1);
    layout->addWidget(tree);

    connect(colourButton, &QPushButton::clicked, this, &TPrefsForm::chooseColour);
    // A double-click on a row acts like the Colour button, as a double-click on a font does for
    // the Font button below.
    connect(m_colourList, &QListWidget::itemDoubleClicked, this, &TPrefsForm::chooseColour);
    connect(fontButton, &QPushButton::clicked, this, &TPrefsForm::chooseFont);
    connect(m_fontList, &QListWidget::itemDoubleClicked, this, &TPrefsForm::chooseFont);
    connect(fontColourButton, &QPushButton::clicked, this, &TPrefsForm::chooseFontColour);
    connect(m_fontList, &QListWidget::currentRowChanged, this, &TPrefsForm::refreshFontSample);
    // Only the grid spacing is checked when the user leaves the field, on Enter or loss of focus;
    // the contrast edit gets no such check here.
    connect(m_gridSpacing, &QLineEdit::editingFinished, this, [this] { checkOnLeaving(PrefsField::GridSpacing); });
    return page;
}

// Input and output groups share one builder. The combo entries are only counted here, and changes
// to the input settings or month names all lead to inputDatesChanged.
QWidget* TPrefsForm::buildDatesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("DatesTab"));

    // Builds one group and hands the new widgets back through the reference parameters into the
    // form's members. The prefix keeps the object names apart, e.g. "InputFormatCombo" and
    // "OutputFormatCombo".
    const auto dateGroup = [&](const QString& title, const QString& prefix, QComboBox*& format, QLineEdit*& separator,
                               QCheckBox*& zeros) {
        QGroupBox* box = group(title, prefix + QStringLiteral("Group"), page);
        format = new QComboBox(box);
        format->setObjectName(prefix + QStringLiteral("FormatCombo"));
        separator = lineEdit(prefix + QStringLiteral("SeparatorEdit"));
        (void)new ReplaceOneCharacter(separator);  // owned by the box
        // Room for three "W" characters plus 12 px, which is enough for the single character the
        // box takes.
        separator->setMaximumWidth(separator->fontMetrics().horizontalAdvance(u'W') * 3 + 12);
        zeros = new QCheckBox(QStringLiteral("Leading zeros"), box);
        zeros->setObjectName(prefix + QStringLiteral("ZerosCheck"));
        auto* form = new QFormLayout(box);
        form->addRow(QStringLiteral("Format"), format);
        form->addRow(QStringLiteral("Separator"), separator);
        form->addRow(zeros);
        return box;
    };
    QGroupBox* input =
        dateGroup(QStringLiteral("Input"), QStringLiteral("Input"), m_inputFormat, m_inputSeparator, m_inputZeros);
    QGroupBox* output =
        dateGroup(QStringLiteral("Output"), QStringLiteral("Output"), m_outputFormat, m_outputSeparator, m_outputZeros);
    // Empty placeholder items: only the number of entries, and so the valid index range 0 ..
    // count-1, is fixed here. Their texts are not set in this file.
    for (int i = 0; i < InputFormatCount; ++i)
        m_inputFormat->addItem(QString());
    for (int i = 0; i < OutputFormatCount; ++i)
        m_outputFormat->addItem(QString());

    // The labels are the English names, whatever the edits hold.
    const DateNames english;
    QGroupBox* months = group(QStringLiteral("Month names"), QStringLiteral("MonthNamesGroup"), page);
    auto* monthGrid = new QGridLayout(months);
    // Months fill two columns of six. Row is i % 6 and the label column is (i / 6) * 2: i = 0 goes
    // to row 0, columns 0/1; i = 6 to row 0, columns 2/3; i = 11 to row 5, columns 2/3.
    for (int i = 0; i < 12; ++i) {
        QLineEdit* edit = lineEdit(QStringLiteral("MonthEdit%1").arg(i + 1));
        edit->setMaxLength(20);
        // Sized for "September", so the English month names fit.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("September")) + 16);
        m_months[size_t(i)] = edit;
        monthGrid->addWidget(new QLabel(english.months[size_t(i)], months), i % 6, (i / 6) * 2);
        monthGrid->addWidget(edit, i % 6, (i / 6) * 2 + 1);
    }
    // Only the edit columns 1 and 3 stretch, so the labels keep their natural width. The empty row
    // 6 takes up any extra height.
    monthGrid->setColumnStretch(1, 1);
    monthGrid->setColumnStretch(3, 1);
    monthGrid->setRowStretch(6, 1);
    QGroupBox* days = group(QStringLiteral("Day names"), QStringLiteral("DayNamesGroup"), page);
    auto* dayForm = new QFormLayout(days);
    for (int i = 0; i < 7; ++i) {
        QLineEdit* edit = lineEdit(QStringLiteral("DayEdit%1").arg(i + 1));
        edit->setMaxLength(20);
        m_days[size_t(i)] = edit;
        dayForm->addRow(english.days[size_t(i)], edit);
    }
    QGroupBox* prefixes = group(QStringLiteral("Date prefixes"), QStringLiteral("DatePrefixesGroup"), page);
    auto* prefixForm = new QFormLayout(prefixes);
    const QString prefixLabels[4] = {QStringLiteral("About"), QStringLiteral("After"), QStringLiteral("Before"),
                                     QStringLiteral("Estimated")};
    for (int i = 0; i < 4; ++i) {
        // Unlike the month and day edits numbered from 1, these are named "QualifierEdit0" to
        // "QualifierEdit3", matching the About, After, Before, Estimated order.
        QLineEdit* edit = lineEdit(QStringLiteral("QualifierEdit%1").arg(i));
        m_qualifiers[size_t(i)] = edit;
        prefixForm->addRow(prefixLabels[i], edit);
    }

    QGroupBox* calendar = group(QStringLiteral("Calendar change"), QStringLiteral("CalendarGroup"), page);
    m_firstGregorian = lineEdit(QStringLiteral("FirstGregorianEdit"));
    m_lastJulian = lineEdit(QStringLiteral("LastJulianEdit"));
    auto* calendarLayout = new QHBoxLayout(calendar);
    // Last Julian is shown before First Gregorian, in date order, though the edits are created the
    // other way round.
    calendarLayout->addWidget(new QLabel(QStringLiteral("Last Julian date"), calendar));
    calendarLayout->addWidget(m_lastJulian, 1);
    calendarLayout->addSpacing(12);
    calendarLayout->addWidget(new QLabel(QStringLiteral("First Gregorian date"), calendar));
    calendarLayout->addWidget(m_firstGregorian, 1);

    // Months span rows 1 and 2 of the left column, beside the day names and prefixes stacked on
    // the right. The calendar row spans both columns, and the empty row 4 takes any spare height.
    auto* layout = new QGridLayout(page);
    layout->addWidget(input, 0, 0);
    layout->addWidget(output, 0, 1);
    layout->addWidget(months, 1, 0, 2, 1);
    layout->addWidget(days, 1, 1);
    layout->addWidget(prefixes, 2, 1);
    layout->addWidget(calendar, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);

    // One callable for several signals; it ignores their arguments.
    const auto inputChanged = [this] {
        inputDatesChanged();
    };
    // Every input setting and every month name edit triggers the refresh. On the output side only
    // the separator is connected, to refreshFormatNames; the output format and zeros have no
    // handler here.
    connect(m_inputFormat, &QComboBox::currentIndexChanged, this, inputChanged);
    connect(m_inputZeros, &QCheckBox::toggled, this, inputChanged);
    connect(m_inputSeparator, &QLineEdit::textChanged, this, inputChanged);
    for (QLineEdit* month : m_months)
        connect(month, &QLineEdit::textChanged, this, inputChanged);
    connect(m_outputSeparator, &QLineEdit::textChanged, this, &TPrefsForm::refreshFormatNames);
    // editingFinished fires on Enter or when the focus leaves, so each separator is checked on
    // leaving, not on every keystroke.
    connect(m_inputSeparator, &QLineEdit::editingFinished, this,
            [this] { checkOnLeaving(PrefsField::InputSeparator); });
    connect(m_outputSeparator, &QLineEdit::editingFinished, this,
            [this] { checkOnLeaving(PrefsField::OutputSeparator); });
    return page;
}

// Builds the language choices, the read-only folder fields with their buttons, and the
// start-family choices, and connects the buttons to the form's handlers.
QWidget* TPrefsForm::buildDatabasePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("DatabaseTab"));

    m_databaseLanguage = new QComboBox(page);
    m_databaseLanguage->setObjectName(QStringLiteral("DatabaseLanguageCombo"));
    m_newDatabaseLanguage = new QComboBox(page);
    m_newDatabaseLanguage->setObjectName(QStringLiteral("NewDatabaseLanguageCombo"));
    // Both combos get the same entries in the same order, each with its locale as item data, so
    // the same index names the same language in either combo.
    for (const DatabaseLanguage& language : databaseLanguages()) {
        m_databaseLanguage->addItem(language.name, language.locale);
        m_newDatabaseLanguage->addItem(language.name, language.locale);
    }
    m_picturesEdit = lineEdit(QStringLiteral("PicturesFolderEdit"));
    // Read-only, so the folder can change only through the Browse button's handler. The backup and
    // start-family fields below work the same way.
    m_picturesEdit->setReadOnly(true);
    m_browsePictures = button(QStringLiteral("Browse"), QStringLiteral("BrowsePicturesButton"));
    auto* picturesRow = new QHBoxLayout;
    picturesRow->addWidget(m_picturesEdit, 1);
    picturesRow->addWidget(m_browsePictures);
    m_backupEdit = lineEdit(QStringLiteral("BackupFolderEdit"));
    m_backupEdit->setReadOnly(true);
    QPushButton* backupButton = button(QStringLiteral("Backup folder"), QStringLiteral("BackupFolderButton"));
    auto* backupRow = new QHBoxLayout;
    backupRow->addWidget(m_backupEdit, 1);
    backupRow->addWidget(backupButton);

    auto* form = new QFormLayout;
    form->addRow(buddyLabel(QStringLiteral("Database &language"), m_databaseLanguage), m_databaseLanguage);
    form->addRow(buddyLabel(QStringLiteral("Database language for new databases"), m_newDatabaseLanguage),
                 m_newDatabaseLanguage);
    form->addRow(QStringLiteral("Default picture folder"), picturesRow);
    form->addRow(QStringLiteral("Backups"), backupRow);

    QGroupBox* start = group(QStringLiteral("Start at family"), QStringLiteral("StartFamilyGroup"), page);
    m_startFamilyEdit = lineEdit(QStringLiteral("StartFamilyEdit"));
    m_startFamilyEdit->setReadOnly(true);
    m_changeStartFamily = button(QStringLiteral("&Change"), QStringLiteral("ChangeStartFamilyButton"));
    m_noStartFamily = button(QStringLiteral("&None"), QStringLiteral("NoStartFamilyButton"));
    m_startRandom = new QRadioButton(QStringLiteral("Start at &random family"), start);
    m_startRandom->setObjectName(QStringLiteral("StartRandomRadio"));
    m_startLastViewed = new QRadioButton(QStringLiteral("Start at last &viewed position"), start);
    m_startLastViewed->setObjectName(QStringLiteral("StartLastViewedRadio"));
    auto* familyRow = new QHBoxLayout;
    familyRow->addWidget(m_startFamilyEdit, 1);
    familyRow->addWidget(m_changeStartFamily);
    familyRow->addWidget(m_noStartFamily);
    auto* startLayout = new QVBoxLayout(start);
    startLayout->addLayout(familyRow);
    startLayout->addWidget(m_startRandom);
    startLayout->addWidget(m_startLastViewed);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(start);
    layout->addStretch(1);

    connect(m_browsePictures, &QPushButton::clicked, this, &TPrefsForm::browsePictures);
    connect(backupButton, &QPushButton::clicked, this, &TPrefsForm::browseBackup);
    connect(m_changeStartFamily, &QPushButton::clicked, this, &TPrefsForm::changeStartFamily);
    // The start family is cleared first and the state refreshed after, so the refresh sees the
    // empty value.
    connect(m_noStartFamily, &QPushButton::clicked, this, [this] {
        m_startFamily.clear();
        refreshDatabaseState();
    });
    return page;
}

// Most controls here are flag boxes registered in m_flags. Two connections make controls enable or
// disable one another.
QWidget* TPrefsForm::buildOptionsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("OptionsTab"));

    QGroupBox* editing = group(QStringLiteral("Editing"), QStringLiteral("EditingGroup"), page);
    auto* editingLayout = new QVBoxLayout(editing);
    editingLayout->addWidget(
        flagBox(K::SortChildren, QStringLiteral("Sort chil&dren and marriages"), QStringLiteral("SortChildrenCheck")));
    editingLayout->addWidget(
        flagBox(K::WifeAlias, QStringLiteral("Marriage produces &wife's alias"), QStringLiteral("WifeAliasCheck")));
    editingLayout->addWidget(
        flagBox(K::UppercaseSurnames, QStringLiteral("&Uppercase surnames"), QStringLiteral("UppercaseCheck")));
    editingLayout->addWidget(
        flagBox(K::FlagDead, QStringLiteral("Make person deceased on death/burial"), QStringLiteral("FlagDeadCheck")));
    editingLayout->addWidget(
        flagBox(K::NewDead, QStringLiteral("Make new people deceased"), QStringLiteral("NewDeadCheck")));
    editingLayout->addWidget(
        flagBox(K::ReuseCodes, QStringLiteral("Reuse P/F codes automatically"), QStringLiteral("ReuseCheck")));

    QGroupBox* descriptions = group(QStringLiteral("Descriptions"), QStringLiteral("DescriptionsGroup"), page);
    auto* descriptionLayout = new QVBoxLayout(descriptions);
    descriptionLayout->addWidget(flagBox(K::PersonDateDesc, QStringLiteral("Show dates in &person description"),
                                         QStringLiteral("PersonDateDescCheck")));
    // Kept in locals, unlike the other flag boxes, because they are wired together below.
    QCheckBox* familyDates = flagBox(K::FamilyDateDesc, QStringLiteral("Show dates in &family description"),
                                     QStringLiteral("FamilyDateDescCheck"));
    QCheckBox* familyBirths = flagBox(K::FamilyDateBirths, QStringLiteral("Show birth dates in family description"),
                                      QStringLiteral("FamilyDateBirthsCheck"));
    descriptionLayout->addWidget(familyDates);
    descriptionLayout->addWidget(familyBirths);

    QGroupBox* warnings = group(QStringLiteral("Confirmations"), QStringLiteral("ConfirmationsGroup"), page);
    auto* warningLayout = new QVBoxLayout(warnings);
    warningLayout->addWidget(
        flagBox(K::ConfirmDeletions, QStringLiteral("Confir&m record deletion"), QStringLiteral("ConfirmDelsCheck")));
    warningLayout->addWidget(
        flagBox(K::WarnQuery, QStringLiteral("Warn when editing query results"), QStringLiteral("WarnQueryCheck")));
    warningLayout->addWidget(
        flagBox(K::WarnWeb, QStringLiteral("Warn of clearing folder in Web pages"), QStringLiteral("WarnWebCheck")));
    warningLayout->addWidget(
        flagBox(K::WarnNotes, QStringLiteral("Warn when opening Notes Editor"), QStringLiteral("WarnNotesCheck")));
    warningLayout->addWidget(flagBox(K::CheckUpdates, QStringLiteral("Check for updates automatically"),
                                     QStringLiteral("CheckUpdatesCheck")));

    QGroupBox* delimiter = group(QStringLiteral("Delimiter of exported text"), QStringLiteral("DelimiterGroup"), page);
    m_useTab = new QRadioButton(QStringLiteral("Use &tab"), delimiter);
    m_useTab->setObjectName(QStringLiteral("UseTabRadio"));
    m_useOtherChar = new QRadioButton(QStringLiteral("Use &other char"), delimiter);
    m_useOtherChar->setObjectName(QStringLiteral("UseOtherCharRadio"));
    m_delimiter = lineEdit(QStringLiteral("DelimiterEdit"));
    // Limited to one character but without the ReplaceOneCharacter filter that the date separators
    // use.
    m_delimiter->setMaxLength(1);
    m_delimiter->setMaximumWidth(m_delimiter->fontMetrics().horizontalAdvance(u'W') * 3 + 12);
    auto* otherRow = new QHBoxLayout;
    otherRow->addWidget(m_useOtherChar);
    otherRow->addWidget(m_delimiter);
    otherRow->addStretch(1);
    auto* delimiterLayout = new QVBoxLayout(delimiter);
    delimiterLayout->addWidget(m_useTab);
    delimiterLayout->addLayout(otherRow);

    auto* layout = new QGridLayout(page);
    layout->addWidget(editing, 0, 0);
    layout->addWidget(warnings, 0, 1);
    layout->addWidget(descriptions, 1, 0);
    layout->addWidget(delimiter, 1, 1);
    // The empty row 2 takes the extra height, keeping the groups at the top.
    layout->setRowStretch(2, 1);

    // Birth dates are a detail of dates in family descriptions.
    connect(familyDates, &QCheckBox::toggled, familyBirths, &QWidget::setEnabled);
    // The delimiter edit is enabled whenever "Use other char" is checked and disabled when it is
    // cleared.
    connect(m_useOtherChar, &QRadioButton::toggled, m_delimiter, &QWidget::setEnabled);
    return page;
}

// The picture type is chosen through a button group whose ids come from the table order. The JPEG,
// PNG and remaining options are plain fields or flag boxes.
QWidget* TPrefsForm::buildPicturesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PicturesTab"));

    QGroupBox* types = group(QStringLiteral("Picture file type"), QStringLiteral("FileTypeGroup"), page);
    // Owned by the form, not by a widget. A QButtonGroup is exclusive by default, so at most one
    // file type is checked.
    m_fileTypes = new QButtonGroup(this);
    auto* typeLayout = new QVBoxLayout(types);
    const struct {
        const char16_t* caption;
        const char16_t* name;
    } typeButtons[] = {
        {u".&BMP (Windows Bitmap)", u"BmpRadio"},
        {u".&JPEG", u"JpegRadio"},
        {u".PC&X (Paintbrush)", u"PcxRadio"},
        {u".&PNG (Portable Network Graphics)", u"PngRadio"},
    };
    // Ids follow the table order: BMP 0, JPEG 1, PCX 2, PNG 3. Reordering the table changes the id
    // of each type.
    int id = 0;
    for (const auto& t : typeButtons) {
        auto* radio = new QRadioButton(QString::fromUtf16(t.caption), types);
        radio->setObjectName(QString::fromUtf16(t.name));
        m_fileTypes->addButton(radio, id++);
        typeLayout->addWidget(radio);
    }

    QGroupBox* jpeg = group(QStringLiteral("JPEG"), QStringLiteral("JpegGroup"), page);
    m_jpegQuality = lineEdit(QStringLiteral("JpegQualityEdit"));
    // Room for four digits plus 12 px.
    m_jpegQuality->setMaximumWidth(m_jpegQuality->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    auto* jpegLayout = new QFormLayout(jpeg);
    jpegLayout->addRow(buddyLabel(QStringLiteral("&Quality %"), m_jpegQuality), m_jpegQuality);

    QGroupBox* png = group(QStringLiteral("PNG"), QStringLiteral("PngGroup"), page);
    auto* pngLayout = new QVBoxLayout(png);
    pngLayout->addWidget(flagBox(K::PngInterlaced, QStringLiteral("&Interlaced"), QStringLiteral("InterlacedCheck")));

    auto* formats = new QVBoxLayout;
    formats->addWidget(jpeg);
    formats->addWidget(png);
    formats->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(types, 1);
    top->addLayout(formats, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(flagBox(K::ShrinkPictures, QStringLiteral("Shrink large images to &fit screen"),
                              QStringLiteral("ShrinkCheck")));
    layout->addWidget(flagBox(K::ConfirmPictureDeletions, QStringLiteral("Confirm picture file deletion"),
                              QStringLiteral("ConfirmPicsCheck")));
    layout->addWidget(flagBox(K::CopyPictures, QStringLiteral("Copy picture files with copied databases"),
                              QStringLiteral("CopyPicsCheck")));
    layout->addStretch(1);
    return page;
}

// The phrase table gets one row per report phrase. The alphabet edit forces upper case as the user
// types.
QWidget* TPrefsForm::buildRegionalPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("RegionalTab"));

    m_currentFile = lineEdit(QStringLiteral("CurrentFileEdit"));
    m_currentFile->setReadOnly(true);
    QPushButton* load = button(QStringLiteral("&Load"), QStringLiteral("LoadButton"));
    QPushButton* saveAs = button(QStringLiteral("&Save as"), QStringLiteral("SaveAsButton"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Current file"), page));
    fileRow->addWidget(m_currentFile, 1);
    fileRow->addWidget(load);
    fileRow->addWidget(saveAs);

    QGroupBox* language = group(QStringLiteral("Report language"), QStringLiteral("ReportLanguageGroup"), page);
    // One row per report phrase, kReportPhraseCount in all, with three columns.
    m_phrases = new QTableWidget(kReportPhraseCount, 3, language);
    m_phrases->setObjectName(QStringLiteral("ReportLanguageGrid"));
    m_phrases->setHorizontalHeaderLabels(
        {QStringLiteral("English"), QStringLiteral("Translation"), QStringLiteral("Sample")});
    m_phrases->verticalHeader()->setVisible(false);
    // Row height is one text line plus 6 px.
    m_phrases->verticalHeader()->setDefaultSectionSize(m_phrases->fontMetrics().height() + 6);
    m_phrases->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_phrases->setSelectionMode(QAbstractItemView::SingleSelection);
    // Per row: column 0 holds the English default, column 1 an empty translation, column 2 an
    // empty sample. Only column 1 keeps the default flags that include ItemIsEditable; the other
    // two can be selected but not edited.
    for (int row = 0; row < kReportPhraseCount; ++row) {
        auto* english = new QTableWidgetItem(reportPhraseDefault(row).toString());
        english->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_phrases->setItem(row, 0, english);
        m_phrases->setItem(row, 1, new QTableWidgetItem);
        auto* sample = new QTableWidgetItem;
        sample->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_phrases->setItem(row, 2, sample);
    }
    auto* languageLayout = new QVBoxLayout(language);
    languageLayout->addWidget(m_phrases);

    m_alphabet = lineEdit(QStringLiteral("AlphabetEdit"));
    // Caps the typed alphabet at 254 characters; the upper-casing below keeps to the same limit.
    m_alphabet->setMaxLength(254);
    m_selectAlphabet = button(QStringLiteral("Select"), QStringLiteral("SelectAlphabetButton"));
    auto* alphabetRow = new QHBoxLayout;
    alphabetRow->addWidget(buddyLabel(QStringLiteral("Web export alphabet"), m_alphabet));
    alphabetRow->addWidget(m_alphabet, 1);
    alphabetRow->addWidget(m_selectAlphabet);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fileRow);
    layout->addWidget(language, 1);
    layout->addLayout(alphabetRow);

    connect(load, &QPushButton::clicked, this, &TPrefsForm::loadRegionalClicked);
    connect(saveAs, &QPushButton::clicked, this, &TPrefsForm::saveRegionalClicked);
    // Connected only after every cell is filled, so filling the table does not call phraseEdited.
    connect(m_phrases, &QTableWidget::cellChanged, this, &TPrefsForm::phraseEdited);
    // AlphabetChoice::Optional is passed when the user opens the selection with the Select button.
    connect(m_selectAlphabet, &QPushButton::clicked, this, [this] { selectAlphabet(AlphabetChoice::Optional); });
    // The alphabet is upper case only, as it is typed.
    connect(m_alphabet, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only for the user's edits, not for setText, so the setText below does
        // not call this again.
        const QString upper = text.toUpper();
        // Already upper case: nothing is reset, so the cursor and undo history stay as they are.
        if (upper == text)
            return;
        const int cursor = m_alphabet->cursorPosition();
        // Upper-casing can lengthen the text, e.g. "ß" becomes "SS", so the result is cut back to
        // the 254-character limit.
        m_alphabet->setText(upper.left(m_alphabet->maxLength()));
        // setText moves the cursor to the end, so the old position is restored. Example: typing
        // "a" at position 3 of "ABC" gives "ABCa", which becomes "ABCA" with the cursor at 4.
        m_alphabet->setCursorPosition(cursor);
    });
    return page;
}

}  // namespace tw
