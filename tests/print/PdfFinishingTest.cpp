/*
 * Tests the step that finishes a PDF after it has been written. writePdf produces a two-page file
 * through PrintJob, and finishPdfFile then adds document information, a page mode and password
 * protection. The poppler pdfinfo and pdftotext tools read the result when they are installed. A
 * second test checks that a file that is not a PDF gives an error, keeps its bytes, and leaves no
 * ".finishing" file behind.
 */
#include "print/PdfFinishing.h"

#include "print/PainterSurface.h"
#include "print/PrintJob.h"
#include "TestSupport.h"

#include <QPdfWriter>

using namespace tw;
using tw::test::TempFolder;
using namespace Qt::StringLiterals;

namespace {

void writePdf(const QString& path, const QString& text)
{
    // 300 dpi and no margins on the writer, so only the job's own margins, in tenths of a
    // millimetre, place the text.
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    PrintJobSetup setup;
    setup.target = PrintTarget::Pdf;
    setup.fileName = path;
    setup.margins = {100, 100, 100, 100, 50};
    // The monitor is null, so this job reports no progress.
    PrintJob job(setup, std::make_unique<PainterSurface>(&writer), nullptr);
    ASSERT_TRUE(job.begin().ok());
    job.start();
    job.printText(text, nullptr, false, 0);
    // Ending the first page here sends the next printText to page 2, which gives the "Pages: 2"
    // that pdfinfo must report.
    job.endPage(true);
    job.printText(u"Second page"_s, nullptr, false, 0);
    ASSERT_TRUE(job.end().ok());
}

// Every name prints with its accents, and what the options window asks
// for reaches the file: information, page mode, encryption, permissions.
TEST(PdfFinishing, InformationEncryptionAndEveryCharacter)
{
    TempFolder folder;
    const QString path = folder.filePath(u"report.pdf"_s);
    const QString names = u"Zoë Ångström, Łukasz Żółć, Þórr Ævarsson"_s;
    writePdf(path, names);

    PdfFinishing finishing;
    finishing.title = u"Family details"_s;
    finishing.subject = u"Smith family"_s;
    finishing.keywords = u"genealogy, Smith"_s;
    finishing.author = u"Ann Smith"_s;
    finishing.created = QDateTime(QDate(2026, 12, 14), QTime(10, 30), Qt::UTC);
    finishing.pageMode = PdfPageMode::UseOutlines;
    // With these settings, pdfinfo given the user password must report printing allowed, copying
    // and changing refused, and AES-256 encryption.
    finishing.security = {true, true, false, false, u"owner"_s, u"reader"_s, true};
    ASSERT_TRUE(finishPdfFile(path, finishing).ok());
    // The ".finishing" working file must be gone after a successful finish.
    EXPECT_FALSE(QFile::exists(path + u".finishing"_s));

    const std::optional<QString> info = test::toolOutput(u"pdfinfo"_s, {u"-upw"_s, u"reader"_s, path});
    // Without pdfinfo nothing can be read back, so the test stops here instead of failing.
    if (!info)
        GTEST_SKIP() << "poppler-utils is not installed";
    const QString shown = info->simplified();
    EXPECT_TRUE(shown.contains(u"Title: Family details"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"Author: Ann Smith"_s));
    EXPECT_TRUE(shown.contains(u"Subject: Smith family"_s));
    EXPECT_TRUE(shown.contains(u"Keywords: genealogy, Smith"_s));
    EXPECT_TRUE(shown.contains(u"Pages: 2"_s));
    EXPECT_TRUE(shown.contains(u"print:yes copy:no change:no"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"AES-256"_s));
    // Without the user password, pdfinfo cannot open the file and prints no page count.
    EXPECT_FALSE(test::toolOutput(u"pdfinfo"_s, {path})->contains(u"Pages:"_s)) << "no way in without the password";

    const std::optional<QString> text = test::toolOutput(u"pdftotext"_s, {u"-upw"_s, u"reader"_s, path, u"-"_s});
    // The accented names must come out of the encrypted file unchanged.
    EXPECT_TRUE(text->contains(names)) << text->toStdString();
}

TEST(PdfFinishing, AFileThatIsNoPdfIsLeftAlone)
{
    TempFolder folder;
    folder.write(u"not.pdf"_s, "plain text");
    const Status s = finishPdfFile(folder.filePath(u"not.pdf"_s), {});
    EXPECT_FALSE(s.ok());
    // The failed call must leave the original bytes as they were.
    EXPECT_EQ(folder.read(u"not.pdf"_s), QByteArray("plain text"));
    EXPECT_FALSE(QFile::exists(folder.filePath(u"not.pdf.finishing"_s)));
}

}  // namespace
