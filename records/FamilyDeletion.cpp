/*
 * Deletes each listed family, and with it, on request, the people linked as its spouses and as its
 * children. The people's codes are gathered before the family record goes, and the family is then
 * deleted before them. A StartFamily setting naming the family is cleared. The first failure stops
 * the run, and families already handled stay deleted.
 */
#include "records/FamilyDeletion.h"

#include "core/RecordLinks.h"
#include "records/RecordEditing.h"
#include "settings/DatabaseSettings.h"

namespace tw {

Status DeleteFamilies(db::Database& db, const QList<qint64>& families, AlsoDelete also, const RecordRulesConfig& config,
                      RecordChangeObserver* observer, DatabaseSettings* settings)
{
    for (qint64 family : families) {
        QList<qint64> people;
        if (also.parents) {
            // Spouses are the PersFam codes of the family's 'P' links, in link order.
            Result<QList<qint64>> spouses = codesOf(
                db, QStringLiteral("SELECT PersFam FROM Links WHERE RecType = 'P' AND ChildMarr = ? ORDER BY _RecNo"),
                {family});
            if (!spouses)
                return spouses.error();
            people << *spouses;
        }
        if (also.children) {
            // Children are the ChildMarr codes of the family's 'F' links.
            Result<QList<qint64>> children = codesOf(
                db, QStringLiteral("SELECT ChildMarr FROM Links WHERE RecType = 'F' AND PersFam = ?"), {family});
            if (!children)
                return children.error();
            people << *children;
        }
        if (Status s = DeleteRecord(db, family, RecordKind::Family, config, observer); !s)
            return s;
        bool isSet = false;
        // isSet keeps text that is not a number from ever matching a family.
        if (settings && settings->text(SettingKey::StartFamily).toLongLong(&isSet) == family && isSet)
            settings->setText(SettingKey::StartFamily, QString());
        // People are deleted only after their family, and any failure returns at once.
        for (qint64 person : people)
            if (Status s = DeleteRecord(db, person, RecordKind::Person, config, observer); !s)
                return s;
    }
    return {};
}

}  // namespace tw
