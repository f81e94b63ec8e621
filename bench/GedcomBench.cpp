// Reading and importing GEDCOM files: the largest of the shared public files
// when the folder is there, and a made-up file of --people individuals.
//
//   tarwell_bench --benchmark_filter=Gedcom [--people=N]

#include "core/DatabaseFolder.h"
#include "gedcom/GedcomImport.h"
#include "gedcom/GedcomReader.h"

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace tw;

extern qint64 g_recordPeople;

namespace {

// A plain GEDCOM text: one family per two people, names, dates, places.
const QByteArray& generatedGedcom()
{
    static const QByteArray text = [] {
        QByteArray out = "0 HEAD\n1 SOUR BENCH\n1 CHAR UTF-8\n";
        for (qint64 i = 1; i <= g_recordPeople; ++i) {
            out += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME John William /Smith" + QByteArray::number(i % 97) +
                   "/\n1 SEX " + (i % 2 ? "M" : "F") + "\n1 BIRT\n2 DATE ABT 18" + QByteArray::number(10 + i % 90) +
                   "\n2 PLAC York, Yorkshire, England\n1 FAMS @F" + QByteArray::number((i + 1) / 2) + "@\n";
        }
        for (qint64 f = 1; f <= (g_recordPeople + 1) / 2; ++f)
            out += "0 @F" + QByteArray::number(f) + "@ FAM\n1 HUSB @I" + QByteArray::number(2 * f - 1) +
                   "@\n1 WIFE @I" + QByteArray::number(2 * f) + "@\n1 MARR\n2 DATE 3 JUN 1875\n";
        return out + "0 TRLR\n";
    }();
    return text;
}

void GedcomReadGenerated(benchmark::State& state)
{
    const QByteArray& text = generatedGedcom();
    qint64 lines = 0;
    for (auto _ : state) {
        GedcomReader reader({}, {}, {});
        reader.openBytes(text);
        GedcomLine line;
        lines = 0;
        while (reader.readLine(line))
            ++lines;
    }
    state.counters["lines"] = double(lines);
    state.counters["individuals/s"] =
        benchmark::Counter(double(g_recordPeople) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(qint64(text.size()) * state.iterations());
}

void GedcomReadLargestSharedFile(benchmark::State& state)
{
    const QString path = QStringLiteral(TARWELL_SHARED_GEDCOM "/realistic/pres2020.ged");
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("no shared GEDCOM files");
        return;
    }
    for (auto _ : state) {
        GedcomReader reader(path, {}, {});
        if (!reader.open().ok())
            state.SkipWithError("cannot open");
        GedcomLine line;
        while (reader.readLine(line)) {
        }
    }
    state.SetBytesProcessed(QFileInfo(path).size() * state.iterations());
}

const GedcomGrammar* grammar()
{
    static const std::optional<GedcomGrammar> g = [] {
        auto loaded = LoadGrammar(QStringLiteral(TARWELL_GRAMMAR_FILE));
        return loaded ? std::optional<GedcomGrammar>(std::move(loaded).value()) : std::nullopt;
    }();
    return g ? &*g : nullptr;
}

// Imports a file into a new database per iteration (the database's making
// is not timed), as `tarwell import` does, chart placing included.
void importFile(benchmark::State& state, const QString& path, qint64 individuals)
{
    if (!grammar()) {
        state.SkipWithError("no grammar");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        if (!createDatabaseTables(folder.path()).ok()) {
            state.SkipWithError("cannot make a database");
            return;
        }
        auto db = std::move(openDatabaseFolder(folder.path()).value());
        GedcomImportSetup setup;
        setup.gedcomFile = path;
        setup.logFile = folder.filePath(QStringLiteral("GedErr.txt"));
        setup.grammar = grammar();
        setup.placement = ImportPlacement{estimatedChartStyle(), placeBesideChart(*db), 0};
        state.ResumeTiming();
        auto result = ImportGEDCOM(*db, setup);
        if (!result || result->aborted) {
            state.SkipWithError("import failed");
            return;
        }
    }
    state.counters["individuals/s"] =
        benchmark::Counter(double(individuals) * double(state.iterations()), benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak MB"] = double(usage.ru_maxrss) / 1024.0;
}

// The file bench/make_gedcom.py writes for --people individuals, made once.
QString generatedGedcomFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("generated.ged"));
        const int rc = QProcess::execute(QStringLiteral("python3"),
                                         {QStringLiteral(TARWELL_BENCH_FOLDER "/make_gedcom.py"),
                                          QStringLiteral("--people"), QString::number(g_recordPeople), file});
        return rc == 0 ? file : QString();
    }();
    return path;
}

void GedcomImportGenerated(benchmark::State& state)
{
    const QString path = generatedGedcomFile();
    if (path.isEmpty()) {
        state.SkipWithError("bench/make_gedcom.py did not run");
        return;
    }
    importFile(state, path, g_recordPeople);
}

void GedcomImportLargestSharedFile(benchmark::State& state)
{
    const QString path = QStringLiteral(TARWELL_SHARED_GEDCOM "/realistic/pres2020.ged");
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("no shared GEDCOM files");
        return;
    }
    importFile(state, path, 2322);
}

}  // namespace

BENCHMARK(GedcomImportGenerated)->Unit(benchmark::kMillisecond);
BENCHMARK(GedcomImportLargestSharedFile)->Unit(benchmark::kMillisecond);
BENCHMARK(GedcomReadGenerated)->Unit(benchmark::kMillisecond);
BENCHMARK(GedcomReadLargestSharedFile)->Unit(benchmark::kMillisecond);
