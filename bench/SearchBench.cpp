// The Person page's searches on the generated database (--people
// individuals), in the process, as the search window runs them.
//
//   tarwell_bench --benchmark_filter=Search [--people=N]

#include "core/db/Database.h"
#include "search/SearchConditions.h"
#include "search/SearchRunner.h"

#include <benchmark/benchmark.h>

using namespace tw;

tw::db::Database& generatedDatabase();  // RecordBench.cpp

namespace {

void runPersonSearch(benchmark::State& state, const PersonCriteria& criteria)
{
    db::Database& db = generatedDatabase();
    qsizetype rows = 0;
    for (auto _ : state) {
        Result<QStringList> query = personQuery(db, criteria, SearchOptions(), DateConfig());
        Result<SearchResult> found = query ? runSearchQuery(db, query->join(u'\n'), DateConfig()) : query.error();
        if (!found)
            state.SkipWithError("the search failed");
        else
            rows = found->rows.size();
    }
    state.counters["rows"] = double(rows);
}

void SearchSurname(benchmark::State& state)
{
    PersonCriteria c;
    c.name.surname = QStringLiteral("Marwood");
    runPersonSearch(state, c);
}

void SearchSoundex(benchmark::State& state)
{
    PersonCriteria c;
    c.name.surname = QStringLiteral("Marwod");
    c.name.soundex = true;
    runPersonSearch(state, c);
}

void SearchBirthRange(benchmark::State& state)
{
    PersonCriteria c;
    c.fields << Criterion{QStringLiteral("Birth date"), QStringLiteral("1850..1860"), CriterionType::Date};
    runPersonSearch(state, c);
}

void SearchNotes(benchmark::State& state)
{
    PersonCriteria c;
    c.notes = QStringLiteral("farm");
    runPersonSearch(state, c);
}

}  // namespace

BENCHMARK(SearchSurname)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchSoundex)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchBirthRange)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchNotes)->Unit(benchmark::kMillisecond);
