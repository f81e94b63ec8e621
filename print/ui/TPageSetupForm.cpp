/*
 * A page setup dialog that edits a QPrinter's paper and orientation together with the stored
 * margins and footer, and checks them together on OK. The constructor builds the widgets, fills
 * them from the values with loadFields and from the printer with loadPrinter, and connects the
 * paper, orientation, size and unit handlers only after that, so loading runs none of them.
 * paperChosen, orientationChosen, sizeTyped and switchUnit keep the paper list, the orientation
 * and the width and height fields in step, and m_shownUnit records which unit the texts are in
 * now. accept writes the choice into the printer and checks it with checkPageSetup against
 * printerPaperInfo, then either puts back the printer's layout or copies everything into m_values.
 * reject returns the printer to the layout it had at the last accept or at opening.
 */
#include "print/ui/TPageSetupForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace tw {

namespace {

// The combo box entry of a size typed by the user.
constexpr int kCustomEntry = -1;

// Offered when the printer lists no papers of its own (a PDF file).
constexpr QPageSize::PageSizeId kCommonPapers[] = {
    QPageSize::A3,     QPageSize::A4,         QPageSize::A5,         QPageSize::A6,         QPageSize::B4,
    QPageSize::B5,     QPageSize::Letter,     QPageSize::Legal,      QPageSize::Executive,  QPageSize::Tabloid,
    QPageSize::Ledger, QPageSize::EnvelopeDL, QPageSize::EnvelopeC5, QPageSize::Envelope10, QPageSize::EnvelopeMonarch,
};

// The radio buttons are numbered as the settings number alignments.
constexpr PrintAlignment kAlignments[] = {PrintAlignment::Left, PrintAlignment::Centre, PrintAlignment::Right};

// Finds an alignment's index in kAlignments, which is also its button id in both radio groups; an
// alignment that is not listed gives 0, Left.
int alignmentId(PrintAlignment alignment)
{
    for (int i = 0; i < 3; ++i)
        if (kAlignments[i] == alignment)
            return i;
    return 0;
}

int tenthsOf(qreal millimetres)
{
    return int(std::lround(millimetres * 10));
}

QString paperSourceName(QPrinter::PaperSource source)
{
    // Auto, CustomSource and MaxPageSource fall through to the automatic-selection text.
    switch (source) {
    case QPrinter::OnlyOne:
        return QStringLiteral("Only one");
    case QPrinter::Lower:
        return QStringLiteral("Lower");
    case QPrinter::Middle:
        return QStringLiteral("Middle");
    case QPrinter::Manual:
        return QStringLiteral("Manual");
    case QPrinter::Envelope:
        return QStringLiteral("Envelope");
    case QPrinter::EnvelopeManual:
        return QStringLiteral("Envelope manual");
    case QPrinter::Tractor:
        return QStringLiteral("Tractor");
    case QPrinter::SmallFormat:
        return QStringLiteral("Small format");
    case QPrinter::LargeFormat:
        return QStringLiteral("Large format");
    case QPrinter::LargeCapacity:
        return QStringLiteral("Large capacity");
    case QPrinter::Cassette:
        return QStringLiteral("Cassette");
    case QPrinter::FormSource:
        return QStringLiteral("Form source");
    case QPrinter::Auto:
    case QPrinter::CustomSource:
    case QPrinter::MaxPageSource:
        break;
    }
    return QStringLiteral("Automatically select");
}

// A sheet with a few lines of text, upright or on its side.
QPixmap orientationPicture(bool landscape, qreal ratio)
{
    // Drawn on a 48-unit square in logical pixels and scaled by the screen's ratio, so the picture
    // stays sharp on dense screens.
    const int side = 48;
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet = landscape ? QRectF(4.5, 11.5, 39, 27) : QRectF(10.5, 4.5, 27, 39);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setPen(QPen(Qt::darkGray, 1.5));
    // Lines start 6 below the sheet's top, 5 apart and 5 in from each side, and stop more than 4
    // above its bottom: upright (4.5 to 43.5) gives six lines from 10.5 to 35.5, on its side (11.5
    // to 38.5) four lines from 17.5 to 32.5.
    for (qreal y = sheet.top() + 6; y < sheet.bottom() - 4; y += 5)
        p.drawLine(QPointF(sheet.left() + 5, y), QPointF(sheet.right() - 5, y));
    return pixmap;
}

QLineEdit* numberEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Room for a paper length in millimetres and the frame.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000.00")) + 14);
    return edit;
}

}  // namespace

PaperInfo printerPaperInfo(const QPrinter& printer)
{
    // Size limits are added only for a native printer that accepts custom sizes; PDF output and
    // other printers keep what paperInfoFrom gave.
    PaperInfo paper = paperInfoFrom(printer.pageLayout());
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return paper;
    const QPrinterInfo info(printer);
    if (info.isNull() || !info.supportsCustomPageSizes())
        return paper;
    // Qt gives the limits in millimetres and tenthsOf turns them into tenths, so a 297 mm limit
    // becomes 2970.
    const QSizeF minimum = info.minimumPhysicalPageSize().size(QPageSize::Millimeter);
    const QSizeF maximum = info.maximumPhysicalPageSize().size(QPageSize::Millimeter);
    // The limits are the upright paper's; the paper info is turned.
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    paper.minWidth = tenthsOf(landscape ? minimum.height() : minimum.width());
    paper.minHeight = tenthsOf(landscape ? minimum.width() : minimum.height());
    paper.maxWidth = tenthsOf(landscape ? maximum.height() : maximum.width());
    paper.maxHeight = tenthsOf(landscape ? maximum.width() : maximum.height());
    return paper;
}

QString printerDescription(const QPrinter& printer)
{
    // A PDF or other non-native output, or a native printer with no name, shows as "(none)".
    const bool native = printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
    return QStringLiteral("Printer:  ") + (native ? printer.printerName() : QStringLiteral("(none)")) + u'\n' +
           QStringLiteral("Paper source:  ") + paperSourceName(printer.paperSource());
}

TPageSetupForm::TPageSetupForm(QPrinter& printer, const PageSetupValues& values, QWidget* parent)
    : QDialog(parent)
    , m_printer(printer)
    , m_values(values)
    , m_openingLayout(printer.pageLayout())
    , m_printerLabel(new QLabel(this))
    , m_setup(new QPushButton(QStringLiteral("&Setup"), this))
    , m_paper(new QComboBox(this))
    , m_width(numberEdit(this, QStringLiteral("PaperWidthEdit")))
    , m_height(numberEdit(this, QStringLiteral("PaperHeightEdit")))
    , m_picture(new QLabel(this))
    , m_portrait(new QRadioButton(QStringLiteral("Po&rtrait"), this))
    , m_landscape(new QRadioButton(QStringLiteral("L&andscape"), this))
    , m_inches(new QRadioButton(QStringLiteral("I&nches"), this))
    , m_millimetres(new QRadioButton(QStringLiteral("&mm"), this))
    , m_left(numberEdit(this, QStringLiteral("LeftMarginEdit")))
    , m_top(numberEdit(this, QStringLiteral("TopMarginEdit")))
    , m_right(numberEdit(this, QStringLiteral("RightMarginEdit")))
    , m_bottom(numberEdit(this, QStringLiteral("BottomMarginEdit")))
    , m_footerDistance(numberEdit(this, QStringLiteral("FooterDistanceEdit")))
    , m_revision(new QCheckBox(QStringLiteral("Re&vision"), this))
    , m_footerText(new QLineEdit(this))
    , m_withDate(new QCheckBox(QStringLiteral("With &date"), this))
    , m_pageNumbers(new QCheckBox(QStringLiteral("Page n&umbers"), this))
    , m_numberPrefix(new QLineEdit(this))
    , m_orientations(new QButtonGroup(this))
    , m_footerAlign(new QButtonGroup(this))
    , m_numberAlign(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Page setup"));
    // Problems found on OK go through m_sink, which here shows a warning box with the dialog's
    // title.
    m_sink = [this](const QString& text) {
        QMessageBox::warning(this, windowTitle(), text);
    };
    m_paper->setObjectName(QStringLiteral("PaperBox"));
    m_footerText->setObjectName(QStringLiteral("FooterTextEdit"));
    m_numberPrefix->setObjectName(QStringLiteral("NumberPrefixEdit"));

    // Printer
    auto* printerGroup = new QGroupBox(QStringLiteral("Printer"), this);
    auto* printerRow = new QHBoxLayout(printerGroup);
    printerRow->addWidget(m_printerLabel, 1);
    printerRow->addWidget(m_setup, 0, Qt::AlignTop);
    connect(m_setup, &QPushButton::clicked, this, &TPageSetupForm::openPrinterSetup);

    // Paper and orientation
    auto* paperGroup = new QGroupBox(QStringLiteral("Paper"), this);
    auto* paperGrid = new QGridLayout(paperGroup);
    auto* paperLabel = new QLabel(QStringLiteral("&Paper:"), this);
    paperLabel->setBuddy(m_paper);
    auto* widthLabel = new QLabel(QStringLiteral("&Width:"), this);
    widthLabel->setBuddy(m_width);
    auto* heightLabel = new QLabel(QStringLiteral("H&eight:"), this);
    heightLabel->setBuddy(m_height);
    paperGrid->addWidget(paperLabel, 0, 0);
    paperGrid->addWidget(m_paper, 0, 1, 1, 3);
    paperGrid->addWidget(widthLabel, 1, 0);
    paperGrid->addWidget(m_width, 1, 1);
    paperGrid->addWidget(heightLabel, 1, 2);
    paperGrid->addWidget(m_height, 1, 3);
    paperGrid->setColumnStretch(4, 1);

    auto* orientationGroup = new QGroupBox(QStringLiteral("Orientation"), this);
    auto* orientationRow = new QHBoxLayout(orientationGroup);
    orientationRow->addWidget(m_picture);
    auto* orientationButtons = new QVBoxLayout;
    orientationButtons->addWidget(m_portrait);
    orientationButtons->addWidget(m_landscape);
    orientationRow->addLayout(orientationButtons);
    m_orientations->addButton(m_portrait);
    m_orientations->addButton(m_landscape);

    // Margins
    auto* marginGroup = new QGroupBox(QStringLiteral("Margins"), this);
    auto* marginGrid = new QGridLayout(marginGroup);
    // The & in each caption marks the shortcut that setBuddy ties to that caption's edit.
    const std::pair<const char*, QLineEdit*> margins[] = {{"&Left:", m_left},
                                                          {"&Top:", m_top},
                                                          {"Ri&ght:", m_right},
                                                          {"&Bottom:", m_bottom},
                                                          {"F&ooter distance:", m_footerDistance}};
    int row = 0;
    for (const auto& [caption, edit] : margins) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(edit);
        marginGrid->addWidget(label, row, 0);
        marginGrid->addWidget(edit, row, 1);
        ++row;
    }
    auto* units = new QButtonGroup(this);
    units->addButton(m_inches);
    units->addButton(m_millimetres);
    auto* unitColumn = new QVBoxLayout;
    unitColumn->addWidget(m_inches);
    unitColumn->addWidget(m_millimetres);
    unitColumn->addStretch();
    // The unit buttons take a column of their own across all the margin rows.
    marginGrid->addLayout(unitColumn, 0, 2, row, 1);
    marginGrid->setColumnStretch(3, 1);

    // Footer
    auto* footerGroup = new QGroupBox(QStringLiteral("Footer"), this);
    auto* footerGrid = new QGridLayout(footerGroup);
    footerGrid->addWidget(m_revision, 0, 0);
    footerGrid->addWidget(m_footerText, 0, 1, 1, 3);
    footerGrid->addWidget(m_withDate, 1, 1, 1, 3);
    const char* footerCaptions[] = {"Le&ft", "&Centre", "R&ight"};
    const char* numberCaptions[] = {"Left", "Centre", "Right"};
    // Both groups number their buttons 0 to 2 in kAlignments order, which alignmentId, loadFields
    // and accept rely on.
    for (int i = 0; i < 3; ++i) {
        auto* footerButton = new QRadioButton(QString::fromLatin1(footerCaptions[i]), this);
        auto* numberButton = new QRadioButton(QString::fromLatin1(numberCaptions[i]), this);
        m_footerAlign->addButton(footerButton, i);
        m_numberAlign->addButton(numberButton, i);
        footerGrid->addWidget(footerButton, 2, 1 + i);
        footerGrid->addWidget(numberButton, 4, 1 + i);
    }
    footerGrid->addWidget(m_pageNumbers, 3, 0);
    footerGrid->addWidget(m_numberPrefix, 3, 1, 1, 3);
    footerGrid->setColumnStretch(4, 1);
    // A toggle in either group runs alignmentsChanged, which keeps the two groups from taking the
    // same place.
    connect(m_footerAlign, &QButtonGroup::idToggled, this, &TPageSetupForm::alignmentsChanged);
    connect(m_numberAlign, &QButtonGroup::idToggled, this, &TPageSetupForm::alignmentsChanged);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPageSetupForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPageSetupForm::reject);

    auto* paperRow = new QHBoxLayout;
    paperRow->addWidget(paperGroup, 1);
    paperRow->addWidget(orientationGroup);
    auto* lowerRow = new QHBoxLayout;
    lowerRow->addWidget(marginGroup);
    lowerRow->addWidget(footerGroup, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerGroup);
    layout->addLayout(paperRow);
    layout->addLayout(lowerRow);
    layout->addWidget(buttons);

    // Fields and printer are loaded before the connections below exist, so filling them runs no
    // paper, orientation, size or unit handler.
    loadFields(m_values);
    loadPrinter();

    connect(m_paper, &QComboBox::currentIndexChanged, this, &TPageSetupForm::paperChosen);
    // buttonToggled fires for the button turned off as well as for the one turned on; only the
    // second is acted on, so one change runs orientationChosen once.
    connect(m_orientations, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool checked) {
        if (checked)
            orientationChosen();
    });
    for (QLineEdit* edit : {m_width, m_height})
        connect(edit, &QLineEdit::textEdited, this, &TPageSetupForm::sizeTyped);
    // Only the inches button is watched: it turns off exactly when millimetres turns on, so each
    // switch runs switchUnit once.
    connect(m_inches, &QRadioButton::toggled, this,
            [this](bool on) { switchUnit(on ? MarginUnit::Inches : MarginUnit::Millimetres); });
}

// Finds the edit for the field a problem names, so accept can focus it; paper width and height
// count as fields too.
QLineEdit* TPageSetupForm::marginEdit(PageSetupField field) const
{
    switch (field) {
    case PageSetupField::LeftMargin:
        return m_left;
    case PageSetupField::TopMargin:
        return m_top;
    case PageSetupField::RightMargin:
        return m_right;
    case PageSetupField::BottomMargin:
        return m_bottom;
    case PageSetupField::FooterDistance:
        return m_footerDistance;
    case PageSetupField::PaperWidth:
        return m_width;
    case PageSetupField::PaperHeight:
        return m_height;
    }
    return nullptr;
}

QRadioButton* TPageSetupForm::footerAlignButton(PrintAlignment alignment) const
{
    // Every button in both groups is a QRadioButton made in the constructor, so the cast holds.
    return static_cast<QRadioButton*>(m_footerAlign->button(alignmentId(alignment)));
}

QRadioButton* TPageSetupForm::numberAlignButton(PrintAlignment alignment) const
{
    return static_cast<QRadioButton*>(m_numberAlign->button(alignmentId(alignment)));
}

void TPageSetupForm::loadFields(const PageSetupValues& values)
{
    // The block keeps switchUnit from converting texts that are about to be replaced; m_shownUnit
    // is set directly instead.
    const QSignalBlocker blockInches(m_inches);
    (values.unit == MarginUnit::Inches ? m_inches : m_millimetres)->setChecked(true);
    m_shownUnit = values.unit;
    const std::pair<QLineEdit*, int> margins[] = {{m_left, values.margins.left},
                                                  {m_top, values.margins.top},
                                                  {m_right, values.margins.right},
                                                  {m_bottom, values.margins.bottom},
                                                  {m_footerDistance, values.margins.footer}};
    // Each margin is shown in the stored unit from its stored tenths of a millimetre.
    for (const auto& [edit, tenths] : margins)
        edit->setText(lengthText(tenths, values.unit));

    const PageFooter& footer = values.footer;
    m_revision->setChecked(footer.revision);
    m_footerText->setText(footer.text);
    m_withDate->setChecked(footer.withDate);
    m_pageNumbers->setChecked(footer.pageNumbers);
    m_numberPrefix->setText(footer.pageNumberPrefix);
    const int footerId = alignmentId(footer.textAlignment);
    int numberId = alignmentId(footer.numberAlignment);
    // Both at one place would print one over the other: the number moves
    // to the first place the footer text leaves free.
    if (numberId == footerId)
        numberId = footerId == 0 ? 2 : 0;
    // For example, both on Left moves the number to Right, and both on Centre or both on Right
    // moves it to Left.
    m_footerAlign->button(footerId)->setChecked(true);
    m_numberAlign->button(numberId)->setChecked(true);
    // Runs again with both groups set, so the enabled buttons match the final pair and not the
    // moment between the two setChecked calls.
    alignmentsChanged();
}

void TPageSetupForm::loadPrinter()
{
    // Reloads everything the printer decides (description, paper list, orientation, picture and
    // size fields); it runs at opening, after the system setup and on cancel.
    m_printerLabel->setText(printerDescription(m_printer));
    fillPaperList();
    const bool landscape = m_printer.pageLayout().orientation() == QPageLayout::Landscape;
    {
        // Blocked so that showing the printer's orientation does not run orientationChosen, which
        // would swap a custom size's fields.
        const QSignalBlocker blockOrientations(m_orientations);
        (landscape ? m_landscape : m_portrait)->setChecked(true);
    }
    m_picture->setPixmap(orientationPicture(landscape, devicePixelRatioF()));
    showPaperSize();
}

void TPageSetupForm::fillPaperList()
{
    // Blocked while the list is rebuilt, so clearing and refilling it does not run paperChosen at
    // each step.
    const QSignalBlocker blockPaper(m_paper);
    m_paper->clear();
    QList<QPageSize> papers;
    // Custom sizes stay allowed unless a native printer's info says otherwise; PDF output and
    // printers Qt knows nothing of keep them.
    m_customAllowed = true;
    if (m_printer.outputFormat() == QPrinter::NativeFormat) {
        const QPrinterInfo info(m_printer);
        if (!info.isNull()) {
            papers = info.supportedPageSizes();
            m_customAllowed = info.supportsCustomPageSizes();
        }
    }
    // An empty list from the printer, or any non-native output, falls back to kCommonPapers.
    if (papers.isEmpty())
        for (QPageSize::PageSizeId id : kCommonPapers)
            papers << QPageSize(id);

    const QPageSize current = m_printer.pageLayout().pageSize();
    int chosen = -1;
    // Custom ids and repeated ids are skipped, and each entry keeps its page size id as item data,
    // which showPaperSize and applyChoiceToPrinter read back.
    for (const QPageSize& paper : std::as_const(papers)) {
        if (paper.id() == QPageSize::Custom || m_paper->findData(int(paper.id())) >= 0)
            continue;
        if (paper.id() == current.id())
            chosen = m_paper->count();
        m_paper->addItem(paper.name(), int(paper.id()));
    }
    // The printer's current paper is added when the list lacks it, so the form still opens on it.
    if (chosen < 0 && current.isValid() && current.id() != QPageSize::Custom) {
        chosen = m_paper->count();
        m_paper->addItem(current.name(), int(current.id()));
    }
    // The custom entry comes last and becomes the choice when nothing else matched, as with a
    // printer whose current paper is custom.
    if (m_customAllowed) {
        if (chosen < 0)
            chosen = m_paper->count();
        m_paper->addItem(QStringLiteral("Custom size"), kCustomEntry);
    }
    // Index 0 is used only when there is no custom entry and the current paper is invalid or
    // custom.
    m_paper->setCurrentIndex(std::max(chosen, 0));
    // Width and height can be typed only where a custom size is possible.
    for (QLineEdit* edit : {m_width, m_height})
        edit->setReadOnly(!m_customAllowed);
}

bool TPageSetupForm::customChosen() const
{
    // The custom entry is told apart by its item data, kCustomEntry, not by its text.
    return m_paper->currentData().toInt() == kCustomEntry;
}

MarginUnit TPageSetupForm::unit() const
{
    return m_inches->isChecked() ? MarginUnit::Inches : MarginUnit::Millimetres;
}

void TPageSetupForm::showPaperSize()
{
    QSizeF millimetres;
    if (customChosen()) {
        // A custom entry starts from the printer's own paper.
        millimetres = m_printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    } else {
        millimetres = QPageSize(QPageSize::PageSizeId(m_paper->currentData().toInt())).size(QPageSize::Millimeter);
    }
    // QPageSize sizes are upright, so on landscape they are swapped to show the sheet as it lies:
    // A4 on its side shows a width of 2970 and a height of 2100 tenths, written in the unit
    // chosen.
    if (m_landscape->isChecked())
        millimetres.transpose();
    m_width->setText(lengthText(tenthsOf(millimetres.width()), unit()));
    m_height->setText(lengthText(tenthsOf(millimetres.height()), unit()));
}

void TPageSetupForm::paperChosen()
{
    // Choosing the custom entry keeps the size on show to be changed.
    if (!customChosen())
        showPaperSize();
}

void TPageSetupForm::orientationChosen()
{
    m_picture->setPixmap(orientationPicture(m_landscape->isChecked(), devicePixelRatioF()));
    // A custom size belongs to the user, so turning the sheet swaps the two fields as typed; a
    // listed paper is simply shown again for the new orientation.
    if (customChosen()) {
        const QString width = m_width->text();
        m_width->setText(m_height->text());
        m_height->setText(width);
    } else {
        showPaperSize();
    }
}

void TPageSetupForm::sizeTyped()
{
    // Typing a width or height moves the list to the custom entry, unless custom sizes are not
    // allowed or the entry is already chosen.
    if (!m_customAllowed || customChosen())
        return;
    // Blocked so that paperChosen does not overwrite the typed value with a listed size; the entry
    // exists whenever m_customAllowed is set.
    const QSignalBlocker blockPaper(m_paper);
    m_paper->setCurrentIndex(m_paper->findData(kCustomEntry));
}

void TPageSetupForm::switchUnit(MarginUnit to)
{
    // Texts are converted from m_shownUnit, the unit they are written in, because the buttons have
    // already switched by the time this runs.
    if (to == m_shownUnit)
        return;
    QList<QLineEdit*> converted{m_left, m_top, m_right, m_bottom, m_footerDistance};
    // Width and height are converted only for a custom size; a listed paper is written again in
    // the new unit by showPaperSize.
    if (customChosen())
        converted << m_width << m_height;
    // What does not read as a length stays as typed, for OK to point at.
    for (QLineEdit* edit : std::as_const(converted))
        if (const std::optional<double> value = parseLength(edit->text()))
            edit->setText(lengthText(tenthsFrom(*value, m_shownUnit), to));
    m_shownUnit = to;
    if (!customChosen())
        showPaperSize();
    emit unitChanged(to);
}

void TPageSetupForm::alignmentsChanged()
{
    // Footer text and page number cannot share a place, so in each group the button at the other
    // group's checked id is disabled; with nothing checked, checkedId is -1 and every button stays
    // enabled.
    for (int id = 0; id < 3; ++id) {
        m_numberAlign->button(id)->setEnabled(id != m_footerAlign->checkedId());
        m_footerAlign->button(id)->setEnabled(id != m_numberAlign->checkedId());
    }
}

void TPageSetupForm::openPrinterSetup()
{
    // The printer takes the form's paper and orientation first so the system dialog opens on them;
    // the result of exec is not checked, and the form reloads from the printer either way.
    applyChoiceToPrinter();
    QPageSetupDialog dialog(&m_printer, this);
    dialog.exec();
    loadPrinter();
}

PageSetupEntry TPageSetupForm::entry() const
{
    // Collects the texts unparsed for checkPageSetup; footerShown is set when revision or page
    // numbers are checked.
    PageSetupEntry e;
    e.left = m_left->text();
    e.top = m_top->text();
    e.right = m_right->text();
    e.bottom = m_bottom->text();
    e.footer = m_footerDistance->text();
    e.unit = unit();
    e.footerShown = m_revision->isChecked() || m_pageNumbers->isChecked();
    e.customSize = customChosen();
    e.paperWidth = m_width->text();
    e.paperHeight = m_height->text();
    return e;
}

void TPageSetupForm::applyChoiceToPrinter()
{
    const bool landscape = m_landscape->isChecked();
    QPageSize size;
    if (customChosen()) {
        const std::optional<double> width = parseLength(m_width->text());
        const std::optional<double> height = parseLength(m_height->text());
        // A custom size that does not parse or is not positive leaves the printer's paper as it
        // was, and only the orientation is set.
        if (width && height && *width > 0 && *height > 0) {
            // Typed as the sheet lies; the paper itself is upright.
            QSizeF millimetres(tenthsFrom(*width, unit()) / 10.0, tenthsFrom(*height, unit()) / 10.0);
            if (landscape)
                millimetres.transpose();
            // ExactMatch keeps the size as typed instead of letting Qt move it to a nearby
            // standard paper.
            size = QPageSize(millimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        }
    } else {
        size = QPageSize(QPageSize::PageSizeId(m_paper->currentData().toInt()));
    }
    if (size.isValid())
        m_printer.setPageSize(size);
    m_printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TPageSetupForm::accept()
{
    const PageSetupEntry typed = entry();
    // The margins are checked against the paper chosen, so the printer
    // takes it first, and gives it back when the check fails.
    const QPageLayout before = m_printer.pageLayout();
    applyChoiceToPrinter();
    if (const std::optional<PageSetupProblem> problem = checkPageSetup(typed, printerPaperInfo(m_printer))) {
        m_printer.setPageLayout(before);
        // On a problem the dialog stays open with the faulty field focused and its text selected.
        m_sink(problem->message);
        QLineEdit* faulty = marginEdit(problem->field);
        faulty->setFocus();
        faulty->selectAll();
        return;
    }

    // Turns a typed text into tenths in the typed unit, and keeps the stored value when the text
    // does not parse.
    const auto tenths = [&](const QString& text, int kept) {
        const std::optional<double> value = parseLength(text);
        return value ? tenthsFrom(*value, typed.unit) : kept;
    };
    PageMargins& margins = m_values.margins;
    margins.left = tenths(typed.left, margins.left);
    margins.top = tenths(typed.top, margins.top);
    margins.right = tenths(typed.right, margins.right);
    margins.bottom = tenths(typed.bottom, margins.bottom);
    // Unchecked while no footer is shown: an unreadable one keeps its value.
    margins.footer = tenths(typed.footer, margins.footer);
    m_values.unit = typed.unit;
    PageFooter& footer = m_values.footer;
    footer.revision = m_revision->isChecked();
    footer.text = m_footerText->text();
    footer.withDate = m_withDate->isChecked();
    // checkedId indexes kAlignments; it stays within 0 to 2 because loadFields checks one button
    // in each exclusive group.
    footer.textAlignment = kAlignments[m_footerAlign->checkedId()];
    footer.pageNumbers = m_pageNumbers->isChecked();
    footer.pageNumberPrefix = m_numberPrefix->text();
    footer.numberAlignment = kAlignments[m_numberAlign->checkedId()];
    // The paper goes into the values only after applyChoiceToPrinter has set it on the printer.
    readPaper(m_printer, m_values);
    // The accepted layout becomes the one that a later cancel returns to.
    m_openingLayout = m_printer.pageLayout();
    QDialog::accept();
}

void TPageSetupForm::reject()
{
    // Cancelling undoes what the setup button applied to the printer, then reloads the form from
    // m_values, so an open form shows the stored state again.
    m_printer.setPageLayout(m_openingLayout);
    loadFields(m_values);
    loadPrinter();
    QDialog::reject();
}

}  // namespace tw
