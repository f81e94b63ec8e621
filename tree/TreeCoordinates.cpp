#include "TreeCoordinates.h"

#include <algorithm>
#include <cmath>

namespace tw {

qint64 roundHalfAway(double value)
{
    return value >= 0 ? qint64(std::trunc(value + 0.5)) : qint64(std::trunc(value - 0.5));
}

QPoint TreeView::longToScreen(qint64 x, qint64 y) const
{
    return QPoint(int(roundHalfAway(double(x - originX) / double(zoomFactor))),
                  int(roundHalfAway(double(y - originY) / double(zoomFactor))));
}

TreeView::LongPoint TreeView::screenToLong(int px, int py) const
{
    return {roundHalfAway(px * double(zoomFactor)) + originX, roundHalfAway(py * double(zoomFactor)) + originY};
}

void TreeView::calcWindowSize()
{
    originX = std::max<qint64>(originX, 0);
    originY = std::max<qint64>(originY, 0);
    const qint64 widest = MaxLongCoord - roundHalfAway(clientSize.width() * double(zoomFactor));
    const qint64 lowest = MaxLongCoord - roundHalfAway(clientSize.height() * double(zoomFactor));
    originX = std::min(originX, widest);
    originY = std::min(originY, lowest);
}

FamRectNameParts ExtractFamRectName(const QString& text)
{
    FamRectNameParts parts;
    const qsizetype firstHash = text.indexOf(QStringLiteral("##"));
    if (firstHash < 0)
        return parts;
    parts.husbandFirstnames = text.left(firstHash);
    const qsizetype equals = text.indexOf(QStringLiteral("=="), firstHash + 2);
    if (equals < 0)
        return parts;
    parts.husbandSurname = text.mid(firstHash + 2, equals - firstHash - 2);
    const qsizetype secondHash = text.indexOf(QStringLiteral("##"), equals + 2);
    if (secondHash < 0)
        return parts;
    parts.wifeFirstnames = text.mid(equals + 2, secondHash - equals - 2);
    const qsizetype bangs = text.indexOf(QStringLiteral("!!"), secondHash + 2);
    if (bangs < 0)
        return parts;
    parts.wifeSurname = text.mid(secondHash + 2, bangs - secondHash - 2);
    parts.year = text.mid(bangs + 2);
    return parts;
}

qint64 clampToPlane(qint64 position, qint64 extent)
{
    return std::clamp<qint64>(position, 0, std::max<qint64>(MaxLongCoord - extent, 0));
}

}  // namespace tw
