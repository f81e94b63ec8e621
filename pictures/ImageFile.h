#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

struct FIBITMAP;

namespace tw {

// A decoded image, held by the image library.
class Image {
public:
    Image() = default;
    explicit Image(FIBITMAP* bitmap);
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool isNull() const { return !m_bitmap; }
    // The size of the whole image, also when a smaller version was decoded
    // (a thumbnail read from a JPEG file).
    QSize size() const { return m_size; }
    QSize decodedSize() const;
    FIBITMAP* bitmap() const { return m_bitmap; }
    void setFullSize(QSize size) { m_size = size; }

    QImage toQImage() const;
    static Result<Image> fromQImage(const QImage& image);

private:
    FIBITMAP* m_bitmap = nullptr;
    QSize m_size;
};

// The file extensions the open dialog offers, lower case, in its order.
const QStringList& imageFileExtensions();

// The most pixels an image may have: an A4 page scanned at 1200 dots per
// inch has 140 million.
inline constexpr qint64 MaxImagePixels = 200'000'000;

// Reads an image file. The type comes from the contents, else from the
// extension. Errors: "Unknown image file type", "Unable to open image file "
// + path, "The image is too large (W × H pixels)." for a header beyond
// MaxImagePixels (when the format tells its size before its pixels). With `thumbnailSide` a JPEG is decoded only as
// large as needed for a picture of that side (the full size is still known).
Result<Image> loadImageFile(const QString& path, int thumbnailSide = 0);
Result<Image> loadImageData(const QByteArray& data, const QString& nameForType, int thumbnailSide = 0);

// The thumbnail's size for an image: 100 on the longer side, the other by
// the ratio, at least 1 pixel.
QSize thumbnailSize(QSize image, int side = 100);
// The thumbnail, kept as a BMP file's bytes; empty for an empty image.
QByteArray makeThumbnail(const Image& image, int side = 100);

// How new picture files are written.
struct PictureFormat {
    QString extension = QStringLiteral("jpg");  // jpg, pcx, png, bmp
    int jpegQuality = 80;
    bool pngInterlaced = false;
    // The preference's text ("JPG", "PNG", "PCX", anything else BMP) as an extension.
    static QString extensionFor(const QString& preference);
};
// The image as a file of the format, 24 bits per pixel. Error "Can't save
// image as " + extension when the library cannot write the format.
Result<QByteArray> encodeImage(const Image& image, const PictureFormat& format);

}  // namespace tw
