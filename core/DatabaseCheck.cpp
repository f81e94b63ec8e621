#include "core/DatabaseCheck.h"

#include "core/db/Maintenance.h"
#include "core/Schema.h"

namespace tw {

Result<QList<TableCheck>> checkDatabaseTables(db::Database& db, TableRepair repair)
{
    QList<TableCheck> checks;
    for (const QString& table : standardTableNames()) {
        TableCheck check{table, {}, {}};
        Result<QStringList> problems = db::verifyTable(db, table);
        if (!problems)
            return problems.error();
        check.problems = *problems;
        if (repair == TableRepair::RepairDamaged && !check.problems.isEmpty()) {
            Result<QStringList> report = db::repairTable(db, table);
            if (!report)
                return report.error();
            check.repairs = *report;
        }
        checks << check;
    }
    return checks;
}

}  // namespace tw
