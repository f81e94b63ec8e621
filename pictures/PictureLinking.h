#pragma once

#include "base/Result.h"
#include "pictures/ImageFile.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace tw {

// Where a database keeps its picture files.
struct PicturePlaces {
    QString databaseFolder;
    // The setting naming where new files go: "Pictures" or a folder below it
    // ("Pictures\Family"), relative to the database folder.
    QString newFilesFolder = QStringLiteral("Pictures");

    // The Pictures folder, and the folder new files go to, as paths.
    QString picturesFolder() const;
    QString newFilesPath() const;
    // The Filename prefix of new files ("" or "Family\").
    QString newFilesPrefix() const;
};

// The longest Filename the Pictures table keeps.
inline constexpr int MaxPictureFilename = 60;

// How an image file is linked: its Filename, and the copy into the
// Pictures folder when it lies outside.
struct LinkPlan {
    QString filename;
    QString copyTo;  // empty: the file is inside the Pictures folder already
};
// The checks before a file is linked: a file outside the Pictures folder
// (compared by canonical paths, symbolic links resolved) is copied into the
// folder for new files and must not meet a file there already; the Filename
// must fit in 60 characters.
Result<LinkPlan> planImageLink(const PicturePlaces& places, const QString& path);

// An image file made part of a picture row.
struct LinkedImage {
    QString filename;
    QByteArray thumbnail;
    QSize pixels;
};
// Plans the link, reads the image (its type from its contents, else its
// extension), makes the thumbnail and copies the file when it lies outside.
Result<LinkedImage> linkImageFile(const PicturePlaces& places, const QString& path);

// A new picture file written under a temporary name until its row is
// stored: then `commit` moves it onto its Filename; otherwise the temporary
// file is removed when this goes.
class PendingPictureFile {
public:
    PendingPictureFile() = default;
    PendingPictureFile(QString temporaryPath, QString finalPath, QString filename);
    ~PendingPictureFile();
    PendingPictureFile(PendingPictureFile&& other) noexcept;
    PendingPictureFile& operator=(PendingPictureFile&& other) noexcept;
    PendingPictureFile(const PendingPictureFile&) = delete;
    PendingPictureFile& operator=(const PendingPictureFile&) = delete;

    bool isPending() const { return !m_temporary.isEmpty(); }
    QString filename() const { return m_filename; }
    QString temporaryPath() const { return m_temporary; }
    // Replaces a file of the final name.
    Status commit();
    void discard();

private:
    QString m_temporary, m_final, m_filename;
};

// Writes the image into the folder for new files as base + extension, or
// base_1, base_2, ... when the name is taken, in the preferred format:
// "PIC" temporary file first, see PendingPictureFile.
Result<PendingPictureFile> writePictureFile(const PicturePlaces& places, const Image& image, const QString& base,
                                            const PictureFormat& format);

}  // namespace tw
