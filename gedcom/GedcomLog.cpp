#include "gedcom/GedcomLog.h"

#include <QDir>

namespace tw {

namespace {
const QString kRule = QStringLiteral("---------------------");
}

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
    return {};
}

void GedcomLog::writeRecordLine(const QString& recordLine, qint64 recordNumber)
{
    if (recordNumber == m_recordWritten || recordLine.isEmpty())
        return;
    m_recordWritten = recordNumber;
    m_out << recordLine << '\n';
}

void GedcomLog::error(const QString& message, const QString& line, const QString& recordLine, qint64 recordNumber)
{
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

void GedcomLog::write(const QString& text)
{
    if (m_out.device())
        m_out << text << '\n';
}

void GedcomLog::aborted()
{
    write({});
    write(QStringLiteral("*** Aborted by user"));
    m_out.flush();
}

void GedcomLog::summary()
{
    write({});
    write(kRule);
    write(QString::number(m_errors) + QStringLiteral(" errors found"));
    m_out.flush();
}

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
