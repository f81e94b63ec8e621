// Building the Tree Area model from a generated database.
//
//   tarwell_bench --benchmark_filter=Tree [--people=N]

#include "DatabaseFolder.h"
#include "RecordRules.h"
#include "TreeGenerator.h"
#include "TreeModel.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tw;

extern qint64 g_recordPeople;

namespace {

db::Database& treeDatabase()
{
    static QTemporaryDir root;
    static std::unique_ptr<db::Database> db = [] {
        const QString folder = QDir(root.path()).filePath(QStringLiteral("Tree"));
        QDir().mkpath(folder);
        if (!createDatabaseTables(folder).ok())
            std::abort();
        auto opened = openDatabaseFolder(folder);
        if (!opened || !generateTree(**opened, g_recordPeople, 11, RecordRulesConfig()).ok())
            std::abort();
        return std::move(opened).value();
    }();
    return *db;
}

void TreeBuildModel(benchmark::State& state)
{
    db::Database& db = treeDatabase();
    FamRectStyle style;
    style.metrics = CalcFamRectAttrs(12, 13, 60, false, false);
    style.textWidth = [](const QString& text) {
        return int(text.size()) * 6;
    };
    TreeModel model;
    for (auto _ : state) {
        if (!model.createAllFamRects(db, style).ok() || !model.createAllBlobLinks(db).ok())
            state.SkipWithError("build failed");
    }
    // What the model holds per family: the rectangle, its text and its children.
    double bytes = 0;
    for (const TFamRect& r : model.famRects())
        bytes += sizeof(TFamRect) + 2.0 * r.name.capacity() + sizeof(TChildRec) * r.children.capacity();
    bytes += sizeof(TBlobLinkRec) * double(model.blobLinks().capacity());
    state.counters["families"] = double(model.famRects().size());
    state.counters["bytes/family"] = bytes / double(std::max<size_t>(model.famRects().size(), 1));
}

}  // namespace

BENCHMARK(TreeBuildModel)->Iterations(1)->Unit(benchmark::kMillisecond);

#include "TTreeArea.h"

#include <QImage>
#include <QPainter>

namespace {

// One full repaint of a 1920 x 1080 area into an image.
void TreeRepaint(benchmark::State& state)
{
    db::Database& db = treeDatabase();
    FamRectStyle style;
    style.metrics = CalcFamRectAttrs(13, 13, 60, false, false);
    style.textWidth = [](const QString& text) {
        return int(text.size()) * 6;
    };
    static TreeModel model;
    if (model.famRects().empty() && (!model.createAllFamRects(db, style).ok() || !model.createAllBlobLinks(db).ok()))
        state.SkipWithError("build failed");
    TTreeArea area;
    area.setModel(&model, style);
    area.resize(1920, 1080);
    area.view().clientSize = QSize(1920, 1080);
    area.view().zoomFactor = float(state.range(0)) / 100.0f;  // range: long units per pixel x 100
    area.setOrigin(StartOrigin, StartOrigin);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        area.render(painter, image.rect());
    }
    state.counters["zoom%"] = 10000.0 / double(state.range(0));
}

}  // namespace

// 100 %, and zoomed out until the whole generated chart is in view.
BENCHMARK(TreeRepaint)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);
