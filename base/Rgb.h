#pragma once

#include <QtGlobal>

namespace tw {

// A colour as the settings files write it and the chart draws it: "r,g,b".
struct Rgb {
    quint8 r = 0;
    quint8 g = 0;
    quint8 b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace tw
