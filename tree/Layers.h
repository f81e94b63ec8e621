#pragma once

#include "base/Result.h"
#include "core/db/Database.h"

#include <QList>
#include <QString>

#include <optional>

namespace tw {

class Progress;
class TreeModel;

// The chart's layer filter: every family, the families on no layer, or
// the families of one layer (a positive code).
inline constexpr int AllLayers = 0;
inline constexpr int BackgroundLayer = -1;

// The Layers menu holds at most this many layers after its fixed entries.
inline constexpr int MaxLayerMenuEntries = 8;

struct LayerRow {
    qint64 code = 0;
    QString name;
    bool operator==(const LayerRow&) const = default;
};

// The layers in code order; `limit` above 0 reads only that many.
Result<QList<LayerRow>> loadLayers(db::Database& db, int limit = 0);
// The name of a layer; nothing when there is no such layer.
Result<std::optional<QString>> findLayerName(db::Database& db, qint64 code);
// The layers a person is on, in code order.
Result<QList<LayerRow>> personLayers(db::Database& db, qint64 person);

// " Layer: All layers", " Layer: Background", " Layer: " + the name, or
// " Layer: ??" for a code the Layers table does not hold.
QString layerStatusText(int filter, const std::optional<QString>& name);
// "&" + position + " " + the first 30 characters of the name.
QString layerMenuCaption(int position, const QString& name);

// Names a user may not give a layer (they would read like the filter's own
// entries): empty, "All layers", "Background", "Background layer" in any
// letter case. `name` is trimmed first.
bool isReservedLayerName(const QString& name);

// A new layer with the next free code; a name in use gives DuplicateKey.
Result<qint64> addLayer(db::Database& db, const QString& name);
// Stores a layer's name under its code, adding the row when it is new.
Status storeLayer(db::Database& db, qint64 code, const QString& name);
// Removes a layer: its families go to the background (their Layer emptied,
// on the chart too), and its people lose it. One transaction.
Status deleteLayer(db::Database& db, qint64 code, TreeModel* model);

// Puts families on a layer (0 takes them off any layer): their Layer, the
// layer rows of their parents and children, and the chart's copies. One
// transaction; `progress` advances per family under `text`.
Status SetSelectionLayer(db::Database& db, const QList<qint32>& families, qint64 layer, TreeModel* model,
                         Progress* progress = nullptr, const QString& text = {});

// The first family (by code) on the filter's layer, for scrolling to it;
// nothing for all layers or when the layer has no family.
Result<std::optional<qint64>> firstFamilyOnLayer(db::Database& db, int filter);

}  // namespace tw
