#pragma once

#include <QString>

#include <optional>

namespace tw {

// The pictures folder a database's settings name, only when it lies inside
// the database folder (canonical paths compared): the setting comes with
// the database and may have been written anywhere.
std::optional<QString> confinedPicturesFolder(const QString& databaseFolder);

// The file a picture record names, only when the name is a plain relative
// one that stays inside the pictures folder, links resolved.
std::optional<QString> confinedPictureFile(const QString& picturesFolder, const QString& fileName);

}  // namespace tw
