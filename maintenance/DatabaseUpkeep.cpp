/*
 * Packs or empties the database of a folder; each function opens the folder itself and returns the
 * first failure. Packing vacuums the file, then runs ANALYZE on each standard table. Clearing
 * deletes the rows of every standard table except the user-defined fields in one transaction, lets
 * the database go, then removes the files at the top of its pictures folder.
 */
#include "maintenance/DatabaseUpkeep.h"

#include "core/DatabaseFolder.h"
#include "core/db/Transaction.h"
#include "core/Schema.h"
#include "maintenance/FolderTree.h"
#include "maintenance/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tw {

Status packDatabase(const QString& folder, Progress* progress)
{
    auto db = openDatabaseFolder(folder);
    if (!db)
        return db.error();
    if (progress)
        progress->start(QStringLiteral("Packing database"), 1, Progress::Abort::NotOffered);
    // A failed vacuum stops the loop at its first check, so no table is analyzed.
    Status s = (*db)->vacuum();
    for (const QString& table : standardTableNames()) {
        if (!s)
            break;
        if (progress)
            progress->start(QStringLiteral("Packing %1 table").arg(table), 1, Progress::Abort::NotOffered);
        // The table name is spliced into the SQL text rather than bound, hence the quoting.
        s = (*db)->exec(QStringLiteral("ANALYZE main.%1").arg(db::quoteIdentifier(table)));
    }
    if (progress)
        progress->finish();
    return s;
}

Status clearDatabase(const QString& folder)
{
    auto opened = openDatabaseFolder(folder);
    if (!opened)
        return opened.error();
    db::Database& db = **opened;
    {
        // A failed DELETE returns before the commit is reached.
        db::Transaction transaction(db);
        for (const QString& table : standardTableNames()) {
            if (table == table::UFields)
                continue;
            if (Status s = db.exec(QStringLiteral("DELETE FROM main.%1").arg(db::quoteIdentifier(table))); !s)
                return s;
        }
        if (Status s = transaction.commit(); !s)
            return s;
    }
    // The handle is let go only after the records are committed, and before any file is touched.
    opened->reset();
    // Picture files go after the records, so that a failure never leaves
    // records whose files are gone.
    const QString pictures = picturesRoot(folder);
    // A pictures path that is a link, or lies outside the folder, is refused; the records are
    // already gone by now, so the error says so.
    if (QFileInfo(pictures).isSymLink() || !isSameOrInside(pictures, folder))
        return Error{ErrorCode::Io,
                     QStringLiteral("The records were removed. The pictures folder of this database leads "
                                    "outside it, so its files were left alone."),
                     {}};
    {
        QStringList notDeleted;
        // Only files directly in the folder count, hidden and system ones included. A failed
        // removal is noted and the rest are still removed.
        for (const QFileInfo& file : QDir(pictures).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (!QFile::remove(file.absoluteFilePath()))
                notDeleted << QDir::toNativeSeparators(file.absoluteFilePath());
        if (!notDeleted.isEmpty())
            return Error{ErrorCode::Io,
                         QStringLiteral("The records were removed, but these picture files could not be deleted:\n") +
                             notDeleted.join(u'\n'),
                         {}};
    }
    return {};
}

}  // namespace tw
