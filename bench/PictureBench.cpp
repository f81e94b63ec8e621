// Pictures: the thumbnail of a camera picture (--photo-megapixels, 24 by
// default) and opening the picture window of a person with 50 pictures.
//
//   tarwell_bench --benchmark_filter=Picture

#include "core/DatabaseFolder.h"
#include "core/db/Database.h"
#include "pictures/ImageFile.h"
#include "pictures/PictureStore.h"
#include "pictures/ui/TPictureForm.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace tw;

// Read only on the first cameraPicture call, so the picture's size is fixed for the whole run
// after that.
extern int g_photoMegapixels;

namespace {

// A photograph-like JPEG (a gradient with some detail) of the size asked for, made once.
const QString& cameraPicture()
{
    // Static, so the folder and the JPEG in it last until the process ends and are shared by every
    // iteration and every run of the benchmark.
    static QTemporaryDir folder;
    static const QString path = [] {
        // A 3:2 picture of g_photoMegapixels million pixels has height sqrt(MP·1e6 / 1.5); for 24
        // that is 4000, giving a 6000 x 4000 image.
        const int height = int(std::sqrt(g_photoMegapixels * 1e6 / 1.5));
        QImage image(int(height * 1.5), height, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, image.width(), image.height());
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(image.rect(), gradient);
        // The 200 ellipses, placed by multiplying the index and taking it modulo the size, add
        // sharp edges across the gradient so the JPEG is not just a smooth fill.
        for (int i = 0; i < 200; ++i)
            painter.drawEllipse(QPoint((i * 7919) % image.width(), (i * 104729) % image.height()), 40, 25);
        painter.end();
        const QString file = QDir(folder.path()).filePath(QStringLiteral("camera.jpg"));
        // If saving fails, loadImageFile fails later and each iteration reports "no thumbnail".
        image.save(file, "JPG", 90);
        return file;
    }();
    return path;
}

void PictureThumbnailJpeg(benchmark::State& state)
{
    const QString& path = cameraPicture();
    for (auto _ : state) {
        // Each iteration decodes the full JPEG and then scales it down, so both steps are timed
        // together.
        Result<Image> image = loadImageFile(path, 100);
        if (!image || makeThumbnail(*image).isEmpty())
            state.SkipWithError("no thumbnail");
    }
    // Recording the size lets runs with different --photo-megapixels be compared.
    state.counters["megapixels"] = g_photoMegapixels;
}

void PictureWindowFifty(benchmark::State& state)
{
    // A fresh, empty database folder for each run, so the 50 rows are the only pictures in it.
    QTemporaryDir folder;
    if (!createDatabaseTables(folder.path()).ok()) {
        state.SkipWithError("no database");
        return;
    }
    // db owns the database and has to outlive every form, because the context below holds only its
    // raw pointer.
    auto db = std::move(openDatabaseFolder(folder.path()).value());
    // One blank 640 x 480 image gives a single thumbnail blob, which all 50 rows share.
    Image image = Image::fromQImage(QImage(640, 480, QImage::Format_RGB32)).value();
    const QByteArray thumbnail = makeThumbnail(image);
    for (int i = 0; i < 50; ++i) {
        PictureRow row;
        // Orders run 100, 110, …, 590, in steps of 10.
        row.order = 100 + 10 * i;
        row.description = QStringLiteral("Picture %1").arg(i + 1);
        row.filename = QStringLiteral("%1.jpg").arg(i + 1);
        row.width = row.height = 500;
        row.thumbnail = thumbnail;
        (void)savePictureRow(*db, PictureTable::Pictures, {RecordKind::Person, 1}, row, PictureSave::NewRow, false);
    }
    PictureFormContext context;
    context.records.db = db.get();
    context.places.databaseFolder = folder.path();
    for (auto _ : state) {
        // A new form is built and shown on each iteration for person 1's Pictures, so reading and
        // showing the 50 rows is what gets timed.
        TPictureForm form(context, PictureTable::Pictures, {RecordKind::Person, 1}, QStringLiteral("Pictures"));
        form.show();
        benchmark::DoNotOptimize(form.rows().size());
    }
}

}  // namespace

BENCHMARK(PictureThumbnailJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(PictureWindowFifty)->Unit(benchmark::kMillisecond);
