#pragma once

#include "base/Result.h"
#include "base/Rgb.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class QIODevice;

namespace tw {

// A font as the settings files keep it: one section per font.
struct FontSpec {
    QString name;
    int size = 8;
    Rgb colour;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int script = 1;  // character-set number
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// An INI document with the behaviour of the Windows profile functions, so
// that a user's settings file from Windows reads and writes unchanged:
// case-insensitive sections and keys, first occurrence wins, blanks around
// keys and values ignored, one pair of matching quotes around a value
// removed. Every line the class does not change (comments, blank lines,
// lines it does not understand, the line endings, a UTF-8 byte order mark)
// is written back exactly as it was read.
class IniFile {
public:
    enum class Encoding {
        Utf8,
        Windows1252
    };

    IniFile() = default;

    // Valid UTF-8 is read as such; anything else as Windows-1252, the
    // encoding of files written by the Windows program.
    static IniFile fromBytes(const QByteArray& bytes);
    static Result<IniFile> read(QIODevice& device);
    // A missing file reads as an empty document.
    static Result<IniFile> load(const QString& path);

    // Always UTF-8 (with the byte order mark when the source had one).
    QByteArray toBytes() const;
    Status write(QIODevice& device) const;
    // Writes the whole file or nothing (QSaveFile).
    Status save(const QString& path) const;

    Encoding sourceEncoding() const { return m_encoding; }
    bool isEmpty() const { return m_lines.isEmpty(); }

    QStringList sectionNames() const;
    bool hasSection(QStringView section) const;
    QStringList keys(QStringView section) const;
    bool hasKey(QStringView section, QStringView key) const;
    // The value as read (blanks and one pair of quotes removed).
    std::optional<QString> value(QStringView section, QStringView key) const;

    QString readString(QStringView section, QStringView key, const QString& fallback = {}) const;
    // Leaves the line alone when it already holds the value, so that saving
    // unchanged settings keeps the user's own spelling ("Sort = Y").
    void writeString(QStringView section, QStringView key, const QString& value);

    // Decimal whole number; anything else gives the fallback.
    int readInteger(QStringView section, QStringView key, int fallback) const;
    void writeInteger(QStringView section, QStringView key, int value);

    // "Y" is true, any other present value false, a missing key the fallback.
    bool readBool(QStringView section, QStringView key, bool fallback) const;
    void writeBool(QStringView section, QStringView key, bool value);

    Rgb readColour(QStringView section, QStringView key, Rgb fallback) const;
    void writeColour(QStringView section, QStringView key, Rgb value);

    // Accepts "." or "," as the decimal separator.
    double readFloat(QStringView section, QStringView key, double fallback) const;
    // At least one decimal, at most `decimals`.
    void writeFloat(QStringView section, QStringView key, double value, QChar decimalSeparator = u'.',
                    int decimals = 1);

    // A font is a section of its own; each missing key keeps the fallback's part.
    FontSpec readFont(QStringView section, const FontSpec& fallback) const;
    void writeFont(QStringView section, const FontSpec& font);

    // Removes every line of the key in the section.
    void eraseKey(QStringView section, QStringView key);
    // Removes every section of that name with all its lines.
    void eraseSection(QStringView section);

    static std::optional<Rgb> parseColour(QStringView text);
    static QString formatColour(Rgb colour);
    static std::optional<int> parseInteger(QStringView text);
    // "Bold,Italic,...": known words in any case, the rest ignored.
    static void parseFontStyle(QStringView style, FontSpec& font);
    static QString formatFontStyle(const FontSpec& font);

private:
    struct Line {
        enum class Kind : quint8 {
            Other,
            Section,
            Key
        };
        Kind kind = Kind::Other;
        QString text;        // as read, without the line ending
        QString name;        // section or key name, blanks removed
        QString value;       // key value as read
        QString terminator;  // "\r\n", "\n", "\r" or empty for an unterminated last line
    };
    struct Range {
        qsizetype header = -1;  // the section line
        qsizetype end = -1;     // one past its last line
    };

    static Line parseLine(const QString& text);
    Range findSection(QStringView section) const;
    Range sectionAt(qsizetype header) const;
    qsizetype findKey(Range range, QStringView key) const;
    void appendLine(qsizetype at, Line line);

    QList<Line> m_lines;
    QString m_newline = QStringLiteral("\r\n");  // Windows' own for new files
    Encoding m_encoding = Encoding::Utf8;
    bool m_byteOrderMark = false;
};

}  // namespace tw
