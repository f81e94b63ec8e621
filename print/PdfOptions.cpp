/*
 * Converts the PDF export options between the settings store and the struct the export window
 * uses, and derives from them what finishPdfFile applies. Compression and encoding are stored one
 * above their enumeration value; reading maps them back, and out-of-range values fall back to fast
 * deflate or none. The title and passwords are not stored. pdfFinishingFor copies the security
 * settings only when encryption is on.
 */
#include "print/PdfOptions.h"

#include "settings/SettingStore.h"

namespace tw {

namespace {

using K = SettingKey;

// The compression and the encoding are stored one above their button's
// number (the settings' defaults 4 and 1 are fast deflate and none).
constexpr int kStoredOffset = 1;

PdfCompressionChoice compressionFrom(int stored)
{
    // Stored 1 gives None; 2 or 3 give Deflate; 4 (the default) and anything else, including 0 or
    // negative values, give FastDeflate. So RunLength is never read back.
    switch (stored - kStoredOffset) {
    case 0:
        return PdfCompressionChoice::None;
    // Run length cannot be written; the file is deflated, and the window
    // shows what the file gets.
    case 1:
    case 2:
        return PdfCompressionChoice::Deflate;
    default:
        return PdfCompressionChoice::FastDeflate;
    }
}

PdfBinaryEncoding encodingFrom(int stored)
{
    const int value = stored - kStoredOffset;
    // Stored 1 to 3 give None, Ascii85 and Hex. Anything else, such as a stored 0 or 7, reads as
    // None.
    if (value < int(PdfBinaryEncoding::None) || value > int(PdfBinaryEncoding::Hex))
        return PdfBinaryEncoding::None;
    return PdfBinaryEncoding(value);
}

PdfCompression writtenCompression(PdfCompressionChoice choice)
{
    switch (choice) {
    case PdfCompressionChoice::None:
        return PdfCompression::None;
    case PdfCompressionChoice::Deflate:
    case PdfCompressionChoice::RunLength:
        return PdfCompression::Deflate;
    case PdfCompressionChoice::FastDeflate:
        return PdfCompression::FastDeflate;
    }
    // Only for values outside the enumeration.
    return PdfCompression::FastDeflate;
}

}  // namespace

PdfExportOptions pdfOptionsFromSettings(const SettingStore& settings)
{
    PdfExportOptions o;
    o.saveFolder = settings.text(K::PdfSaveDir);
    o.subject = settings.text(K::PdfSubject);
    o.keywords = settings.text(K::PdfKeywords);
    o.author = settings.text(K::PdfAuthor);
    o.compression = compressionFrom(settings.integer(K::PdfCompression));
    o.encoding = encodingFrom(settings.integer(K::PdfEncode));
    // The key table keeps both lists' numbers in range.
    o.pageMode = PdfPageMode(settings.integer(K::PdfPageMode));
    o.fontMode = PdfFontMode(settings.integer(K::PdfFontMode));
    o.thumbnails = settings.flag(K::PdfThumbs);
    o.launch = settings.flag(K::PdfLaunch);
    o.security.encrypt = settings.flag(K::PdfEncrypt);
    o.security.strong = settings.flag(K::PdfSec128);
    o.security.allowPrinting = settings.flag(K::PdfEnablePrinting);
    o.security.allowCopying = settings.flag(K::PdfEnableCopying);
    o.security.allowChanges = settings.flag(K::PdfEnableChange);
    return o;
}

void storePdfOptions(const PdfExportOptions& o, SettingStore& settings)
{
    settings.setText(K::PdfSaveDir, o.saveFolder);
    settings.setText(K::PdfSubject, o.subject);
    settings.setText(K::PdfKeywords, o.keywords);
    settings.setText(K::PdfAuthor, o.author);
    // The offset is added back. FastDeflate (3) is stored as 4 and reads back unchanged, but
    // RunLength (2) is stored as 3 and reads back as Deflate.
    settings.setInteger(K::PdfCompression, int(o.compression) + kStoredOffset);
    settings.setInteger(K::PdfEncode, int(o.encoding) + kStoredOffset);
    // Page and font modes are stored as their plain values, without the offset.
    settings.setInteger(K::PdfPageMode, int(o.pageMode));
    settings.setInteger(K::PdfFontMode, int(o.fontMode));
    settings.setFlag(K::PdfThumbs, o.thumbnails);
    settings.setFlag(K::PdfLaunch, o.launch);
    settings.setFlag(K::PdfEncrypt, o.security.encrypt);
    settings.setFlag(K::PdfSec128, o.security.strong);
    settings.setFlag(K::PdfEnablePrinting, o.security.allowPrinting);
    settings.setFlag(K::PdfEnableCopying, o.security.allowCopying);
    settings.setFlag(K::PdfEnableChange, o.security.allowChanges);
}

PdfFinishing pdfFinishingFor(const PdfExportOptions& o, const QString& creator, const QDateTime& created)
{
    PdfFinishing f;
    f.title = o.title;
    f.subject = o.subject;
    f.keywords = o.keywords;
    f.author = o.author;
    f.creator = creator;
    f.created = created;
    f.compression = writtenCompression(o.compression);
    f.pageMode = o.pageMode;
    // finishPdfFile checks only security.encrypt, which stays false in the default struct, so
    // nothing from the window's security settings reaches the writer.
    if (o.security.encrypt)
        f.security = o.security;
    return f;
}

}  // namespace tw
