#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

namespace tw {

enum class TrailingSeparator {
    Without,
    With
};

// Every folder and settings file the program uses, decided in one place so
// that HOME and the XDG variables relocate all of them. Folders come back
// without a trailing separator unless asked for.
namespace AppPaths {

// The folder of the running executable.
QString programFolder();
// The folders that may hold the files shipped with the program (the GEDCOM
// grammar, the sample family, the help pages, the icons), in the order they
// are searched: beside the program, as in the build tree, then the installed
// data folder, <program folder>/../share/tarwell for a program in <prefix>/bin.
QStringList dataFolders();
QStringList dataFolders(const QString& programFolder);
// A shipped file: the first of the data folders that holds it. When none
// does, where it should be (so that a message names a place to look): in
// the installed data folder if there is one, else beside the program.
QString dataFile(const QString& name);
QString dataFile(const QString& name, const QString& programFolder);
// "help" and "icons" in each data folder, in the same order.
QStringList helpFolders();
QStringList iconFolders();
// GenericConfigLocation + "/FNPro", made when missing; the program folder
// when there is no such location or it cannot be made.
QString settingsFolder();
// DocumentsLocation + "/FNPro", likewise: where the user's own files go.
QString documentsFolder();
// Home folder + "/FNPro3Data": the default database root and the home of
// the timeline tables.
QString dataRoot();
// Data root + "/Sample_V3": the database proposed when nothing is known.
QString sampleDatabaseFolder();

QString programSettingsFile();                                // "TarwellP.ini" in the settings folder
QString windowSettingsFile();                                 // "FNPre.ini" in the settings folder
QString ldsTempleFile();                                      // "LDSTemple.ini" in the settings folder
QString databaseSettingsFile(const QString& databaseFolder);  // its "DB.ini"
// A regional file name without a folder lies in the documents folder.
QString regionalSettingsFile(const QString& name);

// The current database folder ("DB_Path"), kept per user; empty when
// nothing has been stored.
QString databasePath(TrailingSeparator trailing = TrailingSeparator::Without);
// Stored without a trailing separator.
Status setDatabasePath(const QString& folder);
// The folder that holds the current database (empty when there is none),
// and the database's name as shown in the caption.
QString databaseRootFolder(TrailingSeparator trailing = TrailingSeparator::Without);
QString databaseName();

// The same for any database folder; both separators are understood.
QString rootFolderOf(const QString& databaseFolder, TrailingSeparator trailing = TrailingSeparator::Without);
QString nameOf(const QString& databaseFolder);

}  // namespace AppPaths

}  // namespace tw
