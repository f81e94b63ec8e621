/*
 * Drives the report options form through a host whose callbacks read a shared FormFixture: the
 * fixture's database and folder, preferences, scripted prompts whose asked list records each
 * message, a changeable list of families selected on the chart and a record picker. The tests
 * check that request() refuses a bad range or census date, records one prompt and moves focus to
 * the offending box, that the selection group follows the chosen report kind, that control states
 * survive in preferences from one form to the next, and that a preview draws visible pages.
 */
#include "reports/ui/TReportForm.h"

#include "print/PreviewSurface.h"
#include "print/ui/TPreviewForm.h"
#include "ReportFixture.h"
#include "ScriptedPrompts.h"
#include "settings/Preferences.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// The host's callbacks capture this, so a FormFixture must outlive every form built from host().
// selected is read on each call, so a test can change it and then call refresh on the form.
struct FormFixture {
    test::ReportFixture data;
    Preferences prefs;
    test::ScriptedPrompts prompts;
    QList<qint64> selected;

    ReportFormHost host()
    {
        ReportFormHost h;
        h.database = [this] {
            return data.db.get();
        };
        h.databaseFolder = [this] {
            return data.folder.path();
        };
        h.prefs = &prefs;
        h.prompts = &prompts;
        h.selectedFamilies = [this] {
            return selected;
        };
        // The picker ignores the report kind and answers 3 every time, which is why the person
        // details selection below is {3}, William.
        h.pickRecord = [](ReportKind) {
            return std::optional<qint64>(3);
        };
        return h;
    }
};

}  // namespace

TEST(TReportFormTest, ChecksTheRangeAndTheCensusDateBeforeARun)
{
    FormFixture f;
    TReportForm form(f.host());
    form.show();
    form.activateWindow();
    // Focus checks later in the test are only meaningful once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.rangeButton()->setChecked(true);
    // "0" is refused as a From value: request returns nothing, one prompt is recorded and focus
    // moves to the From box.
    form.fromBox()->setText(u"0"_s);
    form.toBox()->setText(u"5"_s);
    EXPECT_FALSE(form.request());
    ASSERT_EQ(f.prompts.asked.size(), 1);
    EXPECT_EQ(f.prompts.asked[0].text, u"\"From\" must be a number greater than 0"_s);
    EXPECT_EQ(QApplication::focusWidget(), form.fromBox());

    // With From 2 and To 5 the same range is accepted.
    form.fromBox()->setText(u"2"_s);
    const std::optional<ReportRequest> range = form.request();
    ASSERT_TRUE(range);
    EXPECT_EQ(range->selection.mode, SelectionMode::Range);
    EXPECT_EQ(range->selection.to, 5);

    form.setCurrentKind(ReportKind::Census);
    // 31 Feb does not exist, so the census date is refused with a second prompt and focus goes to
    // the census box.
    form.censusDateBox()->setText(u"31 Feb 1851"_s);
    EXPECT_FALSE(form.request());
    EXPECT_EQ(f.prompts.asked.size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), form.censusDateBox());
    form.censusDateBox()->setText(u"1 Jan 1851"_s);
    const std::optional<ReportRequest> census = form.request();
    ASSERT_TRUE(census);
    // The request carries the census date as the day number the fixture's parser gives for the
    // same text.
    EXPECT_EQ(census->censusDay, test::ReportFixture::dayOf(u"1 Jan 1851"_s));
}

TEST(TReportFormTest, SelectionFollowsTheChartAndThePickers)
{
    FormFixture f;
    TReportForm form(f.host());
    form.show();
    EXPECT_EQ(form.selectionGroup()->title(), u"Families"_s);
    EXPECT_FALSE(form.selectionButton()->isEnabled());  // nothing selected on the chart
    // The chart order {2, 1} is expected back as given, not sorted.
    f.selected = {2, 1};
    form.refresh();
    ASSERT_TRUE(form.selectionButton()->isEnabled());
    form.selectionButton()->setChecked(true);
    EXPECT_EQ(form.request()->selection.codes, (QList<qint64>{2, 1}));

    form.setCurrentKind(ReportKind::PersonDetails);
    EXPECT_EQ(form.selectionGroup()->title(), u"People"_s);
    EXPECT_EQ(form.request()->selection.codes, QList<qint64>{3});  // the picked person
    // Person details always prints children's surnames and every spouse's details.
    EXPECT_FALSE(form.option(u"PDChildSCB"_s)->isEnabled());
    EXPECT_TRUE(form.option(u"PDChildSCB"_s)->isChecked());

    form.setCurrentKind(ReportKind::Documents);
    // For the documents report a title box appears, filled with a default title.
    EXPECT_TRUE(form.titleBox()->isVisible());
    EXPECT_EQ(form.titleBox()->text(), u"Source documents"_s);
    // The lists and charts are not yet printed.
    EXPECT_FALSE(form.tabs()->isTabEnabled(0));
}

TEST(TReportFormTest, KeepsItsControlsInTheSettings)
{
    FormFixture f;
    {
        // The first form lives in its own block so it is destroyed before the second form reads
        // the stored settings.
        TReportForm form(f.host());
        form.option(u"FDCodesCB"_s)->setChecked(false);
        form.option(u"FDNoteDescCB"_s)->setChecked(true);
        form.storeControls();
    }
    // An unchecked box is stored as "N".
    EXPECT_EQ(f.prefs.reportControl(u"FDCodesCB"), u"N"_s);
    TReportForm again(f.host());
    EXPECT_FALSE(again.option(u"FDCodesCB"_s)->isChecked());
    EXPECT_TRUE(again.option(u"FDNoteDescCB"_s)->isChecked());
    // A box the first form never touched comes back checked in the second.
    EXPECT_TRUE(again.option(u"CenCodesCB"_s)->isChecked());
}

TEST(TReportFormTest, PreviewShowsThePagesOfTheReport)
{
    FormFixture f;
    TReportForm form(f.host());
    form.show();
    // The preview window is created as a child of the form, which is how findChild locates it.
    form.print(PrintTarget::Preview);
    TPreviewForm* preview = form.findChild<TPreviewForm*>();
    ASSERT_NE(preview, nullptr);
    // The fixture holds three families, so at least three pages are expected.
    EXPECT_GE(preview->pageCount(), 3);  // a family per page, or more
    EXPECT_TRUE(preview->pageLoaded());
    EXPECT_TRUE(f.prompts.asked.isEmpty());
    // The page is drawn on the window, not only recorded.
    const QImage shown = preview->pageView()->grab().toImage();
    // Counts pixels darker than mid grey (qGray below 128 on a 0 to 255 scale); more than 1000
    // such pixels means text or lines were drawn on the grabbed widget.
    int ink = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ink += qGray(shown.pixel(x, y)) < 128;
    EXPECT_GT(ink, 1000);
    preview->close();
}
