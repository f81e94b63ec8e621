/*
 * Links existing image files to picture rows and writes new picture files, working out both the
 * path on disk and the backslash-separated Filename, relative to the Pictures folder, that the
 * table keeps. planImageLink decides whether a file already lies under the Pictures folder or must
 * be copied into the folder for new files; linkImageFile then reads it for its thumbnail and full
 * size and copies it. writePictureFile encodes an image into a "PIC" temporary file in the folder
 * for new files and returns a PendingPictureFile. That object's commit renames the file onto the
 * chosen name, and otherwise its destructor removes it.
 */
#include "pictures/PictureLinking.h"

#include "maintenance/PictureFiles.h"
#include "settings/DatabaseSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace tw {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The folders below "Pictures" that the setting names ("Family/1900").
QStringList subFolders(const QString& setting)
{
    QString folder = DatabaseSettings::acceptedPicturesFolder(setting);
    // Backslashes become slashes so that both separators split: "Pictures\Family\1900" gives
    // Pictures, Family, 1900, and dropping the first part leaves Family, 1900.
    folder.replace(u'\\', u'/');
    QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        parts.removeFirst();  // "Pictures" itself
    // "." parts are dropped so "Pictures\.\Family" gives only Family; SkipEmptyParts already
    // ignores doubled or trailing separators.
    parts.removeAll(QStringLiteral("."));
    return parts;
}

bool taken(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a symbolic link and is false for a dangling one, so isSymLink() is also
    // checked to keep such a name from being chosen.
    return info.exists() || info.isSymLink();
}

Error tooLong(const QString& filename)
{
    return makeError(ErrorCode::BadValue,
                     QStringLiteral("The maximum length of the path plus filename is 60 characters.\n\"%1\" could "
                                    "not be added.")
                         .arg(filename));
}

}  // namespace

QString PicturePlaces::picturesFolder() const
{
    return picturesRoot(databaseFolder);
}

QString PicturePlaces::newFilesPath() const
{
    QString path = picturesFolder();
    for (const QString& part : subFolders(newFilesFolder))
        path += u'/' + part;
    return path;
}

QString PicturePlaces::newFilesPrefix() const
{
    const QStringList parts = subFolders(newFilesFolder);
    // The same folders joined with backslashes plus a trailing one: "Pictures\Family" gives
    // "Family\", and plain "Pictures" gives an empty prefix.
    return parts.isEmpty() ? QString() : parts.join(u'\\') + u'\\';
}

Result<LinkPlan> planImageLink(const PicturePlaces& places, const QString& path)
{
    const QFileInfo file(path);
    // canonicalFilePath resolves symbolic links and is empty for a missing file, so a missing path
    // fails here.
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
        return makeError(ErrorCode::Io, QStringLiteral("Unable to open image file ") + native(path));
    LinkPlan plan;
    const QString root = QFileInfo(places.picturesFolder()).canonicalFilePath();
    // Comparing against root plus '/' keeps a sibling such as "Pictures2" from counting as inside.
    // With root "/db/Pictures", "/db/Pictures/Family/a.jpg" gives Filename "Family\a.jpg". An
    // empty root means every file is copied.
    if (!root.isEmpty() && canonical.startsWith(root + u'/')) {
        plan.filename = canonical.mid(root.size() + 1).replace(u'/', u'\\');
    } else {
        plan.copyTo = places.newFilesPath() + u'/' + file.fileName();
        plan.filename = places.newFilesPrefix() + file.fileName();
        // An existing file of that name is refused rather than overwritten.
        if (taken(plan.copyTo))
            return makeError(ErrorCode::Io,
                             QStringLiteral("The file %1 already exists.\nPlease link to the existing file instead.")
                                 .arg(native(plan.copyTo)));
    }
    // The length limit holds both for files inside the folder and for copies.
    if (plan.filename.size() > MaxPictureFilename)
        return tooLong(plan.filename);
    return plan;
}

Result<LinkedImage> linkImageFile(const PicturePlaces& places, const QString& path)
{
    Result<LinkPlan> plan = planImageLink(places, path);
    if (!plan)
        return plan.error();
    // Side 100 lets a JPEG be decoded only large enough for the thumbnail; size() still gives the
    // full size stored in pixels.
    Result<Image> image = loadImageFile(path, 100);
    if (!image)
        return image.error();
    LinkedImage linked;
    linked.filename = plan->filename;
    linked.thumbnail = makeThumbnail(*image);
    linked.pixels = image->size();
    // The copy comes last, so a file that fails planning or reading leaves nothing behind in the
    // Pictures folder.
    if (!plan->copyTo.isEmpty()) {
        const QString folder = QFileInfo(plan->copyTo).absolutePath();
        if (!QDir().mkpath(folder))
            return makeError(ErrorCode::Io, QStringLiteral("Unable to create the folder %1.").arg(native(folder)));
        if (!QFile::copy(path, plan->copyTo))
            return makeError(ErrorCode::Io,
                             QStringLiteral("Unable to copy %1 to %2.").arg(native(path), native(plan->copyTo)));
    }
    return linked;
}

PendingPictureFile::PendingPictureFile(QString temporaryPath, QString finalPath, QString filename)
    : m_temporary(std::move(temporaryPath))
    , m_final(std::move(finalPath))
    , m_filename(std::move(filename))
{}

PendingPictureFile::~PendingPictureFile()
{
    discard();
}

PendingPictureFile::PendingPictureFile(PendingPictureFile&& other) noexcept
    : m_temporary(std::exchange(other.m_temporary, {}))
    , m_final(std::exchange(other.m_final, {}))
    , m_filename(std::exchange(other.m_filename, {}))
{}

// discard runs first so a temporary file this object still held is removed before it takes over
// the other's.
PendingPictureFile& PendingPictureFile::operator=(PendingPictureFile&& other) noexcept
{
    if (this != &other) {
        discard();
        // Emptying the other's temporary path makes its destructor remove nothing.
        m_temporary = std::exchange(other.m_temporary, {});
        m_final = std::exchange(other.m_final, {});
        m_filename = std::exchange(other.m_filename, {});
    }
    return *this;
}

Status PendingPictureFile::commit()
{
    // Committing twice, or after discard, does nothing and succeeds.
    if (!isPending())
        return {};
    // QFile::rename does not replace an existing file, so one of the final name is removed first;
    // if that removal fails, the rename fails and the error below is returned.
    if (taken(m_final))
        QFile::remove(m_final);
    if (!QFile::rename(m_temporary, m_final))
        return makeError(ErrorCode::Io, QStringLiteral("Unable to write the picture file %1.").arg(native(m_final)));
    // Clearing the temporary path makes the destructor leave the committed file alone.
    m_temporary.clear();
    return {};
}

void PendingPictureFile::discard()
{
    if (isPending())
        QFile::remove(m_temporary);
    m_temporary.clear();
}

Result<PendingPictureFile> writePictureFile(const PicturePlaces& places, const Image& image, const QString& base,
                                            const PictureFormat& format)
{
    // Encoding comes before any folder or file is made, so a format the library cannot write
    // leaves the disk untouched.
    Result<QByteArray> bytes = encodeImage(image, format);
    if (!bytes)
        return bytes.error();
    const QString folder = places.newFilesPath();
    if (!QDir().mkpath(folder))
        return makeError(ErrorCode::Io, QStringLiteral("Unable to create the folder %1.").arg(native(folder)));
    const QString extension = u'.' + format.extension;
    QString name = base + extension;
    // Only names on disk are tried: with "photo.jpg" present the name becomes "photo_1.jpg", then
    // "photo_2.jpg".
    for (int n = 1; taken(folder + u'/' + name); ++n)
        name = base + u'_' + QString::number(n) + extension;
    const QString filename = places.newFilesPrefix() + name;
    // The length is checked after numbering, so a suffix can push a name over 60 characters.
    if (filename.size() > MaxPictureFilename)
        return tooLong(filename);
    // QTemporaryFile replaces the X's with unique characters. The file is made in the final folder
    // and kept after this object ends, so the PendingPictureFile owns it and later renames it.
    QTemporaryFile temporary(folder + QStringLiteral("/PICXXXXXX") + extension);
    temporary.setAutoRemove(false);
    // On a failed open, short write or failed flush the partial file is removed.
    if (!temporary.open() || temporary.write(*bytes) != bytes->size() || !temporary.flush()) {
        temporary.remove();
        return makeError(ErrorCode::Io, QStringLiteral("Unable to write a picture file in %1.").arg(native(folder)));
    }
    temporary.close();
    return PendingPictureFile(temporary.fileName(), folder + u'/' + name, filename);
}

}  // namespace tw
