/*
 * Imports a GEDCOM file into a database in one transaction and offers the helpers around it: the
 * cached program grammar, the log's path, a font-free chart style and the sample family import.
 * The import checks that the file starts with a header, opens the log and lets the dispatcher fill
 * work tables as GedcomWalk feeds it lines. It then resolves cross references, checks links,
 * updates the imported families, takes the start family, places new families on the chart,
 * rebuilds any suspended indexes and commits. ImportProgress wraps the caller's progress so that
 * it appears only after the import window is confirmed and so that an abort stays recorded.
 */
#include "gedcom/GedcomImport.h"

#include "base/Progress.h"
#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/Schema.h"
#include "gedcom/GedcomCrossReferences.h"
#include "gedcom/GedcomDispatcher.h"
#include "gedcom/GedcomImportTables.h"
#include "gedcom/GedcomLog.h"
#include "settings/AppPaths.h"
#include "settings/DatabaseSettings.h"
#include "tree/ChartArrangement.h"

#include <QDir>
#include <QScopeGuard>

namespace tw {

QList<QPair<CharacterSet, QString>> ibmCodePages()
{
    return {{CharacterSet::Ibm437, QStringLiteral("437 - English")},
            {CharacterSet::Ibm850, QStringLiteral("850 - Latin I")},
            {CharacterSet::Ibm860, QStringLiteral("860 - Portuguese")},
            {CharacterSet::Ibm863, QStringLiteral("863 - Canadian-French")},
            {CharacterSet::Ibm865, QStringLiteral("865 - Nordic")}};
}

void adjustOptionsForSource(GedcomImportOptions& options, const QString& sourceSystem)
{
    // startsWith compares case-sensitively, so "TARWELL_PRO..." does not match the first branch
    // and gets its own defaults.
    if (sourceSystem.startsWith(u"Tarwell")) {
        options.duplicates = DuplicateTags::UseLast;
        options.additionalDataInNotes = false;
    } else if (sourceSystem.startsWith(u"TARWELL_PRO")) {
        options.spaceOutConc = false;
        options.duplicates = DuplicateTags::UseFirst;
    }
}

QStringList GedcomImportStatistics::counts() const
{
    QStringList lines{QStringLiteral("%1 lines read").arg(linesRead),
                      QStringLiteral("%1 tags processed").arg(tagsProcessed)};
    // The not-imported line appears only when there are such tags, placed before the error count.
    if (tagsNotImported > 0)
        lines << QStringLiteral("%1 tags not imported, see the log").arg(tagsNotImported);
    lines << QStringLiteral("%1 errors found").arg(errors);
    return lines;
}

QStringList GedcomImportStatistics::recordCounts() const
{
    QStringList lines;
    for (const auto& [tag, count] : records)
        lines << QStringLiteral("%1 %2 records").arg(count).arg(tag);
    return lines;
}

Result<const GedcomGrammar*> programGrammar()
{
    // A failed load leaves this empty, so the next call reads the file again; a successful one is
    // kept for the rest of the program's run.
    static std::optional<GedcomGrammar> grammar;
    if (!grammar) {
        Result<GedcomGrammar> loaded = LoadGrammar(AppPaths::dataFile(QStringLiteral("GED55.GMR")));
        if (!loaded)
            return loaded.error();
        grammar = std::move(loaded).value();
    }
    return &*grammar;
}

QString importLogFile()
{
    return AppPaths::documentsFolder() + u'/' + QString::fromLatin1(GedcomLog::FileName);
}

FamRectStyle estimatedChartStyle()
{
    FamRectStyle style;
    style.metrics = CalcFamRectAttrs(13, 16, 70, FamRectNames::Surnames, FamRectYear::Hidden);
    style.textWidth = [](const QString& text) {
        // Each character counts as 8 units, so "Smith" is 40 wide whatever the font.
        return int(text.size()) * 8;
    };
    return style;
}

Status importSampleFamily(const QString& databaseFolder, const RecordRulesConfig& rules, Progress* progress)
{
    Result<const GedcomGrammar*> grammar = programGrammar();
    if (!grammar)
        return grammar.error();
    auto db = openDatabaseFolder(databaseFolder);
    if (!db)
        return db.error();
    GedcomImportSetup setup;
    setup.gedcomFile = AppPaths::dataFile(QStringLiteral("Sample.ged"));
    setup.logFile = importLogFile();
    setup.grammar = *grammar;
    setup.rules = rules;
    setup.progress = progress;
    setup.placement = ImportPlacement{estimatedChartStyle()};
    Result<GedcomImportResult> result = ImportGEDCOM(**db, setup);
    if (!result)
        return result.error();
    // A file without a start family is imported without touching the database settings.
    if (!result->startFamily)
        return {};
    Result<DatabaseSettings> settings = DatabaseSettings::load(databaseFolder);
    if (!settings)
        return settings.error();
    settings->setText(SettingKey::StartFamily, QString::number(*result->startFamily));
    return settings->save(databaseFolder);
}

namespace {

struct SuspendedIndexes {
    QString table;
    QList<db::IndexDef> indexes;
};

// A file that brings more people than the database holds is loaded with
// the people's and families' secondary indexes dropped and built again at
// the end: one sort per index instead of an insertion per record.
Result<QList<SuspendedIndexes>> suspendIndexesForLargeFile(db::Database& db, qint64 fileBytes)
{
    // The expected number of people is the file size divided by this, so a 2,000,000-byte file
    // expects 10,000 people.
    constexpr qint64 BytesPerPerson = 200;  // a person with a share of a family, as files run
    constexpr qint64 SmallestLoad = 5000;
    const qint64 expected = fileBytes / BytesPerPerson;
    Result<qint64> existing = db.rowCount(table::People);
    if (!existing)
        return existing.error();
    QList<SuspendedIndexes> suspended;
    // Indexes are kept when fewer than 5000 people are expected or when the database already holds
    // more than are expected. A 1,000,000-byte file (5000 expected) into a database of 3000 people
    // drops them.
    if (expected < SmallestLoad || expected < *existing)
        return suspended;
    for (const QString& t : {table::People, table::Families}) {
        Result<QList<db::IndexDef>> dropped = db.dropSecondaryIndexes(t);
        if (!dropped)
            return dropped.error();
        // The dropped definitions are kept so that the import can build them again just before the
        // commit.
        suspended.append({t, *dropped});
    }
    return suspended;
}

// The import's progress. Shown only once the user has confirmed the import
// window: the header is read before the window opens, and a status box on
// top of it, with an Abort that cannot act yet, would only be in the way.
// An abort is remembered for the rest of the import, so that a step that
// stops early without saying why (the arranging of families) cannot let
// the import go on to its commit.
class ImportProgress : public Progress {
public:
    explicit ImportProgress(Progress* progress)
        : m_progress(progress)
    {}

    void start(const QString& text, qint64 maximum, Abort abort) override
    {
        // Without a caller's progress nothing is shown, and started() stays false.
        m_started = m_progress != nullptr;
        if (m_started)
            m_progress->start(text, maximum, abort);
    }
    bool aborted(qint64 position) override
    {
        // The caller's progress is no longer asked once an abort is seen; every later call answers
        // true.
        if (m_started && !m_abortRequested)
            m_abortRequested = m_progress->aborted(position);
        return m_abortRequested;
    }
    void finish() override
    {
        // The exchange passes finish on once per start, so a second finish does nothing.
        if (std::exchange(m_started, false))
            m_progress->finish();
    }
    bool abortRequested() const { return m_abortRequested; }
    bool started() const { return m_started; }

private:
    Progress* m_progress;
    bool m_started = false;
    bool m_abortRequested = false;
};

Status notGedcom(const QString& file, GedcomStart start)
{
    const QString name = QDir::toNativeSeparators(file);
    if (start == GedcomStart::Empty)
        return makeError(ErrorCode::BadFile, QStringLiteral("The file %1 is empty.").arg(name));
    return makeError(ErrorCode::BadFile,
                     QStringLiteral("The file %1 is not a GEDCOM file: it does not begin with a GEDCOM header "
                                    "(0 HEAD).")
                         .arg(name));
}

}  // namespace

Result<GedcomImportResult> ImportGEDCOM(db::Database& db, const GedcomImportSetup& given)
{
    if (!given.grammar || !given.grammar->root)
        return makeError(ErrorCode::Engine, QStringLiteral("The GEDCOM grammar is not loaded."));

    GedcomLog log;
    ImportProgress progress(given.progress);
    qint64 fileSize = 0;
    // The volume prompt restarts the progress with this text and the file size, which is set only
    // after the reader has opened the file.
    const QString loading = QStringLiteral("Loading GEDCOM file ") + given.gedcomFile;
    GedcomReader::VolumePrompt nextVolume;
    if (given.nextVolume)
        nextVolume = [&](const QString& fileName, const QString& folder) {
            // The question goes on top, not under a status box whose Abort
            // could not act while it is open.
            const bool shown = progress.started();
            // The progress is hidden while the user is asked. It is shown again only if it was
            // showing and the answer is to look for the next volume; for any other answer it stays
            // hidden.
            progress.finish();
            const NextVolume answer = given.nextVolume(fileName, folder);
            if (shown && answer.choice == NextVolume::Choice::LookIn)
                progress.start(loading, fileSize, Progress::Abort::Offered);
            return answer;
        };
    GedcomReader reader(given.gedcomFile, nextVolume, [&](const QString& message, const QString& line) {
        // Reader errors are logged with the record line and number current in the reader at that
        // moment.
        log.error(message, line, reader.recordLine(), reader.recordLineNumber());
    });
    if (given.bytes.isEmpty()) {
        if (Status s = reader.open(); !s)
            return s.error();
    } else {
        reader.openBytes(given.bytes);
    }
    // Before anything else happens, and before any question of volumes.
    if (const GedcomStart start = reader.checkStart(); start != GedcomStart::Header)
        return notGedcom(given.gedcomFile, start).error();

    if (Status s = log.open(given.logFile, given.gedcomFile); !s)
        return s.error();

    // The dispatcher gets a copy of the setup whose progress is the wrapper and whose confirm also
    // starts the progress.
    GedcomImportSetup setup = given;
    setup.progress = &progress;
    fileSize = reader.totalBytes();
    setup.confirm = [&](GedcomImportOptions& options, const GedcomHeader& header) {
        // If the caller's confirm refuses, the import is cancelled before any progress appears;
        // without a confirm the import goes on.
        if (given.confirm && !given.confirm(options, header))
            return false;
        progress.start(loading, fileSize, Progress::Abort::Offered);
        return true;
    };

    GedcomImportResult result;
    result.logPath = setup.logFile;
    db::Transaction transaction(db);
    // The database's schema may change below (indexes); whatever becomes of
    // the transaction, definitions are read again afterwards.
    const auto reread = qScopeGuard([&db] { db.schemaChanged(); });
    Result<QList<SuspendedIndexes>> suspended = suspendIndexesForLargeFile(db, fileSize);
    if (!suspended)
        return suspended.error();
    GedcomDispatcher dispatcher(db, setup, reader, log);
    if (Status s = dispatcher.begin(); !s)
        return s.error();

    GedcomWalk walk(
        *setup.grammar, reader,
        [&dispatcher](const GedcomLine& line, const TGmrNode& node) { dispatcher.dispatch(line, node); },
        [&](const QString& message, const QString& line) {
            log.error(message, line, reader.recordLine(), reader.recordLineNumber());
        });
    // The dispatcher can lower the walk's report threshold, and misplaced lines are counted by the
    // dispatcher as not imported instead of logged as invalid tags.
    dispatcher.setReportThresholdHook([&walk](int level) { walk.setReportThreshold(level); });
    walk.setUnplacedHook([&dispatcher](const GedcomLine& line) { dispatcher.notImported(line); });
    walk.run();
    // Refusing the next volume counts as an abort, and then the dispatcher's finishing step is
    // skipped.
    const bool aborted = dispatcher.aborted() || reader.volumeRefused();
    if (!aborted)
        dispatcher.finish();
    progress.finish();
    // The trailer is what stops the reading; a set that simply ends was cut
    // short somewhere, and what it held so far is imported.
    if (!aborted && !reader.stopped())
        log.error(QStringLiteral("The file ends without a TRLR line after line %1: the records read so far "
                                 "are imported")
                      .arg(reader.linesRead()),
                  {}, {}, -2);

    auto fillStatistics = [&] {
        result.options = dispatcher.options();
        GedcomImportStatistics& st = result.statistics;
        st.linesRead = reader.linesRead();
        st.tagsProcessed = dispatcher.tagsProcessed();
        st.errors = log.errorCount();
        st.tagsNotImported = log.notImportedCount();
        // Record counts are taken in this fixed order, and types with no records are left out.
        for (const char16_t* tag : {u"FAM", u"INDI", u"OBJE", u"NOTE", u"REPO", u"SOUR", u"SUBN", u"SUBM"})
            if (const qint64 n = dispatcher.codes().count(QString::fromUtf16(tag)); n > 0)
                st.records.append({QString::fromUtf16(tag), n});
    };
    // The log's last word; a log that could not be written says so in the
    // result, since the file cannot.
    auto closeLog = [&] {
        if (Status s = log.finish(); !s)
            result.logFailure = s.message();
    };
    // An abort rolls back and is returned as a normal result with aborted set, statistics filled
    // and the log closed, not as an error.
    auto abort = [&] {
        log.aborted();
        transaction.rollback();
        result.aborted = true;
        fillStatistics();
        closeLog();
        return result;
    };
    if (aborted)
        return abort();

    const ImportLog passLog = [&log](const QString& message) {
        log.error(message, {}, {}, -2);
    };
    // An error that stops the import is the log's last word; the
    // transaction then leaves the database as it was.
    auto stop = [&](const Error& error) -> Result<GedcomImportResult> {
        // A later pass that stops on the user's abort goes the abort route, not the error route.
        if (error.code == ErrorCode::Aborted)
            return abort();
        log.write({});
        log.write(QStringLiteral("*** ") + error.message);
        log.write(QStringLiteral("*** The import was stopped; the database is unchanged"));
        Error reported = error;
        // If the log itself cannot be finished, that failure is added to the returned error's
        // message.
        if (Status s = log.finish(); !s)
            reported.message += u'\n' + s.message();
        return reported;
    };
    log.write({});
    if (Status s =
            resolveCrossReferences(db, dispatcher.workTables(), setup.progress, passLog, result.statistics.submitter);
        !s)
        return stop(s.error());
    log.write({});
    if (Status s = checkLinkIntegrity(db, setup.progress, passLog); !s)
        return stop(s.error());
    // The returned value is the last imported family in identifier order.
    Result<qint64> last = updateImportedFamilies(db, dispatcher.workTables(), setup.rules, setup.progress);
    if (!last)
        return stop(last.error());
    result.lastFamily = *last;
    // The start family is named by the file's own code, which the import
    // may have changed.
    if (const std::optional<qint64> fileCode = dispatcher.startFamily()) {
        // The file's start family number is looked up as its record label, so file code 12 is
        // found as "F12" and yields the family's code in the database. When it is not found, the
        // result has no start family.
        const std::optional<qint64> code =
            dispatcher.workTables().codeOf(QStringLiteral("FAM"), QStringLiteral("F%1").arg(*fileCode));
        if (!code)
            passLog(QStringLiteral("Start family [F%1] is not in the file - no start family taken").arg(*fileCode));
        result.startFamily = code;
    }

    // Chart placement happens only when the caller gives a placement; importSampleFamily gives one
    // with the estimated style.
    if (setup.placement) {
        Result<QList<qint32>> unplaced = unplacedImportedFamilies(db, dispatcher.workTables());
        if (!unplaced)
            return stop(unplaced.error());
        if (!unplaced->isEmpty()) {
            // The first of the unplaced families is reported as the first new family.
            result.firstNewFamily = unplaced->first();
            TreeModel model;
            Status s = model.createAllFamRects(db, setup.placement->style, setup.progress);
            // Each chart step runs only if the one before it succeeded, and the first failure
            // stops the import.
            if (s)
                s = model.createAllBlobLinks(db);
            if (s) {
                const ArrangeStyle style =
                    dispatcher.options().arrangeByGeneration ? ArrangeStyle::ByGeneration : ArrangeStyle::Classic;
                if (Result<LongRect> placed = ArrangeFamilies(db, model, *unplaced, style, setup.placement->topLeft,
                                                              setup.placement->grid, setup.progress);
                    !placed)
                    s = placed.error();
            }
            if (!s)
                return stop(s.error());
        }
    }
    // Arranging may stop early on an abort without returning an error; the abort remembered by
    // ImportProgress still keeps the import from reaching the commit.
    if (progress.abortRequested())
        return abort();
    // Indexes are rebuilt inside the transaction, before the commit, so a failure here stops the
    // import like any other.
    for (const SuspendedIndexes& t : *suspended)
        if (Status s = db.createIndexes(t.table, t.indexes); !s)
            return stop(s.error());
    if (Status s = transaction.commit(); !s)
        return stop(s.error());
    // The summary is written only after a successful commit, before the statistics are taken and
    // the log is closed.
    log.summary();
    fillStatistics();
    closeLog();
    return result;
}

}  // namespace tw
