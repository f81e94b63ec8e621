/*
 * Builds the import window from the file's header and the current import options: a read-only view
 * of the header's detail lines, check boxes and radio buttons set from the options, and a
 * code-page list that can be changed only when the header allows it. options() starts from the
 * copy of the options kept at construction and overwrites only the fields the window shows, so
 * every other field passes through unchanged. The general-source box is read and set separately
 * through addGeneralSource and setAddGeneralSource; options() never writes generalSource. The Help
 * button runs the callback given to setHelp, and does nothing until one is set.
 */
#include "gedcom/ui/TGedcomImportForm.h"

#include "widgets/ui/NamedButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tw {

namespace {

// Creates a check box under `parent`, already checked or not. The object name is what findChild
// and similar lookups match.
QCheckBox* checkBox(const QString& text, const QString& name, bool checked, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

}  // namespace

TGedcomImportForm::TGedcomImportForm(const GedcomHeader& header, const GedcomImportOptions& options, QWidget* parent)
    : QDialog(parent)
    , m_options(options)
{
    setWindowTitle(QStringLiteral("Import GEDCOM file"));
    setObjectName(QStringLiteral("GedcomImportForm"));

    auto* detailsBox = new QGroupBox(QStringLiteral("File header details"), this);
    m_details = new QPlainTextEdit(detailsBox);
    m_details->setObjectName(QStringLiteral("HeaderDetails"));
    m_details->setReadOnly(true);
    // Each entry of the header's details becomes one line of the read-only view.
    m_details->setPlainText(header.details.join(u'\n'));
    (new QVBoxLayout(detailsBox))->addWidget(m_details);

    m_statistics = checkBox(QStringLiteral("Display &submitter/statistics when finished"),
                            QStringLiteral("StatisticsCheck"), options.showStatistics, this);
    // Starts checked when the options already carry a general source. Only whether a source is
    // wanted is asked here, not the source itself.
    m_generalSource = checkBox(QStringLiteral("&Add a general source to every imported record..."),
                               QStringLiteral("GeneralSourceCheck"), options.generalSource.has_value(), this);
    m_arrange = checkBox(QStringLiteral("Arrange new families by &generation"),
                         QStringLiteral("ArrangeByGenerationCheck"), options.arrangeByGeneration, this);
    m_arrange->setToolTip(QStringLiteral("On: a row per generation, with few crossing lines.\n"
                                         "Off: each new family with its relatives around it."));

    auto* dataBox = new QGroupBox(QStringLiteral("Data"), this);
    m_dataInNotes = checkBox(QStringLiteral("Put additional data in &notes"), QStringLiteral("DataInNotesCheck"),
                             options.additionalDataInNotes, dataBox);
    m_dataInLog = checkBox(QStringLiteral("List additional data in &GEDERR.TXT"), QStringLiteral("DataInLogCheck"),
                           options.additionalDataInLog, dataBox);
    m_datesToText = checkBox(QStringLiteral("Convert invalid &dates to text"), QStringLiteral("DatesToTextCheck"),
                             options.invalidDatesToText, dataBox);
    m_spaceOutConc = checkBox(QStringLiteral("Space out &CONCed data for notes"), QStringLiteral("SpaceOutConcCheck"),
                              options.spaceOutConc, dataBox);
    m_uppercase = checkBox(QStringLiteral("&Uppercase surnames"), QStringLiteral("UppercaseCheck"),
                           options.uppercaseSurnames, dataBox);
    auto* dataLayout = new QVBoxLayout(dataBox);
    for (QCheckBox* box : {m_dataInNotes, m_dataInLog, m_datesToText, m_spaceOutConc, m_uppercase})
        dataLayout->addWidget(box);

    auto* duplicatesBox = new QGroupBox(QStringLiteral("Duplicate tags"), this);
    m_first = new QRadioButton(QStringLiteral("Use &first occurrence"), duplicatesBox);
    m_first->setObjectName(QStringLiteral("FirstOccurrenceRadio"));
    m_last = new QRadioButton(QStringLiteral("Use &last occurrence"), duplicatesBox);
    m_last->setObjectName(QStringLiteral("LastOccurrenceRadio"));
    (options.duplicates == DuplicateTags::UseFirst ? m_first : m_last)->setChecked(true);
    auto* duplicatesLayout = new QVBoxLayout(duplicatesBox);
    duplicatesLayout->addWidget(m_first);
    duplicatesLayout->addWidget(m_last);

    auto* codePageBox = new QGroupBox(QStringLiteral("IBM (DOS) character set code page"), this);
    m_codePage = new QComboBox(codePageBox);
    m_codePage->setObjectName(QStringLiteral("CodePageCombo"));
    // Each IBM code page becomes an item whose data is its CharacterSet as an int, and the one
    // equal to options.codePage becomes current. If none matches, the combo keeps its first item
    // current, since adding the first item to an empty combo makes it current.
    for (const auto& [set, name] : ibmCodePages()) {
        m_codePage->addItem(name, int(set));
        if (set == options.codePage)
            m_codePage->setCurrentIndex(m_codePage->count() - 1);
    }
    // When the header leaves no choice, the list is disabled, and options() then keeps the
    // remembered code page instead of the shown item.
    m_codePage->setEnabled(header.codePageChoice);
    (new QVBoxLayout(codePageBox))->addWidget(m_codePage);

    auto* right = new QVBoxLayout;
    right->addWidget(duplicatesBox);
    right->addWidget(codePageBox);
    right->addStretch(1);
    auto* options2 = new QHBoxLayout;
    options2->addWidget(dataBox, 1);
    options2->addLayout(right, 1);
    // The accept button reads "Continue". The help action checks m_help on each click, so setHelp
    // may be called at any time after construction.
    auto* buttons = acceptCancelHelpRow(
        this,
        [this] {
            if (m_help)
                m_help();
        },
        QStringLiteral("Continue"), QStringLiteral("ContinueButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(detailsBox, 1);
    layout->addWidget(m_statistics);
    layout->addWidget(m_generalSource);
    layout->addWidget(m_arrange);
    layout->addLayout(options2);
    layout->addLayout(buttons);
    resize(560, 520);
}

bool TGedcomImportForm::addGeneralSource() const
{
    return m_generalSource->isChecked();
}

void TGedcomImportForm::setAddGeneralSource(bool on)
{
    m_generalSource->setChecked(on);
}

GedcomImportOptions TGedcomImportForm::options() const
{
    // Starting from m_options keeps the fields the window has no control for.
    GedcomImportOptions o = m_options;
    o.showStatistics = m_statistics->isChecked();
    o.additionalDataInNotes = m_dataInNotes->isChecked();
    o.additionalDataInLog = m_dataInLog->isChecked();
    o.invalidDatesToText = m_datesToText->isChecked();
    o.spaceOutConc = m_spaceOutConc->isChecked();
    o.uppercaseSurnames = m_uppercase->isChecked();
    o.arrangeByGeneration = m_arrange->isChecked();
    // The two radio buttons are exclusive, so "first" unchecked means "last".
    o.duplicates = m_first->isChecked() ? DuplicateTags::UseFirst : DuplicateTags::UseLast;
    // A disabled list stands for a code page the header fixes, so the remembered value wins. For
    // example, with a disabled list showing its first item, o.codePage stays as it came in.
    if (m_codePage->isEnabled())
        o.codePage = CharacterSet(m_codePage->currentData().toInt());
    return o;
}

}  // namespace tw
