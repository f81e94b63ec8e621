/*
 * Prints the detail reports from a fixture database and checks the output in three ways: as plain
 * text compared with golden files or searched for phrases, as PDF read back with pdftotext, and on
 * a recording surface that keeps what was drawn. printText runs one request through a text-file
 * job from begin to finish and reads the file back; each call overwrites the same report.txt.
 * Footnote numbering and range checking are tested directly on their own functions.
 */
#include "reports/DetailReports.h"

#include "print/PrintOutput.h"
#include "print/PrintSettings.h"
#include "RecordingSurface.h"
#include "ReportFixture.h"
#include "reports/FootnoteTable.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

// Runs a report to a text file (or a PDF) and returns what was written.
QString printText(test::ReportFixture& f, const ReportRequest& request, bool wrap = true)
{
    PrintJobSetup setup;
    setup.fileName = f.folder.filePath(u"report.txt"_s);
    setup.wrapTextFiles = wrap;
    // begin, print and finish are called in that order, and the file is read only after finish.
    const auto out = PrintOutput::textFile(setup, nullptr);
    EXPECT_TRUE(out->begin().ok());
    const Status printed = printDetailReport(*f.db, request, ReportEnvironment{}, out->job());
    EXPECT_TRUE(printed.ok()) << (printed ? "" : printed.message().toStdString());
    EXPECT_TRUE(out->finish().ok());
    return QString::fromUtf8(f.folder.read(u"report.txt"_s));
}

// The expected text of a report is kept in a file beside the tests;
// TW_UPDATE_GOLDEN=1 writes it anew (read the difference before committing).
void expectGolden(const QString& name, const QString& text)
{
    QFile file(QStringLiteral(TARWELL_REPORT_GOLDEN "/") + name);
    // With the variable set, the golden file is rewritten and nothing is compared.
    if (qEnvironmentVariableIsSet("TW_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(QString::fromUtf8(file.readAll()), text) << name.toStdString();
}

ReportRequest request(ReportKind kind)
{
    ReportRequest r;
    r.kind = kind;
    return r;
}

}  // namespace

TEST(DetailReportsTest, EachKindPrintsItsGoldenText)
{
    test::ReportFixture f;
    ReportRequest census = request(ReportKind::Census);
    census.censusDay = test::ReportFixture::dayOf(u"1 Jan 1851"_s);
    ReportRequest person = request(ReportKind::PersonDetails);
    // A range from 3 to 3 picks the single record 3.
    person.selection = {SelectionMode::Range, {}, 3, 3};
    ReportRequest documents = request(ReportKind::Documents);
    documents.title = u"Source documents"_s;
    documents.order = SourceOrder::TitleOrName;
    ReportRequest repositories = request(ReportKind::Repositories);
    repositories.title = u"Document repositories"_s;

    expectGolden(u"family-details.txt"_s, printText(f, request(ReportKind::FamilyDetails)));
    expectGolden(u"census.txt"_s, printText(f, census));
    expectGolden(u"person-details.txt"_s, printText(f, person));
    expectGolden(u"documents.txt"_s, printText(f, documents));
    expectGolden(u"repositories.txt"_s, printText(f, repositories));
}

TEST(DetailReportsTest, OptionsChangeWhatIsPrinted)
{
    test::ReportFixture f;
    ReportRequest family = request(ReportKind::FamilyDetails);
    family.selection = {SelectionMode::Selection, {1}, 0, 0};
    const QString plain = printText(f, family);
    // Footnote numbers follow each cited fact in braces.
    EXPECT_TRUE(plain.contains(u"Born 3 March 1820, London{2}"_s)) << plain.toStdString();
    EXPECT_TRUE(plain.contains(u"Died 1890{2}"_s));  // the same entry: one footnote
    EXPECT_TRUE(plain.contains(u"Born ABT 1825, Leeds{4}"_s));
    EXPECT_TRUE(plain.contains(u"Occupation: Farmer{3}"_s));
    EXPECT_FALSE(plain.contains(u"Secret"_s));             // privacy level 2
    EXPECT_FALSE(plain.contains(u"Not for everyone."_s));  // privacy level 1
    EXPECT_TRUE(plain.contains(u"1 (Family): [S2] Census 1851"_s));

    // The second run turns on privacy level 2 and private births and turns off codes and sources;
    // each change is checked below.
    family.privacyLevel = 2;
    family.birthsPrivate = true;
    family.options.codes = false;
    family.options.sources = false;
    family.options.noteDescription = true;
    family.options.spaceNotes = true;
    const QString changed = printText(f, family);
    EXPECT_TRUE(changed.contains(u"Secret: Hidden"_s)) << changed.toStdString();
    EXPECT_TRUE(changed.contains(u"Work:\n"_s));
    EXPECT_TRUE(changed.contains(u"Moved to town in 1850.\n\n"_s));   // a blank line between notes
    EXPECT_TRUE(changed.contains(u"Born 3 March 1820, London\n"_s));  // dead: the date stays
    EXPECT_TRUE(changed.contains(u"Born Leeds\n"_s));                 // living: the place only
    EXPECT_FALSE(changed.contains(u"[P"_s));
    EXPECT_FALSE(changed.contains(u"{"_s));

    // Blocks after the first: a new page, or three blank lines.
    family.selection = {SelectionMode::All, {}, 0, 0};
    // Each family starts a new page, and the test expects exactly two runs of 80 '=' characters;
    // with new pages off there are none.
    EXPECT_EQ(printText(f, family).count(QString(80, u'=')), 2);
    family.options.startOnNewPage = false;
    const QString together = printText(f, family);
    EXPECT_EQ(together.count(QString(80, u'=')), 0);
    EXPECT_TRUE(together.contains(u"\n\n\n\n"_s));
}

TEST(DetailReportsTest, FootnotesAreSharedOnlyByIdenticalCitationsAndRestartPerBlock)
{
    FootnoteTable table;
    // The first two footnotes differ only in line endings, CRLF against LF, and share number 1; a
    // changed word gives number 2.
    Footnote a{0, 1, 7, u"12"_s, 0, false, u"Entry\r\nline two"_s};
    Footnote same = a;
    same.notes = u"Entry\nline two"_s;
    Footnote other = a;
    other.notes = u"Entry\nline 2"_s;
    EXPECT_EQ(table.add(a), 1);
    EXPECT_EQ(table.add(same), 1);
    EXPECT_EQ(table.add(other), 2);
    // References are sorted and de-duplicated, so 2,1,2 becomes 1,2, and are wrapped in NUL
    // characters; an empty list gives an empty string.
    EXPECT_EQ(footnoteReferences({2, 1, 2}), QChar(0) + u"1,2"_s + QChar(0));
    EXPECT_EQ(footnoteReferences({}), QString());
    // clear restarts the numbering at 1.
    table.clear();
    EXPECT_EQ(table.add(other), 1);
}

TEST(DetailReportsTest, RangeChecksNameTheField)
{
    struct Case {
        QString from, to;
        std::optional<ReportField> field;
        QString message;
    };
    // A To below From is reported against the From field, though the message speaks of To; equal
    // bounds pass with no problem.
    const Case cases[] = {
        {u"0"_s, u"5"_s, ReportField::From, u"\"From\" must be a number greater than 0"_s},
        {u"x"_s, u"5"_s, ReportField::From, u"\"From\" must be a number greater than 0"_s},
        {u"2"_s, u""_s, ReportField::To, u"\"To\" must be a number greater than 0"_s},
        {u"5"_s, u"2"_s, ReportField::From, u"\"To\" must not be less than \"From\""_s},
        {u"2"_s, u"2"_s, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const std::optional<ReportProblem> problem = checkRange(c.from, c.to);
        ASSERT_EQ(problem.has_value(), c.field.has_value()) << c.from.toStdString();
        if (problem) {
            EXPECT_EQ(problem->field, *c.field);
            EXPECT_EQ(problem->message, c.message);
        }
    }
}

TEST(DetailReportsTest, PdfCarriesEveryAccentedNameAndOnePagePerFamily)
{
    test::ReportFixture f;
    PrintJobSetup setup;
    setup.fileName = f.folder.filePath(u"report.pdf"_s);
    setup.margins = {100, 100, 100, 150, 50};
    setup.footer.pageNumbers = true;
    setup.footer.pageNumberPrefix = u"Page"_s;
    for (QFont& font : setup.fonts)
        font = QFont(u"DejaVu Sans"_s, 10);
    PageSetupValues page;
    PdfFinishing finishing;
    finishing.title = u"Family details"_s;
    const auto out = PrintOutput::pdfFile(setup, pageLayoutFor(page), finishing, nullptr);
    ASSERT_TRUE(out->begin().ok());
    ASSERT_TRUE(printDetailReport(*f.db, request(ReportKind::FamilyDetails), ReportEnvironment{}, out->job()).ok());
    ASSERT_TRUE(out->finish().ok());

    // pdftotext writes the text to standard output with a form feed after each page; without the
    // tool the test is skipped.
    const std::optional<QString> text = test::toolOutput(u"pdftotext"_s, {setup.fileName, u"-"_s});
    if (!text)
        GTEST_SKIP() << "poppler-utils is not installed";
    for (const QString& name : {u"Mary Brontë"_s, u"Jane Dupré"_s, u"Évreux"_s})
        EXPECT_TRUE(text->contains(name)) << name.toStdString() << "\n" << text->toStdString();
    EXPECT_EQ(text->count(u'\f'), 3);  // one page per family
}

TEST(DetailReportsTest, CensusDropsWhatCameAfterItsDay)
{
    test::ReportFixture f;
    ReportRequest census = request(ReportKind::Census);
    census.selection = {SelectionMode::Selection, {1}, 0, 0};
    // At 1 January 1849 the banns and the marriage of 1844 are already past and so are printed.
    census.censusDay = test::ReportFixture::dayOf(u"1 Jan 1849"_s);
    const QString in1849 = printText(f, census);
    EXPECT_TRUE(in1849.contains(u"Alias Mary Jones\n"_s)) << in1849.toStdString();  // renamed in 1850
    EXPECT_TRUE(in1849.contains(u"Banns: 1844"_s));
    EXPECT_TRUE(in1849.contains(u"Married 4 May 1844, London"_s));

    // Moving the day to 1843 drops the 1844 banns and marriage and the child born in 1845.
    census.censusDay = test::ReportFixture::dayOf(u"1 Jan 1843"_s);
    const QString in1843 = printText(f, census);
    EXPECT_FALSE(in1843.contains(u"Banns"_s)) << in1843.toStdString();
    EXPECT_FALSE(in1843.contains(u"Married 4 May"_s));
    EXPECT_FALSE(in1843.contains(u"William"_s));  // born 1845
}

TEST(DetailReportsTest, PicturesComeOnlyFromInsideThePicturesFolder)
{
    test::ReportFixture f;
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(QDir(f.folder.path()).mkpath(u"Pictures"_s));
    ASSERT_TRUE(image.save(f.folder.filePath(u"Pictures/inside.png"_s)));
    ASSERT_TRUE(image.save(f.folder.filePath(u"outside.png"_s)));
    // A symbolic link inside Pictures that points outside it must be refused, just like the ../
    // path.
    ASSERT_TRUE(QFile::link(f.folder.filePath(u"outside.png"_s), f.folder.filePath(u"Pictures/link.png"_s)));
    // Four pictures for family 1: one inside Pictures, one reached through ../, one through the
    // link, and one inside but with InPrints 0.
    f.sql({u"INSERT INTO Pictures (RecordType, RecordCode, Code, \"Order\", InPrints, Description, Filename, "
           "Width, Image) VALUES ('F', 1, 1, 1, 1, 'Inside', 'inside.png', 500, X'00'), "
           "('F', 1, 2, 2, 1, 'Outside', '../outside.png', 500, X'00'), "
           "('F', 1, 3, 3, 1, 'Linked out', 'link.png', 500, X'00'), "
           "('F', 1, 4, 4, 0, 'Not for prints', 'inside.png', 500, X'00')"_s});

    PrintJobSetup setup;
    setup.target = PrintTarget::Preview;
    setup.margins = {100, 100, 100, 100, 50};
    auto surface = std::make_unique<test::RecordingSurface>();
    // The raw pointer keeps access to the surface after the job takes ownership of it.
    const test::RecordingSurface* drawn = surface.get();
    PrintJob job(setup, std::move(surface), nullptr);
    ASSERT_TRUE(job.begin().ok());
    job.start();
    ReportRequest family = request(ReportKind::FamilyDetails);
    family.selection = {SelectionMode::Selection, {1}, 0, 0};
    // reportEnvironment gets the fixture folder, where the Pictures folder was made.
    ASSERT_TRUE(printDetailReport(*f.db, family, reportEnvironment(f.folder.path(), {}), job).ok());
    ASSERT_TRUE(job.end().ok());

    // Only the inside picture is drawn; the one with InPrints 0 is left out, and so is its
    // caption.
    EXPECT_EQ(drawn->images.size(), 1);
    QStringList captions;
    for (const auto& text : drawn->texts)
        captions << text.text;
    EXPECT_TRUE(captions.contains(u"Inside"_s));
    EXPECT_FALSE(captions.contains(u"Outside"_s));
    EXPECT_FALSE(captions.contains(u"Linked out"_s));
}
