/*
 * Builds and maintains the chart's family rectangles and the link lines between them from the
 * Families, Links and People tables. m_famRects stays sorted by right edge so that
 * getFirstVisibleFamRect can search it. m_byCode maps family codes to indices in that vector and
 * must be rewritten whenever elements shift. m_blobLinks stays sorted by person code so that each
 * person's links form one run. Links are placed from the rectangles' coordinates and icon offsets,
 * so rectangles must be sized before their links are built. Any change to a rectangle's geometry
 * means its links must be moved or rebuilt.
 */
#include "tree/TreeModel.h"

#include "base/Progress.h"
#include "core/db/Query.h"

#include <algorithm>

namespace tw {

FamRectMetrics CalcFamRectAttrs(int heightOfW, int fontHeight, int minWidthText, FamRectNames names,
                                FamRectYear marriageYear)
{
    FamRectMetrics m;
    m.fontHeight = fontHeight;
    // For example, a "W" 13 pixels high gives round(11.31) = 11.
    m.lineHeight = int(roundHalfAway(heightOfW * 0.87));
    // Two to four lines, as the options allow: with full names and the year shown that is 4 × 11 +
    // 15 = 59; with neither it is 2 × 11 + 15 = 37.
    const int lines = 4 - (names == FamRectNames::Full ? 0 : 1) - (marriageYear == FamRectYear::Shown ? 0 : 1);
    m.famRectHeight = m.lineHeight * lines + 15;
    m.famRectMinWidth = minWidthText;
    return m;
}

Rgb GetGreyedColor(Rgb colour, Rgb background, int contrast)
{
    // A contrast outside 1..40 (a hand-edited file) would divide by zero.
    const int divisor = 41 - std::clamp(contrast, 1, 40);
    auto channel = [divisor](int c, int b) {
        // When the colour is darker than the background, the difference is negative and the
        // division truncates it toward zero, so the result stays on the background's side.
        return quint8(b + (c - b) / divisor);
    };
    return Rgb{channel(colour.r, background.r), channel(colour.g, background.g), channel(colour.b, background.b)};
}

LongRect bounds(const TFamRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

LongRect bounds(const TBlobLinkRec& link)
{
    // A link may run up or leftward, so its ends are ordered to give a non-empty area.
    return {std::min(link.x1, link.x2), std::min(link.y1, link.y2), std::max(link.x1, link.x2),
            std::max(link.y1, link.y2)};
}

Rgb CalcShadowColor(Rgb background)
{
    auto channel = [](int c) {
        // For example, a channel of 255 becomes round(170.85) = 171.
        return quint8(roundHalfAway(c * 0.67));
    };
    return Rgb{channel(background.r), channel(background.g), channel(background.b)};
}

namespace {

// The rectangle's width by its names, before children widen it.
int nameWidth(const FamRectNameParts& parts, const FamRectStyle& style)
{
    int w;
    // The widest of the four name parts decides the width, doubled for a second column. On a tie,
    // the part found first is kept.
    if (style.fullNames) {
        QString widest = parts.husbandFirstnames;
        for (const QString* candidate : {&parts.husbandSurname, &parts.wifeSurname, &parts.wifeFirstnames})
            if (style.textWidth(*candidate) > style.textWidth(widest))
                widest = *candidate;
        w = 2 * style.textWidth(widest + u'W');
    } else {
        // A single line with both surnames joined by the report phrase, plus 20 of padding.
        w = style.textWidth(parts.husbandSurname + u' ' + style.phrases.phrase(phrase::SpouseJoin) + u' ' +
                            parts.wifeSurname) +
            20;
    }
    // Ten more, but never less than the minimum width from the metrics.
    return std::max(w + 10, style.metrics.famRectMinWidth);
}

qint16 offset(qint64 value)
{
    // Icon offsets are qint16, so larger values stop at 32767 instead of wrapping.
    return qint16(std::clamp<qint64>(value, 0, 32767));
}

}  // namespace

void TreeModel::deleteAllFamRectsAndLinks()
{
    m_famRects.clear();
    m_blobLinks.clear();
    // Clears the code map as well, so that no index points past the empty vector.
    m_byCode.clear();
}

Status TreeModel::readFamilies(db::Database& db, const QString& where, const QList<db::DbValue>& values)
{
    // Families, their children in stored order (the order index, then
    // insertion) and their parents in link order, appended to the list.
    auto bindAll = [&](db::Query& q) {
        for (const db::DbValue& v : values)
            q.addBind(v);
    };
    // Maps only the families read by this call to their indices. Children and spouses of other
    // families, which the filter may still return, are ignored.
    QHash<qint32, size_t> added;
    // The links of the families read; for the whole table no filter at all,
    // which lets the query walk its index instead of probing per row.
    auto ofFamilies = [&](const QString& column) {
        return where == u"1" ? QStringLiteral("1")
                             : QStringLiteral("%1 IN (SELECT Code FROM Families f WHERE %2)").arg(column, where);
    };
    {
        db::Query families(db, QStringLiteral("SELECT Code, FamRectX, FamRectY, FamRectName, Layer FROM Families f "
                                              "WHERE %1 ORDER BY Code")
                                   .arg(where));
        bindAll(families);
        // Rectangles are appended with only left and top set. The caller sizes them and sorts them
        // into place.
        while (families.next()) {
            TFamRect r;
            r.code = qint32(families.integer(0));
            r.left = qint32(families.integer(1));
            r.top = qint32(families.integer(2));
            r.name = families.string(3);
            r.layer = qint32(families.integer(4));
            added.insert(r.code, m_famRects.size());
            m_famRects.push_back(std::move(r));
        }
        // On a failure, the rectangles read so far stay appended; the caller must re-sort and
        // re-index.
        if (!families.status())
            return families.status();
    }
    {
        db::Query children(db, QStringLiteral("SELECT l.PersFam, l.ChildMarr, p.Male FROM Links l JOIN People p ON "
                                              "p.Code = l.ChildMarr WHERE l.RecType = 'F' AND %1 "
                                              "ORDER BY l.PersFam, l.\"Order\", l._RecNo")
                                   .arg(ofFamilies(QStringLiteral("l.PersFam"))));
        bindAll(children);
        while (children.next()) {
            const auto it = added.constFind(qint32(children.integer(0)));
            if (it != added.constEnd())
                m_famRects[*it].children.push_back({qint32(children.integer(1)), 0, children.integer(2) != 0});
        }
        if (!children.status())
            return children.status();
    }
    {
        // The first man and the first woman linked as parents are the
        // husband and wife, as everywhere else in the program.
        db::Query spouses(
            db, QStringLiteral("SELECT l.ChildMarr, l.PersFam, p.Male FROM Links l JOIN People p ON "
                               "p.Code = l.PersFam WHERE l.RecType = 'P' AND %1 ORDER BY l.ChildMarr, l._RecNo")
                    .arg(ofFamilies(QStringLiteral("l.ChildMarr"))));
        bindAll(spouses);
        while (spouses.next()) {
            const auto it = added.constFind(qint32(spouses.integer(0)));
            if (it == added.constEnd())
                continue;
            TFamRect& r = m_famRects[*it];
            qint32& slot = spouses.integer(2) != 0 ? r.husbandCode : r.wifeCode;
            // A slot already filled is kept, so later parents of the same sex are ignored.
            if (slot == 0)
                slot = qint32(spouses.integer(1));
        }
        if (!spouses.status())
            return spouses.status();
    }
    return {};
}

void TreeModel::size(TFamRect& r, const FamRectStyle& style) const
{
    qint64 w = nameWidth(ExtractFamRectName(r.name), style);
    const qint64 n = qint64(r.children.size());
    // Each child needs 13 units, plus 8 of margin: five children need at least 73.
    w = std::max(w, n * 13 + 8);
    // Positions come from the file: keep the whole rectangle on the plane.
    r.left = qint32(clampToPlane(r.left, w));
    r.top = qint32(clampToPlane(r.top, style.metrics.famRectHeight));
    r.right = qint32(r.left + w);
    r.bottom = r.top + style.metrics.famRectHeight;
    if (n > 0) {  // a family without children has no icons to spread
        // Icons are spread evenly and centred. With w 73 and five children, step is 13 and margin
        // 10, so the icons start at 7, 20, 33, 46 and 59; the 3 subtracted puts the icon's middle
        // at the computed point.
        const qint64 step = (w - 8) / n;
        const qint64 margin = (w - step * (n - 1)) / 2;
        for (qint64 i = 0; i < n; ++i)
            r.children[size_t(i)].x = offset(margin + step * i - 3);
    }
    // w/4 is truncated first, so with w 73 the wife's icon sits at 18 × 3 − 3 = 51. A missing
    // spouse keeps offset 0.
    r.husbandX = r.husbandCode != 0 ? offset(w / 4 - 3) : qint16(0);
    r.wifeX = r.wifeCode != 0 ? offset(w / 4 * 3 - 3) : qint16(0);
}

Status TreeModel::createAllFamRects(db::Database& db, const FamRectStyle& style, Progress* progress)
{
    // The links are cleared too, because their coordinates come from rectangles about to be
    // replaced; createAllBlobLinks must follow.
    deleteAllFamRectsAndLinks();
    // Read everything in three passes over the tables, then size and sort
    // once: building one rectangle at a time would cost a search per row.
    if (Status s = readFamilies(db, QStringLiteral("1"), {}); !s)
        return s;
    if (progress)
        progress->start(QStringLiteral("Updating Tree Area display"), qint64(m_famRects.size()),
                        Progress::Abort::NotOffered);
    ProgressTicker ticker(progress);
    qint64 done = 0;
    for (TFamRect& r : m_famRects) {
        // The abort result is not used, since abort is not offered; the call only reports
        // progress.
        ticker.aborted(++done);
        size(r, style);
    }
    // Sorts by right edge and builds the code map once for all the rectangles.
    reindex();
    if (progress)
        progress->finish();
    return {};
}

Status TreeModel::sketchFamRect(db::Database& db, qint32 familyCode, const FamRectStyle& style)
{
    // The selection is the chart's, not the database's: a family read again
    // stays selected.
    const TFamRect* old = famRect(familyCode);
    const bool selected = old && old->selected;
    // Deleting first means the appended copy is the only rectangle with this code.
    deleteFamRect(familyCode);
    const size_t before = m_famRects.size();
    if (Status s = readFamilies(db, QStringLiteral("f.Code = ?"), {familyCode}); !s) {
        // Restores the sort and the code map after a partial read.
        reindex();
        return s;
    }
    // When nothing was appended, the family is gone, and its rectangle stays deleted.
    if (m_famRects.size() > before) {
        // Moved to its place by its right edge, the rest stay sorted.
        TFamRect r = std::move(m_famRects.back());
        m_famRects.pop_back();
        r.selected = selected;
        size(r, style);
        // upper_bound puts the family after any with the same right edge.
        const auto place = std::upper_bound(m_famRects.begin(), m_famRects.end(), r.right,
                                            [](qint32 right, const TFamRect& e) { return right < e.right; });
        const size_t at = size_t(place - m_famRects.begin());
        m_famRects.insert(place, std::move(r));
        // Only indices from the insertion point on have shifted; the earlier entries stay valid.
        reindexCodes(at);
    }
    return {};
}

void TreeModel::deleteFamRect(qint32 familyCode)
{
    const auto it = m_byCode.constFind(familyCode);
    if (it == m_byCode.constEnd())
        return;
    const size_t at = size_t(*it);
    m_byCode.erase(it);
    // Every later rectangle moves down one place, so their entries are rewritten from the same
    // index.
    m_famRects.erase(m_famRects.begin() + qsizetype(at));
    reindexCodes(at);
}

void TreeModel::setSelected(qint32 familyCode, bool selected)
{
    if (const auto it = m_byCode.constFind(familyCode); it != m_byCode.constEnd())
        m_famRects[size_t(*it)].selected = selected;
}

void TreeModel::setFamiliesLayer(const QSet<qint32>& familyCodes, qint32 layer)
{
    for (qint32 family : familyCodes)
        if (const auto it = m_byCode.constFind(family); it != m_byCode.constEnd())
            m_famRects[size_t(*it)].layer = layer;
    // One walk over the links, whatever the number of families.
    for (TBlobLinkRec& link : m_blobLinks) {
        // A link may meet two of the families, and both of its ends are checked.
        if (familyCodes.contains(link.parentFamilyCode))
            link.parentLayer = layer;
        if (familyCodes.contains(link.marriageFamilyCode))
            link.marriageLayer = layer;
    }
}

void TreeModel::clearLayer(qint32 layer)
{
    for (TFamRect& r : m_famRects)
        if (r.layer == layer)
            r.layer = 0;
    // Layer 0 is where the rectangles and links go when their layer is cleared.
    for (TBlobLinkRec& link : m_blobLinks) {
        if (link.parentLayer == layer)
            link.parentLayer = 0;
        if (link.marriageLayer == layer)
            link.marriageLayer = 0;
    }
}

void TreeModel::moveFamRectsBy(const QList<qint32>& familyCodes, qint64 dx, qint64 dy, int grid, AfterMove after)
{
    auto middle = [](TBlobLinkRec& link) {
        // The midpoint is offset from the first end: from x1 100 to x2 151 it is 100 + round(25.5)
        // = 126.
        link.midX = link.x1 + qint32(roundHalfAway((link.x2 - link.x1) / 2.0));
        link.midY = link.y1 + qint32(roundHalfAway((link.y2 - link.y1) / 2.0));
    };
    for (qint32 code : familyCodes) {
        const auto it = m_byCode.constFind(code);
        if (it == m_byCode.constEnd())
            continue;
        TFamRect& r = m_famRects[size_t(*it)];
        qint64 top = r.top - dy;
        if (grid > 0)
            top = roundHalfAway(double(top) / grid) * grid;
        const qint64 movedY = r.top - top;  // the vertical move after snapping
        r.left = qint32(r.left - dx);
        r.right = qint32(r.right - dx);
        r.bottom = qint32(r.bottom - movedY);
        r.top = qint32(top);
        // The couple's lines end here; the children's lines start here.
        for (qint32 spouse : {r.husbandCode, r.wifeCode}) {
            // A spouse code of 0 or less has no links to walk, so the start is -1.
            for (int i = spouse > 0 ? firstBlobLinkWithCode(spouse) : -1;
                 i >= 0 && size_t(i) < m_blobLinks.size() && m_blobLinks[size_t(i)].personCode == spouse; ++i) {
                TBlobLinkRec& link = m_blobLinks[size_t(i)];
                // A spouse's links to other marriages end on other rectangles and stay where they
                // are.
                if (link.marriageFamilyCode != code)
                    continue;
                link.x2 = qint32(link.x2 - dx);
                link.y2 = qint32(link.y2 - movedY);
                middle(link);
            }
        }
        // These links start at this rectangle's bottom edge, so their first end moves.
        for (const TChildRec& child : r.children) {
            for (int i = firstBlobLinkWithCode(child.code);
                 i >= 0 && size_t(i) < m_blobLinks.size() && m_blobLinks[size_t(i)].personCode == child.code; ++i) {
                TBlobLinkRec& link = m_blobLinks[size_t(i)];
                link.x1 = qint32(link.x1 - dx);
                link.y1 = qint32(link.y1 - movedY);
                middle(link);
            }
        }
    }
    // The right edges have changed, so the vector must be re-sorted. The code map still holds
    // until then, because moving does not reorder elements.
    if (after == AfterMove::Resort)
        reindex();
}

void TreeModel::reindex()
{
    // A stable sort keeps rectangles with equal right edges in their previous order.
    std::stable_sort(m_famRects.begin(), m_famRects.end(),
                     [](const TFamRect& a, const TFamRect& b) { return a.right < b.right; });
    m_byCode.clear();
    m_byCode.reserve(qsizetype(m_famRects.size()));
    reindexCodes(0);
}

void TreeModel::reindexCodes(size_t from)
{
    for (size_t i = from; i < m_famRects.size(); ++i)
        m_byCode.insert(m_famRects[i].code, int(i));
}

const TFamRect* TreeModel::famRect(qint32 familyCode) const
{
    const auto it = m_byCode.constFind(familyCode);
    // The pointer points into m_famRects, so any later insert, erase or sort of the vector can
    // invalidate it.
    return it == m_byCode.constEnd() ? nullptr : &m_famRects[size_t(*it)];
}

Status TreeModel::createAllBlobLinks(db::Database& db)
{
    m_blobLinks.clear();
    // The filter "1" selects every pair; the rectangles must already exist, because pairs without
    // them are skipped.
    return addLinksOf(db, QStringLiteral("1"), {});
}

void TreeModel::deletePersonBlobLinks(qint32 person)
{
    int first = firstBlobLinkWithCode(person);
    if (first < 0)
        return;
    auto end = m_blobLinks.begin() + first;
    // The person's links are contiguous because the vector is sorted by person code.
    while (end != m_blobLinks.end() && end->personCode == person)
        ++end;
    m_blobLinks.erase(m_blobLinks.begin() + first, end);
}

Status TreeModel::addChildBlobLinks(db::Database& db, qint32 familyCode)
{
    const TFamRect* r = famRect(familyCode);
    if (!r)
        return {};
    for (const TChildRec& child : r->children) {
        // Deleting first keeps each child's links from being duplicated. On a failure, children
        // already done keep their rebuilt links.
        deletePersonBlobLinks(child.code);
        if (Status s = addLinksOf(db, QStringLiteral("lp.PersFam = ?"), {child.code}); !s)
            return s;
    }
    return {};
}

Status TreeModel::addLinksOf(db::Database& db, const QString& where, const QList<db::DbValue>& values)
{
    // Every pair of a person's child entry and spouse entry.
    db::Query pairs(db, QStringLiteral("SELECT lp.PersFam, lp.ChildMarr, lp.Definite, lf.PersFam, lf.Definite, "
                                       "p.Male FROM Links lf JOIN Links lp ON lp.RecType = 'P' AND lp.PersFam = "
                                       "lf.ChildMarr JOIN People p ON p.Code = lp.PersFam WHERE lf.RecType = 'F' "
                                       "AND %1 ORDER BY lp.PersFam, lf._RecNo, lp.ChildMarr")
                            .arg(where));
    for (const db::DbValue& v : values)
        pairs.addBind(v);
    std::vector<TBlobLinkRec> found;
    while (pairs.next()) {
        // Column 3 is the family the person is a child of, and column 1 is the person's own
        // marriage.
        const TFamRect* parent = famRect(qint32(pairs.integer(3)));
        const TFamRect* marriage = famRect(qint32(pairs.integer(1)));
        if (!parent || !marriage)
            continue;
        const qint32 person = qint32(pairs.integer(0));
        const auto child = std::find_if(parent->children.begin(), parent->children.end(),
                                        [person](const TChildRec& c) { return c.code == person; });
        // A person missing from the parent rectangle's children has no icon to start the line
        // from.
        if (child == parent->children.end())
            continue;
        TBlobLinkRec link;
        link.personCode = person;
        link.male = pairs.integer(5) != 0;
        // A null Definite counts as definite.
        link.spouseDefinite = pairs.isNull(2) || pairs.integer(2) != 0;
        link.childDefinite = pairs.isNull(4) || pairs.integer(4) != 0;
        // The +3 turns the icon's offset into its middle, matching the -3 used in size.
        link.x1 = parent->left + child->x + 3;
        link.y1 = parent->bottom;
        // The line ends at the icon matching the person's sex on the marriage rectangle's top
        // edge.
        link.x2 = marriage->left + (link.male ? marriage->husbandX : marriage->wifeX) + 3;
        link.y2 = marriage->top;
        link.midX = link.x1 + qint32(roundHalfAway((link.x2 - link.x1) / 2.0));
        link.midY = link.y1 + qint32(roundHalfAway((link.y2 - link.y1) / 2.0));
        link.parentFamilyCode = parent->code;
        link.marriageFamilyCode = marriage->code;
        link.parentLayer = parent->layer;
        link.marriageLayer = marriage->layer;
        found.push_back(link);
    }
    if (!pairs.status())
        return pairs.status();
    // Into the list by person code; the query gave each person's links together.
    if (m_blobLinks.empty()) {
        // The query is ordered by person code, so the result can be taken as it is.
        m_blobLinks = std::move(found);
        return {};
    }
    for (const TBlobLinkRec& link : found) {
        // upper_bound places each link after any existing links of the same person, so the found
        // links keep their query order.
        const auto place = std::upper_bound(m_blobLinks.begin(), m_blobLinks.end(), link.personCode,
                                            [](qint32 code, const TBlobLinkRec& l) { return code < l.personCode; });
        m_blobLinks.insert(place, link);
    }
    return {};
}

int TreeModel::getFirstVisibleFamRect(qint64 x) const
{
    // Requires the sort by right edge: with right edges 10, 20 and 30, an x of 20 gives index 1.
    const auto it = std::lower_bound(m_famRects.begin(), m_famRects.end(), x,
                                     [](const TFamRect& r, qint64 value) { return r.right < value; });
    return it == m_famRects.end() ? -1 : int(it - m_famRects.begin());
}

int TreeModel::firstBlobLinkWithCode(qint32 person) const
{
    const auto it = std::lower_bound(m_blobLinks.begin(), m_blobLinks.end(), person,
                                     [](const TBlobLinkRec& l, qint32 value) { return l.personCode < value; });
    // lower_bound finds where the person would go; -1 is returned unless a link with that code is
    // actually there.
    return it == m_blobLinks.end() || it->personCode != person ? -1 : int(it - m_blobLinks.begin());
}

}  // namespace tw
