/*
 * Reads GEDCOM lines from a file, the further volumes of a set, or bytes in memory. Each line is
 * parsed into level, optional identifier, tag, pointer and value. Bytes come in 64 KiB chunks,
 * become code units according to the detected encoding, form raw lines ended by CR, LF or a pair
 * of them, and are decoded by character set. readLine drives the process: it takes a line held
 * back by checkStart or by skipping, removes control characters, parses, remembers each level-0
 * line for the log, and moves to the next volume when one runs out.
 */
#include "gedcom/GedcomReader.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tw {

namespace {

constexpr qsizetype kMaxPartLength = 256;
constexpr qint64 kReadChunk = 1 << 16;

// Skips spaces only; a leading tab stays.
QString trimmedStart(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i).toString();
}

// Control characters (other than tab) have no place in GEDCOM text; a NUL
// would end the value in other programs. Removed in place; `shown` gets
// the line with each one written out, for the log.
bool dropControlCharacters(QString& text, QString& shown)
{
    // Matches C0 controls other than tab, plus DEL and the C1 range.
    auto isControl = [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t') || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
    };
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return false;
    shown.clear();
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (isControl(c)) {
            // Example: a NUL appears as "[0x00]" in shown and is missing from text.
            shown += QStringLiteral("[0x%1]").arg(c.unicode(), 2, 16, QChar(u'0'));
        } else {
            shown += c;
            kept += c;
        }
    }
    text = kept;
    return true;
}

}  // namespace

GedcomReader::GedcomReader(QString firstFile, VolumePrompt prompt, Log log)
    : m_firstFile(std::move(firstFile))
    , m_prompt(std::move(prompt))
    , m_log(std::move(log))
{}

GedcomReader::~GedcomReader() = default;

Status GedcomReader::open()
{
    if (!openVolume(m_firstFile))
        return makeError(ErrorCode::NoFolder, QStringLiteral("Cannot open the GEDCOM file %1.").arg(m_firstFile));
    return {};
}

// The size of the current volume only, or of the in-memory bytes; 0 when nothing is open.
qint64 GedcomReader::totalBytes() const
{
    return m_file ? m_file->size() : 0;
}

void GedcomReader::openBytes(const QByteArray& bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    // An empty first-file name is what makes nextVolume end the input instead of looking for
    // another volume.
    m_firstFile.clear();
    startVolume(std::move(buffer));
}

bool GedcomReader::openVolume(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    startVolume(std::move(file));
    return true;
}

void GedcomReader::startVolume(std::unique_ptr<QIODevice> device)
{
    // Every volume starts with an empty buffer and no pushed-back unit, and its own first bytes
    // decide its encoding.
    m_file = std::move(device);
    m_buffer.clear();
    m_at = 0;
    m_pushBack = -1;
    ++m_volume;
    // The byte-order mark decides how the bytes are text; without one,
    // 16-bit text shows by the zero high bytes of its first characters
    // (a file starts with "0 HEAD").
    const QByteArray head = m_file->peek(4);
    m_encoding = GedcomEncoding::Bytes;
    if (head.startsWith("\xEF\xBB\xBF")) {
        m_encoding = GedcomEncoding::Utf8;
        // The mark is read past so that it never reaches the first line.
        m_file->read(3);
    } else if (head.startsWith("\xFF\xFE")) {
        m_encoding = GedcomEncoding::Utf16LE;
        m_file->read(2);
    } else if (head.startsWith("\xFE\xFF")) {
        m_encoding = GedcomEncoding::Utf16BE;
        m_file->read(2);
    } else if (head.size() == 4 && head[0] != 0 && head[1] == 0 && head[2] != 0 && head[3] == 0) {
        m_encoding = GedcomEncoding::Utf16LE;
    } else if (head.size() == 4 && head[0] == 0 && head[1] != 0 && head[2] == 0 && head[3] != 0) {
        m_encoding = GedcomEncoding::Utf16BE;
    }
}

// Skips blank lines, then parses the first non-blank line and keeps it in m_pending so that
// readLine returns it again. Returns Empty only when the input has no non-blank line.
GedcomStart GedcomReader::checkStart()
{
    QString raw;
    while (readRawLine(raw)) {
        ++m_linesRead;
        if (trimmedStart(raw).isEmpty())
            continue;
        m_pending = raw;
        GedcomLine line;
        GedcomLineError error;
        const bool header = parse(raw, line, &error) && line.level == 0 && line.tag == u"HEAD";
        return header ? GedcomStart::Header : GedcomStart::NotGedcom;
    }
    return GedcomStart::Empty;
}

bool GedcomReader::nextVolume()
{
    if (m_firstFile.isEmpty())
        return false;  // bytes in memory are one volume
    const QFileInfo first(m_firstFile);
    // The next volume's name is the first file's base name with ".G" and the volume number in two
    // digits. It is looked for beside the first file, then in whatever folder the prompt supplies.
    const QString name = first.completeBaseName() + QStringLiteral(".G%1").arg(m_volume, 2, 10, QChar(u'0'));
    QString folder = first.absolutePath();
    while (!m_stopped) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path))
            return openVolume(path);
        // Only a set whose next part is really asked for goes on.
        if (!m_prompt)
            return false;
        // LookIn retries in the folder given; the loop keeps asking until the file exists, the
        // user cancels, or reading stops.
        const NextVolume answer = m_prompt(name, folder);
        switch (answer.choice) {
        case NextVolume::Choice::LookIn:
            folder = answer.folder;
            break;
        case NextVolume::Choice::Cancel:
            m_stopped = true;
            m_volumeRefused = true;
            return false;
        case NextVolume::Choice::ImportWhatWasRead:
            return false;  // the end of the set, without its trailer
        }
    }
    return false;
}

// Returns -1 when no device is open or the device is exhausted; each refill replaces the buffer
// rather than adding to it.
int GedcomReader::nextByte()
{
    if (m_at >= m_buffer.size()) {
        if (!m_file)
            return -1;
        m_buffer = m_file->read(kReadChunk);
        m_at = 0;
        if (m_buffer.isEmpty())
            return -1;
    }
    return uchar(m_buffer[m_at++]);
}

// A pushed-back unit comes first. For 16-bit text, two bytes make one unit in the file's byte
// order (LE bytes 41 00 give 0x0041), and a lone final byte ends the input.
int GedcomReader::readUnit()
{
    if (m_pushBack >= 0)
        return std::exchange(m_pushBack, -1);
    const int a = nextByte();
    if (a < 0 || (m_encoding != GedcomEncoding::Utf16LE && m_encoding != GedcomEncoding::Utf16BE))
        return a;
    const int b = nextByte();
    if (b < 0)
        return -1;
    return m_encoding == GedcomEncoding::Utf16LE ? (b << 8 | a) : (a << 8 | b);
}

bool GedcomReader::readRawLine(QString& text)
{
    // Code units of the line; CR and LF in any pairing end it.
    const bool wide = m_encoding == GedcomEncoding::Utf16LE || m_encoding == GedcomEncoding::Utf16BE;
    QByteArray bytes;
    QList<char16_t> units;
    bool any = false;
    bool tooLong = false;
    int u;
    while ((u = readUnit()) >= 0) {
        any = true;
        if (u == '\r' || u == '\n') {
            // The other of CR and LF right after belongs to this line end.
            const int partner = readUnit();
            // The partner is pushed back when it repeats the same character (CR CR is two line
            // ends) or is not a line end at all. The other line-end character is swallowed, so CR
            // LF and LF CR each end one line.
            if (partner >= 0 && (partner == u || (partner != '\r' && partner != '\n')))
                m_pushBack = partner;
            break;
        }
        // Past MaxLineBytes (half as many units for 16-bit text) the line is still read to its
        // end, but the excess is dropped and reported.
        if (wide ? units.size() < MaxLineBytes / 2 : bytes.size() < MaxLineBytes) {
            if (wide)
                units << char16_t(u);
            else
                bytes.append(char(u));
        } else {
            tooLong = true;
        }
    }
    // No unit at all means the volume has ended; an empty line still counts as read.
    if (!any)
        return false;
    const qint64 length = wide ? units.size() * 2 : bytes.size();
    // Adds 2 for the line end whatever its actual size.
    m_bytesRead += length + 2;
    switch (m_encoding) {
    case GedcomEncoding::Bytes:
        text = decodeGedcomBytes(bytes, m_characterSet);
        break;
    case GedcomEncoding::Utf8:
        text = QString::fromUtf8(bytes);
        break;
    default:
        text = QString(reinterpret_cast<const QChar*>(units.constData()), units.size());
        break;
    }
    if (tooLong && m_log)
        m_log(QStringLiteral("Line too long - the rest of it is ignored"), text.left(80));
    return true;
}

// Expects "level [@id@] tag [value]". Example: "1 HUSB @I12@" gives level 1, tag HUSB, pointer I12
// and an empty value. "0 @I12@ INDI" gives identifier I12 as a definition and tag INDI. error must
// not be null, because every failing path writes through it.
bool GedcomReader::parse(const QString& raw, GedcomLine& line, GedcomLineError* error)
{
    line = GedcomLine();
    line.text = raw;
    const QString text = trimmedStart(raw);
    if (text.isEmpty()) {
        *error = {GedcomLineFault::Blank, {}};
        return false;
    }
    const qsizetype blank = text.indexOf(u' ');
    const QString levelText = blank < 0 ? text : text.left(blank);
    bool ok = false;
    const int level = levelText.toInt(&ok);
    // The level must read as a whole number from 0 to MaxLevel.
    if (!ok || level < 0 || level > MaxLevel) {
        *error = {GedcomLineFault::BadLevel,
                  QStringLiteral("'%1' is not a valid integer value").arg(levelText.left(20))};
        return false;
    }
    line.level = level;
    QString rest = blank < 0 ? QString() : trimmedStart(QStringView(text).mid(blank)).left(kMaxPartLength);
    if (rest.isEmpty()) {
        *error = {GedcomLineFault::NoTag, QStringLiteral("Line has level number but no tag - ignoring sub tags")};
        return false;
    }
    if (rest.startsWith(u'@')) {
        const qsizetype close = rest.indexOf(u'@', 1);
        // close == 1 means an empty identifier "@@".
        if (close < 0 || close == 1) {
            *error = {GedcomLineFault::BadReference, QStringLiteral("Couldn't parse reference")};
            return false;
        }
        line.xref = rest.mid(1, close - 1);
        line.xrefIsDefinition = true;
        // mid(close + 2) skips the closing "@" and the blank after it.
        rest = trimmedStart(QStringView(rest).mid(close + 2)).left(kMaxPartLength);
    }
    const qsizetype tagEnd = rest.indexOf(u' ');
    line.tag = tagEnd < 0 ? rest : rest.left(tagEnd);
    QString value;
    if (line.tag == u"CONT" || line.tag == u"CONC") {
        // For CONT and CONC, only the single blank after the tag is dropped, so further leading
        // blanks stay in the note.
        value = tagEnd < 0 ? QString() : rest.mid(tagEnd + 1);  // leading blanks are part of the text
    } else {
        value = tagEnd < 0 ? QString() : trimmedStart(QStringView(rest).mid(tagEnd)).left(kMaxPartLength);
        // "@#" opens an escape (a date's calendar), not a pointer.
        if (value.size() > 2 && value[0] == u'@' && value[1] != u'@' && value[1] != u'#') {
            const qsizetype close = value.indexOf(u'@', 1);
            if (close < 0 || close == 1) {
                *error = {GedcomLineFault::BadReference, QStringLiteral("Couldn't parse reference")};
                return false;
            }
            line.xref = value.mid(1, close - 1);
            line.xrefIsDefinition = false;
            value = trimmedStart(QStringView(value).mid(close + 2));
        }
    }
    // "@@" is undoubled only after the pointer check, so an escaped "@" never opens a pointer.
    line.value = value.replace(QStringLiteral("@@"), QStringLiteral("@"));
    return true;
}

bool GedcomReader::readLine(GedcomLine& line)
{
    // Returns false at the end of the last volume, when nextVolume declines, or once reading has
    // stopped.
    while (!m_stopped) {
        QString raw;
        if (m_pending) {
            raw = *std::exchange(m_pending, std::nullopt);
        } else if (!readRawLine(raw)) {
            if (!nextVolume())
                return false;
            continue;
        } else {
            ++m_linesRead;
        }
        // Control characters are removed from every line, but only the first line that had any is
        // logged.
        if (QString shown; dropControlCharacters(raw, shown) && !m_controlsReported) {
            m_controlsReported = true;
            if (m_log)
                m_log(QStringLiteral("Control characters removed (here and, without a further note, "
                                     "from every later line)"),
                      shown);
        }
        GedcomLineError error;
        if (parse(raw, line, &error)) {
            if (line.level == 0) {
                // Level-0 lines become the record line under which the log groups later messages.
                m_recordLine = raw;
                m_recordLineNumber = m_linesRead;
            }
            return true;
        }
        if (error.fault == GedcomLineFault::Blank)
            continue;
        if (m_log)
            m_log(error.message, raw);
        // A level without a tag takes its sub-lines with it.
        if (error.fault == GedcomLineFault::NoTag) {
            // parse set line.level before it found no tag. Each following line deeper than that
            // level is dropped; the first one at that level or above, or one parse left with a
            // negative level, is kept in m_pending for the next round.
            const int skipped = line.level;
            QString next;
            while (!m_stopped && readRawLine(next)) {
                ++m_linesRead;
                GedcomLine sub;
                GedcomLineError subError;
                parse(next, sub, &subError);
                if (sub.level < 0 || sub.level <= skipped) {
                    m_pending = next;
                    break;
                }
            }
        }
    }
    return false;
}

}  // namespace tw
