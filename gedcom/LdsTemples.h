#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

namespace tw {

class IniFile;

// The temple entry that names no temple; the submission then has no TEMP line.
inline constexpr char16_t NoTempleEntry[] = u"(none)";

// The choices of the temple list: "(none)" first, then "KEY = value" for
// each key of the section "Temples", sorted without regard to case;
// "<unknown>" stands for a missing value.
QStringList ldsTempleChoices(const IniFile& temples);
// The same from a file; a missing file gives "(none)" alone.
Result<QStringList> readLdsTempleChoices(const QString& path);

}  // namespace tw
