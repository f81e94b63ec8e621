/*
 * Turns level, tag and value into GEDCOM lines. Multi-line text goes into CONT lines and long
 * lines into CONC pieces. Each line is encoded by appendGedcomText into a byte buffer in the
 * chosen character set. The buffer goes to the device whenever it holds 65536 bytes or more, and
 * again at finish. After the first failed write, m_status holds the error and every later write
 * and flush does nothing.
 */
#include "gedcom/GedcomLineWriter.h"

#include <QFileDevice>

namespace tw {

namespace {

constexpr qsizetype PieceLength = 80;
constexpr qsizetype FlushAt = 1 << 16;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The lines of a text, parted at CR LF, LF or CR.
QList<QStringView> linesOf(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

}  // namespace

// Tries positions from 80 down to 1 for a k where the characters before and at k are both
// non-blank, so no piece begins or ends with a blank. Example: 100 letters with no blanks are cut
// at 80, leaving pieces of 80 and 20. If no such k exists, the remainder stays one long piece.
QList<QStringView> gedcomPieces(QStringView line)
{
    QList<QStringView> pieces;
    while (line.size() > PieceLength) {
        qsizetype cut = 0;
        for (qsizetype k = PieceLength; k > 0 && !cut; --k)
            if (!isBlank(line[k - 1]) && !isBlank(line[k]))
                cut = k;
        if (!cut)
            break;
        pieces.append(line.first(cut));
        line = line.sliced(cut);
    }
    pieces.append(line);
    return pieces;
}

void GedcomLineWriter::value(int level, QStringView tag, QStringView text)
{
    const QList<QStringView> lines = linesOf(text);
    // lines.first() always exists because linesOf returns at least one line; an empty value writes
    // only level and tag.
    line(level, tag, lines.first(), true);
    for (qsizetype i = 1; i < lines.size(); ++i)
        line(level + 1, u"CONT", lines[i], true);
}

void GedcomLineWriter::text(int level, QStringView tag, QStringView text)
{
    const QList<QStringView> lines = linesOf(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<QStringView> pieces = gedcomPieces(lines[i]);
        line(i == 0 ? level : level + 1, i == 0 ? tag : QStringView(u"CONT"), pieces.first(), true);
        for (qsizetype p = 1; p < pieces.size(); ++p)
            line(level + 1, u"CONC", pieces[p], true);
    }
}

void GedcomLineWriter::pointerLine(const QString& line)
{
    write(line);
}

void GedcomLineWriter::line(int level, QStringView tag, QStringView text, bool escape)
{
    m_line.clear();
    m_line += QString::number(level);
    m_line += u' ';
    m_line += tag;
    if (!text.isEmpty()) {
        m_line += u' ';
        // Doubling "@" stops a reader from taking the text for a pointer; pointerLine bypasses
        // this by calling write directly.
        if (escape && text.contains(u'@'))
            m_line += text.toString().replace(u'@', QStringLiteral("@@"));
        else
            m_line += text;
    }
    write(m_line);
}

void GedcomLineWriter::write(const QString& line)
{
    if (!m_status)
        return;
    appendGedcomText(m_buffer, line, m_set, &m_unwritable);
    // Every line ends in CR LF whatever the platform.
    m_buffer += "\r\n";
    if (m_buffer.size() >= FlushAt)
        flush();
}

void GedcomLineWriter::flush()
{
    if (!m_status || m_buffer.isEmpty())
        return;
    const qint64 n = m_out.write(m_buffer);
    // A short write counts as a failure: the buffer is not cleared and m_status stops all further
    // output.
    if (n != m_buffer.size()) {
        m_status = makeError(ErrorCode::Io, m_out.errorString());
        return;
    }
    m_written += n;
    m_buffer.clear();
}

Status GedcomLineWriter::finish()
{
    // Besides the last buffer, a file device's own buffer is flushed, so a write failure shows in
    // the returned status.
    flush();
    if (m_status)
        if (auto* file = qobject_cast<QFileDevice*>(&m_out); file && !file->flush())
            m_status = makeError(ErrorCode::Io, file->errorString());
    return m_status;
}

}  // namespace tw
