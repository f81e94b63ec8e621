#include "tree/GenerationLayering.h"

#include "tree/NetworkSimplex.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace tw {

namespace {

// Units taken apart for lines within them before giving up on units.
constexpr int MaxUnitSplits = 100;

// Units from the sets of families sharing spouses, each unit's chain
// walked from an end (a family with one neighbour), the lowest first; a
// ring starts anywhere.
void assignUnits(UnionFind& sets, std::vector<std::vector<int>>& next, LayeredGraph& g)
{
    const int n = int(next.size());
    g.unitOf.assign(size_t(n), -1);
    std::vector<int> unitOfRoot(size_t(n), -1);
    for (int f = 0; f < n; ++f) {
        const int root = sets.find(f);
        if (unitOfRoot[size_t(root)] < 0) {
            unitOfRoot[size_t(root)] = int(g.members.size());
            g.members.emplace_back();
        }
    }
    std::vector<std::vector<int>> byUnit(g.members.size());
    for (int f = 0; f < n; ++f)
        byUnit[size_t(unitOfRoot[size_t(sets.find(f))])].push_back(f);
    for (size_t u = 0; u < byUnit.size(); ++u) {
        const std::vector<int>& all = byUnit[u];
        int first = all.front();
        for (int f : all)
            if (next[size_t(f)].size() < next[size_t(first)].size())
                first = f;
        std::vector<int> stack{first};
        while (!stack.empty()) {
            const int f = stack.back();
            stack.pop_back();
            if (g.unitOf[size_t(f)] >= 0)
                continue;
            g.unitOf[size_t(f)] = int(u);
            g.members[u].push_back(f);
            std::vector<int>& around = next[size_t(f)];
            std::sort(around.begin(), around.end(), std::greater<>());
            for (int m : around)
                if (g.unitOf[size_t(m)] < 0)
                    stack.push_back(m);
        }
    }
}

// Families sharing a spouse, each run in a chain from one shared spouse
// to the next, in code order: a man's marriages one after the other, and
// his second wife's other husband beyond her. A son who married his
// father's widow would put his parents' family and his own in one unit,
// one row: the pair of families nearest his own on the way between them
// is taken apart instead.
void groupBySpouse(const std::vector<LayoutFamily>& families, const std::vector<LayoutLine>& lines, LayeredGraph& g)
{
    const int n = int(families.size());
    std::vector<std::pair<int, int>> pairs = sharedSpousePairs(families);
    std::vector<std::vector<int>> next(static_cast<size_t>(n));
    for (int attempt = 0;; ++attempt) {
        for (std::vector<int>& around : next)
            around.clear();
        UnionFind sets(n);
        for (const auto& [a, b] : pairs) {
            sets.unite(a, b);
            next[size_t(a)].push_back(b);
            next[size_t(b)].push_back(a);
        }
        const auto inside = std::find_if(lines.begin(), lines.end(), [&](const LayoutLine& line) {
            return line.parents != line.own && sets.find(line.parents) == sets.find(line.own);
        });
        if (inside == lines.end()) {
            assignUnits(sets, next, g);
            return;
        }
        if (attempt == MaxUnitSplits) {  // data this odd: no units at all
            pairs.clear();
            continue;
        }
        // The way from the parents' family to the own family through the
        // pairs, and the last pair on it taken out.
        std::vector<int> cameFrom(static_cast<size_t>(n), -1);
        std::vector<int> queue{inside->parents};
        cameFrom[size_t(inside->parents)] = inside->parents;
        for (size_t i = 0; i < queue.size() && cameFrom[size_t(inside->own)] < 0; ++i)
            for (int m : next[size_t(queue[i])])
                if (cameFrom[size_t(m)] < 0) {
                    cameFrom[size_t(m)] = queue[i];
                    queue.push_back(m);
                }
        const std::pair<int, int> cut{cameFrom[size_t(inside->own)], inside->own};
        std::erase_if(pairs,
                      [&](const std::pair<int, int>& p) { return p == cut || p == std::pair(cut.second, cut.first); });
    }
}

// Generations of the units, after turning round the lines that close a
// loop: relatives a generation apart as far as the data allow, every unit
// below its parents' units, lines kept short.
std::vector<int> unitLayers(int units, std::vector<RankEdge> edges)
{
    auto outStart = [&](std::vector<int>& start, std::vector<int>& items, bool reverse) {
        start.assign(size_t(units) + 1, 0);
        for (const RankEdge& e : edges)
            ++start[size_t(reverse ? e.to : e.from) + 1];
        for (int i = 0; i < units; ++i)
            start[size_t(i) + 1] += start[size_t(i)];
        items.resize(edges.size());
        std::vector<int> next(start.begin(), start.end() - 1);
        for (size_t i = 0; i < edges.size(); ++i)
            items[size_t(next[size_t(reverse ? edges[i].to : edges[i].from)]++)] = int(i);
    };
    std::vector<int> start, out;
    outStart(start, out, false);

    // A walk that turns round every edge back to a unit still on its path.
    enum : char {
        Unseen,
        OnPath,
        Done
    };
    std::vector<char> state(size_t(units), Unseen);
    std::vector<std::pair<int, int>> stack;
    for (int root = 0; root < units; ++root) {
        if (state[size_t(root)] != Unseen)
            continue;
        stack.emplace_back(root, start[size_t(root)]);
        state[size_t(root)] = OnPath;
        while (!stack.empty()) {
            auto& [u, next] = stack.back();
            if (next == start[size_t(u) + 1]) {
                state[size_t(u)] = Done;
                stack.pop_back();
                continue;
            }
            RankEdge& e = edges[size_t(out[size_t(next++)])];
            if (e.from != u)
                continue;  // turned round already
            if (state[size_t(e.to)] == OnPath)
                std::swap(e.from, e.to);
            else if (state[size_t(e.to)] == Unseen) {
                state[size_t(e.to)] = OnPath;
                stack.emplace_back(e.to, start[size_t(e.to)]);
            }
        }
    }

    std::vector<int> inStart, in;
    outStart(start, out, false);
    outStart(inStart, in, true);

    // First guess: one generation per step of a breadth-first walk, down a
    // line to the children's side and up a line to the parents' side, so
    // that relatives are a generation apart wherever the data allow.
    std::vector<int> layer(static_cast<size_t>(units), 0);
    std::vector<char> seen(size_t(units), 0);
    std::vector<int> queue;
    queue.reserve(size_t(units));
    for (int root = 0; root < units; ++root) {
        if (seen[size_t(root)])
            continue;
        seen[size_t(root)] = 1;
        queue.push_back(root);
        for (size_t i = queue.size() - 1; i < queue.size(); ++i) {
            const int u = queue[i];
            const auto visit = [&](int v, int step) {
                if (!seen[size_t(v)]) {
                    seen[size_t(v)] = 1;
                    layer[size_t(v)] = layer[size_t(u)] + step;
                    queue.push_back(v);
                }
            };
            for (int k = start[size_t(u)]; k < start[size_t(u) + 1]; ++k)
                visit(edges[size_t(out[size_t(k)])].to, 1);
            for (int k = inStart[size_t(u)]; k < inStart[size_t(u) + 1]; ++k)
                visit(edges[size_t(in[size_t(k)])].from, -1);
        }
    }

    // Then every unit at least a generation below each of its parents',
    // in an order that settles the parents first.
    std::vector<int> pending(static_cast<size_t>(units));
    for (const RankEdge& e : edges)
        ++pending[size_t(e.to)];
    std::vector<int> topo;
    topo.reserve(size_t(units));
    for (int u = 0; u < units; ++u)
        if (pending[size_t(u)] == 0)
            topo.push_back(u);
    for (size_t i = 0; i < topo.size(); ++i) {
        const int u = topo[i];
        for (int k = start[size_t(u)]; k < start[size_t(u) + 1]; ++k) {
            const RankEdge& e = edges[size_t(out[size_t(k)])];
            layer[size_t(e.to)] = std::max(layer[size_t(e.to)], layer[size_t(u)] + 1);
            if (--pending[size_t(e.to)] == 0)
                topo.push_back(e.to);
        }
    }

    // Last, a unit with more lines on one side moves towards that side as
    // far as its relatives on the other side let it: shorter lines in all.
    const auto weights = [&](int u, int& up, int& down, int& lowestParent, int& highestChild) {
        up = down = 0;
        lowestParent = INT_MIN;
        highestChild = INT_MAX;
        for (int k = start[size_t(u)]; k < start[size_t(u) + 1]; ++k) {
            const RankEdge& e = edges[size_t(out[size_t(k)])];
            down += e.weight;
            highestChild = std::min(highestChild, layer[size_t(e.to)]);
        }
        for (int k = inStart[size_t(u)]; k < inStart[size_t(u) + 1]; ++k) {
            const RankEdge& e = edges[size_t(in[size_t(k)])];
            up += e.weight;
            lowestParent = std::max(lowestParent, layer[size_t(e.from)]);
        }
    };
    for (int round = 0; round < 2; ++round) {
        int up, down, lowestParent, highestChild;
        for (auto it = topo.rbegin(); it != topo.rend(); ++it) {
            weights(*it, up, down, lowestParent, highestChild);
            if (down > up && highestChild - 1 > layer[size_t(*it)])
                layer[size_t(*it)] = highestChild - 1;
        }
        for (int u : topo) {
            weights(u, up, down, lowestParent, highestChild);
            if (up > down && lowestParent + 1 < layer[size_t(u)])
                layer[size_t(u)] = lowestParent + 1;
        }
    }
    // Exact shortest lines for trees of a size where that stays quick.
    constexpr int LargestExact = 20000;
    if (units <= LargestExact)
        shortenEdges(units, edges, layer, 4 * units + 100);
    const int top = units ? *std::min_element(layer.begin(), layer.end()) : 0;
    for (int& l : layer)
        l -= top;
    return layer;
}

// The first order of each generation: a walk through the units that goes
// down to the children's families first, in the children's order, then up
// to the parents' families, so that relatives start out near each other.
void firstOrder(LayeredGraph& g)
{
    const SegmentIndex index(g);
    const int units = int(g.members.size());
    std::vector<char> seen(size_t(units), 0);
    std::vector<std::pair<qint64, int>> around;  // (key, unit)
    std::vector<int> stack;
    for (int root = 0; root < units; ++root) {
        if (seen[size_t(root)])
            continue;
        seen[size_t(root)] = 1;
        stack.push_back(root);
        while (!stack.empty()) {
            const int u = stack.back();
            stack.pop_back();
            g.order[size_t(g.layer[size_t(g.members[size_t(u)].front())])].push_back(u);
            around.clear();
            const std::vector<int>& nodes = g.members[size_t(u)];
            for (size_t m = 0; m < nodes.size(); ++m) {
                for (const int* s = index.downBegin(nodes[m]); s != index.downEnd(nodes[m]); ++s) {
                    const LayeredGraph::Segment& seg = g.segments[size_t(*s)];
                    around.emplace_back((qint64(m) << 32) + seg.upperPort, g.unitOf[size_t(seg.lower)]);
                }
                for (const int* s = index.upBegin(nodes[m]); s != index.upEnd(nodes[m]); ++s)
                    around.emplace_back(LLONG_MAX, g.unitOf[size_t(g.segments[size_t(*s)].upper)]);
            }
            std::stable_sort(around.begin(), around.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            // The stack takes the first neighbour last, so that it is walked first.
            for (auto it = around.rbegin(); it != around.rend(); ++it)
                if (!seen[size_t(it->second)]) {
                    seen[size_t(it->second)] = 1;
                    stack.push_back(it->second);
                }
        }
    }
}

}  // namespace

std::vector<std::pair<int, int>> sharedSpousePairs(const std::vector<LayoutFamily>& families)
{
    std::vector<std::pair<qint32, int>> spouses;
    for (int f = 0; f < int(families.size()); ++f) {
        if (families[size_t(f)].husband)
            spouses.emplace_back(families[size_t(f)].husband, f);
        if (families[size_t(f)].wife)
            spouses.emplace_back(families[size_t(f)].wife, f);
    }
    std::sort(spouses.begin(), spouses.end());
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 1; i < spouses.size(); ++i)
        if (spouses[i].first == spouses[i - 1].first && spouses[i].second != spouses[i - 1].second)
            pairs.emplace_back(spouses[i - 1].second, spouses[i].second);
    return pairs;
}

LayeredGraph layerFamilies(const std::vector<LayoutFamily>& families, const std::vector<LayoutLine>& lines)
{
    LayeredGraph g;
    g.families = int(families.size());
    for (const LayoutFamily& f : families)
        g.width.push_back(f.width);
    groupBySpouse(families, lines, g);

    std::vector<RankEdge> edges;
    for (const LayoutLine& line : lines) {
        const int a = g.unitOf[size_t(line.parents)], b = g.unitOf[size_t(line.own)];
        if (a != b)
            edges.push_back({a, b, 1});
    }
    std::sort(edges.begin(), edges.end(),
              [](const RankEdge& x, const RankEdge& y) { return std::pair(x.from, x.to) < std::pair(y.from, y.to); });
    std::vector<RankEdge> merged;
    for (const RankEdge& e : edges)
        if (!merged.empty() && merged.back().from == e.from && merged.back().to == e.to)
            ++merged.back().weight;
        else
            merged.push_back(e);
    const std::vector<int> unitLayer = unitLayers(int(g.members.size()), std::move(merged));

    g.layer.resize(families.size());
    int layers = 0;
    for (size_t f = 0; f < families.size(); ++f) {
        g.layer[f] = unitLayer[size_t(g.unitOf[f])];
        layers = std::max(layers, g.layer[f] + 1);
    }
    // Each line as segments between neighbouring generations, through a
    // waypoint in every generation it passes; a line within one generation
    // (between families of one unit) has none.
    for (const LayoutLine& line : lines) {
        int upper = line.parents, lower = line.own;
        qint64 upperPort = line.parentsPort, lowerPort = line.ownPort;
        if (g.layer[size_t(upper)] == g.layer[size_t(lower)])
            continue;
        if (g.layer[size_t(upper)] > g.layer[size_t(lower)]) {
            std::swap(upper, lower);
            std::swap(upperPort, lowerPort);
        }
        int from = upper;
        qint64 fromPort = upperPort;
        for (int l = g.layer[size_t(upper)] + 1; l < g.layer[size_t(lower)]; ++l) {
            const int waypoint = g.nodeCount();
            g.width.push_back(0);
            g.layer.push_back(l);
            g.unitOf.push_back(int(g.members.size()));
            g.members.push_back({waypoint});
            g.segments.push_back({from, waypoint, fromPort, 0});
            from = waypoint;
            fromPort = 0;
        }
        g.segments.push_back({from, lower, fromPort, lowerPort});
    }
    g.order.assign(size_t(layers), {});
    firstOrder(g);
    return g;
}

}  // namespace tw
