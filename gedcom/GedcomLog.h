#pragma once

#include "base/Result.h"

#include <QFile>
#include <QMap>
#include <QString>
#include <QTextStream>

namespace tw {

// The import's log, "GedErr.txt": every problem and every piece of data
// that had no place, each under the level-0 line of its record (written
// once per record); and, at the end, the tags the program does not keep,
// once per place in the records with how often they came.
class GedcomLog {
public:
    static constexpr const char* FileName = "GedErr.txt";

    // Starts the log for a file; an error when it cannot be written.
    Status open(const QString& path, const QString& gedcomFile);
    QString path() const { return m_file.fileName(); }

    // Counted: the record's line (once), the line concerned, the message.
    void error(const QString& message, const QString& line, const QString& recordLine, qint64 recordNumber);
    // Not counted: the record's line (once) and the text.
    void data(const QString& text, const QString& recordLine, qint64 recordNumber);
    // Counted apart from errors: a line the program keeps nothing of, by
    // its tag path ("INDI _UID") and the number of the line.
    void notImported(const QString& tagPath, qint64 lineNumber);
    void write(const QString& text);
    void aborted();
    void summary();
    // Writes out and closes the log; an error when any of it could not be
    // written (a full disk), so that a cut log is never taken for whole.
    Status finish();
    int errorCount() const { return m_errors; }
    qint64 notImportedCount() const { return m_notImportedCount; }

private:
    void writeRecordLine(const QString& recordLine, qint64 recordNumber);
    void writeNotImported();

    struct Unkept {
        qint64 count = 0;
        qint64 firstLine = 0;
    };

    QFile m_file;
    QTextStream m_out;
    qint64 m_recordWritten = -1;
    int m_errors = 0;
    QMap<QString, Unkept> m_notImported;
    qint64 m_notImportedCount = 0;
};

}  // namespace tw
