/*
 * Drives the three GEDCOM import dialogs without showing them. Each test builds a form from plain
 * data, finds its widgets by object name, sets or clicks them as a user would, and reads back what
 * the form reports. The import form turns a header and starting options into the options the user
 * settled on. The statistics form turns import counts into label text. The next-volume form turns
 * a button press and a typed folder into one answer.
 */
#include "gedcom/ui/TGedcomImportForm.h"
#include "gedcom/ui/TGedcomStatsForm.h"
#include "gedcom/ui/TNextVolumeForm.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tw;

namespace {

// The window shows the options it is given and hands back what the user
// changed; the code page counts only for files that name IBMPC or ASCII.
TEST(GedcomWindows, ImportWindowReturnsTheChosenOptions)
{
    GedcomHeader header;
    header.details = {QStringLiteral("Source system: OTHER"), QStringLiteral("Character set: ANSEL")};
    GedcomImportOptions given;
    given.codePage = CharacterSet::Ibm850;
    // codePageChoice is left at its default here, so the code page list shows the given Ibm850 but
    // is disabled.
    TGedcomImportForm form(header, given);
    // Detail lines are shown in the order given, joined with newlines.
    EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("HeaderDetails"))->toPlainText(),
              QStringLiteral("Source system: OTHER\nCharacter set: ANSEL"));
    // No general source is asked for until its box is checked below.
    EXPECT_FALSE(form.addGeneralSource());
    auto* codePage = form.findChild<QComboBox*>(QStringLiteral("CodePageCombo"));
    EXPECT_FALSE(codePage->isEnabled());
    EXPECT_EQ(codePage->currentText(), QStringLiteral("850 - Latin I"));

    form.findChild<QCheckBox*>(QStringLiteral("UppercaseCheck"))->setChecked(true);
    form.findChild<QCheckBox*>(QStringLiteral("DataInNotesCheck"))->setChecked(false);
    form.findChild<QRadioButton*>(QStringLiteral("LastOccurrenceRadio"))->setChecked(true);
    // Moving the disabled list from code must still leave the code page from the given options.
    codePage->setCurrentIndex(0);
    form.findChild<QCheckBox*>(QStringLiteral("GeneralSourceCheck"))->setChecked(true);
    EXPECT_TRUE(form.addGeneralSource()) << "the caller then asks for the source";
    const GedcomImportOptions chosen = form.options();
    EXPECT_TRUE(chosen.uppercaseSurnames);
    EXPECT_FALSE(chosen.additionalDataInNotes);
    // Nothing above touches this box, so it keeps the value the form started with.
    EXPECT_TRUE(chosen.additionalDataInLog);
    EXPECT_EQ(chosen.duplicates, DuplicateTags::UseLast);
    EXPECT_EQ(chosen.codePage, CharacterSet::Ibm850) << "a disabled list changes nothing";

    // Once the header allows the choice, the list is enabled and its index picks the code page:
    // index 4 gives Ibm865.
    header.codePageChoice = true;
    TGedcomImportForm ibm(header, given);
    ibm.findChild<QComboBox*>(QStringLiteral("CodePageCombo"))->setCurrentIndex(4);
    EXPECT_EQ(ibm.options().codePage, CharacterSet::Ibm865);
}

TEST(GedcomWindows, StatisticsWindowShowsTheCounts)
{
    GedcomImportStatistics statistics;
    statistics.linesRead = 75;
    statistics.tagsProcessed = 73;
    statistics.errors = 2;
    statistics.records = {{QStringLiteral("FAM"), 3}, {QStringLiteral("INDI"), 3}};
    statistics.submitter = {QStringLiteral("Submitter: A. Person")};
    TGedcomStatsForm form(statistics, QStringLiteral("/tmp/GedErr.txt"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("GEDCOM import complete"));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("CountsLabel"))->text(),
              QStringLiteral("75 lines read\n73 tags processed\n2 errors found"));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("RecordsLabel"))->text(),
              QStringLiteral("3 FAM records\n3 INDI records"));
    EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("SubmitterMemo"))->toPlainText(),
              QStringLiteral("Submitter: A. Person"));
}

// Each button of "Next GEDCOM file required" gives its own answer; a file
// cut short can be imported as far as it was read.
TEST(GedcomWindows, NextVolumeWindowAnswers)
{
    using Choice = NextVolume::Choice;
    // Each button gets a fresh form, so no earlier click carries over.
    for (const auto& [button, choice] : {std::pair{"OkButton", Choice::LookIn},
                                         {"CancelButton", Choice::Cancel},
                                         {"ImportReadButton", Choice::ImportWhatWasRead}}) {
        TNextVolumeForm form(QStringLiteral("set.G00"), QStringLiteral("/tmp"));
        // The padding on both sides shows that the folder is trimmed; only the LookIn answer
        // returns it.
        form.findChild<QLineEdit*>(QStringLiteral("FolderEdit"))->setText(QStringLiteral(" /media/disk "));
        form.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        const NextVolume answer = form.answer();
        EXPECT_EQ(answer.choice, choice) << button;
        EXPECT_EQ(answer.folder, choice == Choice::LookIn ? QStringLiteral("/media/disk") : QString()) << button;
    }
}

}  // namespace
