#pragma once

#include "base/Result.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace tw {

// Picture files of a database folder. A Pictures row's Filename is the path
// of its file relative to the folder's "Pictures" sub-folder, written with
// either separator (the pictures-folder setting only says where new files
// go, "Pictures" or a folder below it). A Filename comes from a database, that is
// from outside: it is only ever used when it stays inside that Pictures
// folder.

// The Pictures folder of a database folder: "Pictures", or the first
// sub-folder whose name is "PICTURES" in any letter case; "Pictures" when
// there is none yet.
QString picturesRoot(const QString& databaseFolder);

// A stored Filename as a clean relative path with '/' separators ("Sub/a.jpg"),
// or nothing when it is empty, absolute ("/etc/passwd", "\\x", "C:x"), or
// has a ".." component.
std::optional<QString> confinedRelativeName(const QString& filename);

// What a Filename of a database leads to.
struct PictureSource {
    enum class Kind {
        File,     // an existing regular file inside the Pictures folder
        Missing,  // a safe name, but no such file
        Unsafe    // leads outside the Pictures folder (name or symbolic link)
    } kind = Kind::Missing;
    QString relative;  // the clean relative name (File, Missing)
    QString path;      // the canonical path of the file (File)
};
// Compares canonical paths: a symbolic link inside the Pictures folder that
// points outside it makes the name Unsafe.
PictureSource resolvePictureSource(const QString& picturesFolder, const QString& filename);

// Picture files written by one operation: removed again, with the folders
// the operation made, unless the operation keeps them (commit). A copy never
// overwrites a file.
class PictureFileCopies {
public:
    explicit PictureFileCopies(QString targetPicturesFolder);
    ~PictureFileCopies();  // removes everything unless kept
    PictureFileCopies(const PictureFileCopies&) = delete;
    PictureFileCopies& operator=(const PictureFileCopies&) = delete;

    // Copies `sourcePath` into the target Pictures folder under `relative`,
    // or, when that name is taken, under a free name beside it ("a_1.jpg",
    // "a_2.jpg", ...) whose relative name fits in `maxLength` characters.
    // Returns the relative name used, with `separator` between folders.
    // A source copied before returns the name it got then.
    Result<QString> copyToFreeName(const QString& sourcePath, const QString& relative, QChar separator, int maxLength);
    // Copies to exactly `relative`; an existing regular file there is
    // replaced (Copy selection fills a new database).
    Status copyReplacing(const QString& sourcePath, const QString& relative);

    qint64 copied() const { return m_files.size(); }
    void keep() { m_keep = true; }
    void removeAll();

private:
    Result<QString> targetFolderFor(const QString& relativeFolder);

    QString m_root;
    QStringList m_files;             // made by us, in order
    QStringList m_folders;           // made by us, in order of creation
    QHash<QString, QString> m_done;  // source path -> relative name given
    bool m_keep = false;
};

}  // namespace tw
