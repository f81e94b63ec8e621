/*
 * Reads, names, adds, stores and deletes layers in the Layers table, and moves families onto a
 * layer while rebuilding their people's layer rows. Writes that touch several tables run in one
 * db::Transaction, and the TreeModel is updated only after the commit succeeds. Filters use
 * AllLayers for every layer and a negative value for the background, meaning families whose Layer
 * is NULL or 0.
 */
#include "tree/Layers.h"

#include "base/Progress.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/RecordLinks.h"
#include "core/RecordRules.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "tree/TreeModel.h"

#include <QSet>

#include <memory>

namespace tw {

namespace {

// Reads (code, text) rows until the query runs out; a failed status after the loop becomes an
// error rather than returning the rows read so far.
Result<QList<LayerRow>> readLayers(db::Query& q)
{
    QList<LayerRow> rows;
    while (q.next())
        rows << LayerRow{q.integer(0), q.string(1)};
    if (!q.status())
        return q.status().error();
    return rows;
}

}  // namespace

Result<QList<LayerRow>> loadLayers(db::Database& db, int limit)
{
    db::Query q(db, QStringLiteral("SELECT Code, Description FROM Layers ORDER BY Code LIMIT ?"));
    q.addBind(qint64(limit > 0 ? limit : -1));
    return readLayers(q);
}

Result<std::optional<QString>> findLayerName(db::Database& db, qint64 code)
{
    db::Query q(db, QStringLiteral("SELECT Description FROM Layers WHERE Code = ?"));
    q.addBind(code);
    std::optional<QString> name;
    // Only the first row is read; no row gives an empty name, not an error.
    if (q.next())
        name = q.string(0);
    if (!q.status())
        return q.status().error();
    return name;
}

Result<QList<LayerRow>> personLayers(db::Database& db, qint64 person)
{
    // A row whose layer has gone still counts: it shows as its code.
    db::Query q(db, QStringLiteral("SELECT pl.LayerCode, coalesce(l.Description, pl.LayerCode) FROM PLayers pl "
                                   "LEFT JOIN Layers l ON l.Code = pl.LayerCode WHERE pl.PersonCode = ? "
                                   "ORDER BY pl.LayerCode"));
    q.addBind(person);
    return readLayers(q);
}

QString layerStatusText(int filter, const std::optional<QString>& name)
{
    if (filter == AllLayers)
        return QStringLiteral(" Layer: All layers");
    if (filter < 0)
        return QStringLiteral(" Layer: Background");
    return QStringLiteral(" Layer: ") + name.value_or(QStringLiteral("??"));
}

QString layerMenuCaption(int position, const QString& name)
{
    // The leading & marks the position as the menu's keyboard mnemonic; e.g. position 3 and a
    // 40-character name give "&3 " and its first 30 characters.
    return u'&' + QString::number(position) + u' ' + name.left(30);
}

bool isReservedLayerName(const QString& name)
{
    // A name that is blank after trimming is reserved too, as are the filter captions, compared
    // without case.
    const QString n = name.trimmed();
    return n.isEmpty() || n.compare(u"All layers", Qt::CaseInsensitive) == 0 ||
           n.compare(u"Background", Qt::CaseInsensitive) == 0 ||
           n.compare(u"Background layer", Qt::CaseInsensitive) == 0;
}

Status storeLayer(db::Database& db, qint64 code, const QString& name)
{
    db::Cursor layers(db, table::Layers);
    if (Status s = layers.open(); !s)
        return s;
    // An existing code is edited in place, any other is appended; the name is stored trimmed.
    Status s = layers.findKey({code}) ? layers.edit() : layers.append();
    if (!s)
        return s;
    layers.field(LayersField::Code).setInt(code);
    layers.field(LayersField::Description).setString(name.trimmed());
    s = layers.post();
    // A failed post cancels the pending edit or append before the error is returned.
    if (!s)
        layers.cancel();
    return s;
}

Result<qint64> addLayer(db::Database& db, const QString& name)
{
    const Result<qint64> code = NextCode(db, CodeKind::Layers, false);
    if (!code)
        return code.error();
    // If storing fails, the code taken from NextCode is not returned.
    if (Status s = storeLayer(db, *code, name); !s)
        return s.error();
    return *code;
}

Status deleteLayer(db::Database& db, qint64 code, TreeModel* model)
{
    db::Transaction transaction(db);
    // People's layer rows and families' references go before the layer row itself; the first
    // failing statement returns before the commit.
    for (const QString& sql : {QStringLiteral("DELETE FROM PLayers WHERE LayerCode = ?"),
                               QStringLiteral("UPDATE Families SET Layer = NULL WHERE Layer = ?"),
                               QStringLiteral("DELETE FROM Layers WHERE Code = ?")})
        if (Status s = db::Query::run(db, sql, {code}); !s)
            return s;
    if (Status s = transaction.commit(); !s)
        return s;
    if (model)
        model->clearLayer(qint32(code));
    return {};
}

Status SetSelectionLayer(db::Database& db, const QList<qint32>& families, qint64 layer, TreeModel* model,
                         Progress* progress, const QString& text)
{
    if (progress)
        progress->start(text, families.size(), Progress::Abort::NotOffered);
    // The deleter calls finish on every return path, the early error returns included.
    const std::unique_ptr<Progress, void (*)(Progress*)> finish(progress, [](Progress* p) {
        if (p)
            p->finish();
    });
    ProgressTicker ticker(progress);
    db::Transaction transaction(db);
    db::Query update(db, QStringLiteral("UPDATE Families SET Layer = ? WHERE Code = ?"));
    // Everyone whose layer rows name the family: its spouses (every parent
    // link, not only the first man and woman) and its children. Each query
    // is ordered by its index so that the planner takes that index.
    db::Query spouses(db, QStringLiteral("SELECT PersFam FROM Links WHERE RecType = 'P' AND ChildMarr = ? "
                                         "ORDER BY _RecNo"));
    db::Query children(db, QStringLiteral("SELECT ChildMarr FROM Links WHERE RecType = 'F' AND PersFam = ? "
                                          "ORDER BY \"Order\""));
    db::Query exists(db, QStringLiteral("SELECT 1 FROM People WHERE Code = ?"));
    QSet<qint32> moved;
    QList<qint64> people;
    QSet<qint64> seen;
    // Each family's row is updated first, then its people are gathered; seen stops a person being
    // checked twice across families, and only people still in People are rebuilt.
    for (int i = 0; i < int(families.size()); ++i) {
        const qint32 family = families[i];
        update.reset();
        update.bind(0, layer).bind(1, qint64(family));
        if (Status s = update.exec(); !s)
            return s;
        moved.insert(family);
        for (db::Query* members : {&spouses, &children}) {
            members->reset();
            members->bind(0, qint64(family));
            while (members->next()) {
                const qint64 person = members->integer(0);
                if (seen.contains(person))
                    continue;
                seen.insert(person);
                exists.reset();
                exists.bind(0, person);
                if (exists.next())
                    people << person;
                if (!exists.status())
                    return exists.status();
            }
            if (!members->status())
                return members->status();
        }
        // The ticker's answer is ignored, so the loop always runs to the end.
        ticker.aborted(i + 1);
    }
    // Layers are rebuilt only after every family is updated, so each person is rebuilt once,
    // against all their families' new layers.
    for (qint64 person : std::as_const(people))
        if (Status s = RebuildPersonLayers(db, person); !s)
            return s;
    if (Status s = transaction.commit(); !s)
        return s;
    if (model)
        model->setFamiliesLayer(moved, qint32(layer));
    return {};
}

Result<std::optional<qint64>> firstFamilyOnLayer(db::Database& db, int filter)
{
    if (filter == AllLayers)
        return std::optional<qint64>();
    // Each minimum is a seek in the layer index; an OR would scan.
    const QString sql =
        filter < 0 ? QStringLiteral("SELECT min(c) FROM (SELECT min(Code) AS c FROM Families WHERE Layer IS NULL "
                                    "UNION ALL SELECT min(Code) FROM Families WHERE Layer = 0)")
                   : QStringLiteral("SELECT min(Code) FROM Families WHERE Layer = ?");
    // Over no rows min gives NULL, which becomes an empty optional; for the background the outer
    // min takes the lower of the two seeks and skips one that found none.
    const Result<db::DbValue> first =
        db::Query::scalar(db, sql, filter < 0 ? QList<db::DbValue>() : QList<db::DbValue>{qint64(filter)});
    if (!first)
        return first.error();
    return first->isNull() ? std::optional<qint64>() : std::optional<qint64>(first->toInt());
}

}  // namespace tw
