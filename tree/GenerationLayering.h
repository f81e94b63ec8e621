#pragma once

#include "tree/GenerationLayout.h"
#include "tree/LayeredGraph.h"

#include <numeric>
#include <utility>

namespace tw {

class UnionFind {
public:
    explicit UnionFind(int n)
        : m_parent(size_t(n))
    {
        std::iota(m_parent.begin(), m_parent.end(), 0);
    }
    int find(int a)
    {
        while (m_parent[size_t(a)] != a)
            a = m_parent[size_t(a)] = m_parent[size_t(m_parent[size_t(a)])];
        return a;
    }
    void unite(int a, int b)
    {
        a = find(a);
        b = find(b);
        if (a != b)
            m_parent[size_t(std::max(a, b))] = std::min(a, b);
    }

private:
    std::vector<int> m_parent;
};

// Pairs of families with a spouse in common, each family paired with the
// next of the same spouse in index order: a chain per spouse.
std::vector<std::pair<int, int>> sharedSpousePairs(const std::vector<LayoutFamily>& families);

// Gives each family of one connected tree its generation: families that
// share a spouse together (unless a line runs between them); a family
// below every family its people are children of, the lines as short in
// all as the network simplex method finds them; a loop in the data broken
// where a walk first closes it. Lines that span generations get a
// waypoint in each generation between; the first order of every
// generation follows a walk of the tree, children in their order.
LayeredGraph layerFamilies(const std::vector<LayoutFamily>& families, const std::vector<LayoutLine>& lines);

}  // namespace tw
