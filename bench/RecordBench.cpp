// The record rules on a made-up 100,000-person database: rebuilding every
// person's and family's derived fields, and finding a free code with reuse.
//
//   tarwell_bench --benchmark_filter=Record [--people=N]

#include "core/DatabaseFolder.h"
#include "core/RecordLinks.h"
#include "core/RecordRules.h"
#include "core/Schema.h"
#include "core/TreeGenerator.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tw;

extern qint64 g_recordPeople;  // set from --people in the bench's main

// One generated database for all record and report benchmarks of a run.
db::Database& generatedDatabase()
{
    static QTemporaryDir root;
    static std::unique_ptr<db::Database> db = [] {
        const QString folder = QDir(root.path()).filePath(QStringLiteral("Generated"));
        QDir().mkpath(folder);
        if (!createDatabaseTables(folder).ok())
            std::abort();
        auto opened = openDatabaseFolder(folder);
        if (!opened || !generateTree(**opened, g_recordPeople, 7, RecordRulesConfig()).ok())
            std::abort();
        return std::move(opened).value();
    }();
    return *db;
}

namespace {

void RecordRebuildPeople(benchmark::State& state)
{
    db::Database& db = generatedDatabase();
    RecordRulesConfig config;
    config.datesInPersonDescription = true;
    for (auto _ : state)
        if (!RebuildPersonDescriptions(db, config, nullptr).ok())
            state.SkipWithError("rebuild failed");
    state.counters["records/s"] = benchmark::Counter(double(*db.rowCount(table::People)) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

void RecordRebuildFamilies(benchmark::State& state)
{
    db::Database& db = generatedDatabase();
    RecordRulesConfig config;
    config.datesInFamilyDescription = true;
    for (auto _ : state)
        if (!RebuildFamilyDescriptions(db, config, nullptr).ok())
            state.SkipWithError("rebuild failed");
    state.counters["records/s"] = benchmark::Counter(double(*db.rowCount(table::Families)) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

// With no gap the whole table would be walked per call; the search must
// carry on from where the last one ended.
void RecordNextCodeWithReuse(benchmark::State& state)
{
    db::Database& db = generatedDatabase();
    db.forgetCodeSearchStart(table::People);
    for (auto _ : state)
        benchmark::DoNotOptimize(NextCode(db, CodeKind::People, true).value());
    state.counters["calls/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(RecordRebuildPeople)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordRebuildFamilies)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordNextCodeWithReuse)->Unit(benchmark::kMicrosecond);

#include "core/PickerQueries.h"

namespace {

// Opening the person chooser in an order (reading its codes and keys), and
// one quick-search step.
void PickerLoadPeople(benchmark::State& state)
{
    db::Database& db = generatedDatabase();
    PickerList list;
    for (auto _ : state)
        if (!list.load(db, personPickerQuery(0, PersonPickerColumn(state.range(0)))).ok())
            state.SkipWithError("load failed");
    state.counters["rows"] = list.count();
}

void PickerQuickSearch(benchmark::State& state)
{
    db::Database& db = generatedDatabase();
    PickerList list;
    if (!list.load(db, personPickerQuery(0, PersonPickerColumn::Surname)).ok())
        state.SkipWithError("load failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(list.firstWithPrefix(QStringLiteral("Mül")));
}

}  // namespace

// Code, Surname, Firstnames, Birth date, Birth place.
BENCHMARK(PickerLoadPeople)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(PickerQuickSearch)->Unit(benchmark::kMicrosecond);
