/*
 * Resolves every folder and file the program reads or writes from Qt's standard locations, the
 * executable's folder and a per-user native settings store. Shipped files are looked up through
 * dataFolders, which lists the program folder first and the build-configured install data folder
 * second. settingsFolder and documentsFolder create their subfolder on demand. The current
 * database folder is kept under one key in the native user settings, which are re-pointed before
 * each read or write. rootFolderOf and nameOf split a folder at its last slash or backslash.
 */
#include "settings/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace tw::AppPaths {

namespace {

// Together these select the native settings store that holds the database folder; changing either
// makes a folder stored earlier unreachable.
const QString kOrganisation = QStringLiteral("Corvane");
const QString kApplication = QStringLiteral("Tarwell Pro V3");
const QString kDatabasePathKey = QStringLiteral("DB_Path");

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Stops at one character so a bare root survives: "C:/db//" becomes "C:/db", while "/" stays "/".
QString withoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && isSeparator(path.back()))
        path.chop(1);
    return path;
}

// Creates base + "/FNPro" with any missing parents; an empty standard location or a failed mkpath
// yields the program folder instead.
QString madeFolder(QStandardPaths::StandardLocation location)
{
    const QString base = QStandardPaths::writableLocation(location);
    if (!base.isEmpty()) {
        const QString folder = base + QStringLiteral("/FNPro");
        if (QDir().mkpath(folder))
            return folder;
    }
    return programFolder();
}

// QSettings remembers where the user's native settings live on first use;
// pointing it there again on every access keeps a relocated
// XDG_CONFIG_HOME (tests, a user's own setup) honoured.
void refreshUserSettingsPath()
{
#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
#endif
}

}  // namespace

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QStringList dataFolders()
{
    return dataFolders(programFolder());
}

QStringList dataFolders(const QString& programFolder)
{
    // Where the install puts the data relative to the program, decided by
    // the build from its install folders.
    return {programFolder, QDir::cleanPath(programFolder + u'/' + QStringLiteral(TARWELL_DATA_FROM_PROGRAM))};
}

QString dataFile(const QString& name)
{
    return dataFile(name, programFolder());
}

// When no data folder holds the file, the folders are tried from last to first for one that exists
// as a directory. With {P, P/../share/x}, the installed folder is named if it exists, else P if it
// does, else P/name by the final return.
QString dataFile(const QString& name, const QString& programFolder)
{
    const QStringList folders = dataFolders(programFolder);
    for (const QString& folder : folders) {
        const QString path = folder + u'/' + name;
        if (QFileInfo::exists(path))
            return path;
    }
    // Missing: named where it belongs, in the installed data folder when
    // there is one.
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder)
        if (QFileInfo(*folder).isDir())
            return *folder + u'/' + name;
    return programFolder + u'/' + name;
}

QStringList helpFolders()
{
    QStringList folders;
    for (const QString& folder : dataFolders())
        folders << folder + QStringLiteral("/help");
    return folders;
}

QStringList iconFolders()
{
    QStringList folders;
    for (const QString& folder : dataFolders())
        folders << folder + QStringLiteral("/icons");
    return folders;
}

QString settingsFolder()
{
    return madeFolder(QStandardPaths::GenericConfigLocation);
}

QString documentsFolder()
{
    return madeFolder(QStandardPaths::DocumentsLocation);
}

QString dataRoot()
{
    return QDir::homePath() + QStringLiteral("/FNPro3Data");
}

QString sampleDatabaseFolder()
{
    return dataRoot() + QStringLiteral("/Sample_V3");
}

QString programSettingsFile()
{
    return settingsFolder() + QStringLiteral("/TarwellP.ini");
}

QString windowSettingsFile()
{
    return settingsFolder() + QStringLiteral("/FNPre.ini");
}

QString ldsTempleFile()
{
    return settingsFolder() + QStringLiteral("/LDSTemple.ini");
}

QString databaseSettingsFile(const QString& databaseFolder)
{
    return withoutTrailingSeparators(databaseFolder) + QStringLiteral("/DB.ini");
}

QString regionalSettingsFile(const QString& name)
{
    // A name holding either separator is taken as a full path and returned untouched; "Region.ini"
    // becomes <documents>/Region.ini.
    if (std::any_of(name.cbegin(), name.cend(), isSeparator))
        return name;
    return documentsFolder() + u'/' + name;
}

QString databasePath(TrailingSeparator trailing)
{
    refreshUserSettingsPath();
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    QString path = store.value(kDatabasePathKey).toString();
    // Only a non-empty value gains a separator, so an unset path stays empty rather than becoming
    // "/".
    if (trailing == TrailingSeparator::With && !path.isEmpty() && !isSeparator(path.back()))
        path += u'/';
    return path;
}

Status setDatabasePath(const QString& folder)
{
    refreshUserSettingsPath();
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    // sync flushes at once so that status() reports a failed write here, while the error can still
    // be returned.
    store.setValue(kDatabasePathKey, withoutTrailingSeparators(folder));
    store.sync();
    if (store.status() != QSettings::NoError)
        return makeError(ErrorCode::Io,
                         QStringLiteral("Could not store the database folder in \"%1\".").arg(store.fileName()));
    return {};
}

QString databaseRootFolder(TrailingSeparator trailing)
{
    return rootFolderOf(databasePath(), trailing);
}

QString databaseName()
{
    return nameOf(databasePath());
}

// Scans back to the last separator of the trimmed path: "/home/u/DB/" gives "/home/u" (or
// "/home/u/" With); "/DB" gives "/" either way, since index 0 keeps the root; "DB" has no
// separator and gives empty.
QString rootFolderOf(const QString& databaseFolder, TrailingSeparator trailing)
{
    const QString path = withoutTrailingSeparators(databaseFolder);
    qsizetype last = path.size() - 1;
    while (last >= 0 && !isSeparator(path.at(last)))
        --last;
    if (last < 0)
        return {};
    if (trailing == TrailingSeparator::With)
        return path.left(last + 1);
    return last == 0 ? path.left(1) : path.left(last);
}

// Everything after the last separator, or the whole trimmed path when there is none:
// "C:\data\Smith\" gives "Smith", and "Smith" gives "Smith".
QString nameOf(const QString& databaseFolder)
{
    const QString path = withoutTrailingSeparators(databaseFolder);
    qsizetype last = path.size() - 1;
    while (last >= 0 && !isSeparator(path.at(last)))
        --last;
    return path.mid(last + 1);
}

}  // namespace tw::AppPaths
