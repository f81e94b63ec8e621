/*
 * Backs the database chooser dialog: it builds the chosen path, decides whether OK is allowed,
 * lists candidate folders, names new folders and compares folders on disk through canonical.
 */
#include "database/DatabaseChooser.h"

#include "core/DatabaseFolder.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

namespace {
QString canonical(const QString& path)
{
    QString p = path;
    // Backslashes become slashes first, so "C:\Data\..\Db" and "C:/Data/../Db" are parsed the same
    // way.
    p.replace(u'\\', u'/');
    const QFileInfo info(p);
    const QString resolved = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so the cleaned absolute path is
    // compared instead, with links left unresolved.
    return resolved.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : resolved;
}
}  // namespace

QString chosenDatabasePath(const QString& root, const QString& name)
{
    return QDir(root).filePath(name.trimmed());
}

bool isSameFolder(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return canonical(a) == canonical(b);
}

bool chooserAccepts(ChooserMode mode, const QString& root, const QString& name, const QString& currentDatabase)
{
    const QString trimmed = name.trimmed();
    if (root.trimmed().isEmpty() || trimmed.isEmpty())
        return false;
    const QString path = chosenDatabasePath(root, trimmed);
    if (mode == ChooserMode::New)
        return !trimmed.contains(u'/') && !trimmed.contains(u'\\') && !QFileInfo::exists(path);
    return isDatabaseFolder(path) && !isSameFolder(path, currentDatabase);
}

QStringList databaseFolderNames(const QString& root)
{
    if (root.isEmpty())
        return {};
    return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QString newFolderName(const QString& parent)
{
    const QDir dir(parent);
    const QString base = QStringLiteral("New folder");
    QString name = base;
    // Counts up until a name is free: with "New folder" and "New folder_1" taken, the result is
    // "New folder_2".
    for (int n = 1; QFileInfo::exists(dir.filePath(name)); ++n)
        name = base + u'_' + QString::number(n);
    return name;
}

}  // namespace tw
