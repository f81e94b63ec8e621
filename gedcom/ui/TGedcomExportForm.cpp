/*
 * Shows the GEDCOM export options in a dialog and hands them back as one GedcomExportOptions. The
 * constructor builds four groups from the initial options and the chart's selected families, and
 * wires every selection and receiver radio button to updateControls, which keeps the range boxes
 * and the non-GEDCOM fields box in step with those choices. accept() runs checkExportOptions on
 * the range and the submitter name and keeps the dialog open on failure. options() then copies the
 * initial options and overwrites each field the form shows.
 */
#include "gedcom/ui/TGedcomExportForm.h"

#include "core/UserPrompts.h"
#include "widgets/ui/NamedButton.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tw {

namespace {

// Each helper creates a widget owned by parent and gives it an object name, so the widget can be
// looked up by name with findChild.
QCheckBox* checkBox(const QString& text, const QString& name, bool checked, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QRadioButton* radio(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(name);
    return button;
}

QLineEdit* lineEdit(const QString& text, const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

// Tab moves focus out instead of typing a tab, and the box is at least four text lines high.
QPlainTextEdit* memo(const QString& text, const QString& name, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(text, parent);
    edit->setObjectName(name);
    edit->setTabChangesFocus(true);
    edit->setMinimumHeight(QFontMetrics(edit->font()).lineSpacing() * 4);
    return edit;
}

// The buddy makes the label's & shortcut move focus to that field.
QLabel* label(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

}  // namespace

TGedcomExportForm::TGedcomExportForm(const QString& fileName, const GedcomExportOptions& initial,
                                     QList<qint32> selectedFamilies, UserPrompts* prompts, QWidget* parent)
    : QDialog(parent)
    , m_initial(initial)
    , m_selectedFamilies(std::move(selectedFamilies))
    , m_prompts(prompts)
{
    // accept() reports a failed check through m_prompts, so it must not be null.
    Q_ASSERT(prompts);
    setWindowTitle(QStringLiteral("Export GEDCOM file - ") + fileName);
    setObjectName(QStringLiteral("GedcomExportForm"));

    // What to export.
    auto* whatBox = new QGroupBox(QStringLiteral("What to export"), this);
    m_allFamilies = radio(QStringLiteral("&All families"), QStringLiteral("AllFamiliesRadio"), whatBox);
    m_selected = radio(QStringLiteral("&Selected families"), QStringLiteral("SelectedFamiliesRadio"), whatBox);
    m_onePerson = radio(QStringLiteral("One pe&rson"), QStringLiteral("OnePersonRadio"), whatBox);
    m_range = radio(QStringLiteral("Ran&ge of families"), QStringLiteral("RangeRadio"), whatBox);
    // Families selected on the chart are what the user most likely means.
    m_selected->setEnabled(!m_selectedFamilies.isEmpty());
    (m_selectedFamilies.isEmpty() ? m_allFamilies : m_selected)->setChecked(true);

    // The From and To boxes share one container so that updateControls can enable or disable the
    // whole row, labels included, through m_from's parent.
    auto* rangeBoxes = new QWidget(whatBox);
    rangeBoxes->setObjectName(QStringLiteral("RangeBoxes"));
    m_from = lineEdit(QString(), QStringLiteral("FromEdit"), rangeBoxes);
    m_to = lineEdit(QString(), QStringLiteral("ToEdit"), rangeBoxes);
    for (QLineEdit* edit : {m_from, m_to}) {
        // Ten characters at most, and the box is about ten digits wide plus 12 pixels of margin.
        edit->setMaxLength(10);
        edit->setMaximumWidth(QFontMetrics(edit->font()).horizontalAdvance(QStringLiteral("0000000000")) + 12);
    }
    auto* rangeRow = new QHBoxLayout(rangeBoxes);
    rangeRow->setContentsMargins(20, 0, 0, 0);
    rangeRow->addWidget(label(QStringLiteral("&From"), m_from, rangeBoxes));
    rangeRow->addWidget(m_from);
    rangeRow->addWidget(label(QStringLiteral("&To"), m_to, rangeBoxes));
    rangeRow->addWidget(m_to);
    rangeRow->addStretch(1);

    m_aliases = checkBox(QStringLiteral("Al&iases"), QStringLiteral("AliasesCheck"), initial.aliases, whatBox);
    m_sources = checkBox(QStringLiteral("So&urces"), QStringLiteral("SourcesCheck"), initial.sources, whatBox);
    m_notes = checkBox(QStringLiteral("Notes"), QStringLiteral("NotesCheck"), initial.notes, whatBox);
    m_refNumbers =
        checkBox(QStringLiteral("Ref &numbers"), QStringLiteral("RefNumbersCheck"), initial.refNumbers, whatBox);
    // Starts checked only when it was on and the receiver was this program; updateControls clears
    // it for any other receiver anyway.
    m_nonGedcomFields = checkBox(QStringLiteral("Non&-GEDCOM user fields"), QStringLiteral("NonGedcomFieldsCheck"),
                                 initial.nonGedcomFields && initial.receiver == GedcomReceiver::TarwellPro, whatBox);
    m_nonGedcomFields->setToolTip(QStringLiteral("User-defined fields without a GEDCOM tag; only this program "
                                                 "reads them back"));
    m_privacy = new QSpinBox(whatBox);
    m_privacy->setObjectName(QStringLiteral("PrivacySpin"));
    // setValue clamps the initial privacy into this 0 to 255 range.
    m_privacy->setRange(0, 255);
    m_privacy->setValue(initial.privacy);
    m_privacy->setToolTip(QStringLiteral("Notes and user fields up to this privacy level are written"));
    m_privateBirths = checkBox(QStringLiteral("Keep births private"), QStringLiteral("PrivateBirthsCheck"),
                               initial.keepBirthsPrivate, whatBox);
    m_privateBirths->setToolTip(QStringLiteral("No birth or christening for people who are not marked dead"));

    auto* privacyRow = new QHBoxLayout;
    privacyRow->addWidget(label(QStringLiteral("Pri&vacy level"), m_privacy, whatBox));
    privacyRow->addWidget(m_privacy);
    privacyRow->addStretch(1);
    auto* whatLayout = new QVBoxLayout(whatBox);
    // The explicit list type is needed because the elements mix QRadioButton* and QWidget*, which
    // a plain braced list cannot deduce as one type.
    for (QWidget* w : std::initializer_list<QWidget*>{m_allFamilies, m_selected, m_onePerson, m_range, rangeBoxes})
        whatLayout->addWidget(w);
    whatLayout->addSpacing(6);
    for (QWidget* w : {m_aliases, m_sources, m_notes, m_refNumbers, m_nonGedcomFields})
        whatLayout->addWidget(w);
    whatLayout->addLayout(privacyRow);
    whatLayout->addWidget(m_privateBirths);
    whatLayout->addStretch(1);

    // Character set.
    auto* setBox = new QGroupBox(QStringLiteral("Character set"), this);
    // Any character set other than ANSEL or UTF-8 checks Windows ANSI.
    m_ansi = radio(QStringLiteral("&Windows ANSI"), QStringLiteral("AnsiRadio"), setBox);
    m_ansel = radio(QStringLiteral("ANSE&L"), QStringLiteral("AnselRadio"), setBox);
    m_utf8 = radio(QStringLiteral("&UTF-8 (Unicode)"), QStringLiteral("Utf8Radio"), setBox);
    m_utf8->setToolTip(QStringLiteral("Every character as it is; for programs that read UTF-8 files"));
    (initial.characterSet == CharacterSet::Ansel  ? m_ansel
     : initial.characterSet == CharacterSet::Utf8 ? m_utf8
                                                  : m_ansi)
        ->setChecked(true);
    auto* setLayout = new QVBoxLayout(setBox);
    for (QWidget* w : {m_ansi, m_ansel, m_utf8})
        setLayout->addWidget(w);

    // Receiving system.
    auto* receiverBox = new QGroupBox(QStringLiteral("Receiving system"), this);
    m_toFile = radio(QStringLiteral("File&."), QStringLiteral("FileReceiverRadio"), receiverBox);
    m_toTarwell = radio(QStringLiteral("&Tarwell Pro"), QStringLiteral("TarwellReceiverRadio"), receiverBox);
    m_toAncestralFile = radio(QStringLiteral("An&cestral File"), QStringLiteral("AncestralFileRadio"), receiverBox);
    m_toTempleReady = radio(QStringLiteral("T&empleReady"), QStringLiteral("TempleReadyRadio"), receiverBox);
    // Radio buttons with the same group box as parent are exclusive, so checking one here leaves
    // the others unchecked.
    switch (initial.receiver) {
    case GedcomReceiver::File:
        m_toFile->setChecked(true);
        break;
    case GedcomReceiver::TarwellPro:
        m_toTarwell->setChecked(true);
        break;
    case GedcomReceiver::AncestralFile:
        m_toAncestralFile->setChecked(true);
        break;
    case GedcomReceiver::TempleReady:
        m_toTempleReady->setChecked(true);
        break;
    }
    auto* receiverLayout = new QVBoxLayout(receiverBox);
    for (QWidget* w : {m_toFile, m_toTarwell, m_toAncestralFile, m_toTempleReady})
        receiverLayout->addWidget(w);

    // File information and submitter.
    auto* fileBox = new QGroupBox(QStringLiteral("File information"), this);
    m_copyright = lineEdit(initial.copyright, QStringLiteral("CopyrightEdit"), fileBox);
    m_fileNotes = memo(initial.fileNotes, QStringLiteral("FileNotesMemo"), fileBox);
    auto* fileLayout = new QFormLayout(fileBox);
    fileLayout->addRow(label(QStringLiteral("Cop&yright"), m_copyright, fileBox), m_copyright);
    fileLayout->addRow(label(QStringLiteral("N&otes"), m_fileNotes, fileBox), m_fileNotes);

    auto* submitterBox = new QGroupBox(QStringLiteral("Submitter"), this);
    m_submitterName = lineEdit(initial.submitterName, QStringLiteral("SubmitterNameEdit"), submitterBox);
    m_submitterAddress = memo(initial.submitterAddress, QStringLiteral("SubmitterAddressMemo"), submitterBox);
    m_submitterPhone = lineEdit(initial.submitterPhone, QStringLiteral("SubmitterPhoneEdit"), submitterBox);
    auto* submitterLayout = new QFormLayout(submitterBox);
    submitterLayout->addRow(label(QStringLiteral("Na&me"), m_submitterName, submitterBox), m_submitterName);
    submitterLayout->addRow(label(QStringLiteral("A&ddress"), m_submitterAddress, submitterBox), m_submitterAddress);
    submitterLayout->addRow(label(QStringLiteral("&Phone"), m_submitterPhone, submitterBox), m_submitterPhone);

    // toggled fires for the button turned off as well as the one turned on, so updateControls runs
    // twice per change; it only reads the current state, so the second run changes nothing.
    for (QRadioButton* button :
         {m_allFamilies, m_selected, m_onePerson, m_range, m_toFile, m_toTarwell, m_toAncestralFile, m_toTempleReady})
        connect(button, &QRadioButton::toggled, this, &TGedcomExportForm::updateControls);
    // Sets the first enabled state, since the setChecked calls above were made before these
    // connections and fired no handler.
    updateControls();

    auto* right = new QVBoxLayout;
    right->addWidget(setBox);
    right->addWidget(receiverBox);
    right->addStretch(1);
    // Two equal columns: what to export and file information on the left, character set, receiver
    // and submitter on the right.
    auto* grid = new QGridLayout;
    grid->addWidget(whatBox, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(fileBox, 1, 0);
    grid->addWidget(submitterBox, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // m_help may be unset; the Help button then does nothing.
    auto* buttons = acceptCancelHelpRow(this, [this] {
        if (m_help)
            m_help();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
}

// With none of the other three checked the result is AllFamilies.
ExportSelection TGedcomExportForm::selection() const
{
    if (m_selected->isChecked())
        return ExportSelection::SelectedFamilies;
    if (m_onePerson->isChecked())
        return ExportSelection::OnePerson;
    if (m_range->isChecked())
        return ExportSelection::FamilyRange;
    return ExportSelection::AllFamilies;
}

// No other receiver checked counts as File.
GedcomReceiver TGedcomExportForm::receiver() const
{
    if (m_toTarwell->isChecked())
        return GedcomReceiver::TarwellPro;
    if (m_toAncestralFile->isChecked())
        return GedcomReceiver::AncestralFile;
    if (m_toTempleReady->isChecked())
        return GedcomReceiver::TempleReady;
    return GedcomReceiver::File;
}

void TGedcomExportForm::updateControls()
{
    m_from->parentWidget()->setEnabled(m_range->isChecked());
    // Only this program reads fields without a GEDCOM tag back.
    const bool ownProgram = m_toTarwell->isChecked();
    m_nonGedcomFields->setEnabled(ownProgram);
    // Unchecking, not just disabling, keeps options() from reporting non-GEDCOM fields for another
    // receiver; switching back to this program leaves the box unchecked.
    if (!ownProgram)
        m_nonGedcomFields->setChecked(false);
}

void TGedcomExportForm::accept()
{
    const ExportOptionsCheck check =
        checkExportOptions(m_from->text(), m_to->text(), selection(), m_submitterName->text());
    // On failure the warning is shown, the named box gets focus with its text selected, and the
    // dialog stays open because QDialog::accept is not reached.
    if (!check.ok()) {
        m_prompts->tell(check.message, MessageKind::Warning);
        // Any box other than From or To means the submitter name.
        QLineEdit* box = check.box == ExportOptionsCheck::Box::From ? m_from
                         : check.box == ExportOptionsCheck::Box::To ? m_to
                                                                    : m_submitterName;
        box->setFocus();
        box->selectAll();
        return;
    }
    QDialog::accept();
}

GedcomExportOptions TGedcomExportForm::options() const
{
    // Starting from the initial options keeps every field the form does not show as it was passed
    // in.
    GedcomExportOptions o = m_initial;
    o.what = selection();
    // The selected family numbers go out only with that choice; otherwise the list is empty.
    o.selectedFamilies = o.what == ExportSelection::SelectedFamilies ? m_selectedFamilies : QList<qint32>();
    // The range is 0 to 0 unless a range was chosen.
    o.rangeFrom = o.rangeTo = 0;
    if (o.what == ExportSelection::FamilyRange) {
        // Trimmed first, so " 12 " gives 12; text that is not a whole number gives 0.
        o.rangeFrom = m_from->text().trimmed().toLongLong();
        o.rangeTo = m_to->text().trimmed().toLongLong();
    }
    o.aliases = m_aliases->isChecked();
    o.sources = m_sources->isChecked();
    o.notes = m_notes->isChecked();
    o.refNumbers = m_refNumbers->isChecked();
    o.nonGedcomFields = m_nonGedcomFields->isChecked();
    o.privacy = m_privacy->value();
    o.keepBirthsPrivate = m_privateBirths->isChecked();
    // Neither ANSEL nor UTF-8 checked means ANSI, matching how the constructor picked the button.
    o.characterSet = m_ansel->isChecked()  ? CharacterSet::Ansel
                     : m_utf8->isChecked() ? CharacterSet::Utf8
                                           : CharacterSet::Ansi;
    o.receiver = receiver();
    o.copyright = m_copyright->text();
    o.fileNotes = m_fileNotes->toPlainText();
    o.submitterName = m_submitterName->text();
    o.submitterAddress = m_submitterAddress->toPlainText();
    o.submitterPhone = m_submitterPhone->text();
    return o;
}

}  // namespace tw
