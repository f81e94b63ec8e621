#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

namespace tw {

// The chart's plane: both axes run from 0 to MaxLongCoord long units.
inline constexpr qint64 MaxLongCoord = 2147470000;
// Where the view starts after start-up, after opening a database and after New.
inline constexpr qint64 StartOrigin = 1070000000;

// Rounding half away from zero, as every Tree Area computation rounds.
qint64 roundHalfAway(double value);

// The visible window onto the plane: origin (the long coordinates at the
// top-left pixel), zoom (long units per pixel, 1.0 = 100 %) and the size of
// the drawing area in pixels.
struct TreeView {
    qint64 originX = StartOrigin;
    qint64 originY = StartOrigin;
    float zoomFactor = 1.0f;
    QSize clientSize;

    qint64 visibleRight() const { return originX + roundHalfAway(clientSize.width() * double(zoomFactor)); }
    qint64 visibleBottom() const { return originY + roundHalfAway(clientSize.height() * double(zoomFactor)); }

    QPoint longToScreen(qint64 x, qint64 y) const;
    struct LongPoint {
        qint64 x = 0, y = 0;
        bool operator==(const LongPoint&) const = default;
    };
    LongPoint screenToLong(int px, int py) const;
    // Keeps the window on the plane: no negative origin, and no origin so far
    // right or down that the window would leave it.
    void calcWindowSize();
};

// Moves one origin coordinate by delta long units, keeping the window on the
// plane; true when it moved (scrolling stops at the edges).
bool ChangeWindowOrigin(qint64 delta, qint64& coordinate, int extentPixels, float zoomFactor);

// An area of the plane in long units, edges included; the empty one unites
// with anything to give that thing.
struct LongRect {
    qint64 left = 0, top = 0, right = -1, bottom = -1;
    bool isEmpty() const { return right < left || bottom < top; }
    LongRect united(const LongRect& other) const;
    bool operator==(const LongRect&) const = default;
};

// A segment clipped to the visible window (both in long units), so that
// coordinates near the plane's far edge never reach the pixel routines;
// nothing when it lies wholly outside.
struct LongSegment {
    qint64 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const LongSegment&) const = default;
};
std::optional<LongSegment> clipToWindow(LongSegment segment, qint64 left, qint64 top, qint64 right, qint64 bottom);

// The five parts of a family rectangle's text "F##S==F##S!!Y": husband's
// first names and surname, wife's first names and surname, year. A missing
// marker leaves its part and every later part empty.
struct FamRectNameParts {
    QString husbandFirstnames, husbandSurname, wifeFirstnames, wifeSurname, year;
    bool operator==(const FamRectNameParts&) const = default;
};
FamRectNameParts ExtractFamRectName(const QString& text);

// A position read from outside (a settings file, a GEDCOM file) kept on the
// plane for a rectangle of that extent.
qint64 clampToPlane(qint64 position, qint64 extent);

}  // namespace tw
