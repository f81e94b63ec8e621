/*
 * Dispatches a tarwell command line to the subcommand named by its first word. It also holds the
 * helpers the subcommands share. fail and usage write a one-line "tarwell:" message to the error
 * stream and return exit code 1 or 2. openForCommand opens a database folder without putting any
 * question to a user. The Commands table is the one list that run searches and printHelp prints,
 * in the same order.
 */
#include "cli/CliCommands.h"

#include "core/UserPrompts.h"
#include "database/DatabaseOpening.h"

namespace tw::cli {

namespace {

// One subcommand: the exact word that selects it and its help text. The text may run over several
// lines, with continuation lines indented to line up with the descriptions. The last member is the
// function run calls with the remaining words.
struct Command {
    const char16_t* name;
    const char16_t* synopsis;
    int (*run)(const QStringList&, QTextStream&, QTextStream&);
};

// The order here is the order of the help listing. run takes the first entry whose name equals the
// command word, compared case-sensitively.
const Command Commands[] = {
    {u"create", u"create DIR [--locale ID]    make a new database folder", createCommand},
    {u"info", u"info DIR                    describe every table of a database", infoCommand},
    {u"check", u"check DIR                   verify every table and the catalog", checkCommand},
    {u"repair", u"repair DIR                  mend a damaged database (the damaged file is kept)", repairCommand},
    {u"pack", u"pack DIR                    compact the database file", packCommand},
    {u"backup", u"backup DIR [--to FOLDER]    archive the database folder; prints the archive's path", backupCommand},
    {u"restore", u"restore DIR ARCHIVE.zip     replace the database with a backup", restoreCommand},
    {u"clear", u"clear DIR --yes             remove every record (user fields stay)", clearCommand},
    {u"copy",
     u"copy DIR NEWDIR [--families all|N-M|N,M,...] [--no-pictures]\n"
     u"                              copy a database folder, or only the families named\n"
     u"                              with their people and sources into a new database",
     copyCommand},
    {u"generate",
     u"generate DIR --people N [--seed S]\n"
     u"                              make a database of a made-up family history",
     generateCommand},
    {u"date",
     u"date [--in F] [--out F] [--sep C] [--zeros] TEXT...\n"
     u"                              read dates: day number, output text, edit text,\n"
     u"                              weekday, first and last day (tab-separated)",
     dateCommand},
    {u"import",
     u"import DIR FILE.ged [--last] [--no-data-notes] [--no-data-log]\n"
     u"       [--drop-invalid-dates] [--space-conc] [--uppercase-surnames]\n"
     u"       [--code-page 437|850|860|863|865] [--log FILE]\n"
     u"       [--arrange generations|classic]\n"
     u"                              add a GEDCOM file to a database (log: GedErr.txt)",
     importCommand},
    {u"export",
     u"export DIR FILE.ged [--ansel | --utf8] [--families all|N-M|N,M,...] [--person N]\n"
     u"       [--receiver file|tarwell|ancestral|templeready] [--aliases] [--no-sources]\n"
     u"       [--no-notes] [--ref-numbers] [--user-fields] [--keep-births-private]\n"
     u"       [--privacy N] [--submitter NAME] [--lossy]\n"
     u"                              write a GEDCOM file of a database (all of it by default)",
     exportCommand},
    {u"chart-stats",
     u"chart-stats DIR             count what makes the chart hard to read: line\n"
     u"                              crossings, upward lines, overlapping rectangles",
     chartStatsCommand},
    {u"arrange",
     u"arrange DIR [--families all|N-M|N,M,...]\n"
     u"                              lay the families out by generation (default: all)",
     arrangeCommand},
    {u"duplicates",
     u"duplicates DIR [--kind people|families|documents|repositories]\n"
     u"       [--code N | --merge KEEP,DROP]\n"
     u"                              list records that may be the same, a group per line\n"
     u"                              (tab-separated; with --code those of one record), or\n"
     u"                              merge the record DROP into KEEP",
     duplicatesCommand},
    {u"merge",
     u"merge DIR OTHERDIR [--ignore-field-differences]\n"
     u"                              add every record of another database under new codes",
     mergeCommand},
    {u"report",
     u"report DIR --kind family|census|person|documents|repositories --out FILE.txt|FILE.pdf\n"
     u"       [--all | --range N-M] [--census-date DATE] [--wrap | --no-wrap]\n"
     u"       [--option NAME=on|off ...] [--privacy N] [--births-private]\n"
     u"       [--order code|title] [--title TEXT]\n"
     u"                              print a detail report to an 80-column text file or a PDF\n"
     u"                              (page setup, fonts and report words from the settings)",
     reportCommand},
    {u"search",
     u"search DIR [--surname S] [--firstnames F] [--metaphone] [--soundex] [--aliases]\n"
     u"       [--exact] [--case] [--any] [--birth DATE|DATE..DATE] [--death DATE|DATE..DATE]\n"
     u"       [--place P] [--notes TEXT] [--show-sql]\n"
     u"                              find people as the search window's Person page does;\n"
     u"                              the result grid as tab-separated lines",
     searchCommand},
    {u"sql", u"sql DIR \"QUERY\"               run one SELECT as the search window's SQL page does", sqlCommand},
    {u"death-flags",
     u"death-flags DIR [--scope all|alive|dead] [--default dead|alive] [--age N] [--marriage N]\n"
     u"                              set every person's death flag by the rules of\n"
     u"                              Tools > Update death flags (defaults: all, dead, 100, 80)",
     deathFlagsCommand},
    {u"modified",
     u"modified DIR [--families] [--unflag]\n"
     u"                              list the people (or families) flagged as changed: code,\n"
     u"                              description, change date; --unflag clears every flag",
     modifiedCommand},
    {u"phonetic", u"phonetic NAME...            Metaphone and Soundex keys of surnames", phoneticCommand},
};

// Prints each synopsis as stored, two spaces in, so multi-line entries keep their own indentation.
void printHelp(QTextStream& out)
{
    out << "Usage: tarwell COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const Command& c : Commands)
        out << "  " << QString::fromUtf16(c.synopsis) << '\n';
    out << "\nExit codes: 0 success, 1 error, 2 wrong usage.\n";
}

}  // namespace

int fail(QTextStream& err, const QString& message)
{
    // Line breaks in the message become spaces so the error stays on one line. For example,
    // "first\nsecond" prints as "tarwell: first second".
    err << "tarwell: " << QString(message).replace(u'\n', u' ') << Qt::endl;
    return Failure;
}

int usage(QTextStream& err, const QString& message)
{
    // Unlike fail, the message is printed as given and is followed by a hint line pointing to the
    // help.
    err << "tarwell: " << message << "\nTry 'tarwell --help'." << Qt::endl;
    return Usage;
}

Result<std::unique_ptr<db::Database>> openForCommand(const QString& folder, db::Database::Access access)
{
    // Refused questions are never put, so nobody needs to answer.
    class NoOne : public UserPrompts {
    public:
        // Any question that still reached this prompt would get MessageResult::None as its answer.
        MessageResult ask(const Message&) override { return MessageResult::None; }
    } noOne;
    // The request names the folder and the access mode. Because questions are refused, a database
    // that would need an answer to open comes back as an error result, which the caller prints
    // with fail.
    ConversionRequest request;
    request.folder = folder;
    request.access = access;
    request.questions = OpenQuestions::Refuse;
    return openDatabase(request, noOne, nullptr);
}

int run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // An empty command line is wrong usage (exit 2), not a failure.
    if (arguments.isEmpty())
        return usage(err, QStringLiteral("no command given"));
    const QString name = arguments.first();
    // Help is recognised only as the first word. "tarwell info --help" goes to info, whose
    // argument parser rejects --help as an unknown option.
    if (name == u"--help" || name == u"-h" || name == u"help") {
        printHelp(out);
        return Success;
    }
    // The command word is dropped, so each subcommand sees only its own arguments; "check DIR"
    // reaches checkCommand as {"DIR"}.
    for (const Command& c : Commands)
        if (name == QStringView(c.name))
            return c.run(arguments.mid(1), out, err);
    // Any word not in the table is reported as an unknown command, including a misspelt option
    // such as "-help".
    return usage(err, QStringLiteral("unknown command '%1'").arg(name));
}

}  // namespace tw::cli
