// Reading GEDCOM files line by line: the largest of the shared public files
// when the folder is there, and a made-up file of --people individuals.
//
//   tarwell_bench --benchmark_filter=Gedcom [--people=N]

#include "GedcomReader.h"

#include <QByteArray>
#include <QFileInfo>

#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK(GedcomReadGenerated)->Unit(benchmark::kMillisecond);
BENCHMARK(GedcomReadLargestSharedFile)->Unit(benchmark::kMillisecond);
