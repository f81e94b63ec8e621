/*
 * Builds the non-modal report control window: one tab per report kind, a shared record selection
 * group, shared print options, printer and page summaries, and the setup and target buttons. Each
 * tab's check boxes and sort radios are registered in m_checks and m_radios under prefixed control
 * names. loadControls and storeControls use those names as settings keys, and detailOptions and
 * request read the boxes back. Changing the tab runs kindChanged, which retitles the selection
 * group, shows the title field only for documents and repositories, and calls refresh. A target
 * button calls print, which gets a checked ReportRequest from request, stores the controls, opens
 * a destination and runs printDetailReport. Everything the window needs from the program comes
 * through ReportFormHost, and its callbacks are checked for being set before they are called.
 */
#include "reports/ui/TReportForm.h"

#include "core/db/Database.h"
#include "core/UserPrompts.h"
#include "print/PageSetup.h"
#include "print/PrintSettings.h"
#include "print/ui/TPrintProgressForm.h"
#include "reports/DetailReports.h"
#include "settings/Preferences.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tw {

namespace {

// The check boxes of the detail reports: control name, caption, and
// whether each kind has it ticked at first.
struct DetailCheck {
    QString name;
    QString caption;
    // A pointer to the DetailOptions field, so the same table gives the first tick (read from a
    // default-built DetailOptions) and the field that detailOptions fills from the box.
    bool DetailOptions::*member;
};
// The fourteen boxes that detailPage puts on each of its tabs; the person details box for spouses'
// details is not in this table and is added by detailPage itself.
const QList<DetailCheck>& detailChecks()
{
    // A function-local static is built once, on the first call, and the returned reference stays
    // valid for the rest of the run.
    static const QList<DetailCheck> checks = {
        {QStringLiteral("CodesCB"), QStringLiteral("Codes"), &DetailOptions::codes},
        {QStringLiteral("DatesCB"), QStringLiteral("Dates"), &DetailOptions::dates},
        {QStringLiteral("PlacesCB"), QStringLiteral("Places"), &DetailOptions::places},
        {QStringLiteral("UDFCB"), QStringLiteral("User fields"), &DetailOptions::userFields},
        {QStringLiteral("AliasCB"), QStringLiteral("Aliases"), &DetailOptions::aliases},
        {QStringLiteral("SourceCB"), QStringLiteral("Sources"), &DetailOptions::sources},
        {QStringLiteral("PicturesCB"), QStringLiteral("Pictures"), &DetailOptions::pictures},
        {QStringLiteral("NotesCB"), QStringLiteral("Notes"), &DetailOptions::notes},
        {QStringLiteral("ChildSCB"), QStringLiteral("Child surnames"), &DetailOptions::childSurnames},
        {QStringLiteral("DetailsCB"), QStringLiteral("Details everywhere"), &DetailOptions::detailsEverywhere},
        {QStringLiteral("NewPageCB"), QStringLiteral("Start on new page"), &DetailOptions::startOnNewPage},
        {QStringLiteral("ProbableCB"), QStringLiteral("Indicate probable"), &DetailOptions::indicateProbable},
        {QStringLiteral("SpaceNotesCB"), QStringLiteral("Space notes"), &DetailOptions::spaceNotes},
        {QStringLiteral("NoteDescCB"), QStringLiteral("Note description"), &DetailOptions::noteDescription},
    };
    return checks;
}

// The prefix keeps control names apart between tabs: the codes box is "FDCodesCB" on family
// details and "CenCodesCB" on census. Kinds without a case get an empty prefix.
QString prefixOf(ReportKind kind)
{
    switch (kind) {
    case ReportKind::FamilyDetails:
        return QStringLiteral("FD");
    case ReportKind::Census:
        return QStringLiteral("Cen");
    case ReportKind::PersonDetails:
        return QStringLiteral("PD");
    case ReportKind::Documents:
        return QStringLiteral("Doc");
    case ReportKind::Repositories:
        return QStringLiteral("Rep");
    default:
        return {};
    }
}

// Any kind without a case, census included, selects families.
QString selectionCaption(ReportKind kind)
{
    switch (kind) {
    case ReportKind::PersonDetails:
        return QStringLiteral("People");
    case ReportKind::Documents:
        return QStringLiteral("Source documents");
    case ReportKind::Repositories:
        return QStringLiteral("Source repositories");
    default:
        return QStringLiteral("Families");
    }
}

// The button has no parent until a layout takes it and puts it in the window.
QPushButton* button(const QString& text, const QString& name, const QString& hint = {})
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

}  // namespace

// Reads the stored page setup and shows each length through lengthText in that setup's unit. The
// unit word is added only after the bottom margin and after the footer position, not after each
// margin.
QString pageSummary(const Preferences& prefs, const QString& paperName)
{
    const PageSetupValues page = pageSetupFromSettings(prefs);
    const QString unit = page.unit == MarginUnit::Inches ? QStringLiteral(" in") : QStringLiteral(" mm");
    const auto length = [&page](int tenths) {
        return lengthText(tenths, page.unit);
    };
    QString footer;
    if (page.footer.revision)
        footer += QStringLiteral("(Revision) ");
    if (page.footer.pageNumbers)
        footer += QStringLiteral("(Page Nos) ");
    // With both flags on this gives "(Revision) (Page Nos) at " plus the footer margin and the
    // unit; with neither it is only "(none)", with no position.
    footer = footer.isEmpty() ? QStringLiteral("(none)")
                              : footer + QStringLiteral("at ") + length(page.margins.footer) + unit;
    const PageMargins& m = page.margins;
    return QStringLiteral("Paper size:  ") + paperName + u'\n' + QStringLiteral("Orientation:  ") +
           (page.orientation == PageOrientation::Landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait")) +
           u'\n' + QStringLiteral("Margins: L:") + length(m.left) + QStringLiteral("  R:") + length(m.right) +
           QStringLiteral("  T:") + length(m.top) + QStringLiteral("  B:") + length(m.bottom) + unit + u'\n' +
           QStringLiteral("Footer: ") + footer;
}

// Order matters here: every page and control must exist before loadControls fills them from the
// settings, and tab changes are connected only after that.
TReportForm::TReportForm(ReportFormHost host, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("ReportForm"));
    setWindowTitle(QStringLiteral("Report control"));
    setModal(false);

    m_tabs = new QTabWidget;
    m_tabs->setUsesScrollButtons(true);
    for (const ReportKind kind : AllReportKinds) {
        // Documents and repositories get the sort page, other printed kinds the check-box page,
        // and the rest a page with only their text.
        QWidget* page = isDetailReport(kind) ? (kind == ReportKind::Documents || kind == ReportKind::Repositories
                                                    ? sourcePage(kind, prefixOf(kind))
                                                    : detailPage(kind, prefixOf(kind)))
                                             : laterPage(kind);
        // currentKind reads the tag property back, and m_pages lets setCurrentKind find a page
        // from its kind.
        page->setProperty("tag", int(kind));
        m_pages.insert(int(kind), page);
        const int index = m_tabs->addTab(page, reportTabCaption(kind));
        // The lists and charts come with their own part of the program.
        m_tabs->setTabEnabled(index, isDetailReport(kind));
        // The timeline tab shows only while the timeline tables are open.
        m_tabs->setTabVisible(index, kind != ReportKind::Timeline);
    }

    // This title is replaced by kindChanged before the window is shown.
    m_selectionGroup = new QGroupBox(QStringLiteral("Families"));
    m_all = new QRadioButton(QStringLiteral("&All"));
    m_all->setObjectName(QStringLiteral("AllRB"));
    m_selection = new QRadioButton(QStringLiteral("&Selection"));
    m_selection->setObjectName(QStringLiteral("SelectionRB"));
    m_range = new QRadioButton(QStringLiteral("Ran&ge"));
    m_range->setObjectName(QStringLiteral("RangeRB"));
    m_all->setChecked(true);
    m_from = new QLineEdit;
    m_from->setObjectName(QStringLiteral("FromEdit"));
    m_to = new QLineEdit;
    m_to->setObjectName(QStringLiteral("ToEdit"));
    auto* fromLabel = new QLabel(QStringLiteral("&From"));
    fromLabel->setBuddy(m_from);
    auto* toLabel = new QLabel(QStringLiteral("&To"));
    toLabel->setBuddy(m_to);
    auto* selectionLayout = new QGridLayout(m_selectionGroup);
    selectionLayout->addWidget(m_all, 0, 0);
    selectionLayout->addWidget(m_selection, 1, 0);
    selectionLayout->addWidget(m_range, 2, 0);
    selectionLayout->addWidget(fromLabel, 2, 1);
    selectionLayout->addWidget(m_from, 2, 2);
    selectionLayout->addWidget(toLabel, 2, 3);
    selectionLayout->addWidget(m_to, 2, 4);
    // From and To can be edited only while Range is checked; the direct call after connect sets
    // the first state, in which All is checked and both boxes are disabled.
    const auto rangeChosen = [this] {
        m_from->setEnabled(m_range->isChecked());
        m_to->setEnabled(m_range->isChecked());
    };
    connect(m_range, &QRadioButton::toggled, this, rangeChosen);
    rangeChosen();

    m_titleLabel = new QLabel(QStringLiteral("Rep&ort title"));
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("TitleEdit"));
    m_titleLabel->setBuddy(m_title);

    auto* options = new QGroupBox(QStringLiteral("Options"));
    m_wrap = new QCheckBox(QStringLiteral("&Wrap text files"));
    m_birthsPrivate = new QCheckBox(QStringLiteral("Births private"));
    m_privacy = new QSpinBox;
    // 0 to 255; the value goes unchanged into the request's privacy level and the ReportPrivLevel
    // setting.
    m_privacy->setRange(0, 255);
    auto* privacyLabel = new QLabel(QStringLiteral("Privac&y level"));
    privacyLabel->setBuddy(m_privacy);
    m_odd = new QRadioButton(QStringLiteral("Odd pages"));
    m_even = new QRadioButton(QStringLiteral("Even pages"));
    m_oddEven = new QRadioButton(QStringLiteral("Odd + even"));
    m_mirror = new QCheckBox(QStringLiteral("Mirror settings"));
    auto* optionsLayout = new QGridLayout(options);
    optionsLayout->addWidget(m_wrap, 0, 0, 1, 2);
    optionsLayout->addWidget(m_birthsPrivate, 1, 0, 1, 2);
    optionsLayout->addWidget(privacyLabel, 2, 0);
    optionsLayout->addWidget(m_privacy, 2, 1);
    optionsLayout->addWidget(m_odd, 0, 2);
    optionsLayout->addWidget(m_even, 1, 2);
    optionsLayout->addWidget(m_oddEven, 2, 2);
    optionsLayout->addWidget(m_mirror, 3, 2);

    m_printerLabel = new QLabel;
    m_printerLabel->setObjectName(QStringLiteral("PrinterLabel"));
    m_pageLabel = new QLabel;
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    for (QLabel* label : {m_printerLabel, m_pageLabel}) {
        label->setFrameShape(QFrame::StyledPanel);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setMargin(4);
    }
    QPushButton* setup = button(QStringLiteral("Set&up"), QStringLiteral("SetupButton"));
    QPushButton* pageButton = button(QStringLiteral("Pag&e"), QStringLiteral("PageButton"));
    QPushButton* fonts = button(QStringLiteral("Fo&nts"), QStringLiteral("FontsButton"));
    // The labels are rebuilt after each setup window, so the new printer or page choice shows at
    // once.
    connect(setup, &QPushButton::clicked, this, [this] {
        if (m_host.printerSetup)
            m_host.printerSetup();
        refresh();
    });
    connect(pageButton, &QPushButton::clicked, this, [this] {
        if (m_host.pageSetup)
            m_host.pageSetup();
        refresh();
    });
    connect(fonts, &QPushButton::clicked, this, [this] {
        if (m_host.fonts)
            m_host.fonts();
    });

    QPushButton* printButton =
        button(QStringLiteral("&Print"), QStringLiteral("PrintButton"), QStringLiteral("Print to printer"));
    QPushButton* preview =
        button(QStringLiteral("Pre&view"), QStringLiteral("PreviewButton"), QStringLiteral("Print to screen"));
    QPushButton* pdf =
        button(QStringLiteral("P&DF"), QStringLiteral("PdfButton"), QStringLiteral("Export to PDF file"));
    QPushButton* file =
        button(QStringLiteral("Fi&le"), QStringLiteral("FileButton"), QStringLiteral("Print to text file"));
    QPushButton* close = button(QStringLiteral("&Close"), QStringLiteral("CloseButton"));
    QPushButton* help = button(QStringLiteral("&Help"), QStringLiteral("HelpButton"));
    connect(printButton, &QPushButton::clicked, this, [this] { print(PrintTarget::Printer); });
    connect(preview, &QPushButton::clicked, this, [this] { print(PrintTarget::Preview); });
    connect(pdf, &QPushButton::clicked, this, [this] { print(PrintTarget::Pdf); });
    connect(file, &QPushButton::clicked, this, [this] { print(PrintTarget::TextFile); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_host.help)
            m_host.help(int(currentKind()) + 30);
    });
    // With no printer installed only Print is disabled; Preview, PDF and File stay enabled.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        printButton->setEnabled(false);
        printButton->setToolTip(QStringLiteral("Print to printer (no printer is set up on this computer)"));
    }

    auto* left = new QVBoxLayout;
    left->addWidget(m_selectionGroup);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_titleLabel);
    titleRow->addWidget(m_title, 1);
    left->addLayout(titleRow);
    left->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addWidget(options);

    auto* labels = new QHBoxLayout;
    labels->addWidget(m_printerLabel, 1);
    labels->addWidget(m_pageLabel, 1);
    auto* setupColumn = new QVBoxLayout;
    setupColumn->addWidget(setup);
    setupColumn->addWidget(pageButton);
    setupColumn->addWidget(fonts);
    setupColumn->addStretch(1);
    labels->addLayout(setupColumn);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {printButton, preview, pdf, file})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(middle);
    layout->addLayout(labels);
    layout->addLayout(buttons);

    // kindChanged is also called directly because setCurrentKind emits no change when that page is
    // already current. This call sets the selection title, the title field and the labels in every
    // case.
    loadControls();
    connect(m_tabs, &QTabWidget::currentChanged, this, &TReportForm::kindChanged);
    setCurrentKind(ReportKind::FamilyDetails);
    kindChanged();
}

TReportForm::~TReportForm() = default;

// The "designed" property keeps the built-in tick, which loadControls uses when no setting is
// stored. Every box is registered in m_checks under its full name, and the prefixes keep those
// names unique.
QCheckBox* TReportForm::check(QWidget* page, const QString& name, const QString& caption, bool designed)
{
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(name);
    box->setChecked(designed);
    box->setProperty("designed", designed);
    m_checks.insert(name, box);
    return box;
}

QWidget* TReportForm::detailPage(ReportKind kind, const QString& prefix)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* text = new QLabel(reportTabText(kind));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* grid = new QGridLayout;
    // A default-built DetailOptions provides the first tick of each box.
    const DetailOptions designed;
    const bool person = kind == ReportKind::PersonDetails;
    int i = 0;
    for (const DetailCheck& c : detailChecks()) {
        bool on = designed.*(c.member);
        QCheckBox* box = check(page, prefix + c.name, c.caption, on);
        // Person details always prints these.
        if (person && (c.member == &DetailOptions::childSurnames || c.member == &DetailOptions::detailsEverywhere)) {
            box->setChecked(true);
            box->setEnabled(false);
        }
        // Five rows per column, so the 14 boxes fill columns of 5, 5 and 4; box 12 goes to row 2
        // of column 2.
        grid->addWidget(box, i % 5, i / 5);
        ++i;
    }
    if (person) {
        // The spouses' details box takes the next cell, i = 14, which is row 4 of column 2.
        grid->addWidget(check(page, prefix + QStringLiteral("SpousesCB"), QStringLiteral("Spouses' details"), true),
                        i % 5, i / 5);
    }
    layout->addLayout(grid);
    if (kind == ReportKind::Census) {
        // m_censusDate is set only while building the census tab and stays null otherwise;
        // loadControls and storeControls check it before use.
        m_censusDate = new QLineEdit(page);
        m_censusDate->setObjectName(prefix + QStringLiteral("DateEdit"));
        auto* label = new QLabel(QStringLiteral("Date"), page);
        label->setBuddy(m_censusDate);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(m_censusDate);
        row->addStretch(1);
        layout->addLayout(row);
    }
    layout->addStretch(1);
    return page;
}

QWidget* TReportForm::sourcePage(ReportKind kind, const QString& prefix)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* text = new QLabel(reportTabText(kind));
    text->setWordWrap(true);
    layout->addWidget(text);
    // Both source tabs get Codes; only documents also get Pictures.
    layout->addWidget(check(page, prefix + QStringLiteral("CodesCB"), QStringLiteral("Codes"), true));
    if (kind == ReportKind::Documents)
        layout->addWidget(check(page, prefix + QStringLiteral("PicturesCB"), QStringLiteral("Pictures"), true));
    auto* sort = new QGroupBox(QStringLiteral("Sort by"), page);
    auto* byCode = new QRadioButton(QStringLiteral("Code"), sort);
    byCode->setObjectName(prefix + QStringLiteral("CodeRB"));
    // Code is the order when nothing is stored. The two radios share the group box as parent, so
    // only one of them can be checked.
    byCode->setChecked(true);
    auto* byName =
        new QRadioButton(kind == ReportKind::Documents ? QStringLiteral("Title") : QStringLiteral("Name"), sort);
    byName->setObjectName(prefix + QStringLiteral("NameRB"));
    // Registering the radios lets their choice be saved and restored, and request turns a checked
    // "NameRB" into the TitleOrName order.
    m_radios.insert(byCode->objectName(), byCode);
    m_radios.insert(byName->objectName(), byName);
    auto* sortLayout = new QHBoxLayout(sort);
    sortLayout->addWidget(byCode);
    sortLayout->addWidget(byName);
    sortLayout->addStretch(1);
    layout->addWidget(sort);
    layout->addStretch(1);
    return page;
}

// Tabs for kinds this window does not print carry only their description, and the constructor
// disables them.
QWidget* TReportForm::laterPage(ReportKind kind)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* text = new QLabel(reportTabText(kind));
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch(1);
    return page;
}

QCheckBox* TReportForm::option(const QString& name) const
{
    // Unknown names give a null pointer.
    return m_checks.value(name);
}

ReportKind TReportForm::currentKind() const
{
    // Turns the tag that the constructor set on each page back into the report kind.
    return ReportKind(m_tabs->currentWidget()->property("tag").toInt());
}

void TReportForm::setCurrentKind(ReportKind kind)
{
    // A kind with no page leaves the current tab as it is.
    if (QWidget* page = m_pages.value(int(kind)))
        m_tabs->setCurrentWidget(page);
}

void TReportForm::kindChanged()
{
    const ReportKind kind = currentKind();
    m_selectionGroup->setTitle(selectionCaption(kind));
    const bool titled = kind == ReportKind::Documents || kind == ReportKind::Repositories;
    m_titleLabel->setVisible(titled);
    m_title->setVisible(titled);
    if (titled) {
        const ReportPhrases phrases = m_host.phrases ? m_host.phrases() : ReportPhrases();
        // The title is reset from phrase 28 for documents or 29 for repositories on every tab
        // change, so a typed title is lost when the user leaves the tab and comes back. Without a
        // phrases callback a default-built ReportPhrases is used.
        m_title->setText(phrases.phrase(kind == ReportKind::Documents ? 28 : 29));
    }
    refresh();
}

void TReportForm::refresh()
{
    const ReportKind kind = currentKind();
    // Families are chosen on the chart; one person, document or repository in a picker.
    const bool picked =
        kind == ReportKind::PersonDetails || kind == ReportKind::Documents || kind == ReportKind::Repositories;
    // Person, document and repository tabs can always use Selection, because the record is picked
    // at print time. Family tabs can use it only while the chart has selected families.
    const bool canSelect = picked || (m_host.selectedFamilies && !m_host.selectedFamilies().isEmpty());
    m_selection->setEnabled(canSelect);
    // If Selection is checked but can no longer be used, the choice falls back to All.
    if (!canSelect && m_selection->isChecked())
        m_all->setChecked(true);

    // The paper source is always shown as Automatic.
    const QString printer = QPrinterInfo::defaultPrinterName();
    m_printerLabel->setText(QStringLiteral("Printer:  ") + (printer.isEmpty() ? QStringLiteral("(none)") : printer) +
                            u'\n' + QStringLiteral("Paper source:  ") + QStringLiteral("Automatic"));
    if (m_host.prefs) {
        const PageSetupValues page = pageSetupFromSettings(*m_host.prefs);
        // The paper name comes from the page layout built from the same stored setup that
        // pageSummary reads.
        m_pageLabel->setText(pageSummary(*m_host.prefs, pageLayoutFor(page).pageSize().name()));
    }
}

void TReportForm::loadControls()
{
    // Without settings every control keeps its built-in state.
    if (!m_host.prefs)
        return;
    const Preferences& prefs = *m_host.prefs;
    for (QCheckBox* box : std::as_const(m_checks)) {
        // Disabled boxes, which are the forced person details ones, keep their forced tick; the
        // others take the stored flag, or their designed tick when nothing is stored.
        if (box->isEnabled())
            box->setChecked(prefs.reportControlFlag(box->objectName(), box->property("designed").toBool()));
    }
    for (QRadioButton* radio : std::as_const(m_radios)) {
        // A radio is changed only when a value is stored under its name, and it is checked when
        // that value is "Y".
        if (std::optional<QString> stored = prefs.reportControl(radio->objectName()))
            radio->setChecked(*stored == u"Y");
    }
    if (m_censusDate)
        m_censusDate->setText(prefs.reportControl(m_censusDate->objectName()).value_or(QString()));
    m_wrap->setChecked(prefs.flag(SettingKey::ReportWordWrap));
    m_birthsPrivate->setChecked(prefs.flag(SettingKey::ReportPrivateBirths));
    m_privacy->setValue(prefs.integer(SettingKey::ReportPrivLevel));
    // 0 chooses Odd pages, 1 Even pages, and any other value Odd + even; storeControls and print
    // use the same numbers.
    const int oddEven = prefs.integer(SettingKey::ReportOddEven);
    (oddEven == 0 ? m_odd : oddEven == 1 ? m_even : m_oddEven)->setChecked(true);
    m_mirror->setChecked(prefs.flag(SettingKey::ReportMirror));
}

void TReportForm::storeControls() const
{
    if (!m_host.prefs)
        return;
    Preferences& prefs = *m_host.prefs;
    for (QCheckBox* box : std::as_const(m_checks)) {
        // Disabled boxes are not written, so the forced person details ticks never overwrite a
        // stored setting.
        if (box->isEnabled())
            prefs.setReportControlFlag(box->objectName(), box->isChecked());
    }
    for (QRadioButton* radio : std::as_const(m_radios))
        prefs.setReportControlFlag(radio->objectName(), radio->isChecked());
    if (m_censusDate)
        prefs.setReportControl(m_censusDate->objectName(), m_censusDate->text());
    prefs.setFlag(SettingKey::ReportWordWrap, m_wrap->isChecked());
    prefs.setFlag(SettingKey::ReportPrivateBirths, m_birthsPrivate->isChecked());
    prefs.setInteger(SettingKey::ReportPrivLevel, m_privacy->value());
    prefs.setInteger(SettingKey::ReportOddEven, m_odd->isChecked() ? 0 : m_even->isChecked() ? 1 : 2);
    prefs.setFlag(SettingKey::ReportMirror, m_mirror->isChecked());
}

DetailOptions TReportForm::detailOptions(ReportKind kind) const
{
    // Starts from the defaults and overwrites only the fields whose box exists for this kind.
    // Documents have only Codes and Pictures and repositories only Codes, so all their other
    // fields keep the defaults.
    DetailOptions options;
    const QString prefix = prefixOf(kind);
    for (const DetailCheck& c : detailChecks()) {
        if (QCheckBox* box = m_checks.value(prefix + c.name))
            options.*(c.member) = box->isChecked();
    }
    if (QCheckBox* box = m_checks.value(prefix + QStringLiteral("SpousesCB")))
        options.spousesDetails = box->isChecked();
    return options;
}

// Always returns false. The focus moves to the field even when no prompts object is set and no
// message is shown.
bool TReportForm::warn(const QString& message, QWidget* field)
{
    if (m_host.prompts)
        m_host.prompts->tell(message, MessageKind::Warning);
    field->setFocus();
    return false;
}

// The checks run in this order: range, then census date, then selection. The first failure returns
// nothing, and nothing is written to the settings.
std::optional<ReportRequest> TReportForm::request()
{
    ReportRequest r;
    r.kind = currentKind();
    r.options = detailOptions(r.kind);
    r.privacyLevel = m_privacy->value();
    r.birthsPrivate = m_birthsPrivate->isChecked();
    r.title = m_title->text();
    const QString prefix = prefixOf(r.kind);
    if (QRadioButton* byName = m_radios.value(prefix + QStringLiteral("NameRB")); byName && byName->isChecked())
        r.order = SourceOrder::TitleOrName;

    if (m_range->isChecked()) {
        if (const std::optional<ReportProblem> problem = checkRange(m_from->text(), m_to->text())) {
            warn(problem->message, problem->field == ReportField::To ? m_to : m_from);
            return std::nullopt;
        }
        // The texts are parsed a second time here; checkRange has already accepted them, so both
        // give the same positive numbers.
        r.selection = {
            SelectionMode::Range, {}, m_from->text().trimmed().toLongLong(), m_to->text().trimmed().toLongLong()};
    }
    if (r.kind == ReportKind::Census) {
        const DateConfig dates = m_host.dates ? m_host.dates() : DateConfig();
        // On failure the parser's own message is shown and the date box gets the focus.
        const DateParse census = StrToGenDate(m_censusDate->text(), dates.input, EmptyDate::Refused, dates.rules);
        if (!census.ok) {
            warn(census.message, m_censusDate);
            return std::nullopt;
        }
        r.censusDay = census.date.dayNumber;
    }
    // Only one of the three radios is ever checked, so this never overrides a range set above.
    if (m_selection->isChecked()) {
        r.selection.mode = SelectionMode::Selection;
        if (r.kind == ReportKind::FamilyDetails || r.kind == ReportKind::Census) {
            // Family kinds take the chart's selection in its order, or an empty list when there is
            // no callback.
            r.selection.codes = m_host.selectedFamilies ? m_host.selectedFamilies() : QList<qint64>();
        } else {
            const std::optional<qint64> picked = m_host.pickRecord ? m_host.pickRecord(r.kind) : std::nullopt;
            // A cancelled or missing picker ends the request without a message.
            if (!picked)
                return std::nullopt;
            r.selection.codes = {*picked};
        }
    }
    return r;
}

void TReportForm::print(PrintTarget target)
{
    db::Database* db = m_host.database ? m_host.database() : nullptr;
    // Does nothing and shows no message when there is no database or settings, while a run is
    // going on, or on a tab that this window does not print.
    if (!db || !m_host.prefs || m_running || !isDetailReport(currentKind()))
        return;
    const std::optional<ReportRequest> r = request();
    if (!r)
        return;
    // The controls are stored only after request succeeded, so a failed check saves nothing.
    storeControls();
    PrintJobSetup setup =
        detailReportSetup(*m_host.prefs, target, r->kind, m_host.dates ? m_host.dates() : DateConfig());
    // The page choice uses the same 0/1/2 numbering as the ReportOddEven setting.
    setup.pages = pageSelectionFor(m_odd->isChecked() ? 0 : m_even->isChecked() ? 1 : 2, m_mirror->isChecked());
    setup.wrapTextFiles = m_wrap->isChecked();

    // m_running is set for the whole run, so a second click during the run returns early instead
    // of starting another job.
    m_running = true;
    TPrintProgressForm progress(this);
    std::unique_ptr<PrintDestination> destination =
        PrintDestination::choose(this, *m_host.prefs, setup, &progress, m_host.pdfOptions);
    Status outcome;
    if (destination) {
        outcome = destination->begin();
        if (outcome) {
            const ReportEnvironment env = reportEnvironment(m_host.databaseFolder ? m_host.databaseFolder() : QString(),
                                                            m_host.phrases ? m_host.phrases() : ReportPhrases());
            const Status printed = printDetailReport(*db, *r, env, destination->job());
            // When printing fails the job is aborted before finish, and the print error is kept
            // instead of finish's result.
            if (!printed)
                destination->job().abort();
            const Status finished = destination->finish();
            outcome = printed ? finished : printed;
        }
    }
    m_running = false;
    // An abort is the user's own choice and needs no message.
    if (!outcome && outcome.error().code != ErrorCode::Aborted && m_host.prompts)
        m_host.prompts->tell(outcome.message(), MessageKind::Error);
}

void TReportForm::showEvent(QShowEvent* event)
{
    // refresh runs on each show, so the selection choice and the printer and page labels match
    // whatever changed while the window was hidden.
    QDialog::showEvent(event);
    refresh();
}

void TReportForm::hideEvent(QHideEvent* event)
{
    // The controls are saved on every hide, closing included, before closed is emitted.
    storeControls();
    QDialog::hideEvent(event);
    emit closed();
}

}  // namespace tw
