// Reading and importing GEDCOM files: the largest of the shared public files
// when the folder is there, and a made-up file of --people individuals.
//
//   tarwell_bench --benchmark_filter=Gedcom [--people=N]
//
// GedcomScaling/SHAPE/N imports a tree of each shape bench/make_shaped_gedcom.py
// writes (--scaling-shapes, all six unless given) at each size (--scaling-people,
// 25000,50000,100000,200000 unless given), once, in a process of its own:
//
//   tarwell_bench --benchmark_filter=GedcomScaling --scaling-shapes=deep,wide --scaling-people=25000,50000
//   tarwell_bench --benchmark_filter='GedcomScaling/(deep|wide)/25000/'

#include "core/DatabaseFolder.h"
#include "core/RecordRules.h"
#include "core/TreeGenerator.h"
#include "gedcom/GedcomExport.h"
#include "gedcom/GedcomImport.h"
#include "gedcom/GedcomReader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// What `tarwell import` sets up, chart placing included.
GedcomImportSetup importSetup(const QString& path, const QString& folder)
{
    GedcomImportSetup setup;
    setup.gedcomFile = path;
    setup.logFile = QDir(folder).filePath(QStringLiteral("GedErr.txt"));
    setup.grammar = grammar();
    setup.placement = ImportPlacement{estimatedChartStyle()};
    return setup;
}

// Imports a file into a new database per iteration (the database's making
// is not timed).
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
        const GedcomImportSetup setup = importSetup(path, folder.path());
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

// The shaped files are kept between runs, in a folder named after the
// generator's text, so that a changed generator writes new files.
QString shapedGedcomFile(const QString& shape, qint64 people)
{
    const QString script = QStringLiteral(TARWELL_BENCH_FOLDER "/make_shaped_gedcom.py");
    QFile text(script);
    if (!text.open(QIODevice::ReadOnly))
        return {};
    const QByteArray version = QCryptographicHash::hash(text.readAll(), QCryptographicHash::Md5).toHex().left(8);
    const QString folder =
        QDir::temp().filePath(QStringLiteral("tarwell-shaped-gedcom/") + QString::fromLatin1(version));
    const QString file = QDir(folder).filePath(QStringLiteral("%1-%2.ged").arg(shape).arg(people));
    if (QFileInfo::exists(file))
        return file;
    QDir().mkpath(folder);
    // Another run may write the same file: each writes its own part first.
    const QString part = file + QStringLiteral(".%1.part").arg(getpid());
    const int rc =
        QProcess::execute(QStringLiteral("python3"), {script, QStringLiteral("--shape"), shape,
                                                      QStringLiteral("--people"), QString::number(people), part});
    const bool made = rc == 0 && (QFile::rename(part, file) || QFileInfo::exists(file));
    QFile::remove(part);
    return made ? file : QString();
}

// Where the child process leaves its peak memory (kB).
QString peakFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("peak-kB"));
}

// The peak resident memory of this process's address space, in kB. Not
// getrusage: a spawned child's count starts with its parent's peak.
qint64 peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Each import runs in a new process of this program (--import-into): its
// peak memory is its own, not the largest of the run so far, and a crash
// fails this case instead of ending the run.
void GedcomScaling(benchmark::State& state, const QString& shape, qint64 people)
{
    const QString path = shapedGedcomFile(shape, people);
    if (path.isEmpty()) {
        state.SkipWithError("bench/make_shaped_gedcom.py did not run");
        return;
    }
    const std::string file = path.toStdString();
    for (auto _ : state) {
        QTemporaryDir folder;
        if (!createDatabaseTables(folder.path()).ok()) {
            state.SkipWithError("cannot make a database");
            return;
        }
        QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
        QByteArray flag = "--import-into";
        QByteArray into = QFile::encodeName(folder.path());
        QByteArray gedcom = QFile::encodeName(path);
        char* args[] = {program.data(), flag.data(), into.data(), gedcom.data(), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, program.constData(), nullptr, nullptr, args, environ) != 0 ||
            waitpid(child, &status, 0) != child) {
            state.SkipWithError("cannot start the import");
            return;
        }
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        if (WIFSIGNALED(status)) {
            state.SkipWithError(
                ("import crashed (signal " + std::to_string(WTERMSIG(status)) + ") on " + file).c_str());
            return;
        }
        if (WEXITSTATUS(status) != 0) {
            state.SkipWithError(("import failed on " + file).c_str());
            return;
        }
        state.SetIterationTime(seconds.count());
        state.counters["individuals/s"] = double(people) / seconds.count();
        QFile peak(peakFile(folder.path()));
        state.counters["peak MB"] = peak.open(QIODevice::ReadOnly) ? peak.readAll().toDouble() / 1024.0 : 0.0;
    }
}

}  // namespace

// The import as `tarwell import` runs it, in the process GedcomScaling
// starts; the bench's main calls it for --import-into DIR FILE.
int importGedcomInto(const QString& folder, const QString& path)
{
    if (!grammar())
        return 2;
    auto db = openDatabaseFolder(folder);
    if (!db)
        return 3;
    auto result = ImportGEDCOM(**db, importSetup(path, folder));
    if (!result || result->aborted)
        return 4;
    QFile peak(peakFile(folder));
    return peak.open(QIODevice::WriteOnly) && peak.write(QByteArray::number(peakKilobytes())) > 0 ? 0 : 5;
}

// Called from the bench's main with --scaling-shapes and --scaling-people.
void registerGedcomScaling(const QList<QByteArray>& shapes, const std::vector<qint64>& sizes)
{
    for (const QByteArray& shape : shapes)
        for (const qint64 people : sizes)
            benchmark::RegisterBenchmark(
                ("GedcomScaling/" + shape.toStdString() + '/' + std::to_string(people)).c_str(), GedcomScaling,
                QString::fromLatin1(shape), people)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
}

// Writing a generated database of --people individuals for this program
// (every option that reads more on): individuals per second and peak memory.
void GedcomExportGenerated(benchmark::State& state)
{
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath(QStringLiteral("Tree"));
    QDir().mkpath(folder);
    if (!createDatabaseTables(folder).ok()) {
        state.SkipWithError("create failed");
        return;
    }
    auto db = openDatabaseFolder(folder);
    if (!db || !generateTree(**db, g_recordPeople, 5, RecordRulesConfig()).ok()) {
        state.SkipWithError("generate failed");
        return;
    }
    GedcomExportSetup setup;
    setup.file = QDir(root.path()).filePath(QStringLiteral("out.ged"));
    setup.options.receiver = GedcomReceiver::TarwellPro;
    setup.options.characterSet = CharacterSet::Utf8;
    setup.options.aliases = setup.options.nonGedcomFields = true;
    setup.options.submitterName = QStringLiteral("Bench");
    qint64 people = 0;
    for (auto _ : state) {
        Result<GedcomExportResult> r = ExportGEDCOM(**db, setup);
        if (!r) {
            state.SkipWithError("export failed");
            return;
        }
        people = r->people;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["individuals/s"] =
        benchmark::Counter(double(people) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak MB"] = double(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(GedcomExportGenerated)->Unit(benchmark::kMillisecond);
BENCHMARK(GedcomImportGenerated)->Unit(benchmark::kMillisecond);
BENCHMARK(GedcomImportLargestSharedFile)->Unit(benchmark::kMillisecond);
BENCHMARK(GedcomReadGenerated)->Unit(benchmark::kMillisecond);
BENCHMARK(GedcomReadLargestSharedFile)->Unit(benchmark::kMillisecond);
