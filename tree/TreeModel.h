#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/db/DbValue.h"
#include "settings/IniFile.h"
#include "settings/ReportPhrases.h"
#include "tree/TreeCoordinates.h"

#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace tw {

class Progress;

// A child's icon along the bottom edge of its parents' rectangle.
struct TChildRec {
    qint32 code = 0;
    qint16 x = 0;  // offset of the icon from the rectangle's left edge
    bool male = false;
};

// One family on the chart.
struct TFamRect {
    qint32 left = 0, top = 0, right = 0, bottom = 0;
    qint32 code = 0;
    qint16 husbandX = 0, wifeX = 0;
    qint32 husbandCode = 0, wifeCode = 0;
    qint32 layer = 0;
    bool selected = false;
    QString name;  // "F##S==F##S!!Y"
    std::vector<TChildRec> children;
};

// The line from a person's child icon to the same person's spouse icon.
struct TBlobLinkRec {
    qint32 personCode = 0;
    bool male = false;
    bool childDefinite = true;
    bool spouseDefinite = true;
    qint32 x1 = 0, y1 = 0, x2 = 0, y2 = 0, midX = 0, midY = 0;
    qint32 parentFamilyCode = 0, marriageFamilyCode = 0;
    qint32 parentLayer = 0, marriageLayer = 0;
};

// The areas a rectangle and a link cover on the plane.
LongRect bounds(const TFamRect& r);
LongRect bounds(const TBlobLinkRec& link);

// Sizes of a rectangle, measured at 100 % in pixels and used as long units.
struct FamRectMetrics {
    int fontHeight = 13;
    int lineHeight = 11;
    int famRectHeight = 48;
    int famRectMinWidth = 60;
};

// Text widths of the rectangle font; the window measures, tests count.
using TextWidth = std::function<int(const QString&)>;

struct FamRectStyle {
    FamRectMetrics metrics;
    TextWidth textWidth;
    bool fullNames = false;     // "Display full names in family rectangles"
    bool marriageYear = false;  // "Display marriage year in family rectangles"
    ReportPhrases phrases;
};

// The two display options that add a line to a family rectangle.
enum class FamRectNames {
    Surnames,
    Full
};
enum class FamRectYear {
    Hidden,
    Shown
};

// Metrics from the font: the height of "W", the font's height and the width
// of "Wm. 8888W"; two to four lines by the two display options.
FamRectMetrics CalcFamRectAttrs(int heightOfW, int fontHeight, int minWidthText, FamRectNames names,
                                FamRectYear marriageYear);

// Colours of items outside the active layer, and of shadows.
Rgb GetGreyedColor(Rgb colour, Rgb background, int contrast);
Rgb CalcShadowColor(Rgb background);

// Every family's rectangle and every person's link line, built from the
// database in one pass and kept sorted: rectangles by right edge, links by
// person code.
class TreeModel {
public:
    Status createAllFamRects(db::Database& db, const FamRectStyle& style, Progress* progress = nullptr);
    Status createAllBlobLinks(db::Database& db);
    void deleteAllFamRectsAndLinks();

    // One family read again after an edit: sized, its icons placed, and moved
    // to its place in the list, still selected when it was; a family no longer
    // in the database loses its rectangle. Its children's links are then
    // rebuilt with addChildBlobLinks.
    Status sketchFamRect(db::Database& db, qint32 familyCode, const FamRectStyle& style);
    Status addChildBlobLinks(db::Database& db, qint32 familyCode);
    void deletePersonBlobLinks(qint32 person);
    // A family's rectangle taken off the chart (its record is being deleted).
    void deleteFamRect(qint32 familyCode);

    void setSelected(qint32 familyCode, bool selected);
    // The chart's copies of the families' layer: their rectangles and the
    // ends of the links that meet them.
    void setFamiliesLayer(const QSet<qint32>& familyCodes, qint32 layer);
    // Every rectangle and link end on the layer goes to the background.
    void clearLayer(qint32 layer);
    // Moves rectangles by (-dx, -dy) with the ends of their people's lines;
    // with a grid above 0 each new top is snapped to it (the left never
    // is). The list stays sorted by right edge.
    // LeaveUnsorted is for a run of moves; sortByRight must follow before
    // the list is searched again.
    enum class AfterMove {
        Resort,
        LeaveUnsorted
    };
    void moveFamRectsBy(const QList<qint32>& familyCodes, qint64 dx, qint64 dy, int grid,
                        AfterMove after = AfterMove::Resort);
    void sortByRight() { reindex(); }

    const std::vector<TFamRect>& famRects() const { return m_famRects; }
    const std::vector<TBlobLinkRec>& blobLinks() const { return m_blobLinks; }
    // The rectangle of a family (the handle the Families record stands for).
    const TFamRect* famRect(qint32 familyCode) const;

    // The first rectangle whose right edge is at or after x; -1 when none.
    int getFirstVisibleFamRect(qint64 x) const;
    // The first link of the person; -1 when none.
    int firstBlobLinkWithCode(qint32 person) const;

private:
    void reindex();
    // The code -> index entries of every rectangle from position from on.
    void reindexCodes(size_t from);
    Status readFamilies(db::Database& db, const QString& where, const QList<db::DbValue>& values);
    void size(TFamRect& r, const FamRectStyle& style) const;
    Status addLinksOf(db::Database& db, const QString& where, const QList<db::DbValue>& values);

    std::vector<TFamRect> m_famRects;
    std::vector<TBlobLinkRec> m_blobLinks;
    QHash<qint32, int> m_byCode;  // family code -> index in m_famRects
};

}  // namespace tw
