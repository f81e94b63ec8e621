#pragma once

#include "print/PaintedSurface.h"

#include <QPagedPaintDevice>

namespace tw {

// A drawn target over a paged paint device: a PDF writer or a printer.
// The device must outlive the surface.
class PainterSurface : public PaintedSurface {
public:
    explicit PainterSurface(QPagedPaintDevice* device);

    SurfaceMetrics metrics() const override;
    Status begin() override;
    Status newSheet() override;
    Status finish() override;
    void abandon() override;

protected:
    const QPaintDevice* measuringDevice() const override { return m_device; }

private:
    QPagedPaintDevice* m_device;
};

}  // namespace tw
