#pragma once

#include "print/PrintSurface.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QString>

#include <optional>
#include <variant>

namespace tw {

// The objects a chart is built from before it is cut into pages. Their
// coordinates are chart units (the Tree Area's own for its printed layout);
// fonts and pictures are shared with whoever built the chart.

// A text with its top-left corner at (x, y).
struct TPrnText {
    QString text;
    int x = 0;
    int y = 0;
    QFont font;
};

// A text centred on x, its top at y.
struct TPrnCenteredText {
    QString text;
    int x = 0;
    int y = 0;
    QFont font;
};

// A white box with rounded corners and a thin black outline.
struct TPrnBox {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

enum class ChartPenStyle : quint8 {
    Solid = 0,
    Dotted = 2,
};

struct TPrnLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    QColor colour = Qt::black;
    ChartPenStyle style = ChartPenStyle::Solid;
    int width = 0;  // 0: the thinnest the target draws
};

// A picture stretched into width × height, standing on y (its bottom edge).
struct TPrnBitmap {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QImage image;
};

using PrintObject = std::variant<TPrnText, TPrnCenteredText, TPrnBox, TPrnLine, TPrnBitmap>;

// Chart positions can leave the 32-bit range once offset and grown by text
// widths, so extents are kept wider.
struct ChartPoint {
    qint64 x = 0;
    qint64 y = 0;
};

// Chart units per device pixel.
struct ChartScale {
    double x = 1;
    double y = 1;
};

// The part of the page a grid page may draw on, device pixels; right and
// bottom are the box's edges.
struct ClipBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

enum class DrawOutcome {
    Missed,  // nothing of the object is inside the box
    Drawn,
    Failed,  // its device position is out of any drawable range
};

// Text sizes are measured with the object's font on the surface, in device
// pixels, and added to the chart position as they are.
ChartPoint topLeft(const PrintObject& object);
ChartPoint bottomRight(const PrintObject& object, PrintSurface& surface);
// False when a coordinate would leave the 32-bit range.
bool offset(PrintObject& object, int dx, int dy);

// Draws the object shifted by the offsets (device pixels) when any of it
// lies in the box; with `output` false it is only tested, for pages laid
// out but not output. The surface's font is left as it was.
DrawOutcome draw(const PrintObject& object, PrintSurface& surface, const ClipBox& box, int xOffset, int yOffset,
                 ChartScale scale, bool output);

// The part of a line inside the box, or none when it misses the box.
std::optional<QLine> clipLine(QLine line, const ClipBox& box);

}  // namespace tw
