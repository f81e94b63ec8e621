/*
 * Checks the two ways a search result leaves the program: export as quoted comma-separated text,
 * and printing as a table to a plain text file or a PDF. A hand-built result with two shown
 * columns and a hidden key column feeds each test, so output is compared without any database.
 * Printing follows one order each time: begin on the output, printSearchResult on its job, then
 * finish. The text test checks headings and column cutting; the PDF test prints 150 rows, extracts
 * the text with pdftotext and checks that each page starts with the headings.
 */
#include "search/SearchOutput.h"

#include "print/PageSetup.h"
#include "print/PdfFinishing.h"
#include "print/PrintOutput.h"
#include "print/PrintSettings.h"
#include "TestSupport.h"

#include <QFile>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// Two shown columns and a hidden key, with values that need quoting or cutting.
SearchResult sample()
{
    SearchResult r;
    r.kind = SearchKind::People;
    // DblClick~ is hidden and holds record codes; Ann's row has a null occupation cell.
    r.columns = {u"Description"_s, u"Occupation"_s, u"DblClick~"_s};
    r.shown = {true, true, false};
    r.rows = {
        {db::DbValue(u"John \"Jack\" Smith"_s), db::DbValue(u"Farmer, retired"_s), db::DbValue(qint64(1))},
        {db::DbValue(u"A very long description that goes on far beyond any column"_s),
         db::DbValue(u"Agricultural labourer and carter"_s), db::DbValue(qint64(2))},
        {db::DbValue(u"Ann Green"_s), db::DbValue(), db::DbValue(qint64(4))},
    };
    return r;
}

}  // namespace

TEST(SearchOutputTest, ExportQuotesTheShownColumnsAndReportsAFailedWrite)
{
    test::TempFolder folder;
    const QString path = folder.filePath(u"found.txt"_s);
    // Only the shown columns are written, each value inside double quotes with inner quotes
    // doubled ("Jack" becomes ""Jack""), a comma kept inside its quotes, a null as "", and every
    // line, the last included, ending in a newline.
    ASSERT_TRUE(exportSearchResult(path, sample()).ok());
    EXPECT_EQ(QString::fromUtf8(folder.read(u"found.txt"_s)),
              u"\"Description\",\"Occupation\"\n"
              "\"John \"\"Jack\"\" Smith\",\"Farmer, retired\"\n"
              "\"A very long description that goes on far beyond any column\",\"Agricultural labourer and carter\"\n"
              "\"Ann Green\",\"\"\n"_s);

    // A path inside a folder that does not exist cannot be opened; the message names the path,
    // followed by a colon and a reason.
    const QString missing = folder.filePath(u"no such folder/found.txt"_s);
    const Status failed = exportSearchResult(missing, sample());
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.message().startsWith(u"Cannot write "_s + missing + u": "_s)) << failed.message().toStdString();
}

TEST(SearchOutputTest, PrintsHeadingsAndCutsValuesToTheirColumns)
{
    test::TempFolder folder;
    PrintJobSetup setup;
    setup.fileName = folder.filePath(u"found.txt"_s);
    // With wrapping off each row is expected on one line, which the row helper below relies on.
    setup.wrapTextFiles = false;
    const auto out = PrintOutput::textFile(setup, nullptr);
    ASSERT_TRUE(out->begin().ok());
    ASSERT_TRUE(printSearchResult(out->job(), sample()).ok());
    ASSERT_TRUE(out->finish().ok());
    const QStringList lines = QString::fromUtf8(folder.read(u"found.txt"_s)).split(u'\n');

    // On an 80-column file "Description" may take 32 columns, the others
    // 16; each is as wide as its widest cell up to that, two blanks apart.
    const auto row = [](const QString& description, const QString& occupation) {
        // Traced: the long description is cut to "A very long description that goe", exactly 32
        // characters, and "Agricultural labourer and carter" to "Agricultural lab", 16 characters.
        // The description column is padded to 32 because its widest cell exceeds the limit, and
        // trimming drops padding after the last column.
        return (description.left(32).leftJustified(32) + u"  "_s + occupation.left(16)).trimmed();
    };
    QStringList trimmed;
    for (const QString& line : lines)
        trimmed << line.trimmed();
    EXPECT_TRUE(trimmed.contains(row(u"Description"_s, u"Occupation"_s))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(trimmed.contains(row(u"John \"Jack\" Smith"_s, u"Farmer, retired"_s)));
    EXPECT_TRUE(trimmed.contains(
        row(u"A very long description that goes on far beyond any column"_s, u"Agricultural labourer and carter"_s)));
    // Ann's null occupation leaves only her name once the line is trimmed.
    EXPECT_TRUE(trimmed.contains(u"Ann Green"_s));
    // The hidden key column's heading never reaches the page.
    EXPECT_FALSE(lines.join(u'\n').contains(u"DblClick"_s));
}

TEST(SearchOutputTest, EveryPrintedPageBeginsWithTheHeadings)
{
    test::TempFolder folder;
    PrintJobSetup setup;
    setup.fileName = folder.filePath(u"found.pdf"_s);
    setup.margins = {100, 100, 100, 100, 50};
    setup.baseFont = QFont(u"DejaVu Sans"_s, 10);
    for (QFont& font : setup.fonts)
        font = setup.baseFont;
    SearchResult r = sample();
    r.rows.clear();
    // 150 rows at these margins and font size are expected to need at least two pages, which the
    // check after extraction requires.
    for (int i = 1; i <= 150; ++i)
        r.rows << QList<db::DbValue>{db::DbValue(u"Person %1"_s.arg(i)), db::DbValue(u"Clerk"_s), db::DbValue(i)};
    const auto out = PrintOutput::pdfFile(setup, pageLayoutFor(PageSetupValues()), PdfFinishing(), nullptr);
    ASSERT_TRUE(out->begin().ok());
    ASSERT_TRUE(printSearchResult(out->job(), r).ok());
    ASSERT_TRUE(out->finish().ok());

    // An empty answer means pdftotext could not be run, so the test is skipped rather than failed.
    // "-layout" keeps the columns on their lines and "-" sends the text to standard output.
    const std::optional<QString> text = test::toolOutput(u"pdftotext"_s, {u"-layout"_s, setup.fileName, u"-"_s});
    if (!text)
        GTEST_SKIP() << "poppler-utils is not installed";
    // pdftotext ends each page with a form feed; skipping empty parts drops the empty piece after
    // the last one.
    const QStringList pages = text->split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        const QStringList lines = page.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2);
        // The headings stand on a line of their own, above the first row.
        EXPECT_EQ(lines[0].simplified(), u"Description Occupation"_s) << page.toStdString();
        EXPECT_TRUE(lines[1].simplified().startsWith(u"Person "_s)) << page.toStdString();
    }
}
