#include "tree/FamilyArrangement.h"

#include "base/Progress.h"
#include "core/db/Query.h"
#include "tree/BlockPlacement.h"
#include "tree/FamilyPlacement.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace tw {

namespace {

// Spacing in long units where the layout has no grid.
constexpr qint64 Gap = 10;
constexpr int NoFamily = -1;

using CodePair = std::pair<qint32, qint32>;

// Who is next to a family on the chart: the families its children married
// into and its spouses' parents' families. The links are read once, in the
// orders the indexes keep, and looked up by binary search.
class FamilyNeighbours {
public:
    Status load(db::Database& db)
    {
        // Each person's marriages in their stored order.
        if (Status s = read(db,
                            QStringLiteral("SELECT PersFam, ChildMarr FROM Links WHERE RecType = 'P' "
                                           "ORDER BY PersFam, \"Order\", _RecNo"),
                            m_marriages);
            !s)
            return s;
        // The family each person was first linked to as a child.
        if (Status s = read(db,
                            QStringLiteral("SELECT ChildMarr, PersFam FROM Links WHERE RecType = 'F' "
                                           "ORDER BY ChildMarr, _RecNo"),
                            m_childOf);
            !s)
            return s;
        m_childOf.erase(std::unique(m_childOf.begin(), m_childOf.end(),
                                    [](const CodePair& a, const CodePair& b) { return a.first == b.first; }),
                        m_childOf.end());
        return {};
    }

    // The families the children of r married into, r itself left out, in
    // the order of the children and then of each child's marriages.
    template <typename Visit> void childrenFamilies(const TFamRect& r, Visit visit) const
    {
        for (const TChildRec& child : r.children) {
            auto [from, to] = std::equal_range(m_marriages.begin(), m_marriages.end(), CodePair{child.code, 0},
                                               [](const CodePair& a, const CodePair& b) { return a.first < b.first; });
            for (auto it = from; it != to; ++it)
                if (it->second != r.code)
                    visit(it->second);
        }
    }

    qint32 parentsFamily(qint32 person) const
    {
        auto it = std::lower_bound(m_childOf.begin(), m_childOf.end(), CodePair{person, 0},
                                   [](const CodePair& a, const CodePair& b) { return a.first < b.first; });
        return person != 0 && it != m_childOf.end() && it->first == person ? it->second : 0;
    }

private:
    static Status read(db::Database& db, const QString& sql, std::vector<CodePair>& into)
    {
        db::Query q(db, sql);
        while (q.next())
            into.emplace_back(qint32(q.integer(0)), qint32(q.integer(1)));
        return q.status();
    }

    std::vector<CodePair> m_marriages;  // (person, family), sorted by person
    std::vector<CodePair> m_childOf;    // (person, first family as child)
};

// A new family while it is being arranged.
struct Node {
    const TFamRect* rect = nullptr;
    qint64 left = 0, top = 0;
    bool arranged = false;
    int placedBy = NoFamily;  // the node whose arrangement placed this one
    qint64 shift = 0;         // moves this node and everything it placed
};

// Each new family goes where its place in the family lines puts it. A
// family's descendants and ancestors move with it whenever it is shifted;
// the shifts are noted on the family and added up once at the end, walking
// the families in the order they were placed, so arranging costs time in
// proportion to the families, however deep or wide the lines run. The walk
// keeps its own stack: a line thousands of generations deep is no danger.
class Arrangement {
public:
    Arrangement(const TreeModel& model, const FamilyNeighbours& neighbours, const QList<qint32>& newFamilies, int grid,
                Progress* progress)
        : m_neighbours(neighbours)
        , m_grid(grid > 0 ? grid : 60)
        , m_snap(grid)
        , m_progress(progress)
    {
        m_nodes.reserve(size_t(newFamilies.size()));
        for (qint32 code : newFamilies)
            if (const TFamRect* r = model.famRect(code); r && !m_index.contains(code)) {
                m_index.insert(code, int(m_nodes.size()));
                m_nodes.push_back({r, r->left, r->top});
            }
    }

    bool aborted() const { return m_aborted; }
    int nodeOf(qint32 code) const { return m_index.value(code, NoFamily); }
    // The family and what it brings with it, placed from `at`; nothing when
    // it was placed before (or the user aborted).
    std::optional<LongRect> arrange(int node, TreeView::LongPoint at);
    void shift(int node, qint64 dx)
    {
        if (!m_aborted)
            m_nodes[size_t(node)].shift += dx;
    }
    // Every placed family's final place, the block offset taken away.
    QList<std::pair<qint32, TreeView::LongPoint>> places(qint64 dx, qint64 dy);

private:
    struct Frame {
        int node;
        int excluded;
        TreeView::LongPoint at;
        LongRect box;
        enum class Step {
            Children,
            HusbandsParents,
            WifesParents,
            Done
        } step = Step::Children;
        std::vector<int> next;  // the children's families still to place
        size_t nextAt = 0;
        std::vector<std::pair<int, LongRect>> below;
    };

    // Starts a node's arrangement on the stack; false when it cannot be.
    bool enter(int node, int excluded, TreeView::LongPoint at);
    // Takes a finished sub-arrangement into the frame that asked for it.
    void collect(Frame& frame, int sub, const std::optional<LongRect>& box);
    void placeChildrenRow(Frame& frame);

    qint64 snapped(qint64 top) const { return m_snap > 0 ? roundHalfAway(double(top) / m_snap) * m_snap : top; }
    LongRect boxOf(const Node& n) const
    {
        return {n.left, n.top, n.left + n.rect->right - n.rect->left, n.top + n.rect->bottom - n.rect->top};
    }

    const FamilyNeighbours& m_neighbours;
    qint64 m_grid;
    int m_snap;
    Progress* m_progress;
    qint64 m_steps = 0;
    bool m_aborted = false;
    std::vector<Node> m_nodes;
    QHash<qint32, int> m_index;
    std::vector<int> m_placedOrder;
    std::vector<Frame> m_stack;
};

bool Arrangement::enter(int node, int excluded, TreeView::LongPoint at)
{
    if (m_progress && !m_aborted)
        m_aborted = m_progress->aborted(++m_steps);
    if (m_aborted || node == NoFamily || m_nodes[size_t(node)].arranged)
        return false;
    Node& n = m_nodes[size_t(node)];
    n.arranged = true;
    n.placedBy = m_stack.empty() ? NoFamily : m_stack.back().node;
    n.left = at.x;
    n.top = snapped(at.y);
    m_placedOrder.push_back(node);

    Frame frame{node, excluded, at, boxOf(n), Frame::Step::Children, {}, 0, {}};
    const qint32 excludedCode = excluded == NoFamily ? 0 : m_nodes[size_t(excluded)].rect->code;
    m_neighbours.childrenFamilies(*n.rect, [&](qint32 code) {
        if (const int sub = nodeOf(code); sub != NoFamily && code != excludedCode)
            frame.next.push_back(sub);
    });
    m_stack.push_back(std::move(frame));
    return true;
}

std::optional<LongRect> Arrangement::arrange(int root, TreeView::LongPoint at)
{
    if (!enter(root, NoFamily, at))
        return std::nullopt;
    std::optional<LongRect> finished;
    int finishedNode = NoFamily;
    while (!m_stack.empty()) {
        Frame& frame = m_stack.back();
        if (finishedNode != NoFamily) {
            collect(frame, finishedNode, finished);
            finishedNode = NoFamily;
        }
        const Node& n = m_nodes[size_t(frame.node)];
        using Step = Frame::Step;
        if (frame.step == Step::Children) {
            // The children's families in a row two grid steps below.
            if (frame.nextAt < frame.next.size()) {
                enter(frame.next[frame.nextAt++], frame.node, {frame.at.x, n.top + 2 * m_grid});
                continue;
            }
            placeChildrenRow(frame);
            frame.step = Step::HusbandsParents;
        }
        if (frame.step == Step::HusbandsParents || frame.step == Step::WifesParents) {
            // The husband's parents above, ending left of what is placed;
            // the wife's above, starting right of it.
            const bool husband = frame.step == Step::HusbandsParents;
            frame.step = husband ? Step::WifesParents : Step::Done;
            const qint32 parents = m_neighbours.parentsFamily(husband ? n.rect->husbandCode : n.rect->wifeCode);
            const int q = nodeOf(parents);
            if (q == NoFamily || q == frame.excluded)
                continue;
            const qint64 centre = (n.left + n.left + n.rect->right - n.rect->left) / 2;
            const qint64 width = m_nodes[size_t(q)].rect->right - m_nodes[size_t(q)].rect->left;
            const qint64 x = husband ? centre - width : centre + Gap;
            enter(q, frame.node, {x, n.top - 2 * m_grid});
            continue;
        }
        finished = frame.box;
        finishedNode = frame.node;
        m_stack.pop_back();
    }
    return finished;
}

void Arrangement::collect(Frame& frame, int sub, const std::optional<LongRect>& box)
{
    if (!box)
        return;
    if (frame.step == Frame::Step::Children) {
        frame.below.emplace_back(sub, *box);
        return;
    }
    // A parents' family: kept clear of the box on its side.
    const bool husband = frame.step == Frame::Step::WifesParents;  // the step has moved on
    LongRect placed = *box;
    const qint64 dx = husband ? (frame.box.left < placed.right ? frame.box.left - placed.right - Gap : 0)
                              : (placed.left < frame.box.right ? frame.box.right - placed.left + Gap : 0);
    if (dx != 0) {
        shift(sub, dx);
        placed.left += dx;
        placed.right += dx;
    }
    frame.box = frame.box.united(placed);
}

void Arrangement::placeChildrenRow(Frame& frame)
{
    if (frame.below.empty())
        return;
    qint64 width = Gap * qint64(frame.below.size() - 1);
    for (const auto& [node, box] : frame.below)
        width += box.right - box.left;
    qint64 x = frame.at.x - width / 2;
    for (auto& [node, box] : frame.below) {
        const qint64 dx = x - box.left;
        shift(node, dx);
        box.left += dx;
        box.right += dx;
        x = box.right + Gap;
        frame.box = frame.box.united(box);
    }
    // A wide row of descendants lifts its parents.
    Node& n = m_nodes[size_t(frame.node)];
    n.top = snapped(n.top - (width / 500) * m_grid);
    frame.box.top = std::min(frame.box.top, n.top);
}

QList<std::pair<qint32, TreeView::LongPoint>> Arrangement::places(qint64 dx, qint64 dy)
{
    // Parents were placed before what they placed, so one pass in that
    // order hands every shift down.
    QList<std::pair<qint32, TreeView::LongPoint>> result;
    result.reserve(qsizetype(m_placedOrder.size()));
    for (int i : m_placedOrder) {
        Node& n = m_nodes[size_t(i)];
        if (n.placedBy != NoFamily)
            n.shift += m_nodes[size_t(n.placedBy)].shift;
        result.append({n.rect->code, {n.left + n.shift - dx, n.top - dy}});
    }
    return result;
}

}  // namespace

Status PositionAddedFamRects(db::Database& db, TreeModel& model, const QList<qint32>& newFamilies,
                             TreeView::LongPoint topLeft, int grid, Progress* progress)
{
    FamilyNeighbours neighbours;
    if (Status s = neighbours.load(db); !s)
        return s;
    if (progress)
        progress->start(QStringLiteral("Arranging new families"), newFamilies.size(), Progress::Abort::Offered);
    Arrangement arrangement(model, neighbours, newFamilies, grid, progress);
    LongRect all{MaxLongCoord, MaxLongCoord, 0, -MaxLongCoord};
    for (qint32 f : newFamilies) {
        if (arrangement.aborted())
            break;
        const int node = arrangement.nodeOf(f);
        std::optional<LongRect> tree = arrangement.arrange(node, {all.right + 100, 0});
        if (!tree)
            continue;
        if (tree->left < all.right) {
            const qint64 dx = all.right + Gap - tree->left;
            arrangement.shift(node, dx);
            tree->left += dx;
            tree->right += dx;
        }
        all = {std::min(all.left, tree->left), std::min(all.top, tree->top), std::max(all.right, tree->right),
               std::max(all.bottom, tree->bottom)};
    }
    // The whole block goes to the point asked for, unless the user stopped.
    qint64 dx = 0, dy = 0;
    if (!arrangement.aborted() && all.left <= all.right) {
        const auto snap = [grid](qint64 top) {
            return grid > 0 ? roundHalfAway(double(top) / grid) * grid : top;
        };
        const auto inBlock = [&](qint32 code) {
            return arrangement.nodeOf(code) != NoFamily;
        };
        TreeView::LongPoint at =
            freePlaceForBlock(model, inBlock, all.right - all.left, all.bottom - all.top, {topLeft.x, snap(topLeft.y)});
        dx = all.left - at.x;
        dy = all.top - snap(at.y);
    }
    for (const auto& [code, at] : arrangement.places(dx, dy)) {
        const TFamRect* r = model.famRect(code);
        model.moveFamRectsBy({code}, r->left - at.x, r->top - at.y, 0, TreeModel::AfterMove::LeaveUnsorted);
    }
    model.sortByRight();
    if (progress)
        progress->finish();
    if (Status s = StoreFamRectPlaces(db, model, newFamilies); !s)
        return s;
    if (arrangement.aborted())
        return makeError(ErrorCode::Aborted, QStringLiteral("Aborted by user"));
    return {};
}

}  // namespace tw
