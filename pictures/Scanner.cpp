/*
 * Drives scanners through the SANE library. A SystemScanner initialises the library when it is
 * made and shuts it down when it goes, and each call first checks that initialisation succeeded.
 * devices lists the device names. acquire opens one device, sets its resolution and a scan area
 * covering the whole glass, reads a single frame, and then cancels and closes the handle whatever
 * the result. readFrame gathers the frame's raw samples in memory, then copies them into a 32-bit
 * RGB QImage.
 */
#include "pictures/Scanner.h"

#include <QByteArray>

#include <sane/sane.h>
#include <sane/saneopts.h>

namespace tw {

namespace {

Error scannerError(SANE_Status status)
{
    return makeError(ErrorCode::Io, QString::fromLocal8Bit(sane_strstatus(status)));
}

// The library, opened for as long as a scanner object lives.
class SystemScanner : public Scanner {
public:
    // The init status is kept so that a failed init is reported by each call, and sane_exit runs
    // only after a successful one.
    SystemScanner() { m_status = sane_init(nullptr, nullptr); }
    ~SystemScanner() override
    {
        if (m_status == SANE_STATUS_GOOD)
            sane_exit();
    }

    Result<QStringList> devices() override
    {
        if (m_status != SANE_STATUS_GOOD)
            return scannerError(m_status);
        const SANE_Device** list = nullptr;
        // SANE_TRUE asks SANE for local devices only.
        if (SANE_Status s = sane_get_devices(&list, SANE_TRUE); s != SANE_STATUS_GOOD)
            return scannerError(s);
        QStringList names;
        // The list ends at a null entry; a null list gives no names.
        for (int i = 0; list && list[i]; ++i)
            names << QString::fromLocal8Bit(list[i]->name);
        return names;
    }

    Result<QImage> acquire(const QString& device, int dotsPerInch) override
    {
        if (m_status != SANE_STATUS_GOOD)
            return scannerError(m_status);
        SANE_Handle handle = nullptr;
        if (SANE_Status s = sane_open(device.toLocal8Bit().constData(), &handle); s != SANE_STATUS_GOOD)
            return scannerError(s);
        setUp(handle, dotsPerInch);
        Result<QImage> image = readFrame(handle);
        // Cancelling also after a failed read ends a started scan before the handle is closed.
        sane_cancel(handle);
        sane_close(handle);
        return image;
    }

private:
    // Without a scanner's own dialog the page is its whole glass (the
    // area's corners at the ends of their ranges) at the resolution asked for.
    static void setUp(SANE_Handle handle, int dotsPerInch)
    {
        // Option 0 holds SANE's count of options, so the loop starts at 1 and ends when no
        // descriptor is returned.
        for (SANE_Int i = 1;; ++i) {
            const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, i);
            if (!option)
                break;
            // Only settable options holding a single integer or fixed-point word are set; every
            // other option is skipped.
            if (!option->name || !SANE_OPTION_IS_SETTABLE(option->cap) || option->size != sizeof(SANE_Word) ||
                (option->type != SANE_TYPE_FIXED && option->type != SANE_TYPE_INT))
                continue;
            const QByteArray name(option->name);
            const bool fixed = option->type == SANE_TYPE_FIXED;
            SANE_Word value = 0;
            if (name == SANE_NAME_SCAN_RESOLUTION) {
                // A fixed-point option takes the resolution through SANE_FIX, an integer option
                // takes it as it is.
                value = fixed ? SANE_FIX(dotsPerInch) : dotsPerInch;
            } else if (option->constraint_type == SANE_CONSTRAINT_RANGE &&
                       (name == SANE_NAME_SCAN_TL_X || name == SANE_NAME_SCAN_TL_Y)) {
                // Top-left corner at the range minimum and, below, bottom-right at the maximum
                // cover the whole glass.
                value = option->constraint.range->min;
            } else if (option->constraint_type == SANE_CONSTRAINT_RANGE &&
                       (name == SANE_NAME_SCAN_BR_X || name == SANE_NAME_SCAN_BR_Y)) {
                value = option->constraint.range->max;
            } else {
                continue;
            }
            // A value the scanner does not offer is set to its nearest (SANE's rule).
            (void)sane_control_option(handle, i, SANE_ACTION_SET_VALUE, &value, nullptr);
        }
    }

    // One frame of 8-bit grey or RGB samples (what scanners deliver for
    // photographs); line art and separate colour frames are refused.
    static Result<QImage> readFrame(SANE_Handle handle)
    {
        if (SANE_Status s = sane_start(handle); s != SANE_STATUS_GOOD)
            return scannerError(s);
        SANE_Parameters p;
        if (SANE_Status s = sane_get_parameters(handle, &p); s != SANE_STATUS_GOOD)
            return scannerError(s);
        const bool grey = p.format == SANE_FRAME_GRAY;
        // Each line must hold at least one byte per grey pixel or three per RGB pixel, or the copy
        // below would read past the line.
        if ((!grey && p.format != SANE_FRAME_RGB) || p.depth != 8 || p.pixels_per_line <= 0 ||
            p.bytes_per_line < p.pixels_per_line * (grey ? 1 : 3))
            return makeError(ErrorCode::BadValue, QStringLiteral("The scanner delivers a kind of image that cannot "
                                                                 "be used here. Choose colour or grey in its "
                                                                 "settings."));
        QByteArray data;
        // Samples are read in 64 KiB chunks until SANE reports the end of the frame.
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        for (;;) {
            SANE_Int length = 0;
            const SANE_Status s =
                sane_read(handle, reinterpret_cast<SANE_Byte*>(buffer.data()), SANE_Int(buffer.size()), &length);
            if (s == SANE_STATUS_EOF)
                break;
            if (s != SANE_STATUS_GOOD)
                return scannerError(s);
            data.append(buffer.constData(), length);
        }
        // The line count comes from the bytes read, and integer division drops a trailing partial
        // line: 9001500 bytes at 3000 per line give 3000 lines.
        const int lines = int(data.size() / p.bytes_per_line);
        if (lines <= 0)
            return makeError(ErrorCode::Io, QStringLiteral("The scanner delivered no image."));
        QImage image(p.pixels_per_line, lines, QImage::Format_RGB32);
        for (int y = 0; y < lines; ++y) {
            // Lines may carry padding beyond their samples, so each one starts at a multiple of
            // bytes_per_line.
            const auto* line = reinterpret_cast<const uchar*>(data.constData()) + qsizetype(y) * p.bytes_per_line;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < p.pixels_per_line; ++x)
                out[x] = grey ? qRgb(line[x], line[x], line[x]) : qRgb(line[3 * x], line[3 * x + 1], line[3 * x + 2]);
        }
        return image;
    }

    SANE_Status m_status;
};

}  // namespace

std::unique_ptr<Scanner> makeSystemScanner()
{
    return std::make_unique<SystemScanner>();
}

}  // namespace tw
