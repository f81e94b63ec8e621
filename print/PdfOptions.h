#pragma once

#include "print/PdfFinishing.h"

#include <QDateTime>
#include <QString>

namespace tw {

class SettingStore;

// The compression buttons of the PDF options, numbered as they are chosen.
// Run length has no writer here: a file asked for it is deflated.
enum class PdfCompressionChoice {
    None = 0,
    Deflate = 1,
    RunLength = 2,
    FastDeflate = 3,
};

// How binary streams would be written out as text. The file is always
// written binary; the choice is kept only so that old settings read.
enum class PdfBinaryEncoding {
    None = 0,
    Ascii85 = 1,
    Hex = 2,
};

// The font modes of the PDF options, in list order. The PDF writer always
// embeds the subset of each font that the pages use.
enum class PdfFontMode {
    UseTrueType = 0,
    EmbedTrueType = 1,
    EmbedSymbolOnly = 2,
    Base14Type1 = 3,
    SubsetCodePages = 4,
    SubsetUsedChars = 5,
};

// What the PDF options window sets for one export. The passwords are typed
// for each export and never stored.
struct PdfExportOptions {
    QString title;
    QString subject;
    QString keywords;
    QString author;
    QString saveFolder;  // where the next export is offered
    PdfCompressionChoice compression = PdfCompressionChoice::FastDeflate;
    PdfBinaryEncoding encoding = PdfBinaryEncoding::None;
    PdfPageMode pageMode = PdfPageMode::UseNone;
    PdfFontMode fontMode = PdfFontMode::EmbedTrueType;
    bool thumbnails = false;
    bool launch = false;  // open the file once it is written
    PdfSecurity security;
};

// The [PDF] settings; the title is the report's and is not among them.
PdfExportOptions pdfOptionsFromSettings(const SettingStore& settings);
// Stores everything but the title and the passwords.
void storePdfOptions(const PdfExportOptions& options, SettingStore& settings);

// What finishing the written file applies. Without encryption the
// passwords and permissions are dropped.
PdfFinishing pdfFinishingFor(const PdfExportOptions& options, const QString& creator, const QDateTime& created);

}  // namespace tw
