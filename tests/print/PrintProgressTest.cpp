/*
 * Runs a text-file PrintJob with a TPrintProgressForm attached. start shows the form with the file
 * message, and setDetail updates its detail label. Clicking Abort hides the form and makes the
 * job's next print call stop, after which end() reports ErrorCode::Aborted. The file keeps the
 * lines written before the click.
 */
#include "print/ui/TPrintProgressForm.h"
#include "TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tw;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

// Abort in the progress window stops the job at its next check; a text
// file keeps what was written up to there.
TEST(PrintProgress, AbortStopsTheJobAndKeepsTheTextWritten)
{
    TempFolder folder;
    TPrintProgressForm progress;
    PrintJobSetup setup;
    setup.target = PrintTarget::TextFile;
    setup.fileName = folder.filePath(u"out.txt"_s);
    PrintJob job(setup, nullptr, &progress);
    ASSERT_TRUE(job.begin().ok());
    job.start();
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.windowTitle(), u"Press Esc or Abort to cancel"_s);
    // The message puts a newline before the file path.
    EXPECT_EQ(progress.messageLabel()->text(), u"Writing to file \n"_s + setup.fileName);
    job.setDetail(u"Family 3"_s);
    EXPECT_EQ(progress.detailLabel()->text(), u"Family 3"_s);

    job.printText(u"first"_s, nullptr, false, 0);
    job.printText(u"second"_s, nullptr, true, 0);
    QTest::mouseClick(progress.abortButton(), Qt::LeftButton);
    EXPECT_FALSE(progress.isVisible());
    // This call meets the abort and writes nothing.
    job.printText(u"never"_s, nullptr, true, 0);
    EXPECT_TRUE(job.isAborted());
    const Status ended = job.end();
    ASSERT_FALSE(ended.ok());
    EXPECT_EQ(ended.error().code, ErrorCode::Aborted);
    EXPECT_EQ(QString::fromUtf8(folder.read(u"out.txt"_s)), u"first\nsecond\n"_s);
}

}  // namespace
