/*
 * Reads and writes INI files as a list of lines, each keeping its original text and line ending,
 * so a load and save reproduce the file apart from lines the program changed. fromBytes decodes
 * UTF-8, noting a leading BOM, or falls back to Windows-1252 when UTF-8 fails; parseLine then
 * classifies each line as section header, key or other. Lookups take the first section and key
 * whose names match ignoring case. The typed read and write helpers all go through value and
 * writeString. Writes edit a key in place, add it after the section's last key, or append a new
 * section at the end.
 */
#include "settings/IniFile.h"

#include "base/CodePages.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>
#include <memory>

namespace tw {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

bool isBlank(QStringView text)
{
    return text.trimmed().isEmpty();
}

bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Only a matching pair at both ends is removed: "ab" in double quotes gives ab, while a value
// opened with a double quote and closed with a single one is kept whole.
QString unquoted(QStringView value)
{
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == u'"' || value.front() == u'\''))
        return value.mid(1, value.size() - 2).toString();
    return value.toString();
}

// A line break inside a value would split it into lines of its own that a
// reader could take for sections or keys.
QString singleLine(const QString& value)
{
    if (!value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    QString line = value;
    // CRLF is replaced first so it becomes one space rather than two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

// Readers drop blanks around a value and one pair of quotes: a value that
// would lose something that way is written in double quotes, which every
// reader (ours and Windows') removes again.
QString encodedValue(const QString& value)
{
    const bool blanksAround = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    // " x" and 'x' are written inside double quotes, so reading back returns them unchanged; a
    // plain x is written bare.
    if (blanksAround || unquoted(value) != value)
        return u'"' + value + u'"';
    return value;
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Lines that are blank, start with ';', are a '[' line without ']', or have nothing before '='
// keep the default kind and live on as text only. Key values are trimmed and unquoted, and "[ Main
// ]" names section "Main".
IniFile::Line IniFile::parseLine(const QString& text)
{
    Line line;
    line.text = text;
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';'))
        return line;
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        // indexOf gives -1 when there is no ']', leaving the line as plain text; "[]" yields a
        // section with an empty name.
        if (close > 0) {
            line.kind = Line::Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed().toString();
        }
        return line;
    }
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals <= 0)
        return line;
    const QStringView name = trimmed.left(equals).trimmed();
    if (name.isEmpty())
        return line;
    line.kind = Line::Kind::Key;
    line.name = name.toString();
    line.value = unquoted(trimmed.mid(equals + 1).trimmed());
    return line;
}

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    IniFile ini;
    QByteArrayView payload(bytes);
    // The BOM is remembered so that toBytes writes it back.
    if (bytes.startsWith(kUtf8Bom)) {
        ini.m_byteOrderMark = true;
        payload = payload.sliced(3);
    }
    // Keep any further U+FEFF as a character: it is part of the user's text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(payload);
    // On invalid UTF-8 the whole original byte array, BOM bytes included, is decoded as
    // Windows-1252 and the BOM flag is cleared.
    if (decoder.hasError()) {
        ini.m_byteOrderMark = false;
        ini.m_encoding = Encoding::Windows1252;
        text = decodeWindows1252(bytes);
    }

    bool newlineKnown = false;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // Splits on CR, LF or CRLF, storing each line's own terminator; the first terminator seen
    // becomes m_newline for lines added later. A final line without an ending keeps an empty
    // terminator.
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        Line line = parseLine(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') {
            line.terminator = QStringLiteral("\r\n");
            ++i;
        } else {
            line.terminator = QString(c);
        }
        if (!newlineKnown) {
            ini.m_newline = line.terminator;
            newlineKnown = true;
        }
        ini.m_lines.append(std::move(line));
        start = i + 1;
    }
    if (start < size)
        ini.m_lines.append(parseLine(text.mid(start)));
    return ini;
}

Result<IniFile> IniFile::read(QIODevice& device)
{
    if (!device.isReadable())
        return makeError(ErrorCode::Io, device.errorString());
    return fromBytes(device.readAll());
}

Result<IniFile> IniFile::load(const QString& path)
{
    QFile file(path);
    // A missing file is not an error: it loads as an empty document.
    if (!file.exists())
        return IniFile();
    if (!file.open(QIODevice::ReadOnly))
        return makeError(ErrorCode::Io, QStringLiteral("Could not read \"%1\": %2").arg(path, file.errorString()));
    return read(file);
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const Line& line : m_lines)
        text += line.text + line.terminator;
    QByteArray bytes = text.toUtf8();
    if (m_byteOrderMark)
        bytes.prepend(kUtf8Bom);
    return bytes;
}

Status IniFile::write(QIODevice& device) const
{
    const QByteArray bytes = toBytes();
    if (device.write(bytes) != bytes.size())
        return makeError(ErrorCode::Io, device.errorString());
    return {};
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves the old file in place.
Status IniFile::save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(ErrorCode::Io, QStringLiteral("Could not save \"%1\": %2").arg(path, file.errorString()));
    const QByteArray bytes = toBytes();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return makeError(ErrorCode::Io, QStringLiteral("Could not save \"%1\": %2").arg(path, file.errorString()));
    return {};
}

// A section runs from its header up to, but not including, the next header or the end of the file;
// end is one past its last line.
IniFile::Range IniFile::sectionAt(qsizetype header) const
{
    qsizetype end = header + 1;
    while (end < m_lines.size() && m_lines.at(end).kind != Line::Kind::Section)
        ++end;
    return {header, end};
}

// Only the first header with a matching name is used, so keys under a later duplicate header are
// not seen. Callers test header >= 0 for not found.
IniFile::Range IniFile::findSection(QStringView section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind == Line::Kind::Section && sameName(line.name, section))
            return sectionAt(i);
    }
    return {};
}

qsizetype IniFile::findKey(Range range, QStringView key) const
{
    if (range.header < 0)
        return -1;
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind == Line::Kind::Key && sameName(line.name, key))
            return i;
    }
    return -1;
}

// A line inserted after the file's last line, which may lack an ending, first gives that line
// m_newline so the two do not run together.
void IniFile::appendLine(qsizetype at, Line line)
{
    // Only the last line can lack its line ending.
    if (at > 0 && m_lines.at(at - 1).terminator.isEmpty())
        m_lines[at - 1].terminator = m_newline;
    line.terminator = m_newline;
    m_lines.insert(at, std::move(line));
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const Line& line : m_lines) {
        if (line.kind == Line::Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

bool IniFile::hasSection(QStringView section) const
{
    return findSection(section).header >= 0;
}

QStringList IniFile::keys(QStringView section) const
{
    QStringList names;
    const Range range = findSection(section);
    for (qsizetype i = range.header + 1; range.header >= 0 && i < range.end; ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind == Line::Kind::Key && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

bool IniFile::hasKey(QStringView section, QStringView key) const
{
    return findKey(findSection(section), key) >= 0;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const
{
    const qsizetype at = findKey(findSection(section), key);
    if (at < 0)
        return std::nullopt;
    return m_lines.at(at).value;
}

QString IniFile::readString(QStringView section, QStringView key, const QString& fallback) const
{
    return value(section, key).value_or(fallback);
}

void IniFile::writeString(QStringView section, QStringView key, const QString& value)
{
    Q_ASSERT(!key.isEmpty() && !key.contains(u'=') && !key.contains(u'\n'));
    const QString stored = singleLine(value);
    Line keyLine;
    keyLine.kind = Line::Kind::Key;
    keyLine.value = stored;

    const Range range = findSection(section);
    if (range.header < 0) {
        // A new section is set off from earlier content by one blank line, unless the file is
        // empty or already ends in a blank line.
        if (!m_lines.isEmpty() && !isBlank(m_lines.constLast().text))
            appendLine(m_lines.size(), Line{});
        Line header;
        header.kind = Line::Kind::Section;
        header.name = section.toString();
        header.text = u'[' + header.name + u']';
        appendLine(m_lines.size(), std::move(header));
        keyLine.name = key.toString();
        keyLine.text = keyLine.name + u'=' + encodedValue(stored);
        appendLine(m_lines.size(), std::move(keyLine));
        return;
    }

    const qsizetype existing = findKey(range, key);
    if (existing >= 0) {
        Line& line = m_lines[existing];
        // An unchanged value leaves the line's text alone, so its original spelling and quoting
        // survive a save.
        if (line.value == stored)
            return;
        line.value = stored;
        line.text = line.name + u'=' + encodedValue(stored);  // the user's spelling of the key
        return;
    }

    // After the last key of the section, so comments and blank lines that
    // close the section stay where they are.
    qsizetype at = range.header + 1;
    // Header at 4, keys at 5 and 6, a comment at 7: the new key goes to 7 and pushes the comment
    // down. A section without keys gets it right after the header.
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        if (m_lines.at(i).kind == Line::Kind::Key)
            at = i + 1;
    }
    keyLine.name = key.toString();
    keyLine.text = keyLine.name + u'=' + encodedValue(stored);
    appendLine(at, std::move(keyLine));
}

std::optional<int> IniFile::parseInteger(QStringView text)
{
    text = text.trimmed();
    // The sign is set aside only for the digit check, so " 12 " and "-3" parse while "1e3", "0x10"
    // and an empty string give nothing; toInt then rejects values outside int.
    const QStringView digits = (text.startsWith(u'-') || text.startsWith(u'+')) ? text.mid(1) : text;
    if (!allDigits(digits))
        return std::nullopt;
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

int IniFile::readInteger(QStringView section, QStringView key, int fallback) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return fallback;
    return parseInteger(*text).value_or(fallback);
}

void IniFile::writeInteger(QStringView section, QStringView key, int value)
{
    writeString(section, key, QString::number(value));
}

bool IniFile::readBool(QStringView section, QStringView key, bool fallback) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return fallback;
    // Only an exact "Y" counts as true; "y", "1" or "Yes" read as false, not as the fallback.
    return *text == u"Y";
}

void IniFile::writeBool(QStringView section, QStringView key, bool value)
{
    writeString(section, key, value ? QStringLiteral("Y") : QStringLiteral("N"));
}

// Needs exactly three comma-separated unsigned integers no higher than 255, with blanks allowed
// around each: "255, 128,0" parses, "1,2" and "256,0,0" do not.
std::optional<Rgb> IniFile::parseColour(QStringView text)
{
    const QList<QStringView> parts = text.split(u',');
    if (parts.size() != 3)
        return std::nullopt;
    int channel[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QStringView part = parts.at(i).trimmed();
        if (!allDigits(part))
            return std::nullopt;
        bool ok = false;
        channel[i] = part.toInt(&ok);
        if (!ok || channel[i] > 255)
            return std::nullopt;
    }
    return Rgb{quint8(channel[0]), quint8(channel[1]), quint8(channel[2])};
}

QString IniFile::formatColour(Rgb colour)
{
    return QStringLiteral("%1,%2,%3").arg(colour.r).arg(colour.g).arg(colour.b);
}

Rgb IniFile::readColour(QStringView section, QStringView key, Rgb fallback) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return fallback;
    return parseColour(*text).value_or(fallback);
}

void IniFile::writeColour(QStringView section, QStringView key, Rgb value)
{
    writeString(section, key, formatColour(value));
}

double IniFile::readFloat(QStringView section, QStringView key, double fallback) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return fallback;
    QString number = text->trimmed();
    // A comma is accepted as the decimal separator, so "0,75" reads as 0.75; NaN and infinity give
    // the fallback.
    number.replace(u',', u'.');
    bool ok = false;
    const double result = number.toDouble(&ok);
    return ok && std::isfinite(result) ? result : fallback;
}

void IniFile::writeFloat(QStringView section, QStringView key, double value, QChar decimalSeparator, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // Beyond the first decimal, trailing zeros go: 0.5 is written as it
    // always was, 0.75 keeps its second decimal.
    const qsizetype point = text.indexOf(u'.');
    // With 3 decimals, 0.500 becomes 0.5 and 0.750 becomes 0.75; with 0 decimals there is no
    // point, so nothing is chopped.
    while (point >= 0 && text.size() > point + 2 && text.endsWith(u'0'))
        text.chop(1);
    if (decimalSeparator != u'.')
        text.replace(u'.', decimalSeparator);
    writeString(section, key, text);
}

// Without the section the whole fallback comes back; otherwise each missing or unreadable key
// keeps its fallback value, and a blank Name keeps the fallback name.
FontSpec IniFile::readFont(QStringView section, const FontSpec& fallback) const
{
    FontSpec font = fallback;
    if (!hasSection(section))
        return font;
    const QString name = readString(section, u"Name").trimmed();
    if (!name.isEmpty())
        font.name = name;
    font.size = readInteger(section, u"Size", fallback.size);
    font.colour = readColour(section, u"Colour", fallback.colour);
    if (const std::optional<QString> style = value(section, u"Style"))
        parseFontStyle(*style, font);
    font.script = readInteger(section, u"Script", fallback.script);
    return font;
}

void IniFile::parseFontStyle(QStringView style, FontSpec& font)
{
    // A Style key that is present replaces all four flags, so an empty Style clears them; unknown
    // words are ignored.
    font.bold = font.italic = font.underline = font.strikeout = false;
    for (QStringView word : style.split(u',')) {
        word = word.trimmed();
        if (sameName(word, u"Bold"))
            font.bold = true;
        else if (sameName(word, u"Italic"))
            font.italic = true;
        else if (sameName(word, u"Underline"))
            font.underline = true;
        else if (sameName(word, u"Strikeout"))
            font.strikeout = true;
    }
}

QString IniFile::formatFontStyle(const FontSpec& font)
{
    QStringList words;
    if (font.bold)
        words.append(QStringLiteral("Bold"));
    if (font.italic)
        words.append(QStringLiteral("Italic"));
    if (font.underline)
        words.append(QStringLiteral("Underline"));
    if (font.strikeout)
        words.append(QStringLiteral("Strikeout"));
    return words.join(u',');
}

void IniFile::writeFont(QStringView section, const FontSpec& font)
{
    writeString(section, u"Name", font.name);
    writeInteger(section, u"Size", font.size);
    writeColour(section, u"Colour", font.colour);
    writeString(section, u"Style", formatFontStyle(font));
    writeInteger(section, u"Script", font.script);
}

void IniFile::eraseKey(QStringView section, QStringView key)
{
    Range range = findSection(section);
    // Repeats the search so that every duplicate of the key in the first matching section goes;
    // range.end shrinks with each removal to stay on the section's end.
    for (qsizetype at = findKey(range, key); at >= 0; at = findKey(range, key)) {
        m_lines.removeAt(at);
        --range.end;
    }
}

void IniFile::eraseSection(QStringView section)
{
    // Each pass removes the first matching section with all its lines until no header of that name
    // is left, so duplicate sections all go.
    for (Range range = findSection(section); range.header >= 0; range = findSection(section))
        m_lines.remove(range.header, range.end - range.header);
}

}  // namespace tw
