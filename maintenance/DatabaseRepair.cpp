/*
 * Mends the database of a folder in one of two ways. repairDatabase opens the file, checkpoints it
 * and checks every table, then either mends in place or rebuilds. In place, indexes out of order
 * are rebuilt table by table and AutoInc counters are raised to the highest stored value; a
 * database with no findings still has every standard table reindexed. Otherwise rebuildIntoNewFile
 * salvages the readable rows into a ".rebuild" file beside the damaged one, and that file must
 * pass the same check. swapInRebuilt then keeps the damaged file under its damaged-file name and
 * renames the new file over the live one. Findings and actions are gathered per table in a
 * DatabaseRepairReport, which lines() turns into text.
 */
#include "maintenance/DatabaseRepair.h"

#include "core/DatabaseCheck.h"
#include "core/DatabaseFolder.h"
#include "core/db/FolderFiles.h"
#include "core/db/Maintenance.h"
#include "core/db/Transaction.h"
#include "core/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace tw {

// Names of the reported tables in report order, each followed by a space; an empty report gives an
// empty string.
QString DatabaseRepairReport::tableList() const
{
    QString list;
    for (const TableRepairReport& t : tables)
        list += t.table + u' ';
    return list;
}

// Each table gives a header line followed by its "found:" lines and then its "done:" lines; after
// all tables come the not-mended notes, then the kept damaged file if there is one.
QStringList DatabaseRepairReport::lines() const
{
    QStringList out;
    for (const TableRepairReport& t : tables) {
        out << t.table + u':';
        for (const QString& p : t.problems)
            out << QStringLiteral("  found: ") + p;
        for (const QString& a : t.actions)
            out << QStringLiteral("  done: ") + a;
    }
    for (const QString& n : notMended)
        out << QStringLiteral("Not mended: ") + n;
    if (!damagedCopy.isEmpty())
        out << QStringLiteral("The damaged file was kept as %1.").arg(QDir::toNativeSeparators(damagedCopy));
    return out;
}

namespace {

QString databaseFile(const QString& folder)
{
    return databaseFilePath(folder);
}

// Linear search by name; null when the table has no entry yet.
TableRepairReport* findReport(DatabaseRepairReport& report, const QString& table)
{
    for (TableRepairReport& t : report.tables)
        if (t.table == table)
            return &t;
    return nullptr;
}

// Appends an empty entry only when none exists, so each table appears once, in the order it was
// first reported.
TableRepairReport* reportFor(DatabaseRepairReport& report, const QString& table)
{
    if (TableRepairReport* t = findReport(report, table))
        return t;
    report.tables << TableRepairReport{table, {}, {}};
    return &report.tables.last();
}

// A one-step progress with no abort offered, so none of these steps can be stopped half-way.
void startStep(Progress* progress, const QString& text)
{
    if (progress)
        progress->start(text, 1, Progress::Abort::NotOffered);
}

// The definition to rebuild a table with: as the file declares it, with the
// catalog's properties when they can be read; the standard one otherwise.
db::TableDef rebuildDefinition(db::Database& damaged, const QString& table, int locale)
{
    // The standard definition, with the damaged file's locale, is the fallback. The order of
    // preference is: the declared definition, then the structure that can still be read with the
    // standard properties, then the standard one.
    db::TableDef def = standardTable(table);
    def.properties.locale = locale;
    if (!damaged.hasTable(table))
        return def;
    if (Result<db::TableDef> stored = damaged.tableDef(table))
        return *stored;
    if (Result<db::TableDef> structure = damaged.tableStructure(table)) {
        structure->properties = def.properties;
        return *structure;
    }
    return def;
}

// Counters set to the highest value stored, so that no value is given twice.
Status setAutoIncCounters(db::Database& db, QStringList* notMended)
{
    // Each counter is compared with the highest value its field stores; only counters that lag
    // behind are written.
    Result<QList<AutoIncCounter>> counters = autoIncCounters(db);
    if (!counters)
        return counters.error();
    for (const AutoIncCounter& c : *counters) {
        // A field already at AutoIncLimit cannot be helped by any counter value, so it is reported
        // (when asked) and left unchanged.
        if (c.highest >= AutoIncLimit) {
            if (notMended)
                *notMended << QStringLiteral("%1.%2 holds the highest value an AutoInc field can take; new "
                                             "records of the %1 table cannot be numbered.")
                                  .arg(c.table, c.field);
            continue;
        }
        // Kept as is when not behind, e.g. a counter of 9 with highest 7. A counter of 5 with
        // highest 7 gets lastAutoInc 7. A negative counter counts as 0, so with highest 0 it is
        // left alone.
        if (std::max<qint64>(c.counter, 0) >= c.highest && c.counter < AutoIncLimit)
            continue;
        Result<db::TableProperties> p = db.tableProperties(c.table);
        if (!p)
            return p.error();
        p->lastAutoInc = c.highest;
        if (Status s = db.setTableProperties(c.table, *p); !s)
            return s;
    }
    return {};
}

struct Rebuilt {
    QString file;
    QList<QPair<QString, db::SalvageCount>> counts;
};

// Copies every readable record of the damaged database into a new file
// beside it and checks the result.
Result<Rebuilt> rebuildIntoNewFile(db::Database& damaged, const QString& folder, Progress* progress)
{
    Rebuilt rebuilt;
    // Any file already at this name is removed before create, so the rebuild starts from an empty
    // database.
    rebuilt.file = databaseFile(folder) + QStringLiteral(".rebuild");
    db::removeDatabaseFile(rebuilt.file);
    auto fresh = db::Database::create(rebuilt.file);
    if (!fresh)
        return fresh.error();
    // Used on every failure: the new database is closed before its file is deleted, so no
    // half-built file stays behind.
    auto discard = [&](const Error& error) -> Result<Rebuilt> {
        fresh->reset();
        db::removeDatabaseFile(rebuilt.file);
        return error;
    };
    const int locale = damaged.locale();
    QList<db::TableDef> defs;
    // Every standard table is created, even one the damaged file lacks; such a table is not
    // salvaged and reports a default count.
    for (const QString& table : standardTableNames()) {
        defs << rebuildDefinition(damaged, table, locale);
        if (Status s = (*fresh)->createTable(defs.last()); !s)
            return discard(s.error());
    }
    if (Status s = (*fresh)->setLocale(locale); !s)
        return discard(s.error());
    {
        db::Transaction transaction(**fresh);
        for (const db::TableDef& def : std::as_const(defs)) {
            startStep(progress, QStringLiteral("Repairing %1 table").arg(def.name));
            db::SalvageCount count;
            if (damaged.hasTable(def.name)) {
                Result<db::SalvageCount> salvaged = db::salvageRows(damaged, **fresh, def);
                if (!salvaged)
                    return discard(salvaged.error());
                count = *salvaged;
            }
            rebuilt.counts << qMakePair(def.name, count);
        }
        // Set after the rows are copied, so each counter is at least the highest value salvaged.
        if (Status s = setAutoIncCounters(**fresh, nullptr); !s)
            return discard(s.error());
        if (Status s = transaction.commit(); !s)
            return discard(s.error());
    }
    // The rebuilt file must pass the same check as the damaged one; any problem discards it and
    // leaves the damaged database untouched.
    Result<QList<TableCheck>> checks = checkDatabaseTables(**fresh);
    if (!checks)
        return discard(checks.error());
    for (const TableCheck& check : *checks)
        if (!check.problems.isEmpty())
            return discard(Error{ErrorCode::Engine,
                                 QStringLiteral("The rebuilt database failed its check (%1: %2); the database was "
                                                "left as it was.")
                                     .arg(check.table, check.problems.first()),
                                 {}});
    // Closed so the file can be renamed over the live one.
    fresh->reset();
    return rebuilt;
}

// Puts the rebuilt file in place of the damaged one, which stays beside it.
// The replacement is one rename, so a crash leaves one file or the other.
Status swapInRebuilt(const QString& folder, const QString& rebuiltFile, QString* damagedCopy)
{
    const QString live = databaseFile(folder);
    // Any earlier kept copy and its log are removed first, since a hard link cannot be made over
    // an existing name.
    const QString kept = QDir(folder).filePath(QString::fromUtf16(db::DamagedDatabaseFileName));
    QFile::remove(kept);
    QFile::remove(kept + QStringLiteral("-wal"));
    const QByteArray liveName = QFile::encodeName(live);
    const QByteArray keptName = QFile::encodeName(kept);
    // A hard link keeps the damaged contents under the kept name without copying; a copy is made
    // only when the link fails.
    if (::link(liveName.constData(), keptName.constData()) != 0 && !QFile::copy(live, kept))
        return Error{
            ErrorCode::Io,
            QStringLiteral("Unable to keep a copy of the damaged database as %1.").arg(QDir::toNativeSeparators(kept)),
            {}};
    // A log the damaged file still has belongs to it, not to the new one.
    if (QFileInfo::exists(live + QStringLiteral("-wal")))
        QFile::rename(live + QStringLiteral("-wal"), kept + QStringLiteral("-wal"));
    // The shared-memory file belongs to the old file's log and is removed so the new file is not
    // paired with it.
    QFile::remove(live + QStringLiteral("-shm"));
    // One rename replaces the live file in a single step.
    if (std::rename(QFile::encodeName(rebuiltFile).constData(), liveName.constData()) != 0)
        return Error{ErrorCode::Io, QStringLiteral("Unable to put the rebuilt database in place."), {}};
    *damagedCopy = kept;
    return {};
}

}  // namespace

Result<DatabaseRepairReport> repairDatabase(const QString& folder, Progress* progress)
{
    DatabaseRepairReport report;
    const QString file = databaseFile(folder);
    auto opened = db::Database::open(file);
    if (!opened) {
        // A file that is not a database at all gets a message saying it cannot be mended.
        if (opened.error().code == ErrorCode::NotADatabase)
            return Error{ErrorCode::NotADatabase,
                         opened.message() + QStringLiteral(" The file cannot be read at all and cannot be mended."),
                         {}};
        return opened.error();
    }
    std::unique_ptr<db::Database> db = std::move(*opened);
    // A failed checkpoint stops the repair before anything is changed.
    if (Status s = db->checkpoint(); !s)
        return s.error();

    startStep(progress, QStringLiteral("Checking the database"));
    Result<QList<TableCheck>> checks = checkDatabaseTables(*db);
    if (!checks)
        return checks.error();

    bool rebuild = false;
    for (const TableCheck& check : *checks) {
        if (check.problems.isEmpty())
            continue;
        reportFor(report, check.table)->problems = check.problems;
        // In the catalog, only problems starting with "The AutoInc counter" can be mended in
        // place; any other catalog problem forces a rebuild.
        if (check.table == catalogCheckName()) {
            // Counters are set right in place; a damaged catalog is rebuilt.
            for (const QString& problem : check.problems)
                rebuild = rebuild || !problem.startsWith(u"The AutoInc counter");
            continue;
        }
        // Indexes out of order are mended in place; anything else, or what
        // stays damaged, needs a rebuild.
        if (!db->hasTable(check.table) || !db::reindexTable(*db, check.table)) {
            rebuild = true;
            continue;
        }
        // Checked again after reindexing; a read error or a remaining problem also forces a
        // rebuild.
        Result<QStringList> after = db::verifyTable(*db, check.table);
        if (after && after->isEmpty())
            reportFor(report, check.table)->actions << QStringLiteral("The indexes were rebuilt.");
        else
            rebuild = true;
    }

    if (!rebuild) {
        if (report.tables.isEmpty()) {
            // Healthy: indexes are rebuilt anyway, as they are never trusted.
            for (const QString& table : standardTableNames()) {
                startStep(progress, QStringLiteral("Repairing %1 table").arg(table));
                if (Status s = db::reindexTable(*db, table); !s)
                    return s.error();
            }
        } else if (TableRepairReport* catalog = findReport(report, catalogCheckName())) {
            db::Transaction transaction(*db);
            if (Status s = setAutoIncCounters(*db, &report.notMended); !s)
                return s.error();
            if (Status s = transaction.commit(); !s)
                return s.error();
            catalog->actions << QStringLiteral("The AutoInc counters were set to the highest values stored.");
        }
        if (progress)
            progress->finish();
        return report;
    }

    // Progress is finished whether or not the rebuild succeeded.
    Result<Rebuilt> rebuilt = rebuildIntoNewFile(*db, folder, progress);
    if (progress)
        progress->finish();
    if (!rebuilt)
        return rebuilt.error();
    // The damaged database is closed before its file is linked and replaced.
    db.reset();
    if (Status s = swapInRebuilt(folder, rebuilt->file, &report.damagedCopy); !s)
        return s.error();
    // Tables with no finding and nothing lost get no line. For example, 120 kept and 3 lost gives
    // "Rebuilt from the records that could be read: 120 kept, 3 lost." A negative lost count means
    // the number is unknown.
    for (const auto& [table, count] : rebuilt->counts) {
        TableRepairReport* line = findReport(report, table);
        if (!line && count.lost == 0)
            continue;
        if (!line)
            line = reportFor(report, table);
        QString text = QStringLiteral("Rebuilt from the records that could be read: %1 kept").arg(count.kept);
        if (count.lost > 0)
            text += QStringLiteral(", %1 lost").arg(count.lost);
        else if (count.lost < 0)
            text += QStringLiteral(", how many were lost is not known (no index could be read)");
        line->actions << text + u'.';
    }
    // Noted only when the catalog itself had a finding.
    if (TableRepairReport* catalog = findReport(report, catalogCheckName()))
        catalog->actions << QStringLiteral("The catalog was rebuilt.");
    return report;
}

}  // namespace tw
