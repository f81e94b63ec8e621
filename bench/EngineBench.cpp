// The storage engine against hand-written SQLite calls on the same schema:
// appending People rows with every standard field in one transaction, then
// walking them in IdxSurname order. Prints rows/s for both and the ratio.
//
//   tarwell_bench [--rows=N] [--people=N] [--scaling-people=N,N...] [--scaling-shapes=S,S...]
//                 [benchmark flags]

#include "core/DatabaseFolder.h"
#include "core/db/Cursor.h"
#include "core/db/Transaction.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unicode/ucol.h>

#include <array>
#include <cstdio>
#include <map>
#include <vector>

using namespace tw;

// Defined here and read by the other bench files; main sets them from --people and
// --photo-megapixels.
qint64 g_recordPeople = 100'000;  // the generated database of RecordBench.cpp
int g_photoMegapixels = 24;       // the camera picture of PictureBench.cpp
void registerGedcomScaling(const QList<QByteArray>& shapes, const std::vector<qint64>& sizes);  // GedcomBench.cpp
// main calls this for --import-into, which runs one import in the child process that GedcomScaling
// starts.
int importGedcomInto(const QString& folder, const QString& path);

namespace {

// The number of rows each append run writes; --rows= overrides it. Both walks expect exactly this
// many rows, so they must run after the appends of the same process.
qint64 g_rows = 1'000'000;
// Set in main to a temporary folder; the engine side works in its "engine" subfolder and the raw
// side in "raw".
QString g_root;

// --- deterministic sample data, shared by both sides -------------------------

struct Sample {
    // The QString lists feed the engine and the QByteArray lists hold the same texts as UTF-8 for
    // SQLite's binds, so both sides store equal values.
    QList<QString> surnames, firstnames, places, dateTexts, descriptions;
    QList<QByteArray> surnames8, firstnames8, places8, dateTexts8, descriptions8;
    // RawAppend binds exactly 70 bytes from this array, so it must be at least that long.
    QByteArray dateBytes = QByteArray(70, '\x5a');
};

const Sample& sample()
{
    // Built once and reused by every append run.
    static const Sample s = [] {
        Sample s;
        const char* stems[] = {"Smith",  "Jones",   "Brown",  "Taylor",  "Wilson",   "Evans",
                               "Thomas", "Roberts", "Walker", "Wright",  "Ångström", "Müller",
                               "Øster",  "Çelik",   "Dubois", "O'Neill", "van Dijk"};
        for (int i = 0; i < 2000; ++i)
            s.surnames << QString::fromUtf8(stems[i % 17]) + (i < 17 ? QString() : QString::number(i));
        const char* first[] = {"John", "Mary",  "William", "Elizabeth", "James",
                               "Ann",  "Émile", "Zoë",     "Thomas",    "Sarah"};
        for (int i = 0; i < 200; ++i)
            s.firstnames << QString::fromUtf8(first[i % 10]) +
                                (i < 10 ? QString() : QStringLiteral(" ") + QString::number(i));
        for (int i = 0; i < 500; ++i)
            s.places << QStringLiteral("Parish %1, County %2").arg(i).arg(i % 40);
        // Each text reads "d Mar 18yy"; i = 105 gives 105 % 28 + 1 = 22 and 105 % 100 = 5, so "22
        // Mar 1805".
        for (int i = 0; i < 366; ++i)
            s.dateTexts << QStringLiteral("%1 %2 18%3")
                               .arg(i % 28 + 1)
                               .arg(QStringLiteral("Mar"))
                               .arg(i % 100, 2, 10, QLatin1Char('0'));
        for (int i = 0; i < 1000; ++i)
            s.descriptions << s.surnames[i % 2000] + QStringLiteral(", ") + s.firstnames[i % 200] +
                                  QStringLiteral(" [P%1]").arg(i);
        auto utf8 = [](const QList<QString>& in) {
            QList<QByteArray> out;
            for (const QString& t : in)
                out << t.toUtf8();
            return out;
        };
        s.surnames8 = utf8(s.surnames);
        s.firstnames8 = utf8(s.firstnames);
        s.places8 = utf8(s.places);
        s.dateTexts8 = utf8(s.dateTexts);
        s.descriptions8 = utf8(s.descriptions);
        return s;
    }();
    return s;
}

// Cheap, deterministic spread of values over the tables above.
inline int pick(qint64 row, int salt, int size)
{
    // With row ≥ 0 the sum is a non-negative 64-bit value, so the remainder lies within 0..size-1;
    // row 0, salt 1, size 1000 gives 40503 % 1000 = 503.
    return int((row * 2654435761u + salt * 40503u) % size);
}

QString freshFolder(const char* name)
{
    const QString folder = QDir(g_root).filePath(QString::fromLatin1(name));
    // Clearing the folder removes any earlier run's tables, so each append starts on empty ones; a
    // failed create aborts, since the benchmark has no other way to report it from here.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (!createDatabaseTables(folder).ok())
        std::abort();
    return folder;
}

// --- through the engine -------------------------------------------------------

void EngineAppend(benchmark::State& state)
{
    const Sample& s = sample();
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshFolder("engine");
        // The first * takes the value out of the Result.
        auto db = openDatabaseFolder(folder);
        db::Cursor c(**db, table::People);
        if (!c.open().ok())
            std::abort();
        // The field handles are fetched once, untimed. The writes below address them by position,
        // so they rely on the cursor's field order.
        std::vector<db::Field> f;
        for (int i = 0; i < c.fieldCount(); ++i)
            f.push_back(c.field(i));
        state.ResumeTiming();

        // One transaction spans all appends and is committed after the loop, like the raw side's
        // BEGIN IMMEDIATE and COMMIT.
        db::Transaction transaction(**db);
        for (qint64 row = 0; row < g_rows; ++row) {
            (void)c.append();
            int i = 0;
            f[i++].setInt(row + 1);
            f[i++].setString(s.descriptions[pick(row, 1, 1000)]);
            f[i++].setString(s.surnames[pick(row, 2, 2000)]);
            f[i++].setString(s.firstnames[pick(row, 3, 200)]);
            f[i++].setBool(row % 2);
            // Each group covers five fields: the unwritten Date, then text, day number, bytes and
            // place. Group 0 uses positions 5 to 9.
            for (int group = 0; group < 4; ++group) {  // birth, christening, death, burial
                ++i;                                   // the Date field is never written
                const int d = pick(row, 10 + group, 366);
                f[i++].setString(s.dateTexts[d]);
                // For d = 10 and group 2 this gives 2400000 + 370 + 2 = 2400372; the raw side
                // computes the same number.
                f[i++].setInt(2400000 + d * 37 + group);
                f[i++].setBytes(s.dateBytes);
                f[i++].setString(s.places[pick(row, 20 + group, 500)]);
            }
            // The fields from here on follow the same order as the raw side's binds after the four
            // groups.
            f[i++].setInt(0);  // Tag
            ++i;
            f[i++].setString(s.dateTexts[pick(row, 10, 366)]);
            f[i++].setInt(2400000 + pick(row, 10, 366) * 37);
            f[i++].setBytes(s.dateBytes);
            f[i++].setString(s.places[pick(row, 20, 500)]);
            f[i++].setBool(true);  // Dead
            ++i;
            f[i++].setString(s.dateTexts[0]);
            f[i++].setInt(2460000);
            f[i++].setBytes(s.dateBytes);
            f[i++].setBool(false);
            f[i++].setString(QStringLiteral("S530"));
            f[i++].setString(QStringLiteral("SM0"));
            if (!c.post().ok())
                std::abort();
        }
        if (!transaction.commit().ok())
            std::abort();
    }
    // The rate counter divides g_rows by the timed seconds, so paused setup does not count.
    state.counters["rows/s"] = benchmark::Counter(double(g_rows), benchmark::Counter::kIsRate);
}

void EngineWalk(benchmark::State& state)
{
    // Reads the folder EngineAppend left behind; no new database is made.
    const QString folder = QDir(g_root).filePath(QStringLiteral("engine"));
    auto db = openDatabaseFolder(folder);
    db::Cursor c(**db, table::People);
    (void)c.open();
    (void)c.setIndex(QStringLiteral("IdxSurname"));
    db::Field code = c.field(PeopleField::Code), surname = c.field(PeopleField::Surname);
    // One untimed pass first, as on the raw side: both then read from a
    // warm page cache rather than from whatever the appends left there.
    for (bool ok = c.first(); ok; ok = c.next())
        benchmark::DoNotOptimize(code.asInt());
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        qint64 sum = 0;
        for (bool ok = c.first(); ok; ok = c.next()) {
            // Adding the code and the surname length makes the loop read both fields, and the sum
            // is kept alive below.
            sum += code.asInt() + surname.asString().size();
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Only the last iteration's count is checked; a different count means the append did not run,
    // or ran with another --rows.
    if (rows != g_rows)
        state.SkipWithError("wrong row count");
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

// --- raw SQLite calls ---------------------------------------------------------

int rawCollate(void* collator, int aLength, const void* a, int bLength, const void* b)
{
    // SQLite collation callback: compares two UTF-8 texts of the given lengths with the ICU
    // collator passed as user data, giving negative, zero or positive.
    UErrorCode status = U_ZERO_ERROR;
    return int(ucol_strcollUTF8(static_cast<UCollator*>(collator), static_cast<const char*>(a), aLength,
                                static_cast<const char*>(b), bLength, &status));
}

sqlite3* rawOpen(const QString& folder, UCollator** collator)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(databaseFilePath(folder)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    UErrorCode status = U_ZERO_ERROR;
    *collator = ucol_open("", &status);
    ucol_setStrength(*collator, UCOL_SECONDARY);
    // RawWalk's ORDER BY names TW_NOCASE, so it must be registered on this connection before that
    // statement is prepared.
    sqlite3_create_collation(db, "TW_NOCASE", SQLITE_UTF8, *collator, rawCollate);
    // WAL journaling with synchronous=NORMAL, and a negative cache_size, which SQLite reads as
    // KiB, so 32 MiB of page cache.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-32768", nullptr, nullptr,
                 nullptr);
    return db;
}

void RawAppend(benchmark::State& state)
{
    const Sample& s = sample();
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshFolder("raw");
        UCollator* collator = nullptr;
        sqlite3* db = rawOpen(folder, &collator);
        QStringList names;
        // The columns follow the standard table's field order, so parameter i binds field i - 1,
        // in the same order as the engine side's writes.
        for (const db::FieldDef& f : standardTable(table::People).fields)
            names << db::quoteIdentifier(f.name);
        // With three fields this gives "INSERT INTO People (a,b,c) VALUES (?,?,?)".
        const QByteArray sql = QStringLiteral("INSERT INTO People (%1) VALUES (%2)")
                                   .arg(names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u','))
                                   .toUtf8();
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
        auto text = [&](int i, const QByteArray& t) {
            // SQLITE_STATIC is fine because the sample data lives for the whole program and
            // outlasts each step.
            sqlite3_bind_text(insert, i, t.constData(), int(t.size()), SQLITE_STATIC);
        };
        state.ResumeTiming();

        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (qint64 row = 0; row < g_rows; ++row) {
            // SQLite parameters start at 1.
            int i = 1;
            sqlite3_bind_int64(insert, i++, row + 1);
            text(i++, s.descriptions8[pick(row, 1, 1000)]);
            text(i++, s.surnames8[pick(row, 2, 2000)]);
            text(i++, s.firstnames8[pick(row, 3, 200)]);
            sqlite3_bind_int(insert, i++, row % 2);
            for (int group = 0; group < 4; ++group) {
                // NULL stands in for the Date column, which the engine side leaves unwritten.
                sqlite3_bind_null(insert, i++);
                const int d = pick(row, 10 + group, 366);
                text(i++, s.dateTexts8[d]);
                sqlite3_bind_int64(insert, i++, 2400000 + d * 37 + group);
                sqlite3_bind_blob(insert, i++, s.dateBytes.constData(), 70, SQLITE_STATIC);
                text(i++, s.places8[pick(row, 20 + group, 500)]);
            }
            sqlite3_bind_int(insert, i++, 0);
            sqlite3_bind_null(insert, i++);
            text(i++, s.dateTexts8[pick(row, 10, 366)]);
            sqlite3_bind_int64(insert, i++, 2400000 + pick(row, 10, 366) * 37);
            sqlite3_bind_blob(insert, i++, s.dateBytes.constData(), 70, SQLITE_STATIC);
            text(i++, s.places8[pick(row, 20, 500)]);
            sqlite3_bind_int(insert, i++, 1);
            sqlite3_bind_null(insert, i++);
            text(i++, s.dateTexts8[0]);
            sqlite3_bind_int64(insert, i++, 2460000);
            sqlite3_bind_blob(insert, i++, s.dateBytes.constData(), 70, SQLITE_STATIC);
            sqlite3_bind_int(insert, i++, 0);
            sqlite3_bind_text(insert, i++, "S530", 4, SQLITE_STATIC);
            sqlite3_bind_text(insert, i++, "SM0", 3, SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE)
                std::abort();
            // Reset makes the statement ready for the next row; old bindings stay, but every one
            // is bound again.
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // The commit is timed; finalizing and closing are not.
        state.PauseTiming();
        sqlite3_finalize(insert);
        sqlite3_close(db);
        ucol_close(collator);
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(double(g_rows), benchmark::Counter::kIsRate);
}

void RawWalk(benchmark::State& state)
{
    UCollator* collator = nullptr;
    sqlite3* db = rawOpen(QDir(g_root).filePath(QStringLiteral("raw")), &collator);
    sqlite3_stmt* walk = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Code, Surname FROM People ORDER BY Surname COLLATE TW_NOCASE, "
                       "Firstnames COLLATE TW_NOCASE, \"Search date~J\" COLLATE TW_NOCASE, _RecNo",
                       -1, &walk, nullptr);
    // This untimed pass warms the page cache, as the engine walk's does; the reset rewinds the
    // query for the timed loop.
    while (sqlite3_step(walk) == SQLITE_ROW)
        benchmark::DoNotOptimize(sqlite3_column_int64(walk, 0));
    sqlite3_reset(walk);
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        qint64 sum = 0;
        while (sqlite3_step(walk) == SQLITE_ROW) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(walk, 1));
            // Decoding to QString makes the raw side pay for the same UTF-8 decoding that the
            // engine's asString does.
            sum += sqlite3_column_int64(walk, 0) + QString::fromUtf8(p, sqlite3_column_bytes(walk, 1)).size();
            ++rows;
        }
        // Rewinds the query so the next iteration starts again at the first row.
        sqlite3_reset(walk);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(walk);
    sqlite3_close(db);
    ucol_close(collator);
    if (rows != g_rows)
        state.SkipWithError("wrong row count");
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

// Remembers each run's rows/s so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints as the console reporter does, then keeps each rows/s counter for the closing ratios.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("rows/s");
            if (it != run.counters.end())
                rates[run.benchmark_name()] = it->second.value;
        }
    }
    std::map<std::string, double> rates;
};

}  // namespace

// The walks read the folders the appends write, so appends are registered first and a filter that
// drops an append leaves its walk without data.
BENCHMARK(EngineAppend)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RawAppend)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineWalk)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RawWalk)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // One import of the scaling benchmark, in a process of its own.
    if (argc == 4 && QByteArray(argv[1]) == "--import-into") {
        // A core application is enough for the import; its return value becomes this child's exit
        // status, which GedcomScaling checks.
        QCoreApplication app(argc, argv);
        return importGedcomInto(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    }
    // The chart benchmarks paint with fonts: an application without a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char*> args;
    std::vector<qint64> scaling{25'000, 50'000, 100'000, 200'000};
    QList<QByteArray> shapes{"deep", "wide", "collapse", "islands", "shuffled", "mixed"};
    // The program's own flags are taken out before benchmark::Initialize; argv[0] and any other
    // argument go through unchanged.
    for (int i = 0; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--rows="))
            g_rows = arg.mid(7).toLongLong();
        else if (arg.startsWith("--people="))
            g_recordPeople = arg.mid(9).toLongLong();
        else if (arg.startsWith("--photo-megapixels="))
            g_photoMegapixels = arg.mid(19).toInt();
        else if (arg.startsWith("--scaling-people=")) {
            scaling.clear();
            for (const QByteArray& size : arg.mid(17).split(','))
                if (size.toLongLong() > 0)
                    scaling.push_back(size.toLongLong());
        } else if (arg.startsWith("--scaling-shapes="))
            shapes = arg.mid(17).split(',');
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    // Initialize may lower count as it consumes the flags it recognises.
    benchmark::Initialize(&count, args.data());
    // Registered before the run, so the benchmark filter also applies to the scaling cases.
    registerGedcomScaling(shapes, scaling);
    // The temporary root, and every database in it, is removed when main returns.
    QTemporaryDir root;
    g_root = root.path();
    std::printf("Rows: %lld\n", static_cast<long long>(g_rows));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* job) {
        const std::string suffix = "/iterations:1";
        // A rate that was never recorded reads as 0 through operator[]; with e = 200000 and r =
        // 250000 the printed ratio is 0.80, and r = 0 prints 0.
        const double e = reporter.rates["Engine" + std::string(job) + suffix];
        const double r = reporter.rates["Raw" + std::string(job) + suffix];
        std::printf("%-7s engine %10.0f rows/s   raw %10.0f rows/s   engine/raw %.2f\n", job, e, r, r > 0 ? e / r : 0);
    };
    ratio("Append");
    ratio("Walk");
    benchmark::Shutdown();
    return 0;
}
