#pragma once

#include "base/Result.h"
#include "gedcom/GedcomCharacters.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace tw {

// Writes GEDCOM lines ("level tag value", CR LF) in a character set. Text
// values have every "@" doubled; lines that carry pointers are written as
// they stand. After a failed write nothing more is written and status()
// says why.
class GedcomLineWriter {
public:
    GedcomLineWriter(QIODevice& out, CharacterSet set)
        : m_out(out)
        , m_set(set)
    {}

    // A one-line value; a line break inside it (pasted or imported) goes on
    // in CONT lines rather than starting a GEDCOM line of its own.
    void value(int level, QStringView tag, QStringView text);
    // A value of several lines: each further line a CONT line, and every
    // line cut into pieces of at most 80 characters between two non-blank
    // characters, the pieces after the first in CONC lines.
    void text(int level, QStringView tag, QStringView text);
    // A line written as it stands, pointers and all ("0 @I1@ INDI").
    void pointerLine(const QString& line);

    Status finish();
    const Status& status() const { return m_status; }
    qint64 unwritable() const { return m_unwritable; }
    qint64 bytesWritten() const { return m_written + m_buffer.size(); }

private:
    void line(int level, QStringView tag, QStringView text, bool escape);
    void write(const QString& line);
    void flush();

    QIODevice& m_out;
    CharacterSet m_set;
    QByteArray m_buffer;
    QString m_line;
    qint64 m_written = 0;
    qint64 m_unwritable = 0;
    Status m_status;
};

// A line of text cut into pieces of at most 80 characters, each cut
// between two non-blank characters, at the last such place in reach; text
// with no such place is left whole.
QList<QStringView> gedcomPieces(QStringView line);

}  // namespace tw
