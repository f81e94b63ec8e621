#pragma once

#include "base/Result.h"

#include <QString>
#include <QUrl>

namespace tw {

// What "Visit site" may open: an http or https address with a host. The
// stored value can come from an imported or merged database, so a local
// path, a file: address or anything else is refused with a message naming
// the value. A bare "www.example.org" is read as http.
Result<QUrl> visitableSite(const QString& value);

}  // namespace tw
