#include "gedcom/GedcomVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tw {

namespace {
// Room kept free beyond the bytes written, as much as a line's ending needs and more.
constexpr qint64 Reserve = 20;
}  // namespace

QString gedcomVolumeName(const QString& file, int volume)
{
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".G%1").arg(volume, 2, 10, QChar(u'0')));
}

GedcomVolumes::GedcomVolumes(QString file, FreeSpace freeSpace, NextVolume nextVolume)
    : m_file(std::move(file))
    , m_freeSpace(std::move(freeSpace))
    , m_nextVolume(std::move(nextVolume))
{}

GedcomVolumes::~GedcomVolumes()
{
    if (m_current)
        m_current->cancelWriting();
}

bool GedcomVolumes::openFirst()
{
    if (!startVolume(m_file))
        return false;
    return open(QIODevice::WriteOnly);
}

bool GedcomVolumes::startVolume(const QString& name)
{
    m_inVolume = 0;
    if (m_freeSpace)
        m_volumeFree = m_freeSpace(name);
    m_current = std::make_unique<QSaveFile>(name);
    if (!m_current->open(QIODevice::WriteOnly)) {
        setErrorString(QStringLiteral("Could not write file ") + QFileInfo(name).absoluteFilePath());
        m_current.reset();
        return false;
    }
    return true;
}

qint64 GedcomVolumes::writeData(const char* data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const qint64 left = size - written;
        qint64 fits = left;
        if (m_freeSpace) {
            // What was free when the volume began, less what it holds now.
            const qint64 room = m_volumeFree - m_inVolume - Reserve;
            if (room < left) {
                // As many whole lines as there is room for; the rest in the next volume.
                fits = 0;
                for (qint64 i = std::min(room, left) - 1; i >= 1; --i)
                    if (data[written + i] == '\n') {
                        fits = i + 1;
                        break;
                    }
            }
        }
        if (fits > 0) {
            if (m_current->write(data + written, fits) != fits) {
                setErrorString(m_current->errorString());
                return -1;
            }
            written += fits;
            m_inVolume += fits;
            continue;
        }
        // The disk is full. A volume with lines in it is complete; an empty
        // one waits for room, as the question says.
        const bool empty = m_inVolume == 0;
        const QString next = empty ? m_current->fileName() : gedcomVolumeName(m_file, m_volume + 1);
        if (!m_nextVolume || !m_nextVolume(next)) {
            setErrorString(QStringLiteral("Disk full."));
            return -1;
        }
        if (empty) {
            m_volumeFree = m_freeSpace(m_current->fileName());
            continue;
        }
        if (!m_current->commit()) {
            setErrorString(m_current->errorString());
            return -1;
        }
        m_done << m_current->fileName();
        if (!startVolume(next))
            return -1;
        ++m_volume;
    }
    return written;
}

bool GedcomVolumes::finish()
{
    if (!m_current)
        return false;
    if (!m_current->commit()) {
        setErrorString(m_current->errorString());
        m_current.reset();
        return false;
    }
    m_done << m_current->fileName();
    m_current.reset();
    return true;
}

void GedcomVolumes::discard()
{
    if (m_current)
        m_current->cancelWriting();
    m_current.reset();
    for (const QString& f : m_done)
        QFile::remove(f);
    m_done.clear();
}

}  // namespace tw
