/*
 * Writes the import log as UTF-8 text. It starts with a heading naming the GEDCOM file, then
 * errors and unplaced data grouped under their record's level-0 line, and ends with the tags not
 * imported (counted per tag path) and the totals. Output calls check for a stream device and do
 * nothing before a successful open, but the error and not-imported counts still grow. finish comes
 * last and reports whether everything was written.
 */
#include "gedcom/GedcomLog.h"

#include <QDir>

namespace tw {

namespace {
const QString kRule = QStringLiteral("---------------------");
}

// Opening resets the counters, the tag list and the last record written, so one log describes one
// import.
Status GedcomLog::open(const QString& path, const QString& gedcomFile)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return makeError(ErrorCode::Engine,
                         QStringLiteral("Cannot write the import log %1: %2").arg(path, m_file.errorString()));
    m_out.setDevice(&m_file);
    m_out.setEncoding(QStringConverter::Utf8);
    m_out << "Importing GEDCOM file " << gedcomFile << '\n' << kRule << "\n\n";
    m_errors = 0;
    m_recordWritten = -1;
    m_notImported.clear();
    m_notImportedCount = 0;
    return {};
}

// Several messages for one record share a single heading. The record line is written only when the
// record number differs from the last one written. An empty record line writes nothing and leaves
// the remembered number as it was.
void GedcomLog::writeRecordLine(const QString& recordLine, qint64 recordNumber)
{
    if (recordNumber == m_recordWritten || recordLine.isEmpty())
        return;
    m_recordWritten = recordNumber;
    m_out << recordLine << '\n';
}

void GedcomLog::error(const QString& message, const QString& line, const QString& recordLine, qint64 recordNumber)
{
    // Counted before the device check, so errorCount includes errors raised while no log is open.
    ++m_errors;
    if (!m_out.device())
        return;
    writeRecordLine(recordLine, recordNumber);
    if (!line.isEmpty())
        m_out << "  " << line << '\n';
    m_out << "    *** " << message << '\n';
}

void GedcomLog::data(const QString& text, const QString& recordLine, qint64 recordNumber)
{
    if (!m_out.device())
        return;
    writeRecordLine(recordLine, recordNumber);
    m_out << "    " << text << '\n';
}

// Only the first line number of each tag path is kept. QMap keeps the paths in text order for
// writeNotImported.
void GedcomLog::notImported(const QString& tagPath, qint64 lineNumber)
{
    ++m_notImportedCount;
    Unkept& tag = m_notImported[tagPath];
    if (tag.count++ == 0)
        tag.firstLine = lineNumber;
}

void GedcomLog::writeNotImported()
{
    if (m_notImported.isEmpty())
        return;
    write({});
    write(QStringLiteral("Tags not imported, by where they stood:"));
    for (auto it = m_notImported.cbegin(); it != m_notImported.cend(); ++it)
        write(it->count == 1
                  ? QStringLiteral("  %1: once, in line %2").arg(it.key()).arg(it->firstLine)
                  : QStringLiteral("  %1: %2 times, first in line %3").arg(it.key()).arg(it->count).arg(it->firstLine));
}

void GedcomLog::write(const QString& text)
{
    if (m_out.device())
        m_out << text << '\n';
}

void GedcomLog::aborted()
{
    // The list of skipped tags comes before the abort note, so a stopped import still shows what
    // it passed over.
    writeNotImported();
    write({});
    write(QStringLiteral("*** Aborted by user"));
    m_out.flush();
}

void GedcomLog::summary()
{
    writeNotImported();
    write({});
    write(kRule);
    // The not-imported total appears only when there was at least one; the error total always
    // appears.
    if (m_notImportedCount > 0)
        write(QString::number(m_notImportedCount) + QStringLiteral(" tags not imported"));
    write(QString::number(m_errors) + QStringLiteral(" errors found"));
    m_out.flush();
}

// A log that was never opened has nothing to report. The stream status, the file flush and the
// file's error after closing are all checked, since a failed write may show in any of them.
Status GedcomLog::finish()
{
    if (!m_file.isOpen())
        return {};
    m_out.flush();
    const bool streamed = m_out.status() == QTextStream::Ok;
    const bool flushed = m_file.flush();
    m_file.close();
    if (streamed && flushed && m_file.error() == QFileDevice::NoError)
        return {};
    return makeError(ErrorCode::Io, QStringLiteral("The import log %1 could not be written completely: %2")
                                        .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
}

}  // namespace tw
