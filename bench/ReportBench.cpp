// The family details of every family of the generated database (--people
// individuals) to a text file and to a PDF, and how soon the preview has
// its first page.
//
//   tarwell_bench --benchmark_filter=Report [--people=N]

#include "core/db/Database.h"
#include "print/PreviewSurface.h"
#include "print/PrintOutput.h"
#include "print/PrintSettings.h"
#include "reports/DetailReports.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tw;

// The same generated database the Record benchmarks use; it is built on the first call.
tw::db::Database& generatedDatabase();  // RecordBench.cpp

namespace {

// The peak resident memory of the process so far, in megabytes.
double peakMegabytes()
{
    // This works only where /proc exists (Linux); elsewhere the open fails and 0 is reported.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

PrintJobSetup benchSetup(const QString& file)
{
    PrintJobSetup setup;
    setup.fileName = file;
    setup.margins = {127, 254, 127, 254, 127};
    setup.footer.pageNumbers = true;
    setup.footer.pageNumberPrefix = QStringLiteral("Page");
    // Every font slot gets the same face and size. baseFont then takes slot 4, so fonts needs at
    // least five entries.
    for (QFont& font : setup.fonts)
        font = QFont(QStringLiteral("DejaVu Serif"), 10);
    setup.baseFont = setup.fonts[4];
    return setup;
}

void runReport(benchmark::State& state, PrintOutput& out)
{
    ReportRequest request;
    // The steps run in order begin, report, finish, and the chain stops at the first one that
    // fails. A default ReportRequest covers every family.
    if (!out.begin().ok() || !printDetailReport(generatedDatabase(), request, ReportEnvironment{}, out.job()).ok() ||
        !out.finish().ok())
        state.SkipWithError("the report failed");
    // Read after finish, so it holds the page number the job ended on.
    state.counters["pages"] = out.job().pageNumber();
}

void ReportFamilyDetailsText(benchmark::State& state)
{
    // Building the database here keeps its generation out of the timed loop.
    generatedDatabase();
    QTemporaryDir dir;
    for (auto _ : state) {
        // Each iteration makes a new output that writes over the same file.
        const auto out = PrintOutput::textFile(benchSetup(dir.filePath(QStringLiteral("family.txt"))), nullptr);
        runReport(state, *out);
    }
}

void ReportFamilyDetailsPdf(benchmark::State& state)
{
    generatedDatabase();
    QTemporaryDir dir;
    // The path is kept outside the loop so the last PDF's size can be read afterwards.
    const QString file = dir.filePath(QStringLiteral("family.pdf"));
    for (auto _ : state) {
        const auto out = PrintOutput::pdfFile(benchSetup(file), pageLayoutFor({}), PdfFinishing(), nullptr);
        runReport(state, *out);
    }
    state.counters["MB file"] = double(QFileInfo(file).size()) / 1e6;
    // This is the process-wide peak, so it also includes building the database and any benchmarks
    // that ran earlier.
    state.counters["MB peak"] = peakMegabytes();
}

// Stops the job as soon as the preview holds a page.
class FirstPageMonitor : public PrintMonitor {
public:
    std::shared_ptr<PreviewPages> pages;
    void started(const QString&, PrintTarget) override {}
    void detail(const QString&) override {}
    // This is false while pages is still unset, then true as soon as the preview has any page.
    bool aborted() override { return pages && pages->count() > 0; }
    void finished() override {}
};

void ReportPreviewFirstPage(benchmark::State& state)
{
    generatedDatabase();
    for (auto _ : state) {
        FirstPageMonitor monitor;
        const auto out = PrintOutput::preview(benchSetup({}), pageLayoutFor({}), &monitor);
        // The pages come from the output, so they can only be given to the monitor after the
        // output exists.
        monitor.pages = out->previewPages();
        QElapsedTimer timer;
        timer.start();
        ReportRequest request;
        if (!out->begin().ok())
            state.SkipWithError("the preview failed");
        (void)printDetailReport(generatedDatabase(), request, ReportEnvironment{}, out->job());
        // The manual time covers begin and the report up to the first page, but not finish.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (monitor.pages->count() == 0)
            state.SkipWithError("no page was made");
        (void)out->finish();
    }
}

}  // namespace

BENCHMARK(ReportFamilyDetailsText)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportFamilyDetailsPdf)->Iterations(1)->Unit(benchmark::kMillisecond);
// UseManualTime makes the reported time the one set with SetIterationTime rather than the loop's
// wall time.
BENCHMARK(ReportPreviewFirstPage)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
