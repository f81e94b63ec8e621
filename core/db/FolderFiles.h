#pragma once

#include "base/Result.h"

#include <QString>

namespace tw::db {

// The file that holds the thirteen tables of a database folder.
inline constexpr char16_t DatabaseFileName[] = u"Tarwell.db";
// The copy left behind by a restructure.
inline constexpr char16_t DatabaseBackupFileName[] = u"Tarwell.dbk";
// A damaged database file kept after a repair rebuilt the database.
inline constexpr char16_t DamagedDatabaseFileName[] = u"Tarwell.damaged";

// Deletes every file of the folder named after the table with any extension
// ("Temp1.dat", "Temp1.dat-wal", "Temp1"), leaving other files and every
// sub-folder alone. On failure: "Unable to delete temporary table ..."
Status deleteTempTable(const QString& folder, const QString& name);

// Makes the files that hold a table writable again (after a restore or a
// copy from read-only media). For the thirteen tables that is the database
// file with its journal files and backup; for a temporary table its own file.
Status clearReadOnly(const QString& folder, const QString& table);

// A database file followed by the journal files the engine keeps beside
// it ("-wal", "-shm", "-journal"): the files that belong together.
QStringList withJournalFiles(const QString& databaseFile);
// Deletes a database file and its journal files.
void removeDatabaseFile(const QString& databaseFile);

// The file that holds the table in this folder.
QString tableFilePath(const QString& folder, const QString& table);

}  // namespace tw::db
