/*
 * Tests the picture layer below the forms. It covers thumbnail sizing, reading each listed file
 * type through FreeImage, and refusing damaged or oversized files. It also covers linking files
 * into the database's picture folder, writing new picture files through temporary files, and row
 * order and printed size with their stored rows. The last test scans through the SANE scanner
 * library. Test images are built at run time: fileBytes saves a small red image in a FreeImage
 * format to memory, and pcxBytes writes a PCX file by hand.
 */
#include "core/DatabaseFolder.h"
#include "core/db/Database.h"
#include "pictures/ImageFile.h"
#include "pictures/PictureLinking.h"
#include "pictures/PictureStore.h"
#include "pictures/Scanner.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <FreeImage.h>

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

QImage sampleImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    return image;
}

// The image as a file of the library's format (bytes).
QByteArray fileBytes(FREE_IMAGE_FORMAT format, int bpp = 24)
{
    // Each format is written from a 24-bit copy. For 8 bits, as GIF needs, the copy is reduced to
    // a palette with Wu quantization.
    Image image = Image::fromQImage(sampleImage(6, 4)).value();
    FIBITMAP* converted = bpp == 8 ? FreeImage_ColorQuantize(FreeImage_ConvertTo24Bits(image.bitmap()), FIQ_WUQUANT)
                                   : FreeImage_ConvertTo24Bits(image.bitmap());
    FIMEMORY* memory = FreeImage_OpenMemory();
    EXPECT_TRUE(FreeImage_SaveToMemory(format, converted, memory, 0)) << format;
    BYTE* data = nullptr;
    DWORD size = 0;
    // The acquired pointer refers to the memory stream's own buffer. The bytes are copied into the
    // QByteArray before the stream is closed.
    FreeImage_AcquireMemory(memory, &data, &size);
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(converted);
    return bytes;
}

// A 6 × 4 PCX file, 24 bits in three planes, run-length coded: the image
// library reads PCX but cannot write it.
QByteArray pcxBytes()
{
    QByteArray header(128, '\0');
    header[0] = 10;  // manufacturer
    header[1] = 5;   // version
    header[2] = 1;   // run-length encoding
    header[3] = 8;   // bits per pixel and plane
    header[8] = 5;   // x max
    header[10] = 3;  // y max
    header[12] = 72;
    header[14] = 72;
    header[65] = 3;  // planes
    header[66] = 6;  // bytes per line
    header[68] = 1;  // colour palette
    QByteArray data = header;
    // Each of the 4 lines holds three 6-byte planes, red, green and blue. Each plane is one run: a
    // byte with the top two bits set and a count of 6, then the value to repeat. The values are
    // the sample colour 200, 40, 40.
    for (int y = 0; y < 4; ++y)
        for (const char value : {char(200), char(40), char(40)}) {
            data += char(0xC0 | 6);
            data += value;
        }
    return data;
}

}  // namespace

TEST(PicturesTest, ThumbnailsKeepTheRatioAndAtLeastOnePixel)
{
    const struct {
        QSize image, thumbnail;
    } cases[] = {
        {{300, 200}, {100, 67}}, {{200, 300}, {67, 100}}, {{100, 100}, {100, 100}},
        {{1000, 1}, {100, 1}},   {{1, 1000}, {1, 100}},   {{0, 0}, {}},
    };
    // The longer side becomes 100 and the other is scaled and rounded: 300 × 200 gives 100 ×
    // 200·100/300 = 66.7, so 67. 1000 × 1 would scale to 0.1 but keeps 1 pixel, and a 0 × 0 image
    // gives an empty size.
    for (const auto& c : cases)
        EXPECT_EQ(thumbnailSize(c.image), c.thumbnail) << c.image.width() << "x" << c.image.height();

    Image wide = Image::fromQImage(sampleImage(1000, 1)).value();
    QImage thumbnail;
    // makeThumbnail returns the thumbnail as BMP bytes.
    ASSERT_TRUE(thumbnail.loadFromData(makeThumbnail(wide), "BMP"));
    EXPECT_EQ(thumbnail.size(), QSize(100, 1));
}

TEST(PicturesTest, EveryListedFormatIsReadAndDamagedFilesAreRefused)
{
    test::TempFolder folder;
    const QByteArray jpeg = fileBytes(FIF_JPEG);
    const QByteArray tga = fileBytes(FIF_TARGA);
    const QByteArray tiff = fileBytes(FIF_TIFF);
    const struct {
        const char16_t* name;
        QByteArray bytes;
    } files[] = {
        {u"a.bmp", fileBytes(FIF_BMP)},
        {u"a.gif", fileBytes(FIF_GIF, 8)},
        {u"a.jpg", jpeg},
        {u"a.jif", jpeg},
        {u"a.jpeg", jpeg},
        {u"a.jpe", jpeg},
        {u"a.pcx", pcxBytes()},
        {u"a.png", fileBytes(FIF_PNG)},
        {u"a.psd", fileBytes(FIF_PSD)},
        {u"a.tga", tga},
        {u"a.targa", tga},
        {u"a.tif", tiff},
        {u"a.tiff", tiff},
    };
    // The JPEG and Targa bytes are reused under every listed extension, so each extension must be
    // accepted, and every file must come back as 6 × 4.
    for (const auto& f : files) {
        const QString name = QString::fromUtf16(f.name);
        folder.write(name, f.bytes);
        Result<Image> image = loadImageFile(folder.filePath(name));
        ASSERT_TRUE(image.ok()) << name.toStdString() << ": " << image.message().toStdString();
        EXPECT_EQ(image->size(), QSize(6, 4)) << name.toStdString();
    }
    // A Photo CD file holds its pictures (luminance and chroma planes) at
    // fixed places and says nothing of itself; this one is all zeros.
    folder.write(u"a.pcd"_s, QByteArray(0x30000 + 768 * 512 * 3 / 2, '\0'));
    // The all-zero Photo CD file must still load as a picture of some size.
    Result<Image> photoCd = loadImageFile(folder.filePath(u"a.pcd"_s));
    ASSERT_TRUE(photoCd.ok()) << photoCd.message().toStdString();
    EXPECT_FALSE(photoCd->size().isEmpty());
    // A JPEG read only as large as a thumbnail needs still knows its size.
    const QImage big = sampleImage(1600, 1200);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "JPG");
    // The last argument asks for a reduced decode. size() still reports the full 1600 × 1200 while
    // decodedSize is smaller.
    Result<Image> scaled = loadImageData(buffer.data(), u"big.jpg"_s, 100);
    ASSERT_TRUE(scaled.ok());
    EXPECT_EQ(scaled->size(), QSize(1600, 1200));
    EXPECT_LT(scaled->decodedSize().width(), 1600);

    const struct {
        const char16_t* name;
        QByteArray bytes;
        QString message;
    } bad[] = {
        {u"notes.txt", "just some words", u"Unknown image file type"_s},
        {u"cut.png", fileBytes(FIF_PNG).left(40), u"Unable to open image file "_s},
        {u"cut.jpg", jpeg.left(30), u"Unable to open image file "_s},
    };
    // Text under a .txt name is refused as an unknown type. Truncated PNG and JPEG files, and a
    // missing file, give "Unable to open image file ".
    for (const auto& b : bad) {
        const QString name = QString::fromUtf16(b.name);
        folder.write(name, b.bytes);
        Result<Image> image = loadImageFile(folder.filePath(name));
        ASSERT_FALSE(image.ok()) << name.toStdString();
        EXPECT_TRUE(image.message().startsWith(b.message)) << image.message().toStdString();
    }
    EXPECT_TRUE(loadImageFile(folder.filePath(u"none.png"_s)).message().startsWith(u"Unable to open image file "_s));
    // A 43-byte Targa file that claims 19,789 × 19,789 pixels is refused at
    // once instead of clearing a gigabyte (found by the fuzzer).
    const QByteArray hostile =
        QByteArray::fromBase64("CwAAAQEAAAcAGAAAAABNTU1NCE1NTU0AAAAAAAACAgICAgQEBQUFBQUFBQU=").mid(2);
    // The message is built a second time only for the failure output.
    EXPECT_TRUE(loadImageData(hostile, u"x.targa"_s).message().startsWith(u"The image is too large"_s))
        << loadImageData(hostile, u"x.targa"_s).message().toStdString();
    // The same for a GIF whose first picture claims 63,479 × 65,529 pixels.
    const QByteArray hostileGif =
        QByteArray::fromBase64("AQBHSUY4OWEIzAAzmQBmZm1hPTAuNDU0NTUALPj////3//n/AAMQCLoaAAAIAAYAAAOti/9eAgA7").mid(2);
    EXPECT_TRUE(loadImageData(hostileGif, u"x.gif"_s).message().startsWith(u"The image is too large"_s))
        << loadImageData(hostileGif, u"x.gif"_s).message().toStdString();
}

TEST(PicturesTest, LinkingCopiesFilesFromOutsideAndKeepsNamesShortAndInside)
{
    test::TempFolder folder;
    // The places are the database folder and the subfolder for new files, Pictures\Family. Stored
    // names are relative to Pictures and use backslashes.
    const PicturePlaces places{folder.filePath(u"db"_s), u"Pictures\\Family"_s};
    QDir().mkpath(folder.filePath(u"db/Pictures/Old"_s));
    const QByteArray png = fileBytes(FIF_PNG);
    folder.write(u"photos/a.png"_s, png);
    folder.write(u"db/Pictures/Old/b.png"_s, png);

    // From outside: copied into the folder for new files.
    Result<LinkedImage> outside = linkImageFile(places, folder.filePath(u"photos/a.png"_s));
    ASSERT_TRUE(outside.ok()) << outside.message().toStdString();
    EXPECT_EQ(outside->filename, u"Family\\a.png"_s);
    EXPECT_EQ(outside->pixels, QSize(6, 4));
    EXPECT_TRUE(QFile::exists(folder.filePath(u"db/Pictures/Family/a.png"_s)));
    // Again: the copy would overwrite what is there.
    EXPECT_TRUE(linkImageFile(places, folder.filePath(u"photos/a.png"_s)).message().contains(u"already exists"_s));
    // From inside: linked where it is.
    Result<LinkPlan> inside = planImageLink(places, folder.filePath(u"db/Pictures/Old/b.png"_s));
    ASSERT_TRUE(inside.ok());
    EXPECT_EQ(inside->filename, u"Old\\b.png"_s);
    EXPECT_TRUE(inside->copyTo.isEmpty());
    // A link inside the folder that leads out is a file from outside.
    QFile::link(folder.filePath(u"photos/a.png"_s), folder.filePath(u"db/Pictures/Old/link.png"_s));
    // The symbolic link lies in Pictures but points outside, so the plan copies it.
    EXPECT_FALSE(planImageLink(places, folder.filePath(u"db/Pictures/Old/link.png"_s))->copyTo.isEmpty());

    // 60 characters fit, 61 do not.
    const QString name53 = QString(49, u'n') + u".png"_s;  // "Family\" + 53 = 60
    folder.write(u"photos/"_s + name53, png);
    EXPECT_TRUE(planImageLink(places, folder.filePath(u"photos/"_s + name53)).ok());
    folder.write(u"photos/x"_s + name53, png);
    EXPECT_TRUE(planImageLink(places, folder.filePath(u"photos/x"_s + name53))
                    .message()
                    .startsWith(u"The maximum length of the path plus filename is 60 characters."_s));
    // A file that is no image is not copied.
    folder.write(u"photos/c.jpg"_s, "not an image");
    EXPECT_TRUE(linkImageFile(places, folder.filePath(u"photos/c.jpg"_s))
                    .message()
                    .startsWith(u"Unable to open image file "_s));
    // The unreadable file is refused before any copy is made.
    EXPECT_FALSE(QFile::exists(folder.filePath(u"db/Pictures/Family/c.jpg"_s)));
}

TEST(PicturesTest, NewFilesTakeAFreeNameThroughATemporaryFile)
{
    test::TempFolder folder;
    const PicturePlaces places{folder.path(), u"Pictures"_s};
    folder.write(u"Pictures/12.jpg"_s, "taken");
    const Image image = Image::fromQImage(sampleImage(30, 20)).value();

    // The default format gives a .jpg name. 12.jpg is taken, so the first free name is 12_1.jpg.
    // The image is written first to a temporary file whose name starts with PIC, and commit puts
    // it under the final name.
    Result<PendingPictureFile> first = writePictureFile(places, image, u"12"_s, PictureFormat());
    ASSERT_TRUE(first.ok()) << first.message().toStdString();
    EXPECT_EQ(first->filename(), u"12_1.jpg"_s);
    EXPECT_TRUE(QFileInfo(first->temporaryPath()).fileName().startsWith(u"PIC"_s));
    ASSERT_TRUE(first->commit().ok());
    EXPECT_TRUE(loadImageFile(folder.filePath(u"Pictures/12_1.jpg"_s)).ok());

    PictureFormat png;
    png.extension = u"png"_s;
    png.pngInterlaced = true;
    Result<PendingPictureFile> second = writePictureFile(places, image, u"12"_s, png);
    ASSERT_TRUE(second.ok());
    // 12.png is free, so no suffix is added.
    EXPECT_EQ(second->filename(), u"12.png"_s);
    const QString temporary = second->temporaryPath();
    second->discard();  // the row was cancelled
    EXPECT_FALSE(QFile::exists(temporary));
    // discard removes the temporary file, leaving only 12.jpg and 12_1.jpg.
    EXPECT_EQ(QDir(folder.filePath(u"Pictures"_s)).entryList(QDir::Files).size(), 2);

    PictureFormat pcx;
    pcx.extension = u"pcx"_s;
    // PCX can be read but not written, so writing is refused with this message.
    EXPECT_EQ(writePictureFile(places, image, u"13"_s, pcx).message(), u"Can't save image as pcx"_s);
}

TEST(PicturesTest, RowsKeepTheirOrderAndPrintedSize)
{
    QList<PictureRow> rows;
    for (double order : {100.0, 110.0, 120.0, 130.0, 140.0}) {
        PictureRow r;
        r.order = order;
        rows << r;
    }
    // An empty list starts at 100, and a new row goes 10 past the last, here 150.
    EXPECT_EQ(orderForNewRow({}), 100);
    EXPECT_EQ(orderForNewRow(rows), 150);
    // The target is an index in the list before the move. Index 0 gives 10 below the first order
    // (90), and 5 is past the end, 10 above the last (150). Index 4 gives the midpoint of 130 and
    // 140 (135). Index 3 is just after the row itself, so nothing changes.
    EXPECT_EQ(orderForMove(rows, 2, 0), 90);            // third to the top
    EXPECT_EQ(orderForMove(rows, 2, 5), 150);           // to the end
    EXPECT_EQ(orderForMove(rows, 2, 4), 135);           // between the fourth and fifth
    EXPECT_EQ(orderForMove(rows, 2, 3), std::nullopt);  // where it is

    // Sizes are in tenths of a millimetre: 2480 px / 300 dpi × 254 = 2099.7, so 2100, and 3508
    // gives 2970.
    const PrintedSize a4 = printedSize({2480, 3508}, 300, 300);
    EXPECT_EQ(a4.width, 2100);
    EXPECT_EQ(a4.height, 2970);
    EXPECT_FALSE(a4.clamped);
    // 40000 / 300 × 254 is about 33867, above MaxPrintedSide, so the width is capped and marked
    // clamped.
    const PrintedSize huge = printedSize({40000, 100}, 300, 300);
    EXPECT_EQ(huge.width, MaxPrintedSide);
    EXPECT_TRUE(huge.clamped);

    test::TempFolder folder;
    ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
    auto db = std::move(openDatabaseFolder(folder.path()).value());
    const PictureOwner owner{RecordKind::Person, 7};
    PictureRow row;
    row.order = 100;
    row.description = u"Wedding"_s;
    row.filename = u"w.jpg"_s;
    // This Pictures row, with no printed size, is refused with this message.
    EXPECT_EQ(savePictureRow(*db, PictureTable::Pictures, owner, row, PictureSave::NewRow, false).message(),
              u"This field must contain a number greater than 0"_s);
    row.width = 500;
    row.height = 300;
    ASSERT_TRUE(savePictureRow(*db, PictureTable::Pictures, owner, row, PictureSave::NewRow, false).ok());
    // The save writes the new code back into row, so the reloaded row can be compared whole.
    EXPECT_GT(row.code, 0);
    PictureRow object;
    object.order = 100;
    object.description = u"Letter"_s;
    object.thumbnail = "bytes";
    // This Objects row has no size and is still accepted; its thumbnail bytes are stored as given.
    ASSERT_TRUE(savePictureRow(*db, PictureTable::Objects, owner, object, PictureSave::NewRow, false).ok());
    const QList<PictureRow> stored = loadPictureRows(*db, PictureTable::Pictures, owner).value();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0], row);
    EXPECT_EQ(loadPictureRows(*db, PictureTable::Objects, owner)->value(0).thumbnail, QByteArray("bytes"));
    // One row refers to w.jpg.
    EXPECT_EQ(*picturesUsingFile(*db, u"w.jpg"_s), 1);
    EXPECT_TRUE(hasPictureRows(*db, PictureTable::Objects, owner));
    // Rows belong to a kind and a number together, so Family 7 has none of Person 7's rows.
    EXPECT_FALSE(hasPictureRows(*db, PictureTable::Objects, {RecordKind::Family, 7}));
    ASSERT_TRUE(deletePictureRow(*db, PictureTable::Pictures, row.code).ok());
    EXPECT_TRUE(loadPictureRows(*db, PictureTable::Pictures, owner)->isEmpty());
}

TEST(PicturesTest, ScansComeThroughTheSystemScannerLibrary)
{
    // The library's test scanner, and no other, through a configuration of our own.
    test::TempFolder config;
    // dll.conf lists only the test backend. test.conf gives it one device in colour mode.
    config.write(u"dll.conf"_s, "test\n");
    config.write(u"test.conf"_s, "number_of_devices 1\nmode Color\n");
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(config.path()));
    const std::unique_ptr<Scanner> scanner = makeSystemScanner();
    Result<QStringList> devices = scanner->devices();
    ASSERT_TRUE(devices.ok()) << devices.message().toStdString();
    if (devices->isEmpty())
        GTEST_SKIP() << "the scanner library has no test backend here";
    Result<QImage> page = scanner->acquire(devices->first(), 25);
    ASSERT_TRUE(page.ok()) << page.message().toStdString();
    // The whole scan area at 25 dpi: 200 mm is about 197 pixels, so both sides pass 100.
    EXPECT_GT(page->width(), 100);  // the whole glass, 200 mm at 25 dpi
    EXPECT_GT(page->height(), 100);
    EXPECT_FALSE(scanner->acquire(u"no-such-scanner"_s).ok());
    qunsetenv("SANE_CONFIG_DIR");
}
