#pragma once

#include "base/Result.h"

#include <QDateTime>
#include <QString>

namespace tw {

// How a written PDF file's streams are stored.
enum class PdfCompression {
    None,
    Deflate,      // the smallest file
    FastDeflate,  // as the writer leaves them
};

// What a viewer shows beside the pages when it opens the file.
enum class PdfPageMode {
    UseNone,
    UseOutlines,
    UseThumbs,
    FullScreen
};

// A password-protected file: what readers may do without the owner's
// password. Encryption is AES: 128-bit, or 256-bit when strong.
struct PdfSecurity {
    bool encrypt = false;
    bool allowPrinting = false;
    bool allowCopying = false;
    bool allowChanges = false;
    QString ownerPassword;
    QString userPassword;
    bool strong = false;
};

// The document's information and what the options ask beyond what the
// PDF writer does itself.
struct PdfFinishing {
    QString title;
    QString subject;
    QString keywords;
    QString author;
    QString creator;
    QDateTime created;
    PdfCompression compression = PdfCompression::FastDeflate;
    PdfPageMode pageMode = PdfPageMode::UseNone;
    PdfSecurity security;
};

// Rewrites a finished PDF file with the information, the page mode, the
// compression and the encryption asked for. The file is replaced only when
// the new one was written completely.
Status finishPdfFile(const QString& path, const PdfFinishing& finishing);

}  // namespace tw
