#include "search/SearchOutput.h"

#include "print/PrintOutput.h"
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
    ASSERT_TRUE(exportSearchResult(path, sample()).ok());
    EXPECT_EQ(QString::fromUtf8(folder.read(u"found.txt"_s)),
              u"\"Description\",\"Occupation\"\n"
              "\"John \"\"Jack\"\" Smith\",\"Farmer, retired\"\n"
              "\"A very long description that goes on far beyond any column\",\"Agricultural labourer and carter\"\n"
              "\"Ann Green\",\"\"\n"_s);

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
    setup.wrapTextFiles = false;
    const auto out = PrintOutput::textFile(setup, nullptr);
    ASSERT_TRUE(out->begin().ok());
    ASSERT_TRUE(printSearchResult(out->job(), sample()).ok());
    ASSERT_TRUE(out->finish().ok());
    const QStringList lines = QString::fromUtf8(folder.read(u"found.txt"_s)).split(u'\n');

    // On an 80-column file "Description" may take 32 columns, the others
    // 16; each is as wide as its widest cell up to that, two blanks apart.
    const auto row = [](const QString& description, const QString& occupation) {
        return (description.left(32).leftJustified(32) + u"  "_s + occupation.left(16)).trimmed();
    };
    QStringList trimmed;
    for (const QString& line : lines)
        trimmed << line.trimmed();
    EXPECT_TRUE(trimmed.contains(row(u"Description"_s, u"Occupation"_s))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(trimmed.contains(row(u"John \"Jack\" Smith"_s, u"Farmer, retired"_s)));
    EXPECT_TRUE(trimmed.contains(
        row(u"A very long description that goes on far beyond any column"_s, u"Agricultural labourer and carter"_s)));
    EXPECT_TRUE(trimmed.contains(u"Ann Green"_s));
    EXPECT_FALSE(lines.join(u'\n').contains(u"DblClick"_s));
}
