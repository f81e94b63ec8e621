/*
 * Drives the GEDCOM export window and the LDS information window through their named child
 * widgets. TGedcomExportForm is built from a file name, remembered GedcomExportOptions, the ids of
 * families selected on the chart and a ScriptedPrompts. Whatever OK asks the user is recorded in
 * prompts.asked, and options() reads the widgets' current state back, so each test clicks and
 * types, then compares the two. find<T> locates widgets by object name and flags a missing one.
 * The LDS test reads temple choices with readLdsTempleChoices and hands the list to TLdsInfoForm.
 */
#include "gedcom/LdsTemples.h"
#include "gedcom/ui/TGedcomExportForm.h"
#include "gedcom/ui/TLdsInfoForm.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace tw;

namespace {

// findChild searches all descendants by object name. A missing widget records a failure, but the
// null result is still returned to the caller.
template <typename T> T* find(QWidget& form, const char* name)
{
    T* widget = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Default options with only a submitter name filled in.
GedcomExportOptions withSubmitter()
{
    GedcomExportOptions o;
    o.submitterName = QStringLiteral("A. Person");
    return o;
}

// User fields without a GEDCOM tag are only read back by this program, so
// the box is there only for it, and leaving it clears the box.
TEST(GedcomExportWindow, NonGedcomFieldsOnlyForThisProgram)
{
    GedcomExportOptions remembered = withSubmitter();
    remembered.nonGedcomFields = true;  // from a run for this program, now for a file
    test::ScriptedPrompts prompts;
    // The remembered receiver is left at its default. Here that starts the box disabled and
    // cleared, even though nonGedcomFields was remembered as true.
    TGedcomExportForm form(QStringLiteral("family.ged"), remembered, {}, &prompts);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Export GEDCOM file - family.ged"));
    auto* fields = find<QCheckBox>(form, "NonGedcomFieldsCheck");
    EXPECT_FALSE(fields->isEnabled());
    EXPECT_FALSE(fields->isChecked());

    // For each other receiver, the box is enabled and ticked under this program's receiver, then
    // moving away must both disable and clear it. options() must follow the widget each time.
    for (const char* other : {"FileReceiverRadio", "AncestralFileRadio", "TempleReadyRadio"}) {
        SCOPED_TRACE(other);
        find<QRadioButton>(form, "TarwellReceiverRadio")->click();
        EXPECT_TRUE(fields->isEnabled());
        fields->setChecked(true);
        EXPECT_TRUE(form.options().nonGedcomFields);
        find<QRadioButton>(form, other)->click();
        EXPECT_FALSE(fields->isEnabled());
        EXPECT_FALSE(fields->isChecked());
        EXPECT_FALSE(form.options().nonGedcomFields);
    }

    // With this program's receiver remembered, the remembered tick is kept on opening.
    remembered.receiver = GedcomReceiver::TarwellPro;
    TGedcomExportForm own(QStringLiteral("family.ged"), remembered, {}, &prompts);
    EXPECT_TRUE(find<QCheckBox>(own, "NonGedcomFieldsCheck")->isChecked());
}

// "Selected families" is there only with families selected on the chart,
// and then chosen; From and To only for a range.
TEST(GedcomExportWindow, WhatToExportFollowsTheChartAndTheChoice)
{
    test::ScriptedPrompts prompts;
    TGedcomExportForm nothingSelected(QStringLiteral("a.ged"), withSubmitter(), {}, &prompts);
    EXPECT_FALSE(find<QRadioButton>(nothingSelected, "SelectedFamiliesRadio")->isEnabled());
    EXPECT_TRUE(find<QRadioButton>(nothingSelected, "AllFamiliesRadio")->isChecked());
    EXPECT_EQ(nothingSelected.options().what, ExportSelection::AllFamilies);

    // Two family ids are selected, and options() must hand them back in the order given.
    TGedcomExportForm form(QStringLiteral("a.ged"), withSubmitter(), {7, 3}, &prompts);
    EXPECT_TRUE(find<QRadioButton>(form, "SelectedFamiliesRadio")->isEnabled());
    EXPECT_TRUE(find<QRadioButton>(form, "SelectedFamiliesRadio")->isChecked());
    EXPECT_EQ(form.options().what, ExportSelection::SelectedFamilies);
    EXPECT_EQ(form.options().selectedFamilies, QList<qint32>({7, 3}));

    auto* from = find<QLineEdit>(form, "FromEdit");
    auto* to = find<QLineEdit>(form, "ToEdit");
    // From and To are enabled only for a range. selectedFamilies is empty unless the
    // selected-families choice is active, so the chart's ids go out only with that choice.
    for (const auto& [radio, what] : {std::pair{"AllFamiliesRadio", ExportSelection::AllFamilies},
                                      {"OnePersonRadio", ExportSelection::OnePerson},
                                      {"RangeRadio", ExportSelection::FamilyRange},
                                      {"SelectedFamiliesRadio", ExportSelection::SelectedFamilies}}) {
        SCOPED_TRACE(radio);
        find<QRadioButton>(form, radio)->click();
        const bool range = what == ExportSelection::FamilyRange;
        EXPECT_EQ(from->isEnabled(), range);
        EXPECT_EQ(to->isEnabled(), range);
        EXPECT_EQ(form.options().what, what);
        EXPECT_EQ(form.options().selectedFamilies.isEmpty(), what != ExportSelection::SelectedFamilies);
    }
}

// OK checks the range, then the submitter name; each problem is shown and
// the focus goes back to its box, and the window stays open.
TEST(GedcomExportWindow, OkChecksTheRangeAndTheSubmitter)
{
    struct Case {
        const char* radio;
        const char16_t* from;
        const char16_t* to;
        const char16_t* name;
        const char16_t* message;  // none: accepted
        // Object name of the box that must hold focus after the message; null for accepted rows.
        const char* box;
    };
    // The From value is checked first: empty, zero and non-numeric values are rejected. The "two"
    // row also has an empty name, yet only the From message appears, so only the first problem is
    // shown. Spaces around a number are accepted, a name of one space counts as empty, and From
    // and To are ignored unless the range choice is active.
    const Case cases[] = {
        {"RangeRadio", u"", u"5", u"Ann", u"\"From\" must be a number greater than 0", "FromEdit"},
        {"RangeRadio", u"0", u"5", u"Ann", u"\"From\" must be a number greater than 0", "FromEdit"},
        {"RangeRadio", u"two", u"5", u"", u"\"From\" must be a number greater than 0", "FromEdit"},
        {"RangeRadio", u"2", u"-1", u"Ann", u"\"To\" must be a number greater than 0", "ToEdit"},
        {"RangeRadio", u"5", u"2", u"Ann", u"\"To\" must not be less than \"From\"", "ToEdit"},
        {"RangeRadio", u" 2 ", u"2", u" ", u"\"Submitter name\" must have an entry", "SubmitterNameEdit"},
        {"AllFamiliesRadio", u"", u"", u"", u"\"Submitter name\" must have an entry", "SubmitterNameEdit"},
        {"AllFamiliesRadio", u"x", u"y", u"Ann", nullptr, nullptr},
        {"RangeRadio", u" 2 ", u"9", u"Ann", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.message ? c.message : u"accepted").toStdString());
        test::ScriptedPrompts prompts;
        // Empty options, so the submitter name box starts empty and each row sets it.
        TGedcomExportForm form(QStringLiteral("a.ged"), {}, {}, &prompts);
        // Shown so that isVisible can tell whether the window stayed open after OK.
        form.show();
        find<QRadioButton>(form, c.radio)->click();
        find<QLineEdit>(form, "FromEdit")->setText(QString::fromUtf16(c.from));
        find<QLineEdit>(form, "ToEdit")->setText(QString::fromUtf16(c.to));
        find<QLineEdit>(form, "SubmitterNameEdit")->setText(QString::fromUtf16(c.name));
        find<QPushButton>(form, "OkButton")->click();
        if (!c.message) {
            EXPECT_TRUE(prompts.asked.isEmpty());
            EXPECT_EQ(form.result(), QDialog::Accepted);
            continue;
        }
        // Exactly one prompt, so a failed check stops OK before any further check can report.
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_EQ(prompts.asked[0].text, QString::fromUtf16(c.message));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.focusWidget(), find<QLineEdit>(form, c.box));
    }
}

// The window shows the remembered choices and hands back what the user set.
TEST(GedcomExportWindow, ReturnsTheChosenOptions)
{
    GedcomExportOptions remembered;
    remembered.sources = false;
    remembered.privacy = 4;
    remembered.characterSet = CharacterSet::Ansel;
    remembered.receiver = GedcomReceiver::AncestralFile;
    remembered.copyright = QStringLiteral("(c) 2026");
    remembered.fileNotes = QStringLiteral("Line one\nLine two");
    remembered.submitterName = QStringLiteral("Ann Lee");
    remembered.submitterAddress = QStringLiteral("1 High Street\nCork");
    remembered.submitterPhone = QStringLiteral("555 0100");
    test::ScriptedPrompts prompts;
    TGedcomExportForm form(QStringLiteral("a.ged"), remembered, {}, &prompts);
    // Notes were not set in the remembered options, so the box shows the default, which is ticked.
    EXPECT_FALSE(find<QCheckBox>(form, "SourcesCheck")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(form, "NotesCheck")->isChecked());
    EXPECT_EQ(find<QSpinBox>(form, "PrivacySpin")->value(), 4);
    EXPECT_TRUE(find<QRadioButton>(form, "AnselRadio")->isChecked());
    EXPECT_TRUE(find<QRadioButton>(form, "AncestralFileRadio")->isChecked());
    EXPECT_EQ(find<QPlainTextEdit>(form, "FileNotesMemo")->toPlainText(), QStringLiteral("Line one\nLine two"));
    EXPECT_EQ(find<QPlainTextEdit>(form, "SubmitterAddressMemo")->toPlainText(), QStringLiteral("1 High Street\nCork"));

    find<QRadioButton>(form, "RangeRadio")->click();
    // Spaces around the numbers are trimmed: " 3" gives 3 and "12 " gives 12.
    find<QLineEdit>(form, "FromEdit")->setText(QStringLiteral(" 3"));
    find<QLineEdit>(form, "ToEdit")->setText(QStringLiteral("12 "));
    // Each click toggles its box, so Aliases, RefNumbers and PrivateBirths go from clear to
    // ticked, Sources from the remembered false to true, and Notes from ticked to clear.
    for (const char* box : {"AliasesCheck", "SourcesCheck", "NotesCheck", "RefNumbersCheck", "PrivateBirthsCheck"})
        find<QCheckBox>(form, box)->click();
    // The spin box clamps 300 to its maximum, which options() reports as 255.
    find<QSpinBox>(form, "PrivacySpin")->setValue(300);
    find<QRadioButton>(form, "Utf8Radio")->click();
    // This program's receiver must be chosen first, because the non-GEDCOM box is enabled only
    // under it.
    find<QRadioButton>(form, "TarwellReceiverRadio")->click();
    find<QCheckBox>(form, "NonGedcomFieldsCheck")->click();
    find<QLineEdit>(form, "SubmitterPhoneEdit")->setText(QStringLiteral("555 0199"));

    const GedcomExportOptions o = form.options();
    EXPECT_EQ(o.what, ExportSelection::FamilyRange);
    EXPECT_EQ(o.rangeFrom, 3);
    EXPECT_EQ(o.rangeTo, 12);
    EXPECT_TRUE(o.aliases);
    EXPECT_TRUE(o.sources);
    EXPECT_FALSE(o.notes);
    EXPECT_TRUE(o.refNumbers);
    EXPECT_TRUE(o.keepBirthsPrivate);
    EXPECT_TRUE(o.nonGedcomFields);
    EXPECT_EQ(o.privacy, 255) << "the level goes up to 255";
    EXPECT_EQ(o.characterSet, CharacterSet::Utf8);
    EXPECT_EQ(o.receiver, GedcomReceiver::TarwellPro);
    EXPECT_EQ(o.copyright, QStringLiteral("(c) 2026"));
    EXPECT_EQ(o.fileNotes, QStringLiteral("Line one\nLine two"));
    EXPECT_EQ(o.submitterName, QStringLiteral("Ann Lee"));
    EXPECT_EQ(o.submitterAddress, QStringLiteral("1 High Street\nCork"));
    EXPECT_EQ(o.submitterPhone, QStringLiteral("555 0199"));
}

// The temples of "LDSTemple.ini", sorted whatever their case, after
// "(none)"; a key without a value is shown as unknown, and only the
// first of a repeated key counts.
TEST(GedcomExportWindow, LdsWindowListsTheTemplesAfterNone)
{
    Result<QStringList> temples = readLdsTempleChoices(test::testDataPath(QStringLiteral("ini/LDSTemple.ini")));
    ASSERT_TRUE(temples.ok()) << temples.message().toStdString();
    // "(none)" stays first; the rest sort without regard to case, so "bern" falls between "ATLAN"
    // and "LONDO". The key given without a value shows "<unknown>".
    const QStringList expected{QStringLiteral("(none)"),
                               QStringLiteral("ATLAN = Atlanta Georgia"),
                               QStringLiteral("bern = Bern Switzerland"),
                               QStringLiteral("LONDO = <unknown>"),
                               QStringLiteral("MANTI = Manti Utah"),
                               QStringLiteral("SLAKE = Salt Lake")};
    EXPECT_EQ(*temples, expected);

    TLdsInfoForm form(*temples);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Additional LDS information"));
    auto* combo = find<QComboBox>(form, "TempleCombo");
    ASSERT_EQ(combo->count(), expected.size());
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_EQ(combo->itemText(i), expected[i]);
    // A new window starts on "(none)".
    EXPECT_EQ(form.templeEntry(), QStringLiteral("(none)"));
    // Index 4 is "MANTI = Manti Utah" in the list above.
    combo->setCurrentIndex(4);
    // The family file name is returned trimmed.
    find<QLineEdit>(form, "FamilyFileEdit")->setText(QStringLiteral(" lee-family "));
    EXPECT_EQ(form.templeEntry(), QStringLiteral("MANTI = Manti Utah"));
    EXPECT_EQ(form.familyFile(), QStringLiteral("lee-family"));

    test::TempFolder folder;
    // A missing file is not an error; the list then holds only "(none)".
    Result<QStringList> none = readLdsTempleChoices(folder.filePath(QStringLiteral("LDSTemple.ini")));
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(*none, QStringList{QStringLiteral("(none)")}) << "without the file only (none)";
}

}  // namespace
