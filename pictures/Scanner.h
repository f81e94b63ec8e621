#pragma once

#include "base/Result.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

namespace tw {

// A source of scanned images.
class Scanner {
public:
    virtual ~Scanner() = default;
    // The scanners found, by name; empty when there is none.
    virtual Result<QStringList> devices() = 0;
    // One page from the scanner, its whole glass at the resolution (or the
    // nearest it offers), as an image.
    virtual Result<QImage> acquire(const QString& device, int dotsPerInch = 300) = 0;
};

// The scanners the system's scanner access library knows.
std::unique_ptr<Scanner> makeSystemScanner();

}  // namespace tw
