#pragma once

#include <QString>

#include <optional>

namespace tw {

enum class ZoomDirection {
    In,
    Out
};

// The zoom ladder: 100, 85, 70, 50, 30, 20, 15, 10, 8, 6 per cent, then
// halving (and doubling back up). The next percentage as the "Scale" edit
// shows it; nothing when zooming in at 100 %.
std::optional<QString> GetNextZoomPercent(ZoomDirection direction, float zoomFactor);

// "Scale" text to zoom factor (long units per pixel); nothing outside
// 0.0001 .. 100 per cent.
std::optional<float> zoomFactorFromPercent(const QString& text);

// Which zoom commands a zoom allows: zooming in below 100 %, zooming out
// above 0.001 % (zoom factor 100000), normal view anywhere but at 100 %.
struct ZoomCommands {
    bool zoomIn = false;
    bool zoomOut = false;
    bool normal = false;
    bool operator==(const ZoomCommands&) const = default;
};
ZoomCommands zoomCommandStates(float zoomFactor);

// Which drawing pass an item belongs to while a layer is chosen: the
// filter is 0 (all layers), -1 (the background layer) or a layer code.
enum class DrawPass {
    Active,
    Greyed,
    None
};
DrawPass familyPass(int filter, int layer);
DrawPass linkPass(int filter, int parentLayer, int marriageLayer);

}  // namespace tw
