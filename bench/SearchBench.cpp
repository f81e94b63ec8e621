// The Person page's searches on the generated database (--people
// individuals), in the process, as the search window runs them.
//
//   tarwell_bench --benchmark_filter=Search [--people=N]

#include "core/db/Database.h"
#include "core/db/Query.h"
#include "search/SearchConditions.h"
#include "search/SearchRunner.h"

#include <benchmark/benchmark.h>

using namespace tw;

// The database from RecordBench.cpp, shared by every Search benchmark.
tw::db::Database& generatedDatabase();  // RecordBench.cpp

namespace {

void runPersonSearch(benchmark::State& state, const PersonCriteria& criteria)
{
    db::Database& db = generatedDatabase();
    qsizetype rows = 0;
    for (auto _ : state) {
        // Building the statements and running them are both timed. The statements are joined with
        // newlines and run together as one script.
        Result<QStringList> query = personQuery(db, criteria, SearchOptions(), DateConfig());
        // If building fails, its error becomes found's error, so one check covers both steps.
        Result<SearchResult> found = query ? runSearchQuery(db, query->join(u'\n'), DateConfig()) : query.error();
        if (!found)
            state.SkipWithError("the search failed");
        else
            rows = found->rows.size();
    }
    // Only the last successful iteration's count is kept, and it is 0 if every iteration failed.
    state.counters["rows"] = double(rows);
}

void SearchSurname(benchmark::State& state)
{
    PersonCriteria c;
    c.name.surname = QStringLiteral("Novák");
    runPersonSearch(state, c);
}

void SearchSoundex(benchmark::State& state)
{
    PersonCriteria c;
    c.name.surname = QStringLiteral("Nowack");
    // The spelling differs from "Novák", so only a match by sound can find those people.
    c.name.soundex = true;
    runPersonSearch(state, c);
}

void SearchBirthRange(benchmark::State& state)
{
    PersonCriteria c;
    // The value 1850..1860 is a range of birth years.
    c.fields << Criterion{QStringLiteral("Birth date"), QStringLiteral("1850..1860"), CriterionType::Date};
    runPersonSearch(state, c);
}

// A note of a few lines for every fourth person, one in twenty of them
// about a farm.
void addNotes(db::Database& db)
{
    // Static, so the notes are inserted only once per process even when SearchNotes runs several
    // times.
    static const bool added = [&db] {
        // Code % 4 = 0 picks every fourth person. Among them, codes divisible by 20 (20, 40, …)
        // get "farm" and the rest get "clerk". A missing birth place becomes "home", and char(10)
        // starts the second line.
        db::Query q(db, QStringLiteral("INSERT INTO Notes (RecordType, RecordCode, Description, PrivacyLevel, Notes) "
                                       "SELECT 'P', Code, 'Life', 0, 'Lived at ' || IFNULL([Birth place], 'home') || "
                                       "CASE WHEN Code % 20 = 0 THEN ' and worked on the farm' ELSE ' as a clerk' END "
                                       "|| '.' || char(10) || 'Married and moved away; later returned to the town "
                                       "where the family had lived for generations.' FROM People WHERE Code % 4 = 0"));
        return q.exec().ok();
    }();
    if (!added)
        std::abort();
}

void SearchNotes(benchmark::State& state)
{
    // The notes are added before timing starts, so the insert is never measured.
    addNotes(generatedDatabase());
    PersonCriteria c;
    c.notes = QStringLiteral("farm");
    runPersonSearch(state, c);
}

}  // namespace

BENCHMARK(SearchSurname)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchSoundex)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchBirthRange)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchNotes)->Unit(benchmark::kMillisecond);
