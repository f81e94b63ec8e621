#include "gedcom/DescentLoops.h"

#include <QStringList>

#include <algorithm>

namespace tw {

namespace {

// People and families share one numbering of nodes: a person's key is
// even, a family's odd.
qint64 personKey(qint64 code)
{
    return code * 2;
}
qint64 familyKey(qint64 code)
{
    return code * 2 + 1;
}
QString nodeText(qint64 key)
{
    return (key % 2 == 0 ? QStringLiteral("[P%1]") : QStringLiteral("[F%1]")).arg(key / 2);
}

// The loop from the node on the path at `first` down to the path's end,
// and back: its first and last steps, whatever its length.
DescentLoop describe(const std::vector<qint64>& keys, const std::vector<int>& path, size_t first)
{
    constexpr size_t Shown = 4;
    const size_t length = path.size() - first;
    QStringList steps;
    for (size_t i = first; i < path.size(); ++i) {
        if (length > 2 * Shown && i == first + Shown) {
            steps << QStringLiteral("... %1 more ...").arg(length - 2 * Shown);
            i = path.size() - Shown;
        }
        steps << nodeText(keys[size_t(path[i])]);
    }
    const qint64 start = keys[size_t(path[first])];
    steps << nodeText(start);
    const QString who =
        start % 2 == 0 ? QStringLiteral("%1 is their own ancestor") : QStringLiteral("%1 is its own ancestor");
    return {who.arg(nodeText(start)) + QStringLiteral(": ") + steps.join(QStringLiteral(" > "))};
}

}  // namespace

QList<DescentLoop> findDescentLoops(const std::vector<DescentLink>& links)
{
    // Dense node numbers, and the links as lists of successors.
    std::vector<std::pair<qint64, qint64>> edges;
    edges.reserve(links.size());
    for (const DescentLink& l : links)
        edges.emplace_back(l.kind == DescentLink::Kind::ParentOf ? personKey(l.person) : familyKey(l.family),
                           l.kind == DescentLink::Kind::ParentOf ? familyKey(l.family) : personKey(l.person));
    std::vector<qint64> keys;
    keys.reserve(edges.size() * 2);
    for (const auto& [from, to] : edges) {
        keys.push_back(from);
        keys.push_back(to);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    auto index = [&keys](qint64 key) {
        return int(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
    };
    const size_t n = keys.size();
    std::vector<int> firstEdge(n + 1, 0);
    for (const auto& e : edges)
        ++firstEdge[size_t(index(e.first)) + 1];
    for (size_t i = 0; i < n; ++i)
        firstEdge[i + 1] += firstEdge[i];
    std::vector<int> targets(edges.size());
    {
        std::vector<int> fill(firstEdge.begin(), firstEdge.end() - 1);
        for (const auto& e : edges)
            targets[size_t(fill[size_t(index(e.first))]++)] = index(e.second);
    }
    edges.clear();
    edges.shrink_to_fit();

    // Depth first, with the path kept by hand: a link back to a node on
    // the path closes a loop; each link is followed once, so each loop is
    // found once.
    enum : char {
        Unseen,
        OnPath,
        Done
    };
    std::vector<char> state(n, Unseen);
    std::vector<int> pathIndex(n, -1);
    std::vector<int> path;
    std::vector<int> nextEdge;
    QList<DescentLoop> loops;
    // People first, so that a loop is told from a person where it can be.
    std::vector<size_t> roots;
    roots.reserve(n);
    for (int kind = 0; kind < 2; ++kind)
        for (size_t i = 0; i < n; ++i)
            if (keys[i] % 2 == kind)
                roots.push_back(i);
    for (const size_t root : roots) {
        if (state[root] != Unseen)
            continue;
        path.push_back(int(root));
        nextEdge.push_back(firstEdge[root]);
        state[root] = OnPath;
        pathIndex[root] = 0;
        while (!path.empty()) {
            const size_t node = size_t(path.back());
            int& at = nextEdge.back();
            if (at == firstEdge[node + 1]) {
                state[node] = Done;
                path.pop_back();
                nextEdge.pop_back();
                continue;
            }
            const size_t next = size_t(targets[size_t(at++)]);
            if (state[next] == OnPath) {
                loops << describe(keys, path, size_t(pathIndex[next]));
            } else if (state[next] == Unseen) {
                state[next] = OnPath;
                pathIndex[next] = int(path.size());
                path.push_back(int(next));
                nextEdge.push_back(firstEdge[next]);
            }
        }
    }
    return loops;
}

}  // namespace tw
