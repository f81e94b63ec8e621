#pragma once

#include "base/Result.h"
#include "gedcom/GedcomCharacters.h"

#include <QFile>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tw {

// One line of a GEDCOM file, taken apart.
struct GedcomLine {
    int level = -1;
    QString xref;                   // between the @ signs, without them
    bool xrefIsDefinition = false;  // before the tag (a record's own identifier)
    QString tag;
    QString value;  // "@@" already made "@"
    QString text;   // the line as read, for the log
};

// Why a line could not be taken apart.
enum class GedcomLineFault {
    Blank,         // nothing on it; skipped without a word
    BadLevel,      // the level is not a number from 0 to 99
    NoTag,         // a level without a tag; its sub-lines are skipped with it
    BadReference,  // an "@" that opens no complete cross-reference
};
struct GedcomLineError {
    GedcomLineFault fault = GedcomLineFault::Blank;
    QString message;  // for the log; empty for a blank line
};

// How the file's bytes are text: from its byte-order mark, else 8-bit.
enum class GedcomEncoding {
    Bytes,
    Utf8,
    Utf16LE,
    Utf16BE
};

// How the first volume begins.
enum class GedcomStart {
    Header,     // with "0 HEAD" (after any blank lines)
    Empty,      // nothing but blanks
    NotGedcom,  // anything else
};

// What the user decides when the next volume of a set is not found.
struct NextVolume {
    enum class Choice {
        LookIn,             // the folder given
        Cancel,             // stop the import
        ImportWhatWasRead,  // take the file as ending here
    };
    Choice choice = Choice::Cancel;
    QString folder;
};

// Reads a GEDCOM file set line by line: the chosen file, then the same name
// with .G00, .G01, ... as further volumes. Lines end at CR, LF, CR LF or
// LF CR. Lines that cannot be taken apart are logged and skipped; nothing
// in a file can make it read without end or out of bounds.
class GedcomReader {
public:
    // Asked when the next volume is not found.
    using VolumePrompt = std::function<NextVolume(const QString& fileName, const QString& folder)>;
    using Log = std::function<void(const QString& message, const QString& line)>;

    GedcomReader(QString firstFile, VolumePrompt prompt, Log log);
    ~GedcomReader();

    // Opens the first volume; an error when it cannot be read.
    Status open();
    // Reads from bytes in memory instead of files (one volume).
    void openBytes(const QByteArray& bytes);
    // Looks at the first line of the first volume (which readLine then
    // gives as usual): a GEDCOM file begins with its header.
    GedcomStart checkStart();
    // The next line that parses; false at the end of the set or once stopped.
    bool readLine(GedcomLine& line);

    // The header names the 8-bit character set; it applies from the next line.
    void setCharacterSet(CharacterSet set) { m_characterSet = set; }
    GedcomEncoding encoding() const { return m_encoding; }
    void stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }
    // The user gave no folder for a missing volume.
    bool volumeRefused() const { return m_volumeRefused; }
    qint64 linesRead() const { return m_linesRead; }
    qint64 bytesRead() const { return m_bytesRead; }
    qint64 totalBytes() const;
    // The last level-0 line, for the log.
    const QString& recordLine() const { return m_recordLine; }
    qint64 recordLineNumber() const { return m_recordLineNumber; }

    // Longest line kept; the rest of a longer line is dropped (and logged).
    static constexpr qsizetype MaxLineBytes = 32768;
    // Levels are small numbers; anything else is not a GEDCOM line.
    static constexpr int MaxLevel = 99;

    // Takes one line of text apart by the GEDCOM line rules; false (and
    // why) when it must be skipped. Exposed for tests.
    static bool parse(const QString& text, GedcomLine& line, GedcomLineError* error);

private:
    bool openVolume(const QString& path);
    void startVolume(std::unique_ptr<QIODevice> device);
    bool nextVolume();
    // The next raw line as text; false at the end of the current volume.
    bool readRawLine(QString& text);
    int nextByte();
    // The next character code unit (a byte, or a UTF-16 unit); -1 at the end.
    int readUnit();

    QString m_firstFile;
    VolumePrompt m_prompt;
    Log m_log;
    std::unique_ptr<QIODevice> m_file;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    int m_pushBack = -1;
    int m_volume = -1;
    GedcomEncoding m_encoding = GedcomEncoding::Bytes;
    CharacterSet m_characterSet = CharacterSet::Ansi;
    bool m_stopped = false;
    bool m_volumeRefused = false;
    bool m_controlsReported = false;
    qint64 m_linesRead = 0;
    qint64 m_bytesRead = 0;
    QString m_recordLine;
    qint64 m_recordLineNumber = 0;
    std::optional<QString> m_pending;  // a line read ahead (skipping sub-lines)
};

}  // namespace tw
