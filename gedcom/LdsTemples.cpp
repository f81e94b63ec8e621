/*
 * Builds the temple list's choices from an ini file's "Temples" section: each key with its value,
 * sorted, with the no-temple entry put first.
 */
#include "gedcom/LdsTemples.h"

#include "settings/IniFile.h"

#include <algorithm>

namespace tw {

QStringList ldsTempleChoices(const IniFile& temples)
{
    constexpr QStringView section = u"Temples";
    QStringList entries;
    for (const QString& key : temples.keys(section)) {
        QString value = temples.value(section, key).value_or(QString());
        if (value.isEmpty())
            value = QStringLiteral("<unknown>");
        entries << key + QStringLiteral(" = ") + value;
    }
    // Entries that differ only in case fall back to a case-sensitive compare, so "AB = x" comes
    // before "ab = x" and the order does not change between runs.
    std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    entries.prepend(QString::fromUtf16(NoTempleEntry));
    return entries;
}

Result<QStringList> readLdsTempleChoices(const QString& path)
{
    Result<IniFile> file = IniFile::load(path);
    if (!file)
        return file.error();
    return ldsTempleChoices(*file);
}

}  // namespace tw
