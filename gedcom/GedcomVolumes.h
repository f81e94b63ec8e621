#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tw {

// The file name of a volume after the first: "name.G00", "name.G01", ...
QString gedcomVolumeName(const QString& file, int volume);

// Where an export's bytes go: the file, and when the disk it is on fills
// up, the next volume of the set. Every volume ends after a whole line.
// A volume is kept only once it is complete; discard() removes them all.
class GedcomVolumes : public QIODevice {
public:
    // Bytes free where a file is written.
    using FreeSpace = std::function<qint64(const QString& file)>;
    // Asked when the disk is full: true once the next volume can be
    // written ("Insert disk for file ..."), false to stop.
    using NextVolume = std::function<bool(const QString& nextFile)>;

    GedcomVolumes(QString file, FreeSpace freeSpace, NextVolume nextVolume);
    ~GedcomVolumes() override;

    bool openFirst();
    // Keeps the last volume; false (with errorString()) when it cannot.
    bool finish();
    void discard();
    const QStringList& files() const { return m_done; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool startVolume(const QString& name);

    QString m_file;
    FreeSpace m_freeSpace;
    NextVolume m_nextVolume;
    std::unique_ptr<QSaveFile> m_current;
    QStringList m_done;
    int m_volume = -1;        // -1 while writing the file itself
    qint64 m_inVolume = 0;    // bytes in the volume being written
    qint64 m_volumeFree = 0;  // free when it began
};

}  // namespace tw
