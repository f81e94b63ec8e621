/*
 * Checks that picture paths named by a database stay inside the folders they belong to, using the
 * isSameOrInside helper and comparing canonical paths.
 */
#include "maintenance/PicturePaths.h"

#include "maintenance/FolderTree.h"
#include "settings/DatabaseSettings.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

std::optional<QString> confinedPicturesFolder(const QString& databaseFolder)
{
    Result<DatabaseSettings> settings = DatabaseSettings::load(databaseFolder);
    // If the settings fail to load, default DatabaseSettings are used, so a path is still
    // produced.
    const QString folder = (settings ? *settings : DatabaseSettings()).picturesPath(databaseFolder);
    // Besides anything outside it, the database folder itself is refused as a pictures folder.
    if (!isSameOrInside(folder, databaseFolder) ||
        QFileInfo(folder).canonicalFilePath() == QFileInfo(databaseFolder).canonicalFilePath())
        return std::nullopt;
    return QDir::cleanPath(folder);
}

std::optional<QString> confinedPictureFile(const QString& picturesFolder, const QString& fileName)
{
    const QString name = QString(fileName).replace(u'\\', u'/');
    // name[1] == ':' refuses drive-letter names such as "C:a.jpg" on every platform.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || (name.size() > 1 && name[1] == u':'))
        return std::nullopt;
    for (const QString& part : name.split(u'/'))
        if (part == u"..")
            return std::nullopt;
    const QString path = QDir(picturesFolder).filePath(name);
    // A name that leads back to the pictures folder itself, such as ".", is refused.
    if (!isSameOrInside(path, picturesFolder) ||
        QFileInfo(path).canonicalFilePath() == QFileInfo(picturesFolder).canonicalFilePath())
        return std::nullopt;
    return path;
}

}  // namespace tw
