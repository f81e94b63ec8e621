/*
 * Loads pictures from files or bytes through the FreeImage library into Image, which owns one
 * bitmap, unloads it when destroyed and can be moved. It also converts to and from QImage, makes
 * BMP thumbnails and encodes images for saving. Loading first learns the format from the bytes,
 * then from the file name, and checks the pixel count a header claims against MaxImagePixels
 * before decoding the pixels. A JPEG can be decoded reduced for a thumbnail while its original
 * size is still recorded.
 */
#include "pictures/ImageFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <FreeImage.h>
#include <utility>

namespace tw {

namespace {

// An image library memory stream over bytes we own.
struct MemoryStream {
    // The stream reads the caller's bytes, so the QByteArray must outlive it; the const_cast only
    // fits the library's signature.
    explicit MemoryStream(const QByteArray& data)
        : stream(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(data.constData())), DWORD(data.size())))
    {}
    // With no buffer the library opens an empty stream that grows as it is written.
    MemoryStream()
        : stream(FreeImage_OpenMemory())
    {}
    // Closes only a stream that opened.
    ~MemoryStream()
    {
        if (stream)
            FreeImage_CloseMemory(stream);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    FIMEMORY* stream;
};

Error unknownType()
{
    return makeError(ErrorCode::BadValue, QStringLiteral("Unknown image file type"));
}

Error unreadable(const QString& path)
{
    return makeError(ErrorCode::Io, QStringLiteral("Unable to open image file ") + path);
}

// The size a JPEG had before it was decoded smaller, from the comments the
// decoder leaves.
int originalJpegSide(FIBITMAP* bitmap, const char* key)
{
    // A missing tag or value gives 0; a LONG tag is read as a number, any other as text, where
    // text that is not a number also gives 0.
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_COMMENTS, bitmap, key, &tag) || !tag)
        return 0;
    const void* value = FreeImage_GetTagValue(tag);
    if (!value)
        return 0;
    if (FreeImage_GetTagType(tag) == FIDT_LONG)
        return int(*static_cast<const DWORD*>(value));
    return QByteArray(static_cast<const char*>(value), int(FreeImage_GetTagLength(tag))).trimmed().toInt();
}

// The size a GIF file claims for its screen and its first picture (the
// library cannot read a GIF's header alone); empty when it does not say.
QSize gifClaimedSize(const QByteArray& gif)
{
    // byte gives -1 past the end, so no read leaves the buffer, and word gives -1 if either byte
    // is missing; word is little-endian, e.g. bytes 0x40 0x01 give 320.
    const auto byte = [&gif](qsizetype i) {
        return i < gif.size() ? int(uchar(gif[i])) : -1;
    };
    const auto word = [&byte](qsizetype i) {
        return byte(i) < 0 || byte(i + 1) < 0 ? -1 : byte(i) | byte(i + 1) << 8;
    };
    // Too short for the signature and screen descriptor: no claim.
    if (gif.size() < 13)
        return {};
    // The screen's width and height are at offsets 6 and 8.
    QSize claimed(word(6), word(8));
    qsizetype at = 13;
    // The low three bits n give 3 << (n + 1) bytes, e.g. n = 7 gives 768.
    if (byte(10) & 0x80)
        at += 3 << ((byte(10) & 7) + 1);  // the global colour table
    while (at < gif.size()) {
        if (byte(at) == 0x21) {  // an extension: its label, then blocks up to an empty one
            at += 2;
            // Sub-blocks are skipped by their length bytes; a read past the end gives -1, which
            // stops this loop and then the outer one.
            while (byte(at) > 0)
                at += byte(at) + 1;
            ++at;
        } else if (byte(at) == 0x2C) {  // the first picture
            // In the image descriptor the width is at offset 5 and the height at 7.
            if (word(at + 5) < 0 || word(at + 7) < 0)
                break;
            // Each side takes the larger claim, e.g. a 100 × 50 screen with an 80 × 200 picture
            // gives 100 × 200.
            return claimed.expandedTo(QSize(word(at + 5), word(at + 7)));
        } else {
            // Any other byte ends the walk with the screen's size.
            break;
        }
    }
    return claimed;
}

// The bitmap written as a file of the format into bytes; empty on failure.
QByteArray savedBytes(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags)
{
    // AcquireMemory points into the stream's own buffer, so the QByteArray copies the bytes before
    // the stream closes on return.
    MemoryStream out;
    if (!out.stream || !FreeImage_SaveToMemory(format, bitmap, out.stream, flags))
        return {};
    BYTE* data = nullptr;
    DWORD length = 0;
    if (!FreeImage_AcquireMemory(out.stream, &data, &length))
        return {};
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(length));
}

}  // namespace

// Takes ownership of the bitmap, which may be null; m_size starts as its decoded size.
Image::Image(FIBITMAP* bitmap)
    : m_bitmap(bitmap)
    , m_size(decodedSize())
{}

Image::~Image()
{
    if (m_bitmap)
        FreeImage_Unload(m_bitmap);
}

// The source is left holding no bitmap, so its destructor unloads nothing.
Image::Image(Image&& other) noexcept
    : m_bitmap(std::exchange(other.m_bitmap, nullptr))
    , m_size(other.m_size)
{}

Image& Image::operator=(Image&& other) noexcept
{
    // The self-move check keeps the bitmap from being unloaded and then taken back.
    if (this != &other) {
        if (m_bitmap)
            FreeImage_Unload(m_bitmap);
        m_bitmap = std::exchange(other.m_bitmap, nullptr);
        m_size = other.m_size;
    }
    return *this;
}

QSize Image::decodedSize() const
{
    return m_bitmap ? QSize(int(FreeImage_GetWidth(m_bitmap)), int(FreeImage_GetHeight(m_bitmap))) : QSize();
}

QImage Image::toQImage() const
{
    if (!m_bitmap)
        return {};
    // Works on a 32-bit copy so a bitmap of any depth can be read, and unloads that copy either
    // way. The final TRUE asks for top-down rows, as QImage stores them; a failed allocation
    // returns a null image.
    FIBITMAP* bits32 = FreeImage_ConvertTo32Bits(m_bitmap);
    if (!bits32)
        return {};
    const QSize size = decodedSize();
    QImage image(size, QImage::Format_ARGB32);
    if (!image.isNull())
        FreeImage_ConvertToRawBits(image.bits(), bits32, int(image.bytesPerLine()), 32, FI_RGBA_RED_MASK,
                                   FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    FreeImage_Unload(bits32);
    return image;
}

Result<Image> Image::fromQImage(const QImage& image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return makeError(ErrorCode::BadValue, QStringLiteral("There is no image."));
    // Converted to ARGB32 first so the raw bits match the 32-bit masks passed to the library.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(argb.bits(), argb.width(), argb.height(), int(argb.bytesPerLine()),
                                                    32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    if (!bitmap)
        return makeError(ErrorCode::Engine, QStringLiteral("Not enough memory for the image."));
    return Image(bitmap);
}

const QStringList& imageFileExtensions()
{
    // Built once on first call and shared by every caller.
    static const QStringList extensions = {QStringLiteral("bmp"), QStringLiteral("gif"),  QStringLiteral("jpg"),
                                           QStringLiteral("jif"), QStringLiteral("jpeg"), QStringLiteral("jpe"),
                                           QStringLiteral("pcd"), QStringLiteral("pcx"),  QStringLiteral("png"),
                                           QStringLiteral("psd"), QStringLiteral("tga"),  QStringLiteral("targa"),
                                           QStringLiteral("tif"), QStringLiteral("tiff")};
    return extensions;
}

Result<Image> loadImageData(const QByteArray& data, const QString& nameForType, int thumbnailSide)
{
    MemoryStream memory(data);
    if (!memory.stream)
        return makeError(ErrorCode::Engine, QStringLiteral("Not enough memory for the image."));
    // The content decides first; only when it is not recognised does the file name part of
    // nameForType, e.g. "scan.jpeg", pick the format.
    FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory.stream, 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(QFile::encodeName(QFileInfo(nameForType).fileName()).constData());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return unknownType();
    // A header that claims more pixels than a picture has would have the
    // library allocate and clear gigabytes: it is refused first.
    QSize size;
    // A GIF's sizes come from its bytes; other formats that can't load a header alone leave the
    // size 0 × 0 and go straight to decoding.
    if (format == FIF_GIF) {
        size = gifClaimedSize(data);
    } else if (FreeImage_FIFSupportsNoPixels(format)) {
        FreeImage_SeekMemory(memory.stream, 0, SEEK_SET);
        const Image header(FreeImage_LoadFromMemory(format, memory.stream, FIF_LOAD_NOPIXELS));
        if (header.isNull() || header.decodedSize().isEmpty())
            return unreadable(nameForType);
        size = header.decodedSize();
    }
    // The product is taken in 64 bits, since e.g. 70000 × 70000 is past the int range.
    if (qint64(size.width()) * size.height() > MaxImagePixels)
        return makeError(
            ErrorCode::BadValue,
            QStringLiteral("The image is too large (%1 × %2 pixels).").arg(size.width()).arg(size.height()));
    int flags = 0;
    if (format == FIF_JPEG)
        flags = thumbnailSide > 0 ? (thumbnailSide << 16) : JPEG_ACCURATE;
    // The header load moved the stream, so it is rewound before the full load.
    FreeImage_SeekMemory(memory.stream, 0, SEEK_SET);
    Image image(FreeImage_LoadFromMemory(format, memory.stream, flags));
    if (image.isNull() || image.decodedSize().isEmpty())
        return unreadable(nameForType);
    if (format == FIF_JPEG && thumbnailSide > 0) {
        const QSize full(originalJpegSide(image.bitmap(), "OriginalJPEGWidth"),
                         originalJpegSide(image.bitmap(), "OriginalJPEGHeight"));
        // The full size is recorded only when both tags gave a value.
        if (!full.isEmpty())
            image.setFullSize(full);
    }
    return image;
}

Result<Image> loadImageFile(const QString& path, int thumbnailSide)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(path);
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return unreadable(path);
    Result<Image> image = loadImageData(data, path, thumbnailSide);
    // An input/output error from the data loader is reported with the file's path; other errors
    // pass through unchanged.
    if (!image && image.error().code == ErrorCode::Io)
        return unreadable(path);
    return image;
}

QSize thumbnailSize(QSize image, int side)
{
    // Fits the image into a side × side square keeping its ratio: 400 × 200 with side 100 gives
    // ratio 2, tall 50, so 100 × 50; 200 × 400 gives tall 200 > 100, so round(100 × 0.5) = 50 and
    // 50 × 100.
    if (image.width() < 1 || image.height() < 1)
        return {};
    const double ratio = double(image.width()) / double(image.height());
    const long tall = std::lround(side / ratio);
    // A very wide or very tall image still gets a line of one pixel.
    if (tall <= side)
        return {side, int(std::max(1L, tall))};
    return {int(std::max(1L, std::lround(side * ratio))), side};
}

QByteArray makeThumbnail(const Image& image, int side)
{
    const QSize size = thumbnailSize(image.decodedSize(), side);
    if (size.isEmpty())
        return {};
    // Converts to 24 bits, rescales bilinearly and writes BMP bytes, unloading each intermediate
    // bitmap; any failure gives empty bytes.
    FIBITMAP* bits24 = FreeImage_ConvertTo24Bits(image.bitmap());
    if (!bits24)
        return {};
    FIBITMAP* small = FreeImage_Rescale(bits24, size.width(), size.height(), FILTER_BILINEAR);
    FreeImage_Unload(bits24);
    if (!small)
        return {};
    const QByteArray bytes = savedBytes(small, FIF_BMP, BMP_DEFAULT);
    FreeImage_Unload(small);
    return bytes;
}

QString PictureFormat::extensionFor(const QString& preference)
{
    // Case and surrounding spaces are ignored; anything but jpg, pcx or png, e.g. " TIFF ", gives
    // bmp.
    const QString p = preference.trimmed().toLower();
    if (p == u"jpg" || p == u"pcx" || p == u"png")
        return p;
    return QStringLiteral("bmp");
}

Result<QByteArray> encodeImage(const Image& image, const PictureFormat& format)
{
    const Error cannot = makeError(ErrorCode::BadValue, QStringLiteral("Can't save image as ") + format.extension);
    // The format is found from a made-up file name, e.g. "x.png"; it must write 24-bit images,
    // since every image is converted to 24 bits first.
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(("x." + format.extension.toLatin1()).constData());
    if (image.isNull() || fif == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(fif) ||
        !FreeImage_FIFSupportsExportBPP(fif, 24))
        return cannot;
    FIBITMAP* bits24 = FreeImage_ConvertTo24Bits(image.bitmap());
    if (!bits24)
        return cannot;
    int flags = 0;
    if (fif == FIF_JPEG)
        flags = std::clamp(format.jpegQuality, 1, 100);
    else if (fif == FIF_PNG && format.pngInterlaced)
        flags = PNG_INTERLACED;
    const QByteArray bytes = savedBytes(bits24, fif, flags);
    FreeImage_Unload(bits24);
    // Empty output is treated as a failed save.
    if (bytes.isEmpty())
        return cannot;
    return bytes;
}

}  // namespace tw
