/*
 * Splits the input into trees of families joined by lines or shared spouses, lays each tree out
 * alone with layerFamilies, reduceCrossings and placeInRows, then packs the finished trees in rows
 * into one block of places. TreeLayout keeps, across trees, a map from input to tree-local indices
 * and each family's lines, and every tree builds its own inputs from these. One stop check,
 * latched once true, runs through all trees; once it has answered true the result is an Aborted
 * error with no places.
 */
#include "tree/GenerationLayout.h"

#include "base/Progress.h"
#include "tree/CrossingReduction.h"
#include "tree/GenerationLayering.h"
#include "tree/RowCoordinates.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// One connected tree, laid out on its own with its top-left at (0, 0).
struct Tree {
    std::vector<int> families;  // indices into the input, ascending
    std::vector<LayoutPlace> places;
    qint64 width = 0, rows = 0;
};

std::vector<Tree> connectedTrees(const GenerationLayoutInput& input)
{
    const int n = int(input.families.size());
    UnionFind sets(n);
    for (const LayoutLine& line : input.lines)
        sets.unite(line.parents, line.own);
    for (const auto& [a, b] : sharedSpousePairs(input.families))
        sets.unite(a, b);
    std::vector<Tree> trees;
    std::vector<int> treeOfRoot(size_t(n), -1);
    for (int f = 0; f < n; ++f) {
        int& t = treeOfRoot[size_t(sets.find(f))];
        if (t < 0) {
            t = int(trees.size());
            trees.emplace_back();
        }
        trees[size_t(t)].families.push_back(f);
    }
    return trees;
}

class TreeLayout {
public:
    // Lines are listed under their parents' family only: both ends lie in one tree, so walking a
    // tree's families meets each of its lines exactly once.
    TreeLayout(const GenerationLayoutInput& input, const GenerationLayoutOptions& options)
        : m_input(input)
        , m_options(options)
        , m_local(input.families.size(), -1)
        , m_linesOf(input.families.size())
    {
        // Every line belongs to the tree of both its families.
        for (size_t i = 0; i < input.lines.size(); ++i)
            m_linesOf[size_t(input.lines[i].parents)].push_back(int(i));
    }

    // False when stopped.
    bool layOut(Tree& tree, const std::function<bool()>& stop)
    {
        std::vector<LayoutFamily> families;
        std::vector<LayoutLine> lines;
        for (int f : tree.families) {
            // m_local is shared by all trees and only overwritten; a tree reads back just its own
            // families' entries, set here, because a line's two ends always lie in the same tree.
            m_local[size_t(f)] = int(families.size());
            families.push_back(m_input.families[size_t(f)]);
        }
        for (int f : tree.families)
            for (int l : m_linesOf[size_t(f)]) {
                LayoutLine line = m_input.lines[size_t(l)];
                line.parents = m_local[size_t(line.parents)];
                line.own = m_local[size_t(line.own)];
                lines.push_back(line);
            }
        // A lone family without lines skips layering and sits at (0, 0) in the first row.
        std::vector<qint64> left{0};
        std::vector<int> layer{0};
        if (!lines.empty() || families.size() > 1) {
            LayeredGraph graph = layerFamilies(families, lines);
            if (reduceCrossings(graph, firstOrders(graph.nodeCount()), stop) < 0)
                return false;
            left = placeInRows(graph, m_options.gap, stop);
            if (left.empty())
                return false;
            layer = std::move(graph.layer);
        }
        // The graph's first nodes are the families in local order, so left and layer share index
        // i; the waypoints after them get no place.
        for (size_t i = 0; i < families.size(); ++i) {
            tree.places.push_back({families[i].code, left[i], layer[i] * m_options.rowPitch});
            tree.width = std::max(tree.width, left[i] + families[i].width);
            tree.rows = std::max<qint64>(tree.rows, layer[i] + 1);
        }
        return true;
    }

private:
    // How hard the search for fewer crossings tries: as hard as stays quick
    // for the whole job, so that arranging grows in step with the families.
    int firstOrders(int nodes) const
    {
        // The thresholds use the whole input's family count, not this tree's, so every tree of a
        // large job searches less; 32 goes only to trees of at most 500 nodes, waypoints included.
        const size_t families = m_input.families.size();
        if (families > 200000)
            return 1;
        if (families > 20000)
            return 3;
        constexpr int SmallTree = 500, Every = 12, Shuffled = 20;
        return nodes <= SmallTree ? Every + Shuffled : Every;
    }

    const GenerationLayoutInput& m_input;
    const GenerationLayoutOptions& m_options;
    std::vector<int> m_local;
    std::vector<std::vector<int>> m_linesOf;
};

}  // namespace

GenerationLayoutInput layoutInputFrom(const TreeModel& model, const QList<qint32>& families)
{
    GenerationLayoutInput input;
    QList<qint32> codes = families;
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    QHash<qint32, int> index;
    for (qint32 code : codes)
        if (const TFamRect* r = model.famRect(code)) {
            index.insert(code, int(input.families.size()));
            input.families.push_back({code, r->right - r->left, r->bottom - r->top, r->husbandCode, r->wifeCode});
        }
    for (const TBlobLinkRec& link : model.blobLinks()) {
        // A link is kept only when both families are in the input; famRect below then finds both,
        // as index holds only codes it found. Ports are offsets, e.g. x1 = 340 on a rectangle at
        // left 300 gives 40.
        const int parents = index.value(link.parentFamilyCode, -1), own = index.value(link.marriageFamilyCode, -1);
        if (parents < 0 || own < 0)
            continue;
        input.lines.push_back({parents, own, link.x1 - model.famRect(link.parentFamilyCode)->left,
                               link.x2 - model.famRect(link.marriageFamilyCode)->left});
    }
    return input;
}

Result<std::vector<LayoutPlace>> layOutByGeneration(const GenerationLayoutInput& input,
                                                    const GenerationLayoutOptions& options, Progress* progress)
{
    std::vector<Tree> trees = connectedTrees(input);
    if (progress)
        progress->start(QStringLiteral("Arranging families by generation"), qint64(input.families.size()),
                        Progress::Abort::Offered);
    ProgressTicker ticker(progress);
    qint64 done = 0;
    // Asked once at the start, then as the ticker allows.
    bool stopped = progress && progress->aborted(0);
    const std::function<bool()> stop = [&] {
        return stopped = stopped || ticker.aborted(done);
    };
    TreeLayout layout(input, options);
    for (Tree& tree : trees) {
        // done, the family count of fully finished trees, is what the ticker is asked with.
        if (stopped || !layout.layOut(tree, stop) || stop())
            break;
        done += qint64(tree.families.size());
    }
    if (progress)
        progress->finish();
    if (stopped)
        return makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user"));

    // The largest tree first; the trees in rows about twice as wide as
    // they are high together, the two largest always side by side, a free
    // row between two rows of trees.
    std::stable_sort(trees.begin(), trees.end(),
                     [](const Tree& a, const Tree& b) { return a.families.size() > b.families.size(); });
    const qint64 between = 3 * options.gap;
    double area = 0;
    for (const Tree& t : trees)
        area += double(t.width) * double(t.rows * options.rowPitch);
    // Rows twice as wide as high: w = 2h with w·h = area gives w = √(2·area), e.g. 1264 for an
    // area of 800000.
    qint64 rowWidth = qint64(std::sqrt(2 * area));
    if (!trees.empty())
        rowWidth = std::max(rowWidth, trees[0].width + (trees.size() > 1 ? between + trees[1].width : 0));
    std::vector<LayoutPlace> places;
    places.reserve(input.families.size());
    qint64 x = 0, y = 0, rows = 0;
    for (const Tree& t : trees) {
        // A new row starts only when this one already holds a tree, so a tree wider than rowWidth
        // gets a row alone. y then drops past the tallest tree and one free row: 3 rows at pitch
        // 120 move it 480.
        if (x > 0 && x + t.width > rowWidth) {
            y += (rows + 1) * options.rowPitch;
            x = 0;
            rows = 0;
        }
        for (const LayoutPlace& p : t.places)
            places.push_back({p.code, p.left + x, p.top + y});
        x += t.width + between;
        rows = std::max(rows, t.rows);
    }
    return places;
}

}  // namespace tw
