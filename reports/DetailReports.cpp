/*
 * Prints the detail reports record by record. printDetailReport takes a read snapshot, builds
 * ReportData and a ReportComposer over the job, picks table, order and progress field with
 * kindTable and fetches the codes with recordCodes. Each record that still exists is printed by
 * PeopleReport for family details, census and person details, or by documentBlock and
 * repositoryBlock for the source kinds. PeopleReport shares the composer's job, data and options;
 * familyBlock and personBlock both go through personWithMarriages and detailsBlock, which drop
 * people and marriages that the composer's afterCensus marks. The loop ends at an abort request or
 * as soon as data reports a failed status, which is also the result.
 */
#include "reports/DetailReports.h"

#include "core/DateFields.h"
#include "core/db/Database.h"
#include "core/db/Transaction.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "maintenance/PictureFiles.h"
#include "print/PrintSettings.h"
#include "sources/Citations.h"

#include <QDate>

namespace tw {

namespace {

// Indexes into the composer's phrases, used as labels by eventLine, detailsBlock and the section
// headings.
constexpr int Born = 0, Christened = 1, Died = 2, Buried = 3, Married = 4, Divorced = 5;
constexpr int AliasPhrase = 13, Parents = 35, Children = 36, FamilyPhrase = 37, SpouseJoin = 12, Probable = 70;

// Family details and census, person details: the blocks of people and families.
class PeopleReport {
public:
    explicit PeopleReport(ReportComposer& c)
        : c(c)
        , job(c.job())
        , data(c.data())
        , options(c.options())
    {}

    void familyBlock(qint64 code);
    void personBlock(qint64 code);

private:
    void eventLine(int label, const QString& text);
    void marriageLines(const RecordRow& family);
    bool censusLeavesOut(const RecordRow& person) const;
    void personWithMarriages(qint64 person, bool definite, bool spousesDetails, bool detailsEverywhere);
    void detailsBlock(qint64 person, bool withHeader, int x);

    ReportComposer& c;
    PrintJob& job;
    ReportData& data;
    const DetailOptions& options;
};

// An empty event still prints a blank line, so marriageLines always gives two lines; otherwise the
// label and text go on a new line one indent unit in.
void PeopleReport::eventLine(int label, const QString& text)
{
    if (text.isEmpty())
        job.newLine();
    else
        job.printAligned(c.phrase(label) + u' ' + text, true, c.indentUnit());
}

void PeopleReport::marriageLines(const RecordRow& family)
{
    c.setFont(reportfont::Notes);
    eventLine(Married, c.dateAndPlace(family, RecordKind::Family, u"Marriage"));
    eventLine(Divorced, c.dateAndPlace(family, RecordKind::Family, u"Divorce"));
}

// A person is left out when either the birth day or the christening day is one that afterCensus
// marks.
bool PeopleReport::censusLeavesOut(const RecordRow& person) const
{
    return c.afterCensus(person.value(dateDayField(PeopleField::BirthDate))) ||
           c.afterCensus(person.value(dateDayField(PeopleField::ChristeningDate)));
}

// Prints one family: the husband's surname as title, the couple, marriage and divorce, the
// spouses' details, the children with their own marriages, then user fields, notes and pictures,
// and finally the source lines.
void PeopleReport::familyBlock(qint64 code)
{
    const RecordRow family = data.family(code);
    c.printRecordCode(u'F', code);
    const auto [husband, wife] = data.spousesOf(code);
    job.setAlignment(PrintAlignment::Centre);
    if (husband) {
        c.setFont(reportfont::Title);
        // A family without a husband gets no title line.
        job.printAligned(data.person(husband->code).string(PeopleField::Surname), false, 0);
    }
    // Numbered for the source list, which marks them as the family's.
    c.citations(RecordKind::Family, code, CitedField::General);

    job.setAlignment(PrintAlignment::Left);
    c.sectionHeading(Parents);
    c.setFont(reportfont::Names);
    job.skipLines(1);
    // A missing spouse is passed to personName as code 0.
    const QString husbandName = c.personName(husband ? husband->code : 0);
    const QString join = husbandName + u' ' + c.phrase(SpouseJoin) + u' ';
    job.printAligned(join + c.personName(wife ? wife->code : 0), true, 0);
    if (options.indicateProbable) {
        const bool husbandMark = husband && !husband->definite;
        // Measured in the Names font before switching to Notes, so the wife's mark starts under
        // her name: the width of husband name, join phrase and spaces.
        const int wifeX = c.widthIn(reportfont::Names, join);
        c.setFont(reportfont::Notes);
        if (husbandMark)
            job.printAligned(c.phrase(Probable), true, 0);
        // When the husband got a mark on a new line, the wife's mark goes on that same line at
        // wifeX instead of a line of its own.
        if (wife && !wife->definite)
            job.printAligned(c.phrase(Probable), !husbandMark, wifeX);
    }
    marriageLines(family);
    // A spouse's details are printed here only when detailsEverywhere is set or the spouse is not
    // a child in the data.
    for (const auto& spouse : {husband, wife}) {
        if (spouse && (options.detailsEverywhere || !data.isChild(spouse->code)))
            detailsBlock(spouse->code, true, c.indentUnit());
    }

    // The Children heading is printed lazily before the first child that is not left out, so a
    // family whose children are all dropped gets none.
    bool heading = false;
    for (const PersonLink& child : data.childrenOf(code)) {
        if (censusLeavesOut(data.person(child.code)))
            continue;
        if (!heading)
            c.sectionHeading(Children);
        heading = true;
        personWithMarriages(child.code, child.definite, true, options.detailsEverywhere);
    }

    const QStringList lines =
        c.userFieldLines(RecordKind::Family, code, family) + c.noteLines(RecordKind::Family, code);
    const bool pictures = c.hasPictures(RecordKind::Family, code);
    // The family section appears only with user fields, notes or pictures; the blank line between
    // text and pictures is added only when both exist.
    if (!lines.isEmpty() || pictures) {
        c.sectionHeading(FamilyPhrase);
        c.setFont(reportfont::Notes);
        job.skipLines(1);
        for (const QString& line : lines)
            job.printText(line, nullptr, true, 0);
        if (!lines.isEmpty() && pictures)
            job.skipLines(1);
        c.printPictures(RecordKind::Family, code, reportfont::Notes, 0);
    }
    c.printSourceLines();
}

void PeopleReport::personBlock(qint64 code)
{
    const RecordRow person = data.person(code);
    c.printRecordCode(u'P', code);
    job.setAlignment(PrintAlignment::Centre);
    c.setFont(reportfont::Title);
    // Person details always print the person's details in full and count the person as definite.
    job.printAligned(person.string(PeopleField::Firstnames) + u' ' + person.string(PeopleField::Surname), false, 0);
    job.setAlignment(PrintAlignment::Left);
    c.setFont(reportfont::Notes);
    job.skipLines(1);
    job.printRule();
    personWithMarriages(code, true, options.spousesDetails, true);
    c.printSourceLines();
}

// Prints one line per marriage: the first starts with the person's name, later ones leave it out
// and start at the name's width so the join phrases line up. The person's own details follow the
// first marriage; with no marriage printed, the name stands alone with details and no header.
void PeopleReport::personWithMarriages(qint64 person, bool definite, bool spousesDetails, bool detailsEverywhere)
{
    const RecordRow record = data.person(person);
    if (censusLeavesOut(record))
        return;
    const QString name = c.personName(person, true);
    const bool male = record.flag(PeopleField::Male, false);
    bool first = true;
    for (const PersonLink& marriage : data.marriagesOf(person)) {
        const RecordRow family = data.family(marriage.code);
        // Marriages whose family is gone or whose marriage day afterCensus marks are skipped and
        // do not count as the first.
        if (!family.exists() || c.afterCensus(family.value(dateDayField(FamiliesField::MarriageDate))))
            continue;
        const auto [husband, wife] = data.spousesOf(marriage.code);
        // The spouse is chosen by the Male flag, with a missing flag counting as not male: a man's
        // spouse is the wife, anyone else's the husband.
        const std::optional<PersonLink> spouse = male ? wife : husband;
        c.setFont(reportfont::Names);
        job.skipLines(1);
        QString line =
            (first ? name : QString()) + u' ' + c.phrase(SpouseJoin) + u' ' + c.personName(spouse ? spouse->code : 0);
        // With codes on, the family's code is appended as [F<code>] after its phrase, two spaces
        // from the spouse's name.
        if (options.codes)
            line += QStringLiteral("  ") + c.phrase(44) + QStringLiteral(" [F") + QString::number(marriage.code) + u']';
        job.printAligned(line, true, first ? 0 : c.widthIn(reportfont::Names, name));
        if (options.indicateProbable) {
            // The person's own probable mark is printed only on the first marriage line.
            const bool ownMark = first && !definite;
            const int spouseX = c.widthIn(reportfont::Names, name + u' ' + c.phrase(SpouseJoin) + u' ');
            c.setFont(reportfont::Notes);
            if (ownMark)
                job.printAligned(c.phrase(Probable), true, 0);
            if (spouse && !spouse->definite)
                job.printAligned(c.phrase(Probable), !ownMark, spouseX);
        }
        marriageLines(family);
        if (first)
            detailsBlock(person, true, c.indentUnit());
        if (spousesDetails && spouse && (detailsEverywhere || !data.isChild(spouse->code)))
            detailsBlock(spouse->code, true, c.indentUnit());
        first = false;
    }
    // first still true here means no marriage was printed.
    if (first) {
        c.setFont(reportfont::Names);
        job.skipLines(1);
        job.printAligned(name, true, 0);
        if (options.indicateProbable && !definite) {
            c.setFont(reportfont::Notes);
            job.printAligned(c.phrase(Probable), true, 0);
        }
        detailsBlock(person, false, c.indentUnit());
    }
}

// Gathers aliases, the four events, user fields and notes; prints nothing when there are no lines
// and no pictures. With withHeader, a "Firstnames[ Surname]:" line is printed at x and the lines
// and pictures go one indent unit further in.
void PeopleReport::detailsBlock(qint64 person, bool withHeader, int x)
{
    const RecordRow record = data.person(person);
    if (!record.exists())
        return;
    QStringList lines;
    if (options.aliases) {
        for (const AliasLine& alias : data.aliasesOf(person)) {
            QString line = c.phrase(AliasPhrase) + u' ' + alias.firstnames;
            if (!alias.surname.isEmpty())
                line += u' ' + alias.surname;
            // The change date is shown only with the dates option and a non-empty date, and not
            // when its day number is one afterCensus marks; an alias with no day number keeps its
            // date.
            if (options.dates && !alias.changeDate.isEmpty() &&
                !(alias.changeDay && c.afterCensus(db::DbValue(qint64(*alias.changeDay)))))
                line += QStringLiteral(" (") + alias.changeDate + u')';
            lines << line;
        }
    }
    const std::pair<int, QStringView> events[] = {
        {Born, u"Birth"}, {Christened, u"Christening"}, {Died, u"Death"}, {Buried, u"Burial"}};
    for (const auto& [label, event] : events) {
        // Only events that give a non-empty line are kept.
        const QString line = labelled(c.phrase(label), c.dateAndPlace(record, RecordKind::Person, event));
        if (!line.isEmpty())
            lines << line;
    }
    lines << c.userFieldLines(RecordKind::Person, person, record);
    lines << c.noteLines(RecordKind::Person, person);
    if (lines.isEmpty() && !c.hasPictures(RecordKind::Person, person))
        return;
    c.setFont(reportfont::Notes);
    int indent = x;
    if (withHeader) {
        QString header = record.string(PeopleField::Firstnames);
        if (options.childSurnames && !record.string(PeopleField::Surname).isEmpty())
            header += u' ' + record.string(PeopleField::Surname);
        job.printAligned(header + u':', true, x);
        indent = x + c.indentUnit();
    }
    for (const QString& line : std::as_const(lines))
        job.printText(line, nullptr, true, indent);
    c.printPictures(RecordKind::Person, person, reportfont::Notes, indent);
}

// Documents and repositories.
void documentBlock(ReportComposer& c, const RecordRow& document, qint64 code)
{
    PrintJob& job = c.job();
    const bool codes = c.options().codes;
    job.skipLines(1);
    // With codes on, the title is prefixed by [S<code>].
    QString line = codes ? QStringLiteral("[S%1] ").arg(code) : QString();
    line += document.string(DocumentsField::Title);
    if (const QString author = document.string(DocumentsField::Author); !author.isEmpty())
        line += QStringLiteral(", ") + c.phrase(14) + QStringLiteral(": ") + author;
    job.printText(line, nullptr, true, 0);
    c.printMemo(c.phrase(15) + QStringLiteral(": "), document.string(DocumentsField::Publication));
    const db::DbValue repositoryCode = document.value(DocumentsField::Repository);
    // The repository line appears only when the document names a repository and that record
    // exists.
    if (!repositoryCode.isNull()) {
        const RecordRow repository = c.data().repository(repositoryCode.toInt());
        if (repository.exists()) {
            QString text = c.phrase(16) + QStringLiteral(": ");
            if (codes)
                text += QStringLiteral("[R%1] ").arg(repositoryCode.toInt());
            job.printText(text + repository.string(RepositoriesField::Name), nullptr, true, c.indentUnit());
        }
    }
    QStringList held;
    if (const QString ref = document.string(DocumentsField::RepositorysRef); !ref.isEmpty())
        held << c.phrase(17) + QStringLiteral(": ") + ref;
    if (const QString media = document.string(DocumentsField::Media); !media.isEmpty())
        held << c.phrase(18) + QStringLiteral(": ") + media;
    job.printText(held.join(QStringLiteral(", ")), nullptr, true, c.indentUnit());
    c.printMemo(c.phrase(19) + QStringLiteral(": "), document.string(DocumentsField::Notes));
    c.printPictures(RecordKind::Document, code, reportfont::Notes, c.indentUnit());
}

void repositoryBlock(ReportComposer& c, const RecordRow& repository, qint64 code)
{
    PrintJob& job = c.job();
    job.skipLines(1);
    const QString prefix = c.options().codes ? QStringLiteral("[R%1] ").arg(code) : QString();
    job.printText(prefix + repository.string(RepositoriesField::Name), nullptr, true, 0);
    const QString addressLabel = c.phrase(20) + QStringLiteral(": ");
    c.printMemo(addressLabel, repository.string(RepositoriesField::Address));
    // Values start one indent unit plus the address label's width in, measured in the job's
    // current font, so phone, email and web site values line up with one another.
    const int valueX = c.indentUnit() + job.textWidth(addressLabel);
    const std::pair<int, QStringView> fields[] = {
        {21, RepositoriesField::Phone}, {58, RepositoriesField::Email}, {73, RepositoriesField::WebSite}};
    for (const auto& [label, field] : fields) {
        const QString value = repository.string(field);
        if (value.isEmpty())
            continue;
        // The label starts a new line; the value follows on that same line at valueX.
        job.printAligned(c.phrase(label) + u':', true, c.indentUnit());
        job.printAligned(value, false, valueX);
    }
    c.printMemo(c.phrase(19) + QStringLiteral(": "), repository.string(RepositoriesField::Notes));
}

// The table a kind prints, its order, and what the progress shows.
struct KindTable {
    QString table;
    QString orderBy;
    QStringView detail;
};

// Every kind not listed, family details and census among them, reads the Families table in code
// order. Sorting by title or name uses the TW_NOCASE collation with Code breaking ties.
KindTable kindTable(const ReportRequest& request)
{
    const bool byName = request.order == SourceOrder::TitleOrName;
    switch (request.kind) {
    case ReportKind::PersonDetails:
        return {table::People, QStringLiteral("Code"), PeopleField::Description};
    case ReportKind::Documents:
        return {table::Documents, byName ? QStringLiteral("Title COLLATE TW_NOCASE, Code") : QStringLiteral("Code"),
                DocumentsField::Title};
    case ReportKind::Repositories:
        return {table::Repositories, byName ? QStringLiteral("Name COLLATE TW_NOCASE, Code") : QStringLiteral("Code"),
                RepositoriesField::Name};
    default:
        return {table::Families, QStringLiteral("Code"), FamiliesField::Description};
    }
}

// A selection is returned as given, in its own order; a range and All ask data for codes in
// kind.orderBy order, the range bounded by from and to.
QList<qint64> recordCodes(ReportData& data, const ReportRequest& request, const KindTable& kind)
{
    const RecordSelection& selection = request.selection;
    switch (selection.mode) {
    case SelectionMode::Selection:
        return selection.codes;
    case SelectionMode::Range:
        return data.codes(kind.table, kind.orderBy, std::pair(selection.from, selection.to));
    case SelectionMode::All:
        break;
    }
    return data.codes(kind.table, kind.orderBy, std::nullopt);
}

}  // namespace

// Census and family details share the Notes base font; documents and repositories use OtherTitle.
ReportJobInfo detailReportJob(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Census:
        return {QStringLiteral("Census report"), reportfont::Notes};
    case ReportKind::PersonDetails:
        return {QStringLiteral("Person details"), reportfont::Notes};
    case ReportKind::Documents:
        return {QStringLiteral("Documents"), reportfont::OtherTitle};
    case ReportKind::Repositories:
        return {QStringLiteral("Repositories"), reportfont::OtherTitle};
    default:
        return {QStringLiteral("Family details"), reportfont::Notes};
    }
}

// The footer date is today's date converted through the configured rules and output format; the
// base font is picked from the setup's fonts by the index detailReportJob gives.
PrintJobSetup detailReportSetup(const SettingStore& settings, PrintTarget target, ReportKind kind,
                                const DateConfig& dates)
{
    PrintJobSetup setup = printJobSetupFromSettings(settings, target);
    setup.footer.dateText =
        GenDateToStr(TodayGenDate(QDate::currentDate(), dates.rules), dates.output, dates.rules, DateTextFor::Display);
    const ReportJobInfo info = detailReportJob(kind);
    setup.title = info.title;
    setup.baseFont = setup.fonts[size_t(info.baseFont)];
    return setup;
}

ReportEnvironment reportEnvironment(const QString& databaseFolder, const ReportPhrases& phrases)
{
    return {phrases, picturesRoot(databaseFolder)};
}

Status printDetailReport(db::Database& db, const ReportRequest& request, const ReportEnvironment& env, PrintJob& job)
{
    // Held for the whole run, until the function returns.
    const db::ReadSnapshot snapshot(db);
    ReportData data(db);
    ReportComposer composer(job, data, request, env);
    const KindTable kind = kindTable(request);
    const bool sourceKind = request.kind == ReportKind::Documents || request.kind == ReportKind::Repositories;
    // The source kinds print the report title and a footer prefix themselves and indent by the
    // OtherText font; the people reports indent by the Notes font.
    if (sourceKind) {
        job.setFooterPrefix(composer.phrase(request.kind == ReportKind::Documents ? 28 : 29));
        composer.setFont(reportfont::OtherTitle);
        job.printAligned(request.title, true, 0);
        composer.setFont(reportfont::OtherText);
        composer.setIndentUnit(reportfont::OtherText);
    } else {
        composer.setIndentUnit(reportfont::Notes);
    }
    PeopleReport people(composer);
    for (const qint64 code : recordCodes(data, request, kind)) {
        if (job.abortRequested())
            break;
        // A record gone since it was selected is skipped.
        const RecordRow record = request.kind == ReportKind::PersonDetails  ? data.person(code)
                                 : request.kind == ReportKind::Documents    ? data.document(code)
                                 : request.kind == ReportKind::Repositories ? data.repository(code)
                                                                            : data.family(code);
        if (!record.exists())
            continue;
        job.setDetail(record.string(kind.detail));
        switch (request.kind) {
        case ReportKind::PersonDetails:
            // blockStart is called only before people blocks, not before documents or
            // repositories.
            composer.blockStart();
            people.personBlock(code);
            break;
        case ReportKind::Documents:
            documentBlock(composer, record, code);
            break;
        case ReportKind::Repositories:
            repositoryBlock(composer, record, code);
            break;
        default:
            composer.blockStart();
            people.familyBlock(code);
            break;
        }
        // A failed read stops the loop at once; the same status is returned below.
        if (!data.status())
            break;
    }
    return data.status();
}

}  // namespace tw
