/*
 * Maps picture file names stored in a database onto files of a Pictures folder, and copies picture
 * files into another Pictures folder while recording what it wrote. confinedRelativeName turns a
 * stored name into a '/'-separated relative path and refuses empty, absolute, drive-lettered and
 * ".." names. resolvePictureSource resolves that path against the canonical Pictures folder and
 * sorts it into File, Missing or Unsafe. PictureFileCopies records the files and folders it
 * creates, plus a map from each source path to the name it was given. copyToFreeName and
 * copyReplacing both get their folder from targetFolderFor, and the destructor undoes everything
 * in reverse order unless keep() was called.
 */
#include "maintenance/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tw {

namespace {

// The sub-folder name picturesRoot looks for first; if it is absent, picturesRoot accepts any
// letter case of it.
constexpr QStringView PicturesName = u"Pictures";

Error ioError(const QString& text)
{
    return Error{ErrorCode::Io, text, {}};
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A plain prefix test on canonical paths, with '/' appended so that "/db/Pictures2/a.jpg" does not
// count as inside "/db/Pictures"; a folder that already ends in '/' is used as it is.
bool isInside(const QString& canonicalPath, const QString& canonicalFolder)
{
    return canonicalPath == canonicalFolder ||
           canonicalPath.startsWith(canonicalFolder.endsWith(u'/') ? canonicalFolder : canonicalFolder + u'/');
}

// Whether anything, a dangling symbolic link included, has that name.
bool taken(const QString& path)
{
    const QFileInfo info(path);
    // QFileInfo::exists follows links, so it reports false for a link to nothing; isSymLink
    // catches that case so the name still counts as taken.
    return info.exists() || info.isSymLink();
}

}  // namespace

QString picturesRoot(const QString& databaseFolder)
{
    // An exact "Pictures" directory wins; otherwise the sub-folders, hidden ones included, are
    // listed in QDir name order and the first case-insensitive match is returned.
    const QDir folder(databaseFolder);
    if (QFileInfo(folder.filePath(PicturesName.toString())).isDir())
        return folder.filePath(PicturesName.toString());
    const QStringList subFolders = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& name : subFolders)
        if (name.compare(PicturesName, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    // No match gives the path of a "Pictures" folder that does not exist yet, so new files go
    // under the standard name.
    return folder.filePath(PicturesName.toString());
}

std::optional<QString> confinedRelativeName(const QString& filename)
{
    QString name = filename;
    // Backslashes become '/' before any check, so "Sub\\a.jpg" and "\\x" are judged like
    // "Sub/a.jpg" and "/x".
    name.replace(u'\\', u'/');
    // A name of blanks only, a leading '/' and any NUL character are refused here.
    if (name.trimmed().isEmpty() || name.startsWith(u'/') || name.contains(QChar(0)))
        return std::nullopt;
    // A drive letter ("C:", "C:x") names a place on another system's disk.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(name).hasMatch())
        return std::nullopt;
    QStringList parts;
    // Empty parts and "." parts are dropped, so "./Sub//a.jpg" becomes "Sub/a.jpg"; any ".." part
    // refuses the whole name, even one such as "a/../b" that would stay inside.
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..")
            return std::nullopt;
        if (part != u".")
            parts << part;
    }
    // A name made only of "." parts and separators, such as "./.", leaves no part and is refused.
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u'/');
}

PictureSource resolvePictureSource(const QString& picturesFolder, const QString& filename)
{
    PictureSource source;
    const std::optional<QString> relative = confinedRelativeName(filename);
    if (!relative) {
        source.kind = PictureSource::Kind::Unsafe;
        return source;
    }
    // The relative name is stored before the existence checks, so Missing results carry it too;
    // kind is still its default, Missing.
    source.relative = *relative;
    const QString root = QFileInfo(picturesFolder).canonicalFilePath();
    if (root.isEmpty())
        return source;  // no Pictures folder: Missing
    // canonicalFilePath resolves every link on the way, so a link inside the folder that points
    // elsewhere yields a path outside root, and the next check marks the name Unsafe.
    const QString canonical = QFileInfo(root + u'/' + *relative).canonicalFilePath();
    if (canonical.isEmpty())
        return source;  // no such file (or a dangling link): Missing
    if (!isInside(canonical, root)) {
        source.kind = PictureSource::Kind::Unsafe;
        return source;
    }
    // A directory inside the folder stays Missing; only a regular file becomes File.
    if (!QFileInfo(canonical).isFile())
        return source;
    source.kind = PictureSource::Kind::File;
    source.path = canonical;
    return source;
}

// ------------------------------------------------------------ PictureFileCopies

PictureFileCopies::PictureFileCopies(QString targetPicturesFolder)
    : m_root(QDir::cleanPath(QFileInfo(targetPicturesFolder).absoluteFilePath()))
{}

PictureFileCopies::~PictureFileCopies()
{
    // Without keep(), every copy this object made is taken back when it is destroyed.
    if (!m_keep)
        removeAll();
}

void PictureFileCopies::removeAll()
{
    // Files go first, then folders from the last made to the first, so a nested folder is emptied
    // and removed before its parent; rmdir leaves any folder that still holds other files.
    for (auto it = m_files.crbegin(); it != m_files.crend(); ++it)
        QFile::remove(*it);
    for (auto it = m_folders.crbegin(); it != m_folders.crend(); ++it)
        QDir().rmdir(*it);  // only when empty
    // Everything is forgotten afterwards, so copied() is 0 and a source copied before will be
    // copied again.
    m_files.clear();
    m_folders.clear();
    m_done.clear();
}

Result<QString> PictureFileCopies::targetFolderFor(const QString& relativeFolder)
{
    // The root is created only when nothing has its name, and only then is it recorded for
    // removal; an existing root, even a link, is used through its canonical path.
    if (!taken(m_root)) {
        if (!QDir().mkpath(m_root))
            return ioError(QStringLiteral("Unable to create the folder %1.").arg(native(m_root)));
        m_folders << m_root;
    }
    const QString root = QFileInfo(m_root).canonicalFilePath();
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return ioError(QStringLiteral("The pictures folder %1 cannot be used.").arg(native(m_root)));
    QString folder = root;
    // Parts are checked or created one at a time; a part that is a link or a non-folder fails the
    // call, so no copy goes through a link. Created parts are recorded in order so removeAll can
    // remove the deepest first.
    for (const QString& part : relativeFolder.split(u'/', Qt::SkipEmptyParts)) {
        folder += u'/' + part;
        const QFileInfo info(folder);
        if (info.isSymLink() || (info.exists() && !info.isDir()))
            return ioError(QStringLiteral("%1 is no folder of the pictures folder.").arg(native(folder)));
        if (!info.exists()) {
            if (!QDir().mkdir(folder))
                return ioError(QStringLiteral("Unable to create the folder %1.").arg(native(folder)));
            m_folders << folder;
        }
    }
    // The folder is built on the canonical root: root "/db/Pictures" and "Sub/Deep" give
    // "/db/Pictures/Sub/Deep".
    return folder;
}

Result<QString> PictureFileCopies::copyToFreeName(const QString& sourcePath, const QString& relative, QChar separator,
                                                  int maxLength)
{
    // A source copied before gets its earlier stored name back, and no second copy is made.
    if (auto done = m_done.constFind(sourcePath); done != m_done.cend())
        return *done;
    // "Sub/a.jpg" splits into folder "Sub" and name "a.jpg"; with no '/', slash is -1 and mid(0)
    // is the whole name.
    const qsizetype slash = relative.lastIndexOf(u'/');
    QString relativeFolder = slash >= 0 ? relative.left(slash) : QString();
    const QString name = relative.mid(slash + 1);
    Result<QString> folder = targetFolderFor(relativeFolder);
    if (!folder) {
        // A sub-folder that is a link (or a file): the file goes to the top.
        relativeFolder.clear();
        folder = targetFolderFor(relativeFolder);
        if (!folder)
            return folder.error();
    }
    // dot > 0 keeps a leading dot in the base, so ".hidden" has no extension, while "a.b.jpg" has
    // base "a.b" and extension ".jpg".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    // The stored name uses `separator` between folders: with '\\' and folder "Sub/Deep" the prefix
    // is "Sub\\Deep\\".
    QString prefix = relativeFolder;
    prefix.replace(u'/', separator);
    if (!prefix.isEmpty())
        prefix += separator;
    // Only the base is shortened to fit. With maxLength 12, prefix "Sub\\" (4), suffix "_1" (2)
    // and ".jpg" (4), room is 2, so base "abc" gives "ab_1.jpg", stored as "Sub\\ab_1.jpg" in 12
    // characters.
    for (int n = 0; n < 100000; ++n) {
        const QString suffix = n == 0 ? QString() : u'_' + QString::number(n);
        const qsizetype room = maxLength - prefix.size() - suffix.size() - extension.size();
        // Larger numbers only leave less room, so the search ends here instead of trying further
        // suffixes.
        if (room < 1)
            return ioError(
                QStringLiteral("No free file name of at most %1 characters for %2.").arg(maxLength).arg(name));
        const QString candidate = base.left(room) + suffix + extension;
        const QString target = *folder + u'/' + candidate;
        if (taken(target))
            continue;
        // QFile::copy does not overwrite an existing target, so a name taken between the check and
        // the copy makes the copy fail rather than replace that file.
        if (!QFile::copy(sourcePath, target)) {
            if (taken(target))
                continue;  // someone took the name meanwhile: never overwrite it
            return ioError(QStringLiteral("Unable to copy %1 to %2.").arg(native(sourcePath), native(target)));
        }
        m_files << target;
        // Adds owner write permission, so a copy of a read-only source can be written later.
        QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
        const QString stored = prefix + candidate;
        m_done.insert(sourcePath, stored);
        return stored;
    }
    return ioError(QStringLiteral("No free file name for %1.").arg(name));
}

Status PictureFileCopies::copyReplacing(const QString& sourcePath, const QString& relative)
{
    // A source already copied by either method succeeds without another copy, whatever `relative`
    // is this time.
    if (m_done.contains(sourcePath))
        return {};
    const qsizetype slash = relative.lastIndexOf(u'/');
    // Unlike copyToFreeName, a refused sub-folder fails the call instead of falling back to the
    // top folder.
    Result<QString> folder = targetFolderFor(slash >= 0 ? relative.left(slash) : QString());
    if (!folder)
        return folder.error();
    const QString target = *folder + u'/' + relative.mid(slash + 1);
    const QFileInfo existing(target);
    // Only a regular file is ever removed; a link or folder at the target fails the call.
    if (existing.isSymLink() || existing.isDir())
        return ioError(QStringLiteral("%1 is not a picture file.").arg(native(target)));
    // The old file is removed first because QFile::copy will not overwrite it.
    if (existing.exists() && !QFile::remove(target))
        return ioError(QStringLiteral("Unable to replace %1.").arg(native(target)));
    if (!QFile::copy(sourcePath, target))
        return ioError(QStringLiteral("Unable to copy %1 to %2.").arg(native(sourcePath), native(target)));
    m_files << target;
    QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    // The map keeps `relative` as given, with '/' separators, and no separator conversion is done.
    m_done.insert(sourcePath, relative);
    return {};
}

}  // namespace tw
