/*
 * Rewrites a PDF made by the writer, using the qpdf library. The file is read, its Info dictionary
 * and the catalog's page mode are set, streams are recompressed or decompressed, and encryption is
 * added if asked for. The result goes to a staging file that then replaces the original by a
 * rename. The deflate level is a process-wide qpdf setting, so it is put back to the default on
 * both the success and the exception path.
 */
#include "print/PdfFinishing.h"

#include <QFile>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace tw {

namespace {

// A date as PDF writes it: D:YYYYMMDDHHmmSS+HH'mm'.
std::string pdfDate(const QDateTime& when)
{
    // The offset is in minutes. UTC+05:30 gives 330, written +05'30'; -90 gives -01'30'; UTC gives
    // Z alone.
    const int offset = when.offsetFromUtc() / 60;
    const QString zone = offset == 0 ? QStringLiteral("Z")
                                     : QStringLiteral("%1%2'%3'")
                                           .arg(offset < 0 ? u'-' : u'+')
                                           .arg(std::abs(offset) / 60, 2, 10, QChar(u'0'))
                                           .arg(std::abs(offset) % 60, 2, 10, QChar(u'0'));
    // The clock fields are the time as it stands, not converted to UTC, so they match the zone
    // written after them.
    return (QStringLiteral("D:") + when.toString(QStringLiteral("yyyyMMddHHmmss")) + zone).toStdString();
}

const char* pageModeName(PdfPageMode mode)
{
    switch (mode) {
    case PdfPageMode::UseNone:
        return "/UseNone";
    case PdfPageMode::UseOutlines:
        return "/UseOutlines";
    case PdfPageMode::UseThumbs:
        return "/UseThumbs";
    case PdfPageMode::FullScreen:
        return "/FullScreen";
    }
    // Reached only for a value outside the enumeration, such as one cast from an unchecked
    // integer.
    return "/UseNone";
}

void setInfo(QPDF& pdf, const PdfFinishing& f)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    // A file without an Info dictionary gets a new indirect one, linked from the trailer.
    if (!info.isDictionary()) {
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    const std::pair<const char*, const QString*> texts[] = {{"/Title", &f.title},
                                                            {"/Subject", &f.subject},
                                                            {"/Keywords", &f.keywords},
                                                            {"/Author", &f.author},
                                                            {"/Creator", &f.creator}};
    for (const auto& [key, text] : texts)
        if (!text->isEmpty())
            info.replaceKey(key, QPDFObjectHandle::newUnicodeString(text->toStdString()));
    if (f.created.isValid())
        info.replaceKey("/CreationDate", QPDFObjectHandle::newString(pdfDate(f.created)));
}

void setSecurity(QPDFWriter& writer, const PdfSecurity& s)
{
    const std::string user = s.userPassword.toStdString();
    const std::string owner = s.ownerPassword.toStdString();
    // Printing is all or nothing; no low-resolution level is offered. The trailing true arguments
    // below encrypt the metadata too, and for R4 the last one selects AES.
    const qpdf_r3_print_e print = s.allowPrinting ? qpdf_r3p_full : qpdf_r3p_none;
    // Copying covers extracting text and images (and reading aloud);
    // changes cover assembling, annotating, forms and other edits.
    if (s.strong)
        writer.setR6EncryptionParameters(user.c_str(), owner.c_str(), s.allowCopying, s.allowCopying, s.allowChanges,
                                         s.allowChanges, s.allowChanges, s.allowChanges, print, true);
    else
        writer.setR4EncryptionParametersInsecure(user.c_str(), owner.c_str(), s.allowCopying, s.allowCopying,
                                                 s.allowChanges, s.allowChanges, s.allowChanges, s.allowChanges, print,
                                                 true, true);
}

}  // namespace

Status finishPdfFile(const QString& path, const PdfFinishing& finishing)
{
    // The new file is written beside the old one and replaces it in one
    // rename, so a failure leaves the file as the writer made it.
    const QString staging = path + QStringLiteral(".finishing");
    try {
        QPDF pdf;
        // processFile throws on a missing or malformed file; the catch below turns that into an Io
        // error.
        pdf.processFile(QFile::encodeName(path).constData());
        setInfo(pdf, finishing);
        // This overwrites whatever page mode the writer put in the catalog.
        pdf.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName(pageModeName(finishing.pageMode)));
        QPDFWriter writer(pdf, QFile::encodeName(staging).constData());
        switch (finishing.compression) {
        case PdfCompression::None:
            writer.setCompressStreams(false);
            // With no compression, generalized filters are also decoded, so streams that the
            // writer deflated come out plain.
            writer.setDecodeLevel(qpdf_dl_generalized);
            break;
        case PdfCompression::Deflate:
            // Level 9 gives the smallest output, and recompressing makes streams that are already
            // deflated go through it too.
            Pl_Flate::setCompressionLevel(9);
            writer.setRecompressFlate(true);
            break;
        case PdfCompression::FastDeflate:
            // FastDeflate keeps qpdf's default handling of the streams.
            break;
        }
        if (finishing.security.encrypt)
            setSecurity(writer, finishing.security);
        writer.write();
        // -1 restores zlib's default level for any later write in the process.
        Pl_Flate::setCompressionLevel(-1);
    } catch (const std::exception& e) {
        Pl_Flate::setCompressionLevel(-1);
        // The partial staging file is removed; the original file has not been touched.
        QFile::remove(staging);
        return makeError(
            ErrorCode::Io,
            QStringLiteral("The PDF file %1 could not be finished: %2").arg(path, QString::fromLocal8Bit(e.what())));
    }
    // If the rename fails, errno's text gives the reason and the staging file is dropped, leaving
    // the original as it was.
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(staging);
        return makeError(ErrorCode::Io, QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
    return {};
}

}  // namespace tw
