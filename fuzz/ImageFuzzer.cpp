// Feeds arbitrary bytes to the image reader as a file of every type the
// picture window accepts, whole and as a thumbnail, then makes the
// thumbnail and the displayed image of what comes out. Nothing may crash,
// hang or read out of bounds; a damaged file is an error, not a picture.
//
// Input layout: byte 0 = which extension the file has (the type when the
// contents do not tell), byte 1 bit 0 = decode as a thumbnail; the rest =
// the file.

#include "pictures/ImageFile.h"

#include <cstddef>
#include <cstdint>

using namespace tw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QStringList& extensions = imageFileExtensions();
    const QString name = QStringLiteral("fuzz.") + extensions[data[0] % extensions.size()];
    const int side = (data[1] & 1) ? 100 : 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    Result<Image> image = loadImageData(bytes, name, side);
    if (!image)
        return 0;
    const QSize decoded = image->decodedSize();
    if (decoded.width() < 1 || decoded.height() < 1)
        __builtin_trap();
    // Pictures of absurd sizes are not drawn here (they would only test memory).
    if (qint64(decoded.width()) * decoded.height() <= 4'000'000) {
        (void)makeThumbnail(*image);
        (void)image->toQImage();
    }
    return 0;
}
