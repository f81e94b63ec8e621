// Building the Tree Area model from a generated database.
//
//   tarwell_bench --benchmark_filter=Tree [--people=N]

#include "core/DatabaseFolder.h"
#include "core/RecordRules.h"
#include "core/TreeGenerator.h"
#include "tree/GenerationLayout.h"
#include "tree/TreeModel.h"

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

// Text measured as a fixed 6 pixels a character, so no font is needed.
FamRectStyle chartStyle(int nameHeight = 13)
{
    FamRectStyle style;
    style.metrics = CalcFamRectAttrs(nameHeight, 13, 60, FamRectNames::Surnames, FamRectYear::Hidden);
    style.textWidth = [](const QString& text) {
        return int(text.size()) * 6;
    };
    return style;
}

// The generated chart, built once for all the benchmarks that look at it.
TreeModel* chartModel(benchmark::State& state)
{
    static TreeModel model;
    static const bool built = [] {
        db::Database& db = treeDatabase();
        return model.createAllFamRects(db, chartStyle()).ok() && model.createAllBlobLinks(db).ok();
    }();
    if (!built)
        state.SkipWithError("build failed");
    return built ? &model : nullptr;
}

void TreeBuildModel(benchmark::State& state)
{
    db::Database& db = treeDatabase();
    const FamRectStyle style = chartStyle(12);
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

// Laying every family of the generated chart out by generation (without
// reading the chart or storing the places).
void TreeArrangeByGeneration(benchmark::State& state)
{
    TreeModel* model = chartModel(state);
    if (!model)
        return;
    QList<qint32> families;
    for (const TFamRect& r : model->famRects())
        families.append(r.code);
    const GenerationLayoutInput input = layoutInputFrom(*model, families);
    for (auto _ : state) {
        Result<std::vector<LayoutPlace>> places = layOutByGeneration(input, {});
        if (!places)
            state.SkipWithError("layout failed");
        benchmark::DoNotOptimize(places);
    }
    state.counters["families"] = double(input.families.size());
    state.counters["lines"] = double(input.lines.size());
}

}  // namespace

BENCHMARK(TreeBuildModel)->Iterations(1)->Unit(benchmark::kMillisecond);

#include "tree/ui/TTreeArea.h"

#include <QImage>
#include <QPainter>

namespace {

// A chart window of full-HD size over the model.
void showChart(TTreeArea& area, TreeModel& model)
{
    area.setModel(&model, chartStyle());
    area.resize(1920, 1080);
}

// One full repaint of a 1920 x 1080 area into an image.
void TreeRepaint(benchmark::State& state)
{
    TreeModel* built = chartModel(state);
    if (!built)
        return;
    TreeModel& model = *built;
    TTreeArea area;
    showChart(area, model);
    area.view().clientSize = QSize(1920, 1080);
    // The chart's bounding box: 100 % looks at its middle; "fit" shows all of it.
    qint64 left = MaxLongCoord, top = MaxLongCoord, right = 0, bottom = 0;
    for (const TFamRect& r : model.famRects()) {
        left = std::min<qint64>(left, r.left);
        top = std::min<qint64>(top, r.top);
        right = std::max<qint64>(right, r.right);
        bottom = std::max<qint64>(bottom, r.bottom);
    }
    if (state.range(0) == 0) {
        area.view().zoomFactor = float(std::max((right - left) / 1920.0, (bottom - top) / 1080.0)) * 1.01f;
        area.setOrigin(left, top);
    } else {
        area.view().zoomFactor = 1.0f;
        area.setOrigin((left + right) / 2 - 960, (top + bottom) / 2 - 540);
    }
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        area.render(painter, image.rect());
    }
    state.counters["zoom%"] = 100.0 / double(area.view().zoomFactor);
}

}  // namespace

// 100 % (argument 100), and zoomed out until the whole chart is in view (0).
BENCHMARK(TreeArrangeByGeneration)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeRepaint)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond);

#include "tree/FamilyGraph.h"
#include "tree/TreeSelection.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

// Selecting every descendant of the generated chart's first founder.
void TreeSelectDescendants(benchmark::State& state)
{
    db::Database& db = treeDatabase();
    qsizetype found = 0;
    for (auto _ : state) {
        Result<FamilyGraph> graph = FamilyGraph::load(db);
        if (!graph) {
            state.SkipWithError("load failed");
            break;
        }
        found = graph->descendants(1).size();
    }
    state.counters["families"] = double(found);
}

// One mouse move while 1,000 selected rectangles are dragged: the outline
// of each, drawn over the chart, in a 1920 x 1080 view at 100 %.
void TreeDragRepaint(benchmark::State& state)
{
    TreeModel* built = chartModel(state);
    if (!built)
        return;
    TreeModel& model = *built;
    TTreeArea area;
    showChart(area, model);
    area.view().clientSize = QSize(1920, 1080);
    // 1,000 rectangles in the middle of the chart, all selected, and a view
    // that shows them all.
    const size_t first = model.famRects().size() / 2;
    LongRect box;
    for (size_t i = first; i < first + 1000 && i < model.famRects().size(); ++i) {
        area.selection()->add(model.famRects()[i].code);
        box = box.united(bounds(model.famRects()[i]));
    }
    state.counters["selected"] = double(area.selection()->codes().size());
    // The drag starts at 100 % on one of them (so the press hits it), and
    // goes on zoomed out so that all of them are in view.
    const TFamRect* pressed = model.famRect(area.selection()->codes().value(0));
    if (!pressed) {
        state.SkipWithError("nothing selected");
        return;
    }
    area.setOrigin(pressed->left - 100, pressed->top - 100);
    const QPointF press(100 + 10, 100 + 10);
    QMouseEvent down(QEvent::MouseButtonPress, press, press, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&area, &down);
    area.view().zoomFactor = float(std::max((box.right - box.left) / 1900.0, (box.bottom - box.top) / 1060.0));
    area.setOrigin(box.left - 10, box.top - 10);
    state.counters["zoom%"] = 100.0 / double(area.view().zoomFactor);
    const QPointF start(960, 540);
    QImage image(1920, 1080, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        const QPointF at = start + QPointF(10 + step % 200, 5 + step % 100);
        ++step;
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&area, &move);
        static_cast<QWidget&>(area).render(&image);  // what the window shows: chart and outlines
    }
    // Dropped where it started: nothing moves.
    QMouseEvent release(QEvent::MouseButtonRelease, press, press, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    area.view().zoomFactor = 1.0f;
    area.setOrigin(pressed->left - 100, pressed->top - 100);
    QCoreApplication::sendEvent(&area, &release);
}

void TreeGoToFamily(benchmark::State& state)
{
    TreeModel* built = chartModel(state);
    if (!built)
        return;
    TreeModel& model = *built;
    TTreeArea area;
    showChart(area, model);
    QImage image(1920, 1080, QImage::Format_RGB32);
    qint32 family = 1;
    const qint32 families = qint32(model.famRects().size());
    for (auto _ : state) {
        area.goToFamily(family);
        family = family % families + 7919 % families;
        QPainter painter(&image);
        area.render(painter, image.rect());
    }
}

}  // namespace

BENCHMARK(TreeSelectDescendants)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeDragRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeGoToFamily)->Unit(benchmark::kMillisecond);

#include "tree/Layers.h"

namespace {

// The first families by code, at most `count`.
QList<qint32> firstFamilies(const TreeModel& model, qsizetype count)
{
    QList<qint32> codes;
    for (const TFamRect& r : model.famRects())
        codes << r.code;
    std::sort(codes.begin(), codes.end());
    return codes.mid(0, count);
}

// Moving 10,000 selected families onto a layer (and the next time onto
// another): their Layer, the layer rows of their people, the chart's copies.
void TreeMoveToLayer(benchmark::State& state)
{
    TreeModel* built = chartModel(state);
    if (!built)
        return;
    TreeModel model = *built;
    db::Database& db = treeDatabase();
    const QList<qint32> families = firstFamilies(model, 10000);
    qint64 layer = 1;
    for (auto _ : state) {
        if (!SetSelectionLayer(db, families, layer, &model).ok())
            state.SkipWithError("move failed");
        layer = 3 - layer;
    }
    // The other benchmarks see every family on the background again.
    if (!SetSelectionLayer(db, families, 0, nullptr).ok())
        state.SkipWithError("move back failed");
    state.counters["families"] = double(families.size());
}

// Showing one layer (a tenth of the families), then all of them again,
// with the whole chart in a 1920 x 1080 window: the families outside the
// layer are drawn greyed behind it.
void TreeLayerSwitch(benchmark::State& state)
{
    TreeModel* built = chartModel(state);
    if (!built)
        return;
    TreeModel model = *built;
    const QList<qint32> onLayer = firstFamilies(model, qsizetype(model.famRects().size() / 10));
    model.setFamiliesLayer(QSet<qint32>(onLayer.begin(), onLayer.end()), 1);
    TTreeArea area;
    showChart(area, model);
    area.view().clientSize = QSize(1920, 1080);
    LongRect box;
    for (const TFamRect& r : model.famRects())
        box = box.united(bounds(r));
    area.view().zoomFactor = float(std::max((box.right - box.left) / 1920.0, (box.bottom - box.top) / 1080.0)) * 1.01f;
    area.setOrigin(box.left, box.top);
    QImage image(1920, 1080, QImage::Format_RGB32);
    int filter = 1;
    for (auto _ : state) {
        area.setLayerFilter(filter);
        static_cast<QWidget&>(area).render(&image);
        filter = filter == 1 ? AllLayers : 1;
    }
    state.counters["families"] = double(model.famRects().size());
}

}  // namespace

BENCHMARK(TreeMoveToLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeLayerSwitch)->Unit(benchmark::kMillisecond);
