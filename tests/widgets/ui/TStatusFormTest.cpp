/*
 * Tests the progress window twice: with abort not offered, the Abort button is hidden and the bar
 * moves only when syncProgress runs; with abort offered, the title asks for Abort, and clicking it
 * makes the next aborted call return true and hides the window.
 */
#include "widgets/ui/TStatusForm.h"

#include "TestSupport.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace tw;

namespace {

TEST(TStatusForm, ShowsProgressAndStopsOnAbort)
{
    TStatusForm status;
    auto* abort = status.findChild<QPushButton*>(QStringLiteral("AbortButton"));
    auto* bar = status.findChild<QProgressBar*>(QStringLiteral("StatusProgress"));

    // A total of 5,000,000,000 exceeds the 32-bit range; reporting 2,500,000,000 and syncing must
    // put the bar at half its maximum.
    status.start(QStringLiteral("Updating date descriptions"), 5000000000LL, Progress::Abort::NotOffered);
    EXPECT_EQ(status.windowTitle(), QStringLiteral("Progress..."));
    EXPECT_TRUE(abort->isHidden());
    EXPECT_FALSE(status.aborted(2500000000LL));
    EXPECT_EQ(bar->value(), 0) << "the bar follows on the timer, not per record";
    status.syncProgress();
    EXPECT_EQ(bar->value(), bar->maximum() / 2);
    status.finish();
    EXPECT_TRUE(status.isHidden());

    status.start(QStringLiteral("Exporting"), 10, Progress::Abort::Offered);
    EXPECT_EQ(status.windowTitle(), QStringLiteral("Click on Abort to cancel"));
    EXPECT_FALSE(abort->isHidden());
    EXPECT_FALSE(status.aborted(3));
    QTest::mouseClick(abort, Qt::LeftButton);
    // The click is seen on the next aborted call, which reports it and hides the window.
    EXPECT_TRUE(status.aborted(4));
    EXPECT_TRUE(status.isHidden());
}

}  // namespace
